/*
 * Shows the danger notice for an action whose server answer was not definite. `title` and `text`
 * each choose their wording by the action, and Sale and Settlement share one title. `open` puts
 * both into a NoticeDialog that is opened with dismissible turned off.
 */
#include "screens/pos/checkout/uncertain_outcome_notice.h"

#include "navigation/navigator.h"
#include "widgets/notice_dialog.h"

QString UncertainOutcomeNotice::title(Action action) {
  switch (action) {
    case Action::Sale:
    case Action::Settlement: return QStringLiteral("Status Pembayaran Belum Pasti");
    case Action::BillSave: return QStringLiteral("Status Bill Belum Pasti");
    case Action::Round: return QStringLiteral("Status Pesanan Belum Pasti");
  }
  // Any action the switch does not name gets an empty title.
  return {};
}

QString UncertainOutcomeNotice::text(Action action) {
  // Every text starts with this lead, so the actions differ only in what may already have happened
  // and in where the cashier is sent to check.
  const QString lead = QStringLiteral("Server tidak memberi jawaban yang pasti, jadi ");
  switch (action) {
    case Action::Sale:
      return lead + QStringLiteral(
                        "pembayaran ini mungkin sudah tercatat. Periksa menu \"Riwayat\" terlebih dahulu. "
                        "Membayar ulang keranjang yang sama tidak akan mencatat transaksi kedua.");
    case Action::Settlement:
      return lead + QStringLiteral(
                        "pembayaran bill ini mungkin sudah tercatat. Membayar ulang bill yang sama tidak akan "
                        "mencatat pembayaran kedua.");
    case Action::BillSave:
      return lead + QStringLiteral(
                        "bill ini mungkin sudah dibuka. Periksa \"Bill Tersimpan\" terlebih dahulu. Menyimpan ulang "
                        "keranjang yang sama tidak akan membuka bill kedua.");
    case Action::Round:
      return lead + QStringLiteral(
                        "pesanan ini mungkin sudah masuk ke bill. Mengirim ulang pesanan yang sama tidak akan "
                        "menambahkannya dua kali.");
  }
  // Any action the switch does not name gets an empty text.
  return {};
}

void UncertainOutcomeNotice::open(Navigator* nav, Action action) {
  // Without a navigator nothing is shown.
  if (!nav) return;
  DialogOptions options;
  // The same option CheckoutPages uses for the notice its header describes as closed only by its
  // own button.
  options.dismissible = false;
  nav->openDialog(new NoticeDialog(NoticeDialog::Tone::Danger, title(action), text(action)), options);
}
