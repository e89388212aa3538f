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
// time (`isBusy`); at most one attempt open, and the road holds that rule
// itself: a try of another transaction while one is open sends nothing and
// answers AskFirst, until the cashier has ended the open attempt through the
// one question (`abandon`). No caller can start a second road for one cart.
//
// An attempt starts with a try and ends on an answer that settles the matter
// (recorded; refused while no earlier try was uncertain; a round's or
// settlement's resend under its key refused by the bill, which moved on), on `abandon` (the cashier's "Batalkan
// percobaan ini", a new transaction, an outlet switch, a sign-out), or once it is older than `kMaxAge`: then the next
// try sends nothing and answers AgedOut, so the cashier is told before a new key goes out. While it is open, a try of
// the same transaction sends the first request again, word for word, under its key; a server that keeps keys answers it
// with the first outcome instead of recording a second one. That resend, not a bill read again, settles a round or
// settlement in doubt: a bill read again may hold another till's very same lines.
class PaymentSubmission : public QObject {
  Q_OBJECT

 public:
  // The server keeps keys for a day; a retry comes within minutes. An older
  // attempt is over: the cashier is told to look in "Riwayat" first.
  static constexpr std::chrono::minutes kMaxAge{60};

  explicit PaymentSubmission(SaleService* service, QObject* parent = nullptr);

  bool isBusy() const { return busy_; }
  // What is on its way, while isBusy.
  std::optional<PaymentAction> busyAction() const { return busyAction_; }
  // What the till says while a request is on its way: a round "Pesanan
  // sedang dikirim", a bill save "Bill sedang disimpan", a payment
  // "Pembayaran sedang diproses".
  QString busyText() const;
  static QString busyText(std::optional<PaymentAction> action);
  // The open attempt (one past its age included, until a try tells the
  // cashier it ended), or null.
  const PaymentAttempt* attempt() const { return attempt_ ? &*attempt_ : nullptr; }
  // An attempt of `action` is open and uncertain, for `billId` (rounds and settlements).
  const PaymentAttempt* uncertainAttempt(PaymentAction action, qint64 billId = 0) const;
  // A try of `action` for `billId` would start another transaction while
  // one is open: it would be answered AskFirst.
  bool wouldAsk(PaymentAction action, qint64 billId) const;
  // The cashier ended the open attempt (through the one question), or the
  // transaction ended (a new one, an outlet switch, a sign-out).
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
  // The text the cashier sees for a failed try: the server's message, the
  // network's own words for a fault it names (the certificate, a refused
  // connection, a name not found, a time-out: the words the rest of the
  // program shows), else the road's fixed text, and "Terjadi kesalahan" for a
  // sale's failure nothing names.
  static QString failureText(const std::exception& error, PaymentAction action, const QString& fixedText);
  // Said with a refusal that follows an uncertain try.
  static QString earlierMayStandText(PaymentAction action);
  // Said with a round's or settlement's refusal after the bill was read again.
  static QString billReadAgainText(PaymentAction action);
  static constexpr const char* kBillPaidText = "Bill sudah dibayar";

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
  void setBusy(bool busy, std::optional<PaymentAction> action = std::nullopt);
  void end();
  bool isPastAge() const;
  // The bill read again after a refusal: none when it cannot be read or is
  // no longer open; `status` its "status" when it could be read.
  struct BillRead {
    std::optional<OpenBill> bill;
    QString status;
  };
  [[nodiscard]] QCoro::Task<BillRead> readBill(qint64 billId);

  SaleService* service_;
  std::optional<PaymentAttempt> attempt_;
  std::function<QDateTime()> clock_;
  std::optional<qint64> voidInDoubt_;
  std::optional<PaymentAction> busyAction_;
  bool busy_ = false;
};
