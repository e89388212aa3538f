#include "services/sales/payment_submission.h"

#include <QCryptographicHash>
#include <QPointer>
#include <QUuid>

#include "base/log_categories.h"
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

// A refusal that speaks of the "Idempotency-Key" (a repeat while the first
// is still being processed, a key reused) is about the key, not the request:
// the earlier try may still land.
bool refusesTheKey(const HttpError& error) {
  const std::optional<QString> message = error.serverMessage();
  return message && message->contains(QLatin1String("Idempotency-Key"), Qt::CaseInsensitive);
}

QByteArray hashOf(const Json& kept) {
  return QCryptographicHash::hash(QByteArray::fromStdString(kept.dump()), QCryptographicHash::Sha256);
}

}  // namespace

// One request on its way, for as long as it lives: the submission busy, the
// payment counted for the shell.
class PaymentSubmission::Sending {
 public:
  Sending(PaymentSubmission* submission, std::optional<PaymentAction> action) : submission_(submission) {
    submission->setBusy(true, action);
  }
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

QString PaymentSubmission::billReadAgainText(PaymentAction action) {
  switch (action) {
    case PaymentAction::Round:
      return QStringLiteral("Bill sudah dimuat ulang; pesanan masih di keranjang, kirim lagi untuk menambahkannya.");
    case PaymentAction::Settlement:
      return QStringLiteral("Bill sudah dimuat ulang; periksa totalnya, lalu bayar lagi.");
    case PaymentAction::Sale:
    case PaymentAction::BillSave: break;
  }
  return {};
}

QString PaymentSubmission::busyText() const { return busyText(busyAction_); }

QString PaymentSubmission::busyText(std::optional<PaymentAction> action) {
  if (action == PaymentAction::Round) return QStringLiteral("Pesanan sedang dikirim");
  if (action == PaymentAction::BillSave) return QStringLiteral("Bill sedang disimpan");
  return QString::fromUtf8(PaymentsInFlight::kBusyText);
}

QString PaymentSubmission::failureText(const std::exception& error, PaymentAction action, const QString& fixedText) {
  const auto* http = dynamic_cast<const HttpError*>(&error);
  if (!http) return QString::fromUtf8(kNotHttpText);
  if (http->response()) {
    const std::optional<QString> message = http->serverMessage();
    return message && !message->trimmed().isEmpty() ? message->trimmed().left(300) : fixedText;
  }
  if ((http->kind() == HttpError::Kind::Connection || http->kind() == HttpError::Kind::Timeout) &&
      !http->message().trimmed().isEmpty())
    return http->message();
  return action == PaymentAction::Sale ? QString::fromUtf8(kNotHttpText) : fixedText;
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

bool PaymentSubmission::isPastAge() const {
  return attempt_ && attempt_->startedAt.secsTo(clock_()) > std::chrono::seconds(kMaxAge).count();
}

const PaymentAttempt* PaymentSubmission::uncertainAttempt(PaymentAction action, qint64 billId) const {
  const PaymentAttempt* open = attempt();
  if (!open || !open->uncertain || open->action != action || open->billId != billId) return nullptr;
  return open;
}

bool PaymentSubmission::wouldAsk(PaymentAction action, qint64 billId) const {
  return attempt_ && !isPastAge() && (attempt_->action != action || attempt_->billId != billId);
}

void PaymentSubmission::abandon() {
  if (!attempt_ || busy_) return;
  end();
}

void PaymentSubmission::end() {
  attempt_.reset();
  emit attemptChanged();
}

void PaymentSubmission::setBusy(bool busy, std::optional<PaymentAction> action) {
  busyAction_ = busy ? action : std::nullopt;
  if (busy_ == busy) return;
  busy_ = busy;
  emit busyChanged(busy);
}

PaymentAttempt& PaymentSubmission::attemptFor(PaymentAction action, qint64 billId, PaymentRequest request,
                                              PaymentShown shown) {
  const QByteArray transaction = transactionOf(request, billId);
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

QCoro::Task<PaymentSubmission::BillRead> PaymentSubmission::readBill(qint64 billId) {
  QCoro::Task<SaleService::BillState> reading = service_->readBillState(billId);
  SaleService::BillState state = co_await std::move(reading);
  co_return BillRead{std::move(state.bill), std::move(state.status)};
}

QCoro::Task<PaymentOutcome> PaymentSubmission::send(PaymentAction action, qint64 billId, PaymentRequest request,
                                                    PaymentShown shown, QString fixedText, std::function<void()> onSent) {
  PaymentOutcome outcome;
  if (busy_) {
    outcome.kind = PaymentOutcome::Kind::Busy;
    co_return outcome;
  }
  if (attempt_ && isPastAge()) {
    // Its key may be forgotten by now: the cashier is told before a new one goes out.
    qCInfo(lcSales).noquote() << "[Payment] The open" << nameOf(attempt_->action) << "attempt is past its age; it ends";
    outcome.kind = PaymentOutcome::Kind::AgedOut;
    outcome.openAction = attempt_->action;
    outcome.shown = attempt_->shown;
    end();
    co_return outcome;
  }
  if (attempt_ && (attempt_->action != action || attempt_->billId != billId ||
                   attempt_->transaction != transactionOf(request, billId))) {
    outcome.kind = PaymentOutcome::Kind::AskFirst;
    outcome.openAction = attempt_->action;
    co_return outcome;
  }
  const Sending alive(this, action);
  // A copy: the attempt may end (and be replaced) while this try is out.
  const PaymentAttempt sent = attemptFor(action, billId, std::move(request), std::move(shown));
  outcome.shown = sent.shown;
  std::optional<RequestFate::Kind> fate;
  bool aboutTheKey = false;
  try {
    QCoro::Task<PaymentOutcome> once = sendOnce(sent, std::move(onSent));
    PaymentOutcome answer = co_await std::move(once);
    outcome.sale = std::move(answer.sale);
    outcome.bill = std::move(answer.bill);
    outcome.kind = PaymentOutcome::Kind::Recorded;
  } catch (const std::exception& error) {
    qCWarning(lcSales).noquote() << "[Payment] The" << nameOf(action) << "failed:" << cut(error);
    fate = RequestFate::of(error);
    outcome.message = failureText(error, action, fixedText);
    if (const auto* httpError = dynamic_cast<const HttpError*>(&error)) {
      outcome.status = httpError->status();
      aboutTheKey = refusesTheKey(*httpError);
    }
  }

  // The cashier screen went while the answer was on its way.
  if (!alive) co_return outcome;
  const bool current = attempt_ && attempt_->key == sent.key;
  const bool bill = action == PaymentAction::Round || action == PaymentAction::Settlement;

  if (!fate) {
    if (current) end();
    // A resend answered with the first outcome carries the bill as it was
    // then; the next try needs the bill as it is now.
    if (bill && sent.uncertain) {
      QCoro::Task<BillRead> reading = readBill(billId);
      BillRead now = co_await std::move(reading);
      if (!alive) co_return outcome;
      if (now.bill && (!outcome.bill || now.bill->version >= outcome.bill->version)) outcome.bill = now.bill;
    }
    co_return outcome;
  }
  switch (*fate) {
    case RequestFate::Kind::Applied:
      outcome.kind = PaymentOutcome::Kind::RecordedUnreadable;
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
      outcome.kind = outcome.status ? PaymentOutcome::Kind::Refused : PaymentOutcome::Kind::Failed;
      if (current && sent.uncertain && !(bill && outcome.status == 409 && !aboutTheKey)) {
        // A refusal proves this try was not applied, not that an earlier one
        // (held up on its way, still being processed, or refused by a proxy)
        // will not be: the attempt stays.
        outcome.earlierMayStand = true;
        outcome.message += QStringLiteral("\n") + earlierMayStandText(action);
      } else if (current) {
        // A refusal of the first send; or the bill's refusal of the resend
        // under the key because it moved on: had the earlier try landed, a
        // server that keeps keys would have answered with its outcome. It did
        // not land; the next try is a new attempt at the bill as it is now.
        end();
      }
      break;
  }
  if (bill && outcome.kind == PaymentOutcome::Kind::Uncertain) {
    // The bill as it is now, for the cart page and for a new attempt should
    // the cashier end this one; what it holds proves nothing either way (the
    // lines could be another till's), so only the resend under the key says.
    QCoro::Task<BillRead> reading = readBill(billId);
    BillRead now = co_await std::move(reading);
    if (!alive) co_return outcome;
    outcome.bill = std::move(now.bill);
    co_return outcome;
  }
  if (!bill || outcome.kind != PaymentOutcome::Kind::Refused || outcome.earlierMayStand) co_return outcome;

  // A refused round or settlement: the bill read again, for the next try's
  // version and for what the cashier is told.
  QCoro::Task<BillRead> reading = readBill(billId);
  BillRead now = co_await std::move(reading);
  if (!alive) co_return outcome;
  if (outcome.status == 404 && now.status == QLatin1String("settled")) {
    // Paid already (an earlier try of ours, or another till): nothing is
    // charged again, and no line goes onto a paid bill.
    outcome.kind = PaymentOutcome::Kind::BillClosed;
    outcome.message = QString::fromUtf8(kBillPaidText);
    co_return outcome;
  }
  if (now.bill) {
    outcome.bill = std::move(now.bill);
    outcome.billChanged = true;
    outcome.message += QStringLiteral("\n") + billReadAgainText(action);
  }
  co_return outcome;
}

QCoro::Task<PaymentOutcome> PaymentSubmission::voidBill(qint64 billId) {
  PaymentOutcome outcome;
  if (busy_) {
    outcome.kind = PaymentOutcome::Kind::Busy;
    co_return outcome;
  }
  const Sending alive(this, std::nullopt);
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
