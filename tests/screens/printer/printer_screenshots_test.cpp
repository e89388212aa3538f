/*
 * Captures the printer settings page for each printer kind, both before and after connecting, and
 * the receipt settings page with its preview at 58 mm, at 80 mm and with a logo, each at several
 * window widths. SetUp points serial printing at a fake serial port library through environment
 * variables and resets both printer services. TearDown swaps the page out, closes the serial link
 * and resets again. shoot waits until the navigator and the dev server settle, clears snack bars
 * so they do not cover the page, and saves the window. It also saves the full scrolling column
 * when one is given.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QHostAddress>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "screens/printer/printer_settings_screen.h"
#include "screens/printer/receipt_preview.h"
#include "screens/printer/receipt_settings_screen.h"
#include "screens/shell/shell_test_fixture.h"
#include "services/printing/printer_service.h"
#include "services/printing/receipt_layout.h"
#include "services/printing/receipt_settings_service.h"
#include "services/printing/serial_printer_service.h"
#include "theme/app_theme.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/choice_tile.h"
#include "widgets/circular_progress.h"
#include "widgets/page_scaffold.h"
#include "widgets/progress_button.h"
#include "support/screenshot_folder.h"
#include "test_paths.h"

// Renders the printer and receipt settings pages to PNG files for a look by
// eye. Runs only when KAVERON_SCREENSHOT_DIR names the folder to write to.
namespace {

using namespace std::chrono_literals;
using kaveron::test::runTask;

// A chooser coroutine that completes at once with no file; each receipt page gets it as its file
// picker.
QCoro::Task<std::optional<QString>> noFile() { co_return std::nullopt; }

class PrinterScreenshots : public SignedInFixture {
 protected:
  void SetUp() override {
    // Skipping returns before the base SetUp, so nothing is signed in when the folder cannot be
    // opened.
    if (!shots.open()) GTEST_SKIP() << kaveron::test::ScreenshotFolder::kSkipReason;
    SignedInFixture::SetUp();
    signIn();
    // The fake library path and port description are set before the services are reset, so the
    // reset services use the fake.
    qputenv("LIBSERIALPORT_PATH", QByteArray(KAVERON_FAKE_SERIALPORT));
    qputenv("FAKE_SP_DESCRIPTION", "USB Serial Thermal Printer POS-58 (Prolific PL2303GT)");
    SerialPrinterService::instance().resetForTesting();
    PrinterService::instance().resetForTesting();
  }
  void TearDown() override {
    // When SetUp skipped, the base fixture was never set up, so TearDown must not tear it down
    // either.
    if (!shots.isOpen()) return;
    nav.clearAndPushRoute(new QWidget);
    // The serial link is closed so that the next test starts with no printer connected.
    runTask(SerialPrinterService::instance().disconnect());
    PrinterService::instance().resetForTesting();
    SignedInFixture::TearDown();
  }

  void settle() { ASSERT_TRUE(kaveron::test::waitUntilSettled(nav, server)); }

  // The window as shown, and the whole scrolling column when it is longer.
  void shoot(const QString& name, QWidget* column = nullptr) {
    settle();
    // Clearing the snack bars can start more work, so the page is settled again before the save.
    nav.snackBars().clear();
    settle();
    ASSERT_TRUE(shots.save(nav, name));
    if (column) {
      ASSERT_TRUE(shots.save(*column, name + "_full"));
    }
  }

  void openAt(QWidget* page, int width) {
    // An empty route first drops the previous page, so each width gets a new page built at its own
    // size.
    nav.clearAndPushRoute(new QWidget);
    nav.resize(width, 800);
    nav.show();
    nav.pushRoute(page);
  }

  kaveron::test::ScreenshotFolder shots;
};

TEST_F(PrinterScreenshots, PrinterSettingsEveryKindConnectedAndNot) {
  QTcpServer printer;
  // A loopback listener on any free port stands in as the network printer that the page connects
  // to.
  ASSERT_TRUE(printer.listen(QHostAddress::LocalHost));
  for (int width : {400, 800, 1280}) {
    const QString w = QString::number(width);
    // With no saved printer type and both kinds disconnected, each width opens on the default
    // page, which is shot as the Bluetooth page.
    Preferences::remove("printer_type");
    runTask(PrinterService::instance().disconnectNetwork());
    runTask(SerialPrinterService::instance().disconnect());

    auto* page = new PrinterSettingsScreen;
    openAt(page, width);
    waitFor([&] { return !page->controller().isAutoPrintLoading(); });
    // The scaffold's scroll column is passed to shoot, so pages taller than the 800 px window are
    // also saved whole.
    QWidget* column = page->findChild<PageScaffold*>()->scrollArea()->columnWidget();
    shoot("printer_bluetooth_" + w, column);

    QTest::mouseClick(page->kindTile(PrinterKind::Network), Qt::LeftButton);
    page->addressField()->setText("127.0.0.1");
    page->portField()->setText(QString::number(printer.serverPort()));
    shoot("printer_network_" + w, column);
    QTest::mouseClick(page->networkConnectButton(), Qt::LeftButton);
    waitFor([&] { return !page->controller().isConnecting(); });
    shoot("printer_network_connected_" + w, column);

    // With no ports reported when the serial tile is chosen, the first serial shot shows the empty
    // case; refreshing after the flag is removed lists the fake port.
    qputenv("FAKE_SP_NO_PORTS", "1");
    QTest::mouseClick(page->kindTile(PrinterKind::Serial), Qt::LeftButton);
    shoot("printer_serial_no_port_" + w, column);
    qunsetenv("FAKE_SP_NO_PORTS");
    QTest::mouseClick(page->refreshPortsButton(), Qt::LeftButton);
    shoot("printer_serial_" + w, column);
    QTest::mouseClick(page->serialConnectButton(), Qt::LeftButton);
    waitFor([&] { return !page->controller().isConnecting(); });
    shoot("printer_serial_connected_" + w, column);
  }
}

TEST_F(PrinterScreenshots, ReceiptSettingsWithThePreviewAt58And80mmAndALogo) {
  QTemporaryDir files;
  ASSERT_TRUE(files.isValid());
  // A round badge with the store's initials, in colour, as a shop would use.
  QImage logo(400, 240, QImage::Format_ARGB32);
  logo.fill(Qt::transparent);
  {
    QPainter p(&logo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x7c, 0x3a, 0x12));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRect(100, 0, 200, 200));
    p.setPen(Qt::white);
    p.setFont(QFont("DejaVu Sans", 72, QFont::Bold));
    p.drawText(QRect(100, 0, 200, 200), Qt::AlignCenter, "KS");
    p.setPen(QColor(0x7c, 0x3a, 0x12));
    p.setFont(QFont("DejaVu Sans", 26, QFont::Bold));
    p.drawText(QRect(0, 200, 400, 40), Qt::AlignCenter, "KOPI SENJA");
  }
  const QString logoPath = files.filePath("logo.png");
  ASSERT_TRUE(logo.save(logoPath));

  ReceiptSettings saved;
  saved.storeName = "Kopi Senja";
  saved.storeAddress = "Jl. Merdeka No. 1, Jakarta";
  saved.storePhone = "08123456789";
  // The store details are saved through the service before any page opens, so each page loads
  // them.
  runTask(ReceiptSettingsService::instance().saveSettings(saved));

  for (int width : {400, 800, 1280}) {
    const QString w = QString::number(width);
    auto* page = new ReceiptSettingsScreen([](QWidget*) { return noFile(); });
    openAt(page, width);
    // This shot is taken before the form finishes loading, to show the loading state.
    shoot("receipt_loading_" + w);
    waitFor([&] { return !page->form().isLoading(); });
    // The last scroll area that findChildren returns is taken as the form's column for the
    // full-length shot.
    QWidget* formColumn = page->findChildren<CenteredScrollArea*>().last()->columnWidget();
    shoot("receipt_58mm_" + w, formColumn);
    // The preview is also saved on its own, at its own size.
    page->preview()->grab().save(shots.filePath("receipt_preview_58mm_" + w + ".png"));

    QTest::mouseClick(page->paperTile(80), Qt::LeftButton);
    // The logo path is handed straight to the form, since the chooser given to the page never
    // returns a file.
    page->form().useLogo(logoPath);
    shoot("receipt_80mm_logo_" + w, formColumn);
    page->preview()->grab().save(shots.filePath("receipt_preview_80mm_logo_" + w + ".png"));
    // The answer of a save stands above the fixed save button.
    nav.showSnackBar(QStringLiteral("Pengaturan struk berhasil disimpan"), SnackKind::Success);
    settle();
    ASSERT_TRUE(shots.save(nav, "receipt_saved_snack_" + w));
    nav.snackBars().clear();
  }
  // The lines of the 58 mm preview, for a side-by-side look with the golden receipt.
  ReceiptSettings s = saved;
  QFile lines(shots.filePath("receipt_preview_58mm_lines.txt"));
  ASSERT_TRUE(lines.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The lines come from the saved settings and the preview's sample sale and time, joined with
  // newlines and written as UTF-8.
  lines.write(ReceiptLayout::saleLines(s, ReceiptPreview::sampleSale(), ReceiptPreview::sampleTime()).join('\n').toUtf8());
}

}  // namespace
