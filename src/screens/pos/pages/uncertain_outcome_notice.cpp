/*
 * Maps a payment action to one of four notice kinds and builds the title and body of the danger
 * notice shown when the server gave no certain answer about that action, or when an earlier
 * attempt in doubt has grown too old to send again. text() and agedOutText() each put one shared
 * lead sentence before an ending written for the action. open() and openAgedOut() both open the
 * notice through the navigator with dismissible switched off, so the cashier has to deal with it
 * before going on.
 */
#include "screens/pos/pages/uncertain_outcome_notice.h"

#include "navigation/navigator.h"
#include "widgets/notice_dialog.h"

// A one-to-one mapping of the four PaymentAction values; the trailing return only runs for a value
// outside them, and then falls back to Sale.
UncertainOutcomeNotice::Action UncertainOutcomeNotice::of(PaymentAction action) {
  switch (action) {
    case PaymentAction::Sale: return Action::Sale;
    case PaymentAction::BillSave: return Action::BillSave;
    case PaymentAction::Round: return Action::Round;
    case PaymentAction::Settlement: return Action::Settlement;
  }
  return Action::Sale;
}

// Sale and Settlement share the payment title, while a bill save and a round each get their own.
// The same title serves the aged-out notice.
QString UncertainOutcomeNotice::title(Action action) {
  switch (action) {
    case Action::Sale:
    case Action::Settlement: return QStringLiteral("Status Pembayaran Belum Pasti");
    case Action::BillSave: return QStringLiteral("Status Bill Belum Pasti");
    case Action::Round: return QStringLiteral("Status Pesanan Belum Pasti");
  }
  return {};
}

// The ending says the action may already be done and that repeating the same one will not do it a
// second time.
QString UncertainOutcomeNotice::text(Action action) {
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
  return {};
}

// With no navigator nothing is shown and no error is reported.
void UncertainOutcomeNotice::open(Navigator* nav, Action action) {
  if (!nav) return;
  DialogOptions options;
  options.dismissible = false;
  nav->openDialog(new NoticeDialog(NoticeDialog::Tone::Danger, title(action), text(action)), options);
}

// Unlike text(), each ending warns that doing it again now makes a new transaction, payment, bill
// or order, because the earlier attempt can no longer be resent.
QString UncertainOutcomeNotice::agedOutText(Action action) {
  const QString lead = QStringLiteral("Percobaan sebelumnya sudah terlalu lama untuk dikirim ulang, jadi ");
  switch (action) {
    case Action::Sale:
      return lead + QStringLiteral(
                        "pembayaran itu mungkin sudah tercatat. Periksa menu \"Riwayat\" terlebih dahulu; membayar "
                        "lagi mencatat transaksi baru.");
    case Action::Settlement:
      return lead + QStringLiteral(
                        "pembayaran bill itu mungkin sudah tercatat. Periksa menu \"Riwayat\" terlebih dahulu; "
                        "membayar lagi mencatat pembayaran baru.");
    case Action::BillSave:
      return lead + QStringLiteral(
                        "bill itu mungkin sudah dibuka. Periksa \"Bill Tersimpan\" terlebih dahulu; menyimpan lagi "
                        "membuka bill baru.");
    case Action::Round:
      return lead + QStringLiteral(
                        "pesanan itu mungkin sudah masuk ke bill. Periksa \"Bill Tersimpan\" terlebih dahulu; "
                        "mengirim lagi menambahkan pesanan baru.");
  }
  return {};
}

// Takes a PaymentAction rather than an Action and maps it with of() for both the title and the
// text.
void UncertainOutcomeNotice::openAgedOut(Navigator* nav, PaymentAction action) {
  if (!nav) return;
  DialogOptions options;
  options.dismissible = false;
  nav->openDialog(new NoticeDialog(NoticeDialog::Tone::Danger, title(of(action)), agedOutText(of(action))), options);
}
