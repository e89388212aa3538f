#include "services/sales/payment_submission.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QUuid>

#include "services/app/log_categories.h"
#include "services/http/http_error.h"
#include "services/http/request_fate.h"
#include "services/sales/payments_in_flight.h"

namespace {

QString cut(const std::exception& error) {
  const auto* http = dynamic_cast<const HttpError*>(&error);
  return (http ? http->text() : QString::fromUtf8(error.what())).left(200);
}

const char* nameOf(PaymentAction action) {
  switch (action) {
    case PaymentAction::Sale: return "sale";
    case PaymentAction::BillSave: return "bill save";
    case PaymentAction::Round: return "round";
    case PaymentAction::Settlement: return "settlement";
  }
  return "";
}

QByteArray hashOf(const Json& kept) {
  return QCryptographicHash::hash(QByteArray::fromStdString(kept.dump()), QCryptographicHash::Sha256);
}

}  // namespace

// One request on its way, for as long as it lives: the submission busy, the
// payment counted for the shell.
class PaymentSubmission::Sending {
 public:
  explicit Sending(PaymentSubmission* submission) : submission_(submission) { submission->setBusy(true); }
  ~Sending() {
    if (submission_) submission_->setBusy(false);
  }
  Sending(const Sending&) = delete;
  Sending& operator=(const Sending&) = delete;
  // The submission is still there (the screen may go while the answer is out).
  explicit operator bool() const { return !submission_.isNull(); }

 private:
  QPointer<PaymentSubmission> submission_;
  PaymentsInFlight::Scope inFlight_;
};

PaymentSubmission::PaymentSubmission(SaleService* service, QObject* parent)
    : QObject(parent), service_(service), clock_([] { return QDateTime::currentDateTimeUtc(); }) {}

QString PaymentSubmission::earlierMayStandText(PaymentAction action) {
  switch (action) {
    case PaymentAction::Sale:
    case PaymentAction::Settlement:
      return QStringLiteral("Pembayaran sebelumnya mungkin sudah tercatat; periksa menu \"Riwayat\".");
    case PaymentAction::BillSave:
      return QStringLiteral("Bill sebelumnya mungkin sudah dibuka; periksa \"Bill Tersimpan\".");
    case PaymentAction::Round: return QStringLiteral("Pesanan sebelumnya mungkin sudah masuk ke bill.");
  }
  return {};
}

QByteArray PaymentSubmission::transactionOf(const PaymentRequest& request, qint64 billId) {
  Json kept = std::visit([](const auto& r) { return r.toJson(); }, request);
  switch (request.index()) {
    case 0:  // a sale: the payment is the retry's to repeat, not to change
      kept.erase("payment_method");
      kept.erase("amount_paid");
      kept.erase("order_name");
      break;
    case 1:  // a new bill: its name and guest count likewise
      kept.erase("order_name");
      kept.erase("guest_count");
      break;
    case 2:  // a round: the lines, whatever version the bill has moved to since
      kept.erase("version");
      break;
    case 3:
      kept.erase("version");
      kept.erase("payment_method");
      kept.erase("amount_paid");
      break;
    default: break;
  }
  kept["bill"] = billId;
  kept["kind"] = int(request.index());
  return hashOf(kept);
}

const PaymentAttempt* PaymentSubmission::attempt() {
  if (attempt_ && !busy_ && attempt_->startedAt.secsTo(clock_()) > std::chrono::seconds(kMaxAge).count()) {
    qCInfo(lcSales).noquote() << "[Payment] The open" << nameOf(attempt_->action) << "attempt is past its age; it ends";
    end();
  }
  return attempt_ ? &*attempt_ : nullptr;
}

const PaymentAttempt* PaymentSubmission::uncertainAttempt(PaymentAction action, qint64 billId) {
  const PaymentAttempt* open = attempt();
  if (!open || !open->uncertain || open->action != action || open->billId != billId) return nullptr;
  return open;
}

void PaymentSubmission::abandon() {
  if (!attempt_ || busy_) return;
  end();
}

void PaymentSubmission::end() {
  attempt_.reset();
  emit attemptChanged();
}

void PaymentSubmission::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  emit busyChanged(busy);
}

PaymentAttempt& PaymentSubmission::attemptFor(PaymentAction action, qint64 billId, PaymentRequest request,
                                              PaymentShown shown) {
  const QByteArray transaction = transactionOf(request, billId);
  attempt();  // ends one past its age
  if (attempt_ && attempt_->action == action && attempt_->billId == billId && attempt_->transaction == transaction)
    return *attempt_;
  PaymentAttempt next;
  next.action = action;
  next.key = QUuid::createUuid().toString(QUuid::WithoutBraces);
  next.transaction = transaction;
  next.request = std::move(request);
  next.shown = std::move(shown);
  next.billId = billId;
  next.startedAt = clock_();
  attempt_ = std::move(next);
  emit attemptChanged();
  return *attempt_;
}

QCoro::Task<PaymentOutcome> PaymentSubmission::sale(CreateSaleRequest request, PaymentShown shown,
                                                    std::function<void()> onSent) {
  QCoro::Task<PaymentOutcome> sending = send(PaymentAction::Sale, 0, std::move(request), std::move(shown),
                                             QStringLiteral("Gagal memproses pembayaran"), std::move(onSent));
  co_return co_await std::move(sending);
}

QCoro::Task<PaymentOutcome> PaymentSubmission::billSave(OpenBillRequest request, PaymentShown shown) {
  QCoro::Task<PaymentOutcome> sending =
      send(PaymentAction::BillSave, 0, std::move(request), std::move(shown), QStringLiteral("Gagal membuka bill"), {});
  co_return co_await std::move(sending);
}

QCoro::Task<PaymentOutcome> PaymentSubmission::round(qint64 billId, AddBillItemsRequest request, QString fixedText) {
  QCoro::Task<PaymentOutcome> sending =
      send(PaymentAction::Round, billId, std::move(request), PaymentShown{}, std::move(fixedText), {});
  co_return co_await std::move(sending);
}

QCoro::Task<PaymentOutcome> PaymentSubmission::settlement(qint64 billId, SettleBillRequest request, PaymentShown shown) {
  QCoro::Task<PaymentOutcome> sending = send(PaymentAction::Settlement, billId, std::move(request), std::move(shown),
                                             QStringLiteral("Gagal menyelesaikan bill"), {});
  co_return co_await std::move(sending);
}

QCoro::Task<PaymentOutcome> PaymentSubmission::sendOnce(const PaymentAttempt& attempt, std::function<void()> onSent) {
  PaymentOutcome outcome;
  outcome.kind = PaymentOutcome::Kind::Recorded;
  switch (attempt.action) {
    case PaymentAction::Sale: {
      QCoro::Task<SaleResponse> t =
          service_->createSale(std::get<CreateSaleRequest>(attempt.request), attempt.key, std::move(onSent));
      outcome.sale = co_await std::move(t);
      break;
    }
    case PaymentAction::BillSave: {
      QCoro::Task<SaleResponse> t = service_->openBill(std::get<OpenBillRequest>(attempt.request), attempt.key);
      outcome.sale = co_await std::move(t);
      break;
    }
    case PaymentAction::Round: {
      QCoro::Task<OpenBill> t =
          service_->addBillItems(attempt.billId, std::get<AddBillItemsRequest>(attempt.request), attempt.key);
      outcome.bill = co_await std::move(t);
      break;
    }
    case PaymentAction::Settlement: {
      QCoro::Task<SaleResponse> t =
          service_->settleBill(attempt.billId, std::get<SettleBillRequest>(attempt.request), attempt.key);
      outcome.sale = co_await std::move(t);
      break;
    }
  }
  co_return outcome;
}

QCoro::Task<PaymentOutcome> PaymentSubmission::send(PaymentAction action, qint64 billId, PaymentRequest request,
                                                    PaymentShown shown, QString fixedText, std::function<void()> onSent) {
  PaymentOutcome outcome;
  if (busy_) {
    outcome.kind = PaymentOutcome::Kind::Busy;
    co_return outcome;
  }
  const Sending alive(this);
  // A copy: the attempt may end (and be replaced) while this try is out.
  const PaymentAttempt sent = attemptFor(action, billId, std::move(request), std::move(shown));
  outcome.shown = sent.shown;
  std::optional<RequestFate::Kind> fate;
  bool http = false;
  try {
    QCoro::Task<PaymentOutcome> once = sendOnce(sent, std::move(onSent));
    PaymentOutcome answer = co_await std::move(once);
    outcome.sale = std::move(answer.sale);
    outcome.bill = std::move(answer.bill);
    outcome.kind = PaymentOutcome::Kind::Recorded;
  } catch (const std::exception& error) {
    qCWarning(lcSales).noquote() << "[Payment] The" << nameOf(action) << "failed:" << cut(error);
    const auto* httpError = dynamic_cast<const HttpError*>(&error);
    http = httpError != nullptr;
    fate = RequestFate::of(error);
    if (httpError) {
      outcome.status = httpError->status();
      const std::optional<QString> message = httpError->serverMessage();
      outcome.message = message && !message->trimmed().isEmpty() ? *message : fixedText;
      if (!httpError->response())
        outcome.message = action == PaymentAction::Sale ? QString::fromUtf8(kNotHttpText) : fixedText;
    } else {
      outcome.message = QString::fromUtf8(kNotHttpText);
    }
  }

  // The cashier screen went while the answer was on its way.
  if (!alive) co_return outcome;
  const bool current = attempt_ && attempt_->key == sent.key;
  if (fate && action == PaymentAction::Round && (http || *fate == RequestFate::Kind::Uncertain)) {
    // The bill read again tells whether the lines reached it, and carries
    // the version the next try needs.
    QCoro::Task<SaleService::RoundCheck> check =
        service_->checkRound(billId, std::get<AddBillItemsRequest>(sent.request));
    SaleService::RoundCheck reread = co_await std::move(check);
    if (!alive) co_return outcome;
    outcome.bill = std::move(reread.bill);
    if (reread.landed && *fate != RequestFate::Kind::Applied) fate = RequestFate::Kind::Applied;
  }

  if (!fate) {
    if (current) end();
  } else {
    switch (*fate) {
      case RequestFate::Kind::Applied:
        outcome.kind = action == PaymentAction::Round && outcome.bill ? PaymentOutcome::Kind::Recorded
                                                                      : PaymentOutcome::Kind::RecordedUnreadable;
        outcome.message.clear();
        if (current) end();
        break;
      case RequestFate::Kind::Uncertain:
        outcome.kind = PaymentOutcome::Kind::Uncertain;
        if (current) {
          attempt_->uncertain = true;
          emit attemptChanged();
        }
        break;
      case RequestFate::Kind::NotApplied:
        // A refusal proves this try was not applied, not that an earlier
        // one (held up on its way, say) will not be: the attempt stays.
        if (current && attempt_->uncertain) {
          outcome.earlierMayStand = true;
          outcome.message += QStringLiteral("\n") + earlierMayStandText(action);
        } else if (current) {
          end();
        }
        outcome.kind = outcome.status ? PaymentOutcome::Kind::Refused : PaymentOutcome::Kind::Failed;
        break;
    }
  }
  co_return outcome;
}

QCoro::Task<PaymentOutcome> PaymentSubmission::voidBill(qint64 billId) {
  PaymentOutcome outcome;
  if (busy_) {
    outcome.kind = PaymentOutcome::Kind::Busy;
    co_return outcome;
  }
  const Sending alive(this);
  const QString fixedText = QStringLiteral("Gagal membatalkan bill");
  try {
    QCoro::Task<> sent = service_->voidOpenBill(billId);
    co_await std::move(sent);
    if (!alive) co_return outcome;
    outcome.kind = PaymentOutcome::Kind::Recorded;
    voidInDoubt_.reset();
  } catch (const std::exception& error) {
    if (!alive) co_return outcome;
    qCWarning(lcSales).noquote() << "[Payment] The void failed:" << cut(error);
    const auto* http = dynamic_cast<const HttpError*>(&error);
    const RequestFate::Kind fate = RequestFate::of(error);
    outcome.status = http ? http->status() : std::nullopt;
    if (http) {
      const std::optional<QString> message = http->serverMessage();
      outcome.message = message && !message->trimmed().isEmpty() ? *message : fixedText;
    } else {
      outcome.message = QString::fromUtf8(kNotHttpText);
    }
    const bool gone = outcome.status == 400 || outcome.status == 404;
    if (gone && voidInDoubt_ == billId) {
      // The earlier void whose answer was lost did it.
      outcome.kind = PaymentOutcome::Kind::Recorded;
      outcome.message.clear();
      voidInDoubt_.reset();
    } else if (fate == RequestFate::Kind::Uncertain) {
      outcome.kind = PaymentOutcome::Kind::Uncertain;
      voidInDoubt_ = billId;
    } else {
      outcome.kind = outcome.status ? PaymentOutcome::Kind::Refused : PaymentOutcome::Kind::Failed;
    }
  }
  co_return outcome;
}
