/*
 * Exercises the transaction detail screen against the sign-in fixture's server. SetUp resets
 * PrinterService and sets a 10 ms retry pause. It then leaves one pending qris sale, id 7,
 * carrying a customer and an add-on. open() pushes a detail page for a given record and waits for
 * the page's own reload. stored() reads a sale back from the server state, so the page starts from
 * what the server holds. The tests cover showing the server's record, confirming a payment, a
 * stale reload racing a confirmation, a failed reload, and the print wording for each saved
 * printer kind.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "models/receipt_data.h"
#include "sale_fixtures.h"
#include "screens/sales/transaction_detail_screen.h"
#include "screens/shell/shell_test_fixture.h"
#include "services/printing/printer_service.h"
#include "widgets/custom_input.h"
#include "widgets/page_scaffold.h"

using namespace std::chrono_literals;
using devserver::Fault;
using kaveron::test::runTask;
using sale_fixtures::saleJson;

namespace {

class TransactionDetailTest : public SignedInFixture {
 protected:
  void SetUp() override {
    sale_fixtures::useJakartaTime();
    SignedInFixture::SetUp();
    // Reset before sign-in so no printer choice from an earlier test carries over; TearDown resets
    // it again.
    PrinterService::instance().resetForTesting();
    // The short pause lets failing prints finish their retries within the waits below.
    PrinterService::instance().setRetryPauseForTesting(10ms);
    signIn();
    // 02:00 UTC under the +07:00 offset becomes 09:00 local, which the first test reads back as
    // "15 Des 2026, 09:00".
    Json pending = saleJson(7, "pending", "qris", 45000, "2026-12-15T02:00:00.123456Z", 2);
    pending["items"][0]["modifiers"] =
        Json::array({Json{{"option_name", "Extra Shot"}, {"quantity", 2}, {"price", 5000}}});
    pending["customer"] = Json{{"id", 1}, {"name", "Andi Pratama"}};
    sale_fixtures::replaceSales(server, std::vector<Json>{pending});
  }
  void TearDown() override {
    PrinterService::instance().resetForTesting();
    SignedInFixture::TearDown();
  }

  TransactionDetailScreen* open(const SaleResponse& sale) {
    nav.show();
    auto* page = new TransactionDetailScreen(sale);
    nav.pushRoute(page);
    // The page reloads the sale when it opens. Waiting here makes every test start from the
    // server's answer.
    waitFor([&] { return !page->controller().isLoading(); });
    return page;
  }

  SaleResponse stored(long long id) {
    // The read goes through write() because that returns the lambda's value. A missing id yields
    // an empty SaleResponse.
    return server.state().write([&](devserver::StoreData& d) {
      for (const auto& s : devserver::posTenant(d, devserver::demo::kOwnerSlug).sales)
        if (s["id"] == id) return SaleResponse::fromJson(s);
      return SaleResponse{};
    });
  }
};
TEST_F(TransactionDetailTest, ShowsTheReloadedSaleWithAddOnsAndLocalTime) {
  // The card's record is older than the server's: the page shows the server's.
  SaleResponse card = stored(7);
  card.invoiceNumber = "LAMA";
  TransactionDetailScreen* page = open(card);
  EXPECT_EQ(page->findChild<QLabel*>("date")->text(), "15 Des 2026, 09:00");
  EXPECT_EQ(page->findChild<QLabel*>("status")->text(), "Tertunda");
  QStringList addons;
  for (QLabel* l : page->findChildren<QLabel*>("addon")) addons << l->text();
  // The add-on's quantity of 2 shows as "x2" on its own label.
  EXPECT_EQ(addons, QStringList({"+ Extra Shot x2"}));
  // Rows are found by their label as object name. The customer row shows because the sale has a
  // customer. There is no discount row, and no change row for this qris sale.
  EXPECT_NE(page->findChild<QWidget*>("Pelanggan"), nullptr);
  EXPECT_EQ(page->findChild<QWidget*>("Diskon"), nullptr);
  EXPECT_EQ(page->findChild<QWidget*>("Kembalian"), nullptr);
  EXPECT_NE(page->findChild<QWidget*>("Dibayar"), nullptr);
  // A pending qris sale gets the confirm section.
  EXPECT_NE(page->confirmSection(), nullptr);
}

TEST_F(TransactionDetailTest, ConfirmingSendsTheTrimmedReferenceOrAnEmptyBody) {
  const struct {
    const char* typed;
    const char* body;
  } cases[] = {{"   ", "{}"}, {"  TRX-001  ", R"({"payment_reference":"TRX-001"})"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    server.state().write([&](devserver::StoreData& d) {
      // The previous case completed the sale, so its status is set back to pending. sales[0] is
      // sale 7, the only stored sale.
      devserver::posTenant(d, devserver::demo::kOwnerSlug).sales[0]["status"] = "pending";
    });
    // Clearing the record makes requestsTo see only this case's POST.
    server.clearRecorded();
    TransactionDetailScreen* page = open(stored(7));
    page->referenceField()->setText(c.typed);
    QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return page->controller().sale().status == "completed"; }));
    const auto posted = server.requestsTo("POST", "/sales/{id}/confirm-payment");
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_EQ(posted[0].body, c.body);
    EXPECT_EQ(page->confirmSection(), nullptr);
    EXPECT_EQ(nav.snackBars().currentText(), "Pembayaran berhasil dikonfirmasi");
    nav.pop();
  }
}

TEST_F(TransactionDetailTest, AFailedConfirmationShowsTheFixedTextNotTheServers) {
  TransactionDetailScreen* page = open(stored(7));
  // Only the next confirm call fails with 422. The server's message must not reach the label, and
  // the sale stays pending.
  server.script("POST", "/sales/{id}/confirm-payment", Fault::reply(422, Json{{"message", "Ditolak bank"}}), 1);
  QTest::mouseClick(page->confirmButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return page->controller().confirmError().has_value(); }));
  sale_fixtures::flushDeletes();
  EXPECT_TRUE(page->findChild<QLabel*>("confirmErrorText")->text().contains("Gagal konfirmasi pembayaran. Coba lagi."));
  EXPECT_FALSE(page->findChild<QLabel*>("confirmErrorText")->text().contains("Ditolak"));
  EXPECT_EQ(page->controller().sale().status, "pending");
}

// A reload that was under way when the payment was confirmed must not bring
// "pending" back with its older answer.
TEST_F(TransactionDetailTest, AReloadOlderThanTheConfirmationCannotRestorePending) {
  TransactionDetailScreen* page = open(stored(7));
  // The next GET waits 700 ms. open() made the first GET, so a count of 2 means the delayed reload
  // is under way when confirm is called.
  server.script("GET", "/sales/{id}", Fault::delay(700ms), 1);
  page->refreshData();
  ASSERT_TRUE(waitFor([&] { return server.count("GET", "/sales/{id}") == 2; }));
  page->controller().confirm(QString());
  ASSERT_TRUE(waitFor([&] { return page->controller().sale().status == "completed"; }));
  // Up to 3000 ms for the delayed reload to land. Its older pending answer must not replace the
  // completed status.
  ASSERT_TRUE(waitFor([&] { return !page->controller().isLoading(); }, 3000));
  EXPECT_EQ(page->controller().sale().status, "completed");
}

TEST_F(TransactionDetailTest, AFailedReloadKeepsTheRecordAndSaysSo) {
  TransactionDetailScreen* page = open(stored(7));
  // Only the next reload fails. The page keeps the record it had, INV-7, and shows a snackbar that
  // starts with the failure prefix.
  server.script("GET", "/sales/{id}", Fault::reply(500, Json{{"message", "rusak"}}), 1);
  page->refreshData();
  ASSERT_TRUE(waitFor([&] { return !page->controller().isLoading() && nav.snackBars().isShowing(); }));
  EXPECT_TRUE(nav.snackBars().currentText().startsWith("Gagal memuat detail: "));
  EXPECT_EQ(page->controller().sale().invoiceNumber, "INV-7");
}

TEST_F(TransactionDetailTest, ReprintWordingFollowsTheSavedPrinterKind) {
  // No printer ever chosen: the kind reads "bluetooth".
  TransactionDetailScreen* page = open(stored(7));
  QTest::mouseClick(page->printButton(), Qt::LeftButton);
  // Up to 10000 ms, because a failing print retries before it gives up.
  ASSERT_TRUE(waitFor([&] { return !page->controller().isPrinting() && page->controller().printError(); }, 10000));
  EXPECT_EQ(*page->controller().printError(), "Printer Bluetooth terputus.\nNyalakan printer dan hubungkan kembali.");
  sale_fixtures::flushDeletes();
  EXPECT_EQ(page->printButton()->text(), "Coba Lagi");
  EXPECT_EQ(page->findChild<QLabel*>("printTitle")->text(), "Printer Terputus");

  // A serial printer that fails shows the network wording.
  PrinterService::instance().setPrinterType(PrinterKind::Serial);
  QTest::mouseClick(page->printButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return !page->controller().isPrinting() && page->controller().printError(); }, 10000));
  EXPECT_EQ(*page->controller().printError(), "Printer jaringan terputus.\nPastikan printer nyala dan terhubung.");

  // A network printer that takes the bytes: printed.
  QTcpServer printer;
  // Port 0 lets the system pick a free port, which is then saved as the network printer's port.
  ASSERT_TRUE(printer.listen(QHostAddress::LocalHost, 0));
  QByteArray received;
  QObject::connect(&printer, &QTcpServer::newConnection, [&] {
    QTcpSocket* s = printer.nextPendingConnection();
    // Bytes are gathered as they arrive, since one print may come in several reads.
    QObject::connect(s, &QTcpSocket::readyRead, [s, &received] { received += s->readAll(); });
  });
  PrinterService::instance().saveNetworkPrinter("127.0.0.1", QString::number(printer.serverPort()));
  QTest::mouseClick(page->printButton(), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return !page->controller().isPrinting(); }, 10000));
  EXPECT_FALSE(page->controller().printError());
  EXPECT_EQ(nav.snackBars().currentText(), "Struk berhasil dicetak");
  ASSERT_TRUE(waitFor([&] { return received.contains("INV-7"); }));
  // The reprint sends the invoice number but no add-on line, as forReprint drops modifiers.
  EXPECT_FALSE(received.contains("Extra Shot"));
}

}  // namespace
