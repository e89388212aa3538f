/*
 * Asks the cashier whether to end a payment attempt whose outcome is uncertain, and acts on the
 * answer. `confirmEnd` shows the yes/no question. `endOpenAttempt` wraps that question around the
 * submission's current attempt and abandons it on a yes. `sendAsking` runs `send` and, only when
 * the answer is AskFirst, goes through `endOpenAttempt` and then calls `send` once more. The
 * navigator and submission arrive as QPointers, and the scope token is checked after awaits,
 * because the page or flow may be gone by the time the dialog returns.
 */
#include "screens/pos/pages/attempt_prompt.h"

#include "navigation/navigator.h"
#include "services/sales/payment_submission.h"
#include "widgets/confirm_dialog.h"

QString AttemptPrompt::title() { return QStringLiteral("Batalkan percobaan ini?"); }

// Sale and Settlement share one wording; each other action names its own place to check first.
QString AttemptPrompt::text(PaymentAction action) {
  switch (action) {
    case PaymentAction::Sale:
    case PaymentAction::Settlement:
      return QStringLiteral(
          "Pembayaran sebelumnya mungkin sudah tercatat. Periksa menu \"Riwayat\" sebelum menerima pembayaran lagi; "
          "setelah dibatalkan, pembayaran berikutnya dicatat sebagai transaksi baru.");
    case PaymentAction::BillSave:
      return QStringLiteral(
          "Bill sebelumnya mungkin sudah dibuka. Periksa \"Bill Tersimpan\" terlebih dahulu; setelah dibatalkan, "
          "menyimpan lagi membuka bill baru.");
    case PaymentAction::Round:
      return QStringLiteral(
          "Pesanan sebelumnya mungkin sudah masuk ke bill. Periksa isi bill terlebih dahulu; setelah dibatalkan, "
          "mengirim lagi menambahkan pesanan baru.");
  }
  // Any action the switch does not name gets an empty text.
  return {};
}

QCoro::Task<bool> AttemptPrompt::confirmEnd(Navigator* nav, PaymentAction action) {
  if (!nav) co_return false;
  // The two button labels are "Tidak" and kEndText.
  auto* ask = new ConfirmDialog(title(), text(action), QStringLiteral("Tidak"), QString::fromUtf8(kEndText));
  QCoro::Task<std::optional<bool>> asked = nav->showDialog<bool>(ask);
  const std::optional<bool> answer = co_await std::move(asked);
  // A dialog closed without an answer (an empty optional) counts as no, so the attempt stays open.
  co_return answer.value_or(false);
}

QCoro::Task<bool> AttemptPrompt::endOpenAttempt(QPointer<Navigator> nav, QPointer<PaymentSubmission> submission) {
  const PaymentAttempt* open = submission ? submission->attempt() : nullptr;
  // With no submission or no open attempt there is nothing to end, so the answer is true and
  // callers go on.
  if (!open) co_return true;
  // The key is copied before the await, because `open` may point to a replaced or finished attempt
  // when the dialog returns.
  const QString key = open->key;
  QCoro::Task<bool> asked = confirmEnd(nav, open->action);
  const bool ended = co_await std::move(asked);
  // A decline, or a submission destroyed while the dialog was up, reports false.
  if (!ended || !submission) co_return false;
  // Only the attempt the cashier was asked about (another may have replaced
  // it meanwhile, or it settled).
  if (submission->attempt() && submission->attempt()->key == key) submission->abandon();
  // True only when no attempt is left. If another attempt replaced the one asked about, it is not
  // abandoned and the answer is false.
  co_return submission->attempt() == nullptr;
}

QCoro::Task<PaymentOutcome> AttemptPrompt::sendAsking(QPointer<Navigator> nav, QPointer<PaymentSubmission> submission,
                                                      TaskScope::Token alive,
                                                      std::function<QCoro::Task<PaymentOutcome>()> send) {
  QCoro::Task<PaymentOutcome> first = send();
  PaymentOutcome outcome = co_await std::move(first);
  // Any other kind of outcome, or a caller that is gone, passes straight through without a
  // question.
  if (outcome.kind != PaymentOutcome::Kind::AskFirst || !alive) co_return outcome;
  QCoro::Task<bool> asked = endOpenAttempt(nav, submission);
  const bool ended = co_await std::move(asked);
  // Declined, or the caller vanished while asking: the first AskFirst outcome is returned and
  // nothing is sent again.
  if (!alive || !ended) co_return outcome;
  // This is the only retry: a second AskFirst from it is returned as it is, without asking again.
  QCoro::Task<PaymentOutcome> again = send();
  co_return co_await std::move(again);
}
