/*
 * Exercises the sale-success dialog with a FakePrinter and a settings callback that answers after
 * 20 ms. open() fills in the invoice, total and change texts, then opens the dialog over a plain
 * page route. The dialog is not dismissible, and its back handler refuses. Each test first waits
 * for autoPrintSettled, which carries whether automatic printing is on. Then it drives the print
 * and new-transaction buttons and reads the printer's counters, the snack bar and the error text.
 */
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QCoroTimer>

#include "models/formatters.h"
#include "navigation/navigator.h"
#include "screens/pos/pages/success_dialog.h"
#include "support/checkout_fakes.h"

namespace {

class SuccessDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nav.resize(1280, 800);
    // A plain page is pushed first so the dialog opens above a route.
    nav.pushRoute(new QWidget);
    nav.show();
  }

  // An empty change text leaves the dialog without its change row, as the Esc test checks.
  SuccessDialog* open(bool autoPrint, QString change = QStringLiteral("Rp15.000")) {
    SuccessDialog::Params p;
    p.invoiceNumber = QStringLiteral("INV-20261216-0001");
    p.totalText = formatRupiah(35000);
    p.changeText = std::move(change);
    auto* dialog = new SuccessDialog(std::move(p), &printer,
                                     [autoPrint]() -> QCoro::Task<PosSettings> { return settingsWith(autoPrint); });
    QObject::connect(dialog, &SuccessDialog::newTransactionRequested, [this] { ++newTransactions; });
    DialogOptions options;
    options.dismissible = false;
    route = nav.openDialog(dialog, options);
    // A back handler returning false is what makes Escape and maybePop leave the route open.
    route.setBackHandler([] { return false; });
    return dialog;
  }

  static QCoro::Task<PosSettings> settingsWith(bool autoPrint) {
    // Answered on a later turn of the event loop, as the settings service does.
    co_await QCoro::sleepFor(std::chrono::milliseconds(20));
    PosSettings settings;
    settings.autoPrintReceipt = autoPrint;
    co_return settings;
  }

  Navigator nav;
  RouteHandle route;
  FakePrinter printer;
  int newTransactions = 0;
};

// With the setting off, settled carries false and nothing prints. One click then connects once,
// prints once and shows a success snack.
TEST_F(SuccessDialogTest, WithAutomaticPrintingOffNothingPrintsUntilTheButton) {
  SuccessDialog* dialog = open(false);
  QSignalSpy settled(dialog, &SuccessDialog::autoPrintSettled);
  ASSERT_TRUE(settled.wait(2000));
  EXPECT_FALSE(settled.first().first().toBool());
  EXPECT_EQ(printer.prints, 0);
  EXPECT_EQ(dialog->printButton()->text(), "Cetak Struk");

  QSignalSpy finished(dialog, &SuccessDialog::printFinished);
  QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
  // The count check covers printFinished being emitted before the wait starts.
  ASSERT_TRUE(finished.count() > 0 || finished.wait(2000));
  EXPECT_EQ(printer.prints, 1);
  EXPECT_EQ(printer.connects, 1);
  EXPECT_EQ(nav.snackBars().currentText(), "Struk berhasil dicetak");
  EXPECT_EQ(nav.snackBars().currentKind(), SnackKind::Success);
}

TEST_F(SuccessDialogTest, WithAutomaticPrintingOnItPrintsOnceAfterTheDelay) {
  SuccessDialog* dialog = open(true);
  // Started inside the emission itself: the delay begins right after it, and a busy
  // machine may take its time before a spy's wait hands control back to the test.
  QElapsedTimer since;
  QObject::connect(dialog, &SuccessDialog::autoPrintSettled, dialog, [&since] { since.start(); });
  QSignalSpy settled(dialog, &SuccessDialog::autoPrintSettled);
  QSignalSpy finished(dialog, &SuccessDialog::printFinished);
  ASSERT_TRUE(settled.wait(2000));
  // Three seconds leaves room for the print delay after settling.
  ASSERT_TRUE(finished.count() > 0 || finished.wait(3000));
  EXPECT_GE(since.elapsed(), 750);  // timer slack aside, not before 800 ms
  EXPECT_EQ(printer.prints, 1);
  EXPECT_TRUE(dialog->autoPrinted());
  // Nothing more comes on its own.
  EXPECT_FALSE(QTest::qWaitFor([&] { return printer.prints > 1; }, 1200));
}

// The route is closed after the settings arrive but before the delay ends. Waiting 1500 ms, well
// past that delay, proves the pending print was dropped.
TEST_F(SuccessDialogTest, ClosedBeforeTheDelayItNeverPrints) {
  SuccessDialog* dialog = open(true);
  QSignalSpy settled(dialog, &SuccessDialog::autoPrintSettled);
  ASSERT_TRUE(settled.wait(2000));
  route.close();
  EXPECT_FALSE(QTest::qWaitFor([&] { return printer.prints > 0; }, 1500));
}

TEST_F(SuccessDialogTest, EscAndBackLeaveItOpenAndOnlyTransaksiBaruLeadsOn) {
  SuccessDialog* dialog = open(false, QString());
  QSignalSpy settled(dialog, &SuccessDialog::autoPrintSettled);
  EXPECT_FALSE(dialog->hasChangeRow());
  QTest::keyClick(&nav, Qt::Key_Escape);
  // maybePop reports false because the back handler refuses.
  EXPECT_FALSE(nav.maybePop());
  EXPECT_TRUE(route.isActive());
  QTest::mouseClick(dialog->newTransactionButton(), Qt::LeftButton);
  // Only the new-transaction button emits newTransactionRequested, once per click.
  EXPECT_EQ(newTransactions, 1);
  // The settings read started on showing ends before the test does.
  EXPECT_TRUE(settled.count() > 0 || settled.wait(2000));
}

// With answer false and no failure text, the message depends on the printer kind, and serial
// shares the network wording. With a failure text, "connection reset" and "SocketException" give a
// connection message by kind, and "timeout" gives the not-responding message for any kind.
// Matching is case-sensitive, so "Connection Timeout" falls to the generic text like "paper out".
TEST_F(SuccessDialogTest, PrintFailuresShowTheirTextByPrinterKind) {
  struct Case {
    const char* name;
    bool answer;
    const char* failure;
    const char* kind;
    const char* text;
  } cases[] = {
      {"no printer chosen answers no", false, "", "bluetooth",
       "Printer Bluetooth terputus.\nNyalakan printer dan hubungkan kembali."},
      {"a network printer answers no", false, "", "network",
       "Printer jaringan terputus.\nPastikan printer nyala dan terhubung."},
      {"a serial printer answers no", false, "", "serial",
       "Printer jaringan terputus.\nPastikan printer nyala dan terhubung."},
      {"connection lost, bluetooth", true, "connection reset by peer", "bluetooth",
       "Koneksi Bluetooth terputus.\nNyalakan printer dan hubungkan kembali."},
      {"connection lost, network", true, "connection reset by peer", "network",
       "Koneksi printer terputus.\nPastikan printer masih terhubung ke jaringan."},
      {"a socket failure", true, "SocketException: broken pipe", "network",
       "Koneksi printer terputus.\nPastikan printer masih terhubung ke jaringan."},
      {"a time-out, any kind", true, "write timeout", "bluetooth",
       "Printer tidak merespon.\nPastikan printer dalam keadaan siap."},
      {"the test is case-sensitive", true, "Connection Timeout", "network",
       "Gagal mencetak struk.\nPastikan printer dalam keadaan siap."},
      {"anything else", true, "paper out", "serial", "Gagal mencetak struk.\nPastikan printer dalam keadaan siap."},
  };
  // One dialog serves every case. Each failure leaves the button reading Coba Lagi for the next
  // click.
  SuccessDialog* dialog = open(false);
  QSignalSpy settled(dialog, &SuccessDialog::autoPrintSettled);
  ASSERT_TRUE(settled.wait(2000));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    printer.answer = c.answer;
    printer.failure = QString::fromUtf8(c.failure);
    printer.kind = PrinterKinds::fromStored(QString::fromUtf8(c.kind));
    QSignalSpy finished(dialog, &SuccessDialog::printFinished);
    QTest::mouseClick(dialog->printButton(), Qt::LeftButton);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(2000));
    EXPECT_EQ(dialog->printError(), QString::fromUtf8(c.text));
    EXPECT_EQ(dialog->printButton()->text(), "Coba Lagi");
  }
  // Dismissing the error clears it and turns the button back to Cetak Struk.
  QTest::mouseClick(dialog->dismissErrorButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog->printError().has_value());
  EXPECT_EQ(dialog->printButton()->text(), "Cetak Struk");
}

}  // namespace
