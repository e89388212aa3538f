/*
 * Supplies the title and per-action text of the prompt shown before a payment attempt in doubt is
 * given up, and the coroutine that asks it. confirmEnd shows a ConfirmDialog through the Navigator
 * and turns the answer into a bool that defaults to no.
 */
#include "screens/pos/checkout/attempt_prompt.h"

#include "navigation/navigator.h"
#include "widgets/confirm_dialog.h"

QString AttemptPrompt::title() { return QStringLiteral("Batalkan percobaan ini?"); }

QString AttemptPrompt::text(PaymentAction action) {
  switch (action) {
    case PaymentAction::Sale:
    // Sale and Settlement share one text; a value outside the listed cases falls through to an
    // empty string.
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
  return {};
}

QCoro::Task<bool> AttemptPrompt::confirmEnd(Navigator* nav, PaymentAction action) {
  // Without a navigator nothing can be asked, so the answer is no.
  if (!nav) co_return false;
  auto* ask = new ConfirmDialog(title(), text(action), QStringLiteral("Tidak"), QString::fromUtf8(kEndText));
  QCoro::Task<std::optional<bool>> asked = nav->showDialog<bool>(ask);
  const std::optional<bool> answer = co_await std::move(asked);
  // A dismissed dialog gives no answer, which counts as no.
  co_return answer.value_or(false);
}
