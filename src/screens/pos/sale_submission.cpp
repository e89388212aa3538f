/*
 * Turns a cart and checkout choices into a CreateSaleRequest, reduces the parts that define the
 * sale to a SHA-256 fingerprint that AttemptKey turns into an idempotency key, and sends the
 * request through a SaleService. submit is a coroutine guarded by processing_, and every caught
 * exception becomes an Outcome kind. Within submit the key is dropped only when the server gives
 * an error answer, so timeouts and other failures leave it for the retry.
 */
#include "screens/pos/sale_submission.h"

#include <QCryptographicHash>

#include "services/app/log_categories.h"
#include "services/http/accepted_unreadable_error.h"
#include "services/http/http_error.h"

// A null service selects the member ownService_.
SaleSubmission::SaleSubmission(SaleService* service) : service_(service ? service : &ownService_) {}

CreateSaleRequest SaleSubmission::buildRequest(const QList<CartItem>& cart, const CheckoutChoices& choices,
                                               const CheckoutTotals& totals, const PaymentResult& payment) {
  CreateSaleRequest request;
  if (choices.customer) request.customerId = choices.customer->id;
  request.paymentMethod = payment.paymentMethod;
  request.discountAmount = totals.globalDiscountAmount;
  // Tax and redeemed points always go out as zero; the discount sent is the cart-wide one from the
  // totals.
  request.taxAmount = 0.0;
  request.pointsRedeemed = 0;
  request.amountPaid = payment.amountPaid;
  request.loyaltyType = choices.loyaltyType;
  if (choices.voucher) request.voucherCode = choices.voucher->code;
  request.orderName = payment.orderName;
  for (const auto& line : cart) request.items.push_back(line.toSaleItem());
  return request;
}

QByteArray SaleSubmission::fingerprint(const CreateSaleRequest& request) {
  // Payment method, amount paid and order name are erased before hashing, so re-entering a
  // different payment for the same cart and choices gives the same hash and therefore the same
  // key.
  Json body = request.toJson();
  body.erase("payment_method");
  body.erase("amount_paid");
  body.erase("order_name");
  return QCryptographicHash::hash(QByteArray::fromStdString(body.dump()), QCryptographicHash::Sha256);
}

QString SaleSubmission::keyFor(const CreateSaleRequest& request) { return key_.keyFor(fingerprint(request)); }

void SaleSubmission::reset() { key_.reset(); }

QCoro::Task<SaleSubmission::Outcome> SaleSubmission::submit(CreateSaleRequest request, std::function<void()> onSent) {
  Outcome outcome;
  // Busy touches neither the key nor the service.
  if (processing_) {
    outcome.kind = Outcome::Kind::Busy;
    co_return outcome;
  }
  processing_ = true;
  const QString key = keyFor(request);
  try {
    QCoro::Task<SaleResponse> task = service_->createSale(std::move(request), key, std::move(onSent));
    SaleResponse sale = co_await std::move(task);
    outcome.kind = Outcome::Kind::Recorded;
    outcome.sale = std::move(sale);
  } catch (const AcceptedUnreadableError& error) {
    qCWarning(lcScreens).noquote() << "[Checkout] Sale accepted, answer unreadable:" << error.text().left(200);
    outcome.kind = Outcome::Kind::RecordedUnreadable;
  } catch (const HttpError& error) {
    qCWarning(lcScreens).noquote() << "[Checkout] Sale failed:" << error.text().left(200);
    // A response object means the server answered, which is what makes the refusal definite.
    if (error.response()) {
      // A definite answer: nothing was recorded under this key, and the
      // server would repeat the refusal for it.
      reset();
      outcome.kind = Outcome::Kind::Refused;
      const auto message = error.serverMessage();
      outcome.message = message && !message->trimmed().isEmpty() ? *message : QString::fromUtf8(kRefusedText);
    } else if (error.kind() == HttpError::Kind::Timeout ||
               (error.kind() == HttpError::Kind::Connection && !error.message().contains(QStringLiteral("refused"), Qt::CaseInsensitive) &&
                !error.message().contains(QStringLiteral("not found"), Qt::CaseInsensitive))) {
      // A timeout, or a connection error mentioning neither "refused" nor "not found", may have
      // reached the server; the key is kept so a retry lets the server return that sale.
      outcome.kind = Outcome::Kind::Unknown;
    } else {
      // Other errors likewise keep the key.
      outcome.kind = Outcome::Kind::Failed;
      outcome.message = QString::fromUtf8(kFailedText);
    }
  } catch (const std::exception& error) {
    qCWarning(lcScreens).noquote() << "[Checkout] Sale failed:" << QString::fromUtf8(error.what()).left(200);
    // Any other std::exception counts as Failed with the generic text.
    outcome.kind = Outcome::Kind::Failed;
    outcome.message = QString::fromUtf8(kFailedText);
  }
  // Every caught outcome falls through to here, so the guard is lifted for the next submission.
  processing_ = false;
  co_return outcome;
}
