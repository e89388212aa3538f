#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <functional>
#include <memory>

#include "models/formatters.h"
#include "navigation/navigator.h"
#include "screens/pos/bills/open_bill_flow.h"
#include "screens/pos/cashier/cart.h"
#include "screens/pos/checkout/cart_line_card.h"
#include "screens/pos/checkout/cart_page.h"
#include "screens/pos/checkout/cart_panel.h"
#include "models/open_bill.h"
#include "screens/pos/cashier/pos_controller.h"
#include "screens/pos/exactly_once_fixture.h"
#include "screens/pos/pages/payment_controller.h"
#include "screens/pos/pages/payment_page.h"
#include "services/sales/sale_service.h"
#include "support/bill_requests.h"
#include "support/run_task.h"
#include "theme/app_theme.h"
#include "widgets/fitted_scroll_area.h"

using kaveron::test::runTask;

// What the cart page says will be charged is what the payment page then
// asks, in bill mode too; and its footer (totals and "Bayar") stays in view
// whatever the number of lines and the width.
namespace {

QString labelText(const CartPanel* sheet, const char* objectName) {
  const QLabel* label = sheet->findChild<QLabel*>(QString::fromLatin1(objectName));
  return label ? label->text() : QString();
}

class CartPageBillTest : public ExactlyOnceFixture {
 protected:
  void SetUp() override {
    ExactlyOnceFixture::SetUp();
    state->setTillRules(true, false);
  }

  // A bill another till opened: two Americano, Rp30.000.
  OpenBill openOnServer() {
    const Json items = Json::array({Json{{"product_id", 2}, {"quantity", 2}, {"discount", 0.0}}});
    const SaleResponse opened =
        runTask(SaleService().openBill(kaveron::test::billSaveOf(Json{{"order_name", "Meja 4"}, {"items", items}})));
    return runTask(SaleService().getOpenBill(opened.id));
  }
};

TEST_F(CartPageBillTest, TheCartPageSaysWhatThePaymentPageAsksForTheBillWithItsNewLines) {
  struct Discount {
    const char* name;
    std::function<void(Cart&)> set;
    double newLines;  // what the new lines come to (Roti Rp15.000 and Kentang Rp12.000)
  };
  struct Voucher {
    const char* name;
    std::optional<AppliedVoucher> voucher;
  };
  const auto roti = [](Cart& c) { return c.lines()[0].lineId; };
  // clang-format off
  const Discount discounts[] = {
      {"no discount", [](Cart&) {}, 27000},
      {"a line percent", [&](Cart& c) { c.setLineDiscount(roti(c), DiscountType::percent, 10); }, 25500},
      {"a line nominal", [&](Cart& c) { c.setLineDiscount(roti(c), DiscountType::nominal, 2000); }, 25000},
      // A bill takes no whole-cart discount: the payment page asks without it.
      {"a whole-cart percent", [](Cart& c) { c.setGlobalDiscount(DiscountType::percent, 20); }, 27000},
      {"a whole-cart nominal", [](Cart& c) { c.setGlobalDiscount(DiscountType::nominal, 4000); }, 27000},
  };
  const Voucher vouchers[] = {
      {"no voucher", std::nullopt},
      {"a voucher applied on an earlier walk", AppliedVoucher{QStringLiteral("HEMAT5"), 5000, QStringLiteral("Hemat")}},
  };
  // clang-format on
  for (const Discount& d : discounts) {
    for (const Voucher& v : vouchers) {
      for (bool readAgain : {false, true}) {
        SCOPED_TRACE(std::string(d.name) + ", " + v.name + (readAgain ? ", the bill read again" : ""));
        const OpenBill bill = openOnServer();
        ASSERT_EQ(bill.grandTotal, 30000);
        runTask(bills->continueBill(bill));
        ASSERT_TRUE(state->isBillMode());
        Cart& cart = state->cart();
        cart.add(demoLine(7, 15000));
        cart.add(demoLine(8, 12000));
        d.set(cart);
        // With the loyalty type chosen, "Bayar" goes straight to the payment page.
        cart.setLoyalty(QStringLiteral("point"), v.voucher);

        flow->openCartPage();
        CartPage* page = flow->cartPage();
        ASSERT_NE(page, nullptr);
        const CartPanel* sheet = page->sheet();
        double billTotal = 30000;
        if (readAgain) {
          // Read again while the page is open: another till's round of one Croissant.
          OpenBill again = bill;
          again.version += 1;
          SaleItemResponse croissant;
          croissant.productName = QStringLiteral("Croissant");
          croissant.quantity = 1;
          croissant.subtotal = 16000;
          again.items.append(croissant);
          again.grandTotal = billTotal = 46000;
          state->bill().take(again);
        }
        const double expected = billTotal + d.newLines - (v.voucher ? v.voucher->discount : 0.0);
        const QString charged = formatRupiah(expected);
        EXPECT_EQ(labelText(sheet, "cartHeaderTotal"), "Total: " + charged);
        EXPECT_EQ(labelText(sheet, "cartGrandTotal"), charged);
        EXPECT_EQ(sheet->checkoutButton()->text(), "Bayar - " + charged);
        // The parts of the sum, each said for what it is.
        EXPECT_EQ(labelText(sheet, "cartBillTotal"), formatRupiah(billTotal));
        EXPECT_EQ(labelText(sheet, "cartSubtotal"), formatRupiah(d.newLines));
        const QList<QLabel*> labels = sheet->findChildren<QLabel*>();
        const auto says = [&](const QString& text) {
          return std::any_of(labels.begin(), labels.end(),
                             [&](QLabel* l) { return l->text() == text && l->isVisibleTo(sheet); });
        };
        EXPECT_TRUE(says(CartPanel::kBillLabel));
        EXPECT_TRUE(says(CartPanel::kNewLinesLabel));
        EXPECT_FALSE(says("Subtotal"));
        EXPECT_EQ(says("Voucher HEMAT5"), v.voucher.has_value());
        EXPECT_EQ(says("1x Croissant"), readAgain) << "the sent lines follow the bill";
        if (v.voucher) {
          EXPECT_EQ(labelText(sheet, "cartVoucherAmount"), "-Rp5.000");
        }

        QTest::mouseClick(sheet->checkoutButton(), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return top<PaymentPage>() != nullptr; }));
        EXPECT_EQ(formatRupiah(top<PaymentPage>()->controller()->total()), charged) << "what the payment page asks";

        flow->pages().popToPos();
        bills->exitBillMode();
        ASSERT_TRUE(waitFor([&] { return nav->currentContext() == host; }));
      }
    }
  }
}

// The cart page on a navigator, or its panel alone as a sheet `height` tall.
struct Shown {
  enum class Form { Page, BillPage, Sheet };

  Shown(Form form, int width, int lines) {
    AppTheme::light().apply(*qApp);
    if (form == Form::BillPage) {
      // The totals as the cashier's controller answers them, with a bill of Rp45.000.
      OpenBill bill;
      bill.id = 1;
      bill.grandTotal = 45000;
      controller.enterBillMode(bill);
    }
    for (int i = 0; i < lines; ++i) {
      CartItem line = demoLine(i + 1, 1000 * (i + 1), 1 + i % 3);
      // Some names wrap, as long names do.
      line.product.name = i % 4 ? QStringLiteral("Produk %1").arg(i + 1)
                                : QStringLiteral("Nasi Goreng Spesial Senja dengan Telur dan Ayam %1").arg(i + 1);
      cart.add(line);
    }
    QList<SaleItemResponse> sent;
    if (form == Form::BillPage) {
      for (int i = 0; i < 3; ++i) {
        SaleItemResponse item;
        item.productName = QStringLiteral("Americano");
        item.quantity = 1;
        item.subtotal = 15000;
        sent.append(item);
      }
    }
    if (form == Form::Sheet) {
      CartPanel::Params p;
      p.cart = &cart;
      p.bill = &controller.bill();
      p.showSecondary = true;
      p.secondaryLabel = QStringLiteral("Open Bill");
      window = std::make_unique<QWidget>();
      sheet = new CartPanel(std::move(p), width, window.get());
      window->resize(width, kHeight);
      sheet->setGeometry(0, 0, width, kHeight);
      window->show();
      return;
    }
    CartPage::Params p;
    p.showSecondary = true;
    const bool bill = form == Form::BillPage;
    p.secondaryLabel = bill ? QStringLiteral("Tambah Pesanan") : QStringLiteral("Open Bill");
    p.sentItems = sent;
    p.billMode = p.payWithoutLines = bill;
    p.showGlobalDiscount = !bill;
    auto nav = std::make_unique<Navigator>();
    nav->resize(width, kHeight);
    nav->show();
    auto* page = new CartPage(&controller, std::move(p));
    nav->pushRoute(page);
    sheet = page->sheet();
    window = std::move(nav);
  }

  static constexpr int kHeight = 800;

  QRect inWindow(const QWidget* w) const { return QRect(w->mapTo(window.get(), QPoint()), w->size()); }
  // Inside the window and not cut by any of its parents.
  bool fullyInView(const QWidget* w) const {
    return w->isVisible() && !w->rect().isEmpty() && window->rect().contains(inWindow(w)) &&
           w->visibleRegion() == QRegion(w->rect());
  }

  PosController controller;
  Cart& cart = controller.cart();
  std::unique_ptr<QWidget> window;
  CartPanel* sheet = nullptr;
};

TEST(CartPageFooterTest, TheTotalsAndBayarStayInViewAndTheLinesScrollAboveThem) {
  using Form = Shown::Form;
  const std::pair<Form, const char*> forms[] = {
      {Form::Page, "the page"}, {Form::BillPage, "the page in bill mode"}, {Form::Sheet, "the sheet"}};
  for (const auto& [form, formName] : forms) {
    for (int width : {400, 800, 1280}) {
      for (int lines : {1, 8, 30}) {
        SCOPED_TRACE(std::string(formName) + ", " + std::to_string(width) + " px, " + std::to_string(lines) + " lines");
        Shown shown(form, width, lines);
        CartPanel* sheet = shown.sheet;
        QWidget* footer = sheet->footer();
        const QList<QWidget*> inView{footer, sheet->checkoutButton(), sheet->secondaryButton(),
                                     sheet->findChild<QLabel*>(QStringLiteral("cartGrandTotal"))};
        const auto allInView = [&] {
          return std::all_of(inView.begin(), inView.end(), [&](QWidget* w) { return shown.fullyInView(w); });
        };
        // Nested layouts settle over a few passes of the event loop: until
        // the footer has stood still for two of them.
        QRect seen;
        int still = 0;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
              const QRect now = shown.inWindow(footer);
              still = now == seen ? still + 1 : 0;
              seen = now;
              return still >= 2 && allInView();
            },
            3000));
        for (QWidget* w : inView) {
          EXPECT_TRUE(shown.fullyInView(w)) << w->metaObject()->className() << " " << w->objectName().toStdString()
                                            << " at " << shown.inWindow(w).y() << ".." << shown.inWindow(w).bottom();
        }
        FittedScrollArea* area = sheet->linesArea();
        QScrollBar* bar = area->verticalScrollBar();
        CartLineCard* last = sheet->lineCards().last();
        if (lines == 1) {
          EXPECT_EQ(bar->maximum(), 0) << "one line needs no scrolling";
          EXPECT_TRUE(shown.fullyInView(last));
          // On the page the footer follows the lines, not the bottom of the
          // window; a sheet fills the height it is given.
          if (form != Form::Sheet) {
            EXPECT_LT(shown.inWindow(footer).top() - shown.inWindow(last).bottom(), 40);
          }
        }
        if (lines == 30) {
          EXPECT_GT(bar->maximum(), 0) << "the lines scroll";
        }
        // The last line comes into view when one of its controls takes focus
        // (Tab from the footer back up, a screen reader); the footer stays put.
        const QRect footerBefore = shown.inWindow(footer);
        shown.window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(shown.window.get()));
        last->plusButton()->setFocus(Qt::BacktabFocusReason);
        EXPECT_TRUE(QTest::qWaitFor([&] { return shown.fullyInView(last->plusButton()); }, 3000));
        EXPECT_EQ(shown.inWindow(footer), footerBefore);
        EXPECT_LE(shown.inWindow(last->plusButton()).bottom(), shown.inWindow(footer).top());
      }
    }
  }
}

}  // namespace
