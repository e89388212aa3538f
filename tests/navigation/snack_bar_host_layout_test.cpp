// Where a snack bar stands: whole, inside the window, and above what is fixed
// to the bottom of the page under it, first on a bare page, then on the
// program's own pages at the three reference widths.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "navigation/snack_bar_clearance.h"
#include "screens/finance/cash_book_controller.h"
#include "screens/finance/finance_screen.h"
#include "screens/laundry/laundry_board_controller.h"
#include "screens/laundry/laundry_board_screen.h"
#include "screens/printer/receipt_settings_form.h"
#include "screens/printer/receipt_settings_screen.h"
#include "screens/shell/main_screen.h"
#include "screens/shell/placeholder_tab_screen.h"
#include "screens/shell/shell_test_fixture.h"
#include "widgets/button_row_list_view.h"
#include "widgets/progress_button.h"

namespace {

using namespace std::chrono_literals;

constexpr const char* kLongText =
    "Stok habis, produk ini tidak dapat ditambahkan ke keranjang sampai stok diperbarui oleh admin";

QRect inWindow(const QWidget* widget, const QWidget* window) {
  return {widget->mapTo(window, QPoint(0, 0)), widget->size()};
}

// The bar on screen: inside the window, tall enough for all of its text, and
// clear of every widget in `below`.
void expectPlaced(Navigator& nav, const QList<const QWidget*>& below) {
  QCoreApplication::processEvents();
  QWidget* bar = nav.snackBars().currentBar();
  ASSERT_NE(bar, nullptr);
  const QRect placed = bar->geometry();
  EXPECT_TRUE(nav.rect().contains(placed)) << placed.x() << "," << placed.y() << " " << placed.width() << "x"
                                           << placed.height() << " in " << nav.width() << "x" << nav.height();
  EXPECT_EQ(placed.height(), bar->heightForWidth(placed.width()));
  for (const QWidget* widget : below) {
    ASSERT_TRUE(widget->isVisible());
    const QRect fixed = inWindow(widget, &nav);
    EXPECT_LT(placed.bottom(), fixed.top()) << widget->metaObject()->className() << " at " << fixed.y();
  }
}

class SnackBarPlacement : public ::testing::Test {
 protected:
  void SetUp() override {
    nav.resize(400, 700);
    nav.show();
    auto* page = new QWidget;
    button = new QPushButton(QStringLiteral("Simpan"), page);
    button->setGeometry(16, 630, 368, 52);
    SnackBarClearance::keepClear(button);
    nav.pushRoute(page);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
  }

  Navigator nav;
  QPushButton* button = nullptr;
};

TEST_F(SnackBarPlacement, FollowsWhatItKeepsClearOf) {
  nav.showSnackBar(QString::fromUtf8(kLongText), SnackKind::Error);
  expectPlaced(nav, {button});

  // The button moves up, then goes: the bar follows it both ways.
  button->move(16, 500);
  expectPlaced(nav, {button});
  button->hide();
  QCoreApplication::processEvents();
  EXPECT_EQ(nav.snackBars().currentBar()->geometry().bottom(), nav.height() - 16 - 1);

  // A sheet opened under a bar already shown lifts it above the sheet; when
  // the sheet goes the bar comes down again.
  auto* body = new QWidget;
  auto* column = new QVBoxLayout(body);
  for (const char* row : {"Tunai", "QRIS", "E-Wallet", "Kartu", "Transfer"}) column->addWidget(new QLabel(row, body));
  RouteHandle sheet = nav.openBottomSheet(body);
  expectPlaced(nav, {sheet.state()->panel.data()});
  sheet.close();
  QCoreApplication::processEvents();
  EXPECT_EQ(nav.snackBars().currentBar()->geometry().bottom(), nav.height() - 16 - 1);

  // A window too short for anything beneath the bar keeps it inside.
  button->show();
  button->move(16, 4);
  QCoreApplication::processEvents();
  EXPECT_TRUE(nav.rect().contains(nav.snackBars().currentBar()->geometry()));
}

class SnackBarOnPages : public SignedInFixture {
 protected:
  void TearDown() override {
    nav.clearAndPushRoute(new QWidget);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    SignedInFixture::TearDown();
  }

  void openAt(int width, QWidget* page) {
    nav.clearAndPushRoute(new QWidget);
    nav.resize(width, width < 600 ? 860 : 800);
    nav.show();
    nav.pushRoute(page);
  }

  void showSnack() {
    nav.snackBars().clear();
    nav.showSnackBar(QString::fromUtf8(kLongText), SnackKind::Error);
  }
};

TEST_F(SnackBarOnPages, AboveTheFixedButtonsOfEveryPageAtEveryWidth) {
  signIn();
  for (int width : {400, 800, 1280}) {
    SCOPED_TRACE(width);
    auto* receipt = new ReceiptSettingsScreen;
    openAt(width, receipt);
    ASSERT_TRUE(waitFor([&] { return !receipt->form().isLoading(); }));
    showSnack();
    expectPlaced(nav, {receipt->saveButton()->parentWidget()});

    auto* cash = new FinanceScreen;
    openAt(width, cash);
    cash->start();
    ASSERT_TRUE(waitFor([&] { return !cash->controller()->isLoading(); }));
    showSnack();
    expectPlaced(nav, {cash->addButton()});

    MainScreen::Options options;
    options.sessionCheckInterval = 1h;
    options.claimPollInterval = 1h;
    options.tabFactory = [](const QString& id) -> ShellTabScreen* { return new PlaceholderTabScreen(id); };
    auto* shell = new MainScreen(options);
    openAt(width, shell);
    showSnack();
    QList<const QWidget*> below;
    if (shell->bottomBar()->isVisible()) below << shell->bottomBar();
    EXPECT_EQ(below.isEmpty(), width >= 600);
    expectPlaced(nav, below);
  }
}

TEST_F(SnackBarOnPages, AboveTheLaundryButtonAndItsPaymentSheet) {
  signIn(devserver::demo::kLaundryOwnerEmail, devserver::demo::kLaundryOwnerPassword);
  for (int width : {400, 800, 1280}) {
    SCOPED_TRACE(width);
    auto* board = new LaundryBoardScreen;
    openAt(width, board);
    ASSERT_TRUE(waitFor([&] { return !board->controller()->isLoading(); }));
    showSnack();
    expectPlaced(nav, {board->createButton()});

    // The bar of the last action is still up when the payment sheet opens.
    const QRect pay = board->buttonArea(4, LaundryCardButton::Kind::Pay);
    ASSERT_FALSE(pay.isEmpty());
    QTest::mouseClick(board->orderList()->viewport(), Qt::LeftButton, {}, pay.center());
    ASSERT_TRUE(waitFor([&] { return nav.top().kind() == RouteKind::BottomSheet; }));
    expectPlaced(nav, {nav.top().state()->panel.data()});
    nav.maybePop();
  }
}

}  // namespace
