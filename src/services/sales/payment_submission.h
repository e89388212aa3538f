#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

#include "services/sales/payment_attempt.h"
#include "services/sales/payment_outcome.h"
#include "services/sales/sale_service.h"

// The one road for everything the cashier sends that moves money or lines: a
// sale, a bill save, a round, a settlement (and a void). One request at a
// time (`isBusy`); at most one attempt open.
//
// An attempt starts with a try and ends on an answer that settles the matter
// (recorded, or refused while no earlier try was uncertain), on `abandon`
// (the cashier's "Batalkan percobaan ini", a new transaction, an emptied cart,
// an outlet switch, a sign-out), or once it is older than `kMaxAge`. While it
// is open, a try of the same transaction sends the first request again, word
// for word, under its key; the server answers it with the first outcome
// instead of recording a second one. A try of another transaction starts a
// new attempt: callers ask the cashier before they send one.
//
// A round whose outcome is in doubt is checked against the bill read again:
// it landed when the bill is exactly one version past the one sent and its
// last lines are the lines sent (SaleService::checkRound).
class PaymentSubmission : public QObject {
  Q_OBJECT

 public:
  // The server keeps keys for a day; a retry comes within minutes. An older
  // attempt is over: the cashier is told to look in "Riwayat" first.
  static constexpr std::chrono::minutes kMaxAge{60};

  explicit PaymentSubmission(SaleService* service, QObject* parent = nullptr);

  bool isBusy() const { return busy_; }
  // The open attempt (past its age it is ended first), or null.
  const PaymentAttempt* attempt();
  // An attempt of `action` is open and uncertain, for `billId` (rounds and settlements).
  const PaymentAttempt* uncertainAttempt(PaymentAction action, qint64 billId = 0);
  void abandon();

  [[nodiscard]] QCoro::Task<PaymentOutcome> sale(CreateSaleRequest request, PaymentShown shown,
                                                 std::function<void()> onSent = {});
  [[nodiscard]] QCoro::Task<PaymentOutcome> billSave(OpenBillRequest request, PaymentShown shown);
  [[nodiscard]] QCoro::Task<PaymentOutcome> round(qint64 billId, AddBillItemsRequest request, QString fixedText);
  [[nodiscard]] QCoro::Task<PaymentOutcome> settlement(qint64 billId, SettleBillRequest request, PaymentShown shown);
  // Voiding carries no key. A void whose answer was lost and whose retry
  // finds the bill gone or closed (400, 404) was done: Recorded.
  [[nodiscard]] QCoro::Task<PaymentOutcome> voidBill(qint64 billId);

  // What makes each request's transaction (the payment and the version left out).
  static QByteArray transactionOf(const PaymentRequest& request, qint64 billId);

  // For tests of the age bound.
  void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

  static constexpr const char* kNotHttpText = "Terjadi kesalahan";
  // Said with a refusal that follows an uncertain try.
  static QString earlierMayStandText(PaymentAction action);

 signals:
  void busyChanged(bool busy);
  // An attempt opened, became uncertain, or ended.
  void attemptChanged();

 private:
  class Sending;
  // The key and the request to send for `request`.
  PaymentAttempt& attemptFor(PaymentAction action, qint64 billId, PaymentRequest request, PaymentShown shown);
  [[nodiscard]] QCoro::Task<PaymentOutcome> send(PaymentAction action, qint64 billId, PaymentRequest request,
                                                 PaymentShown shown, QString fixedText, std::function<void()> onSent);
  [[nodiscard]] QCoro::Task<PaymentOutcome> sendOnce(const PaymentAttempt& attempt, std::function<void()> onSent);
  void setBusy(bool busy);
  void end();

  SaleService* service_;
  std::optional<PaymentAttempt> attempt_;
  std::function<QDateTime()> clock_;
  std::optional<qint64> voidInDoubt_;
  bool busy_ = false;
};
