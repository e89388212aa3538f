/*
 * Turns the cart and checkout choices into one CreateSaleRequest, sends it through SaleService and
 * maps every way the call can end to an Outcome kind. An AttemptKey, matched by the request's
 * fingerprint, supplies the Idempotency-Key and the request that actually goes out. follow() and
 * reset() end that attempt, and processing_ turns away an overlapping submit.
 */
#include "screens/pos/checkout/sale_submission.h"

#include <QCryptographicHash>

#include "services/app/log_categories.h"
#include "services/http/http_error.h"
#include "services/http/request_fate.h"

// With no service given, the sale goes out through the object's own SaleService member.
SaleSubmission::SaleSubmission(SaleService* service) : service_(service ? service : &ownService_) {}

CreateSaleRequest SaleSubmission::buildRequest(const QList<CartItem>& cart, const CheckoutChoices& choices,
                                               const CheckoutTotals& totals, const PaymentResult& payment) {
  // Tax and redeemed points always go out as zero. Customer and voucher are set only when chosen,
  // and the discount is the cart-wide one from the totals.
  CreateSaleRequest request;
  if (choices.customer) request.customerId = choices.customer->id;
  request.paymentMethod = payment.paymentMethod;
  request.discountAmount = totals.globalDiscountAmount;
  request.taxAmount = 0.0;
  request.pointsRedeemed = 0;
  request.amountPaid = payment.amountPaid;
  request.loyaltyType = choices.loyaltyType;
  if (choices.voucher) request.voucherCode = choices.voucher->code;
  request.orderName = payment.orderName;
  for (const auto& line : cart) request.items.push_back(line.toSaleItem());
  return request;
}

// Drops the three payment fields before hashing. The same cart paid by cash or by another method,
// or with another order name, therefore gives the same SHA-256 digest and counts as the same
// transaction.
QByteArray SaleSubmission::fingerprint(const CreateSaleRequest& request) {
  Json body = request.toJson();
  body.erase("payment_method");
  body.erase("amount_paid");
  body.erase("order_name");
  return QCryptographicHash::hash(QByteArray::fromStdString(body.dump()), QCryptographicHash::Sha256);
}

void SaleSubmission::follow(const CreateSaleRequest& request) { key_.follow(fingerprint(request)); }

void SaleSubmission::reset() { key_.reset(); }

QCoro::Task<SaleSubmission::Outcome> SaleSubmission::submit(CreateSaleRequest request, std::function<void()> onSent) {
  Outcome outcome;
  if (processing_) {
    outcome.kind = Outcome::Kind::Busy;
    co_return outcome;
  }
  processing_ = true;
  const QByteArray transaction = fingerprint(request);
  AttemptKey<CreateSaleRequest>::Attempt attempt = key_.attemptFor(transaction, std::move(request));
  // Read back from the attempt's request, not the argument, so the outcome reports what actually
  // went out.
  outcome.amountPaid = attempt.request.amountPaid;
  try {
    QCoro::Task<SaleResponse> task = service_->createSale(std::move(attempt.request), attempt.key, std::move(onSent));
    SaleResponse sale = co_await std::move(task);
    // A recorded sale ends the attempt, so the next submit opens a new key.
    key_.reset();
    outcome.kind = Outcome::Kind::Recorded;
    outcome.sale = std::move(sale);
  } catch (const std::exception& error) {
    const auto* http = dynamic_cast<const HttpError*>(&error);
    qCWarning(lcScreens).noquote() << "[Checkout] Sale failed:"
                                   << (http ? http->text() : QString::fromUtf8(error.what())).left(200);
    // The key has the last word on the fate. A NotApplied with an HTTP response is the server's
    // refusal, shown with its message unless that is blank; one with no response never reached the
    // server.
    const RequestFate::Kind fate = key_.conclude(RequestFate::of(error));
    switch (fate) {
      case RequestFate::Kind::Applied:
        outcome.kind = Outcome::Kind::RecordedUnreadable;
        break;
      case RequestFate::Kind::Uncertain:
        outcome.kind = Outcome::Kind::Unknown;
        break;
      case RequestFate::Kind::NotApplied:
        if (http && http->response()) {
          outcome.kind = Outcome::Kind::Refused;
          const auto message = http->serverMessage();
          outcome.message = message && !message->trimmed().isEmpty() ? *message : QString::fromUtf8(kRefusedText);
        } else {
          outcome.kind = Outcome::Kind::Failed;
          outcome.message = QString::fromUtf8(kFailedText);
        }
        break;
    }
  }
  processing_ = false;
  co_return outcome;
}
