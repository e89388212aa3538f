/*
 * Each test builds its own Page: a CartPage over a fresh PosController whose Cart it edits
 * directly, through card buttons, or through the accessibility layer. After each edit the test
 * checks which cards exist, whether they are the same objects as before, what their labels and
 * accessible names say, and which buttons are enabled. Page sets bill mode only when it is given
 * sent lines. It counts the page's checkout and secondary signals, so a test can prove that a
 * click did nothing. shownIds and expectTotals compare the layout and the three total texts
 * against the cart and the page's own totals, not against fixed numbers.
 */
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

#include "models/formatters.h"
#include "models/open_bill.h"
#include "screens/pos/cashier/cart.h"
#include "screens/pos/cashier/pos_controller.h"
#include "screens/pos/checkout/cart_panel.h"
#include "screens/pos/checkout/cart_line_card.h"
#include "screens/pos/checkout/cart_page.h"
#include "support/checkout_fakes.h"
#include "theme/app_theme.h"

// The cart page follows the cart's model: an edit touches its own row's card
// and the totals, rows come and go in cart order, a held cart disables every
// control that edits. The page edits through the cashier's controller, with
// no payment in doubt: each edit is made at once.
namespace {

// Same as demoLine, but with a chosen product name, since the accessible names checked below are
// built from it ("Tambah Roti", "Kurangi Roti").
CartItem named(qint64 productId, const QString& name, double price, int quantity) {
  CartItem line = demoLine(productId, price, quantity);
  line.product.name = name;
  return line;
}

// Members are initialised in declaration order, so controller exists before cart binds to
// controller.cart(). They are destroyed in reverse order, so the page goes before the controller
// it points at.
struct Page {
  explicit Page(int width = 1280, QList<SaleItemResponse> sent = {}, QString secondary = QStringLiteral("Open Bill")) {
    // Sizes as the program has them.
    AppTheme::light().apply(*qApp);
    CartPage::Params p;
    p.showSecondary = true;
    p.secondaryLabel = secondary;
    p.sentItems = sent;
    // Sent lines alone decide bill mode: a non-empty list turns on billMode and payWithoutLines
    // and hides the whole-cart discount row. The default empty list gives a plain cart.
    p.billMode = p.payWithoutLines = !sent.isEmpty();
    p.showGlobalDiscount = sent.isEmpty();
    // The totals as the cashier's controller answers them, with a bill of Rp30.000 in bill mode.
    if (p.billMode) {
      OpenBill bill;
      bill.id = 1;
      bill.grandTotal = 30000;
      // The controller's bill carries the same sent lines the page shows, so the page's totals and
      // its sent list agree.
      bill.items = sent;
      controller.enterBillMode(bill);
    }
    // Every product answers 100 from the stock rule, more than any quantity these tests reach, so
    // "+" is never refused.
    cart.setStockRule([](qint64, std::optional<qint64>) -> qint64 { return 100; }, [] { return false; });
    page = std::make_unique<CartPage>(&controller, std::move(p));
    QObject::connect(page.get(), &CartPage::checkoutRequested, [this] { ++checkouts; });
    QObject::connect(page.get(), &CartPage::secondaryRequested, [this] { ++secondaries; });
    // Callers use 400 for the compact arrangement and 800 or 1280 for the wide one. The height is
    // fixed at 900.
    page->resize(width, 900);
    page->show();
  }
  CartPanel* sheet() const { return page->sheet(); }
  // QList::value returns nullptr for a row past the end instead of asserting.
  CartLineCard* card(int row) const { return sheet()->lineCards().value(row); }
  QString text(const char* objectName) const {
    return sheet()->findChild<QLabel*>(QString::fromLatin1(objectName))->text();
  }
  // isVisibleTo checks visibility relative to the sheet, so a widget hidden by its section counts
  // as not shown.
  bool shown(QWidget* w) const { return w->isVisibleTo(sheet()); }
  // The cards in the order the page lays them out, by line id.
  QList<quint64> shownIds() const {
    // Pairs of (index in the layout, line id) are sorted by index, so the ids come out in the
    // order the cards are laid out, whatever order lineCards() keeps.
    QList<std::pair<int, quint64>> placed;
    for (CartLineCard* c : sheet()->lineCards()) placed.append({c->parentWidget()->layout()->indexOf(c), c->lineId()});
    std::sort(placed.begin(), placed.end());
    QList<quint64> ids;
    for (const auto& [at, id] : placed) ids.append(id);
    // The layout's item count must equal the cart size, so a card whose line was removed but which
    // still sits in the layout, even hidden, fails here.
    EXPECT_EQ(sheet()->lineCards().size() ? sheet()->lineCards().first()->parentWidget()->layout()->count() : 0, cart.size())
        << "no card of a removed line is left in the layout";
    return ids;
  }
  QList<quint64> cartIds() const {
    QList<quint64> ids;
    for (const CartItem& line : cart.lines()) ids.append(line.lineId);
    return ids;
  }
  void expectTotals() const {
    // The expected text comes from page->totals(), so this checks that the header, the grand total
    // and "Bayar" all agree with payableTotal rather than with a fixed amount.
    const CheckoutTotals t = page->totals();
    EXPECT_EQ(text("cartHeaderTotal"), "Total: " + formatRupiah(t.payableTotal));
    EXPECT_EQ(text("cartGrandTotal"), formatRupiah(t.payableTotal));
    EXPECT_EQ(sheet()->checkoutButton()->text(), "Bayar - " + formatRupiah(t.payableTotal));
  }

  PosController controller;
  Cart& cart = controller.cart();
  std::unique_ptr<CartPage> page;
  int checkouts = 0;
  int secondaries = 0;
};

// Every widget of a card, to tell that it is the same set of objects.
QList<QObject*> partsOf(CartLineCard* card) {
  // The card followed by all of its descendants in findChildren order. Equal lists before and
  // after an edit mean no widget was recreated or reordered.
  QList<QObject*> parts{card};
  for (QObject* o : card->findChildren<QObject*>()) parts.append(o);
  return parts;
}

// The name that assistive technology reads for the widget, taken from Qt's accessibility
// interface.
QString accessibleName(QWidget* w) { return QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name); }

TEST(CartPageTest, AnEditUpdatesItsRowAndTheTotalsAndLeavesTheOtherRowsAsTheyWere) {
  struct Case {
    const char* name;
    int row;  // the row that changes, -1 for none
    std::function<void(Page&)> edit;
    QString quantity;  // of the changed row
    QString subtotal;
  };
  // clang-format off
  const Case cases[] = {
      {"+ on the first line", 0, [](Page& p) { QTest::mouseClick(p.card(0)->plusButton(), Qt::LeftButton); }, "3", "Rp30.000"},
      {"+ on the middle line", 1, [](Page& p) { QTest::mouseClick(p.card(1)->plusButton(), Qt::LeftButton); }, "3", "Rp36.000"},
      {"- on the last line", 2, [](Page& p) { QTest::mouseClick(p.card(2)->minusButton(), Qt::LeftButton); }, "1", "Rp8.000"},
      {"a line discount", 1, [](Page& p) { p.cart.setLineDiscount(p.cart.lines()[1].lineId, DiscountType::nominal, 4000); }, "2",
       "Rp20.000"},
      {"the same product from its tile", 2,
       [](Page& p) { p.cart.addPiece(p.cart.lines()[2].product, std::nullopt); }, "3", "Rp24.000"},
      {"the whole-cart discount", -1, [](Page& p) { p.cart.setGlobalDiscount(DiscountType::percent, 10); }, "", ""},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page p;
    p.cart.add(named(1, "Kopi", 10000, 2));
    p.cart.add(named(2, "Roti", 12000, 2));
    p.cart.add(named(3, "Teh", 8000, 2));
    QList<QList<QObject*>> before;
    // A QPointer becomes null if its card is deleted, so a rebuilt card is caught instead of being
    // compared through a dangling pointer.
    QList<QPointer<CartLineCard>> cards;
    for (int row = 0; row < 3; ++row) {
      before.append(partsOf(p.card(row)));
      cards.append(p.card(row));
    }
    QList<QString> subtotals;
    for (int row = 0; row < 3; ++row) subtotals.append(p.card(row)->subtotalLabel()->text());

    c.edit(p);
    QTest::qWait(0);  // anything deleted later is gone

    ASSERT_EQ(p.sheet()->lineCards().size(), 3);
    for (int row = 0; row < 3; ++row) {
      SCOPED_TRACE(row);
      // This has to pass before card(row) is compared, because the later checks assume the old
      // card still exists.
      ASSERT_FALSE(cards[row].isNull());
      EXPECT_EQ(p.card(row), cards[row].data()) << "the same card";
      EXPECT_EQ(partsOf(p.card(row)), before[row]) << "and the same widgets in it";
      if (row == c.row) {
        EXPECT_EQ(p.card(row)->quantityLabel()->text(), c.quantity);
        EXPECT_EQ(p.card(row)->subtotalLabel()->text(), c.subtotal);
      } else {
        // Rows the edit did not target must keep their exact subtotal text. For the whole-cart
        // case (row -1) that is every row.
        EXPECT_EQ(p.card(row)->subtotalLabel()->text(), subtotals[row]);
      }
    }
    p.expectTotals();
  }
}

TEST(CartPageTest, RowsComeAndGoInCartOrder) {
  struct Case {
    const char* name;
    int lines;  // in the cart before
    std::function<void(Cart&)> change;
    // clear, clearAfterRound and startBill must replace every card. The other changes may only
    // drop the cards of removed lines.
    bool reset;  // every card is built afresh
  };
  const auto lineAt = [](Cart& cart, int row) { return cart.lines()[row].lineId; };
  // clang-format off
  const Case cases[] = {
      {"the first line into an empty cart", 0, [](Cart& c) { c.add(named(9, "Baru", 5000, 1)); }, false},
      {"a line at the end", 3, [](Cart& c) { c.add(named(9, "Baru", 5000, 1)); }, false},
      {"two lines at the end", 3, [](Cart& c) { c.add(named(9, "Baru", 5000, 1)); c.add(named(10, "Lagi", 5000, 1)); }, false},
      {"the first line removed", 3, [&](Cart& c) { c.remove(lineAt(c, 0)); }, false},
      {"the middle line removed", 3, [&](Cart& c) { c.remove(lineAt(c, 1)); }, false},
      {"the last line removed", 3, [&](Cart& c) { c.remove(lineAt(c, 2)); }, false},
      {"the only line removed", 1, [&](Cart& c) { c.remove(lineAt(c, 0)); }, false},
      {"the middle line removed, then one added", 3,
       [&](Cart& c) { c.remove(lineAt(c, 1)); c.add(named(9, "Baru", 5000, 1)); }, false},
      {"emptied", 3, [](Cart& c) { c.clear(); }, true},
      {"emptied after a round", 3, [](Cart& c) { c.clearAfterRound(); }, true},
      {"emptied, then the first line", 3, [](Cart& c) { c.clear(); c.add(named(9, "Baru", 5000, 1)); }, true},
      {"a bill taken up", 2, [](Cart& c) { c.startBill(std::nullopt); c.add(named(9, "Baru", 5000, 1)); }, true},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page p;
    // Line i gets product i + 1 at 1.000 × (i + 1), one piece each, so every line id and price is
    // distinct.
    for (int i = 0; i < c.lines; ++i)
      p.cart.add(named(i + 1, QStringLiteral("Produk %1").arg(i + 1), 1000 * (i + 1), 1));
    QHash<quint64, QPointer<CartLineCard>> before;
    // Cards are keyed by line id, so a kept line can be matched to its card even after the rows
    // shift.
    for (CartLineCard* card : p.sheet()->lineCards()) before.insert(card->lineId(), card);

    c.change(p.cart);
    QTest::qWait(0);

    EXPECT_EQ(p.shownIds(), p.cartIds());
    for (int row = 0; row < p.cart.size(); ++row) {
      const CartItem& line = p.cart.lines()[row];
      CartLineCard* card = p.card(row);
      // After rows shift, each card's "+" must still be named for the line now at its row, which
      // shows the card is bound to the right line.
      EXPECT_EQ(accessibleName(card->plusButton()), "Tambah " + line.displayName());
      if (before.contains(line.lineId)) {
        EXPECT_EQ(card, before.value(line.lineId).data()) << "a kept line keeps its card";
      }
    }
    for (const QPointer<CartLineCard>& card : before) {
      // In the non-reset cases, only cards whose line left the cart must be deleted.
      if (c.reset || !p.cart.line(card ? card->lineId() : 0)) {
        EXPECT_TRUE(card.isNull()) << "a gone line's card is gone";
      }
    }
    // The sections follow: the empty cart's texts, or the lines with their footer.
    const bool empty = p.cart.isEmpty();
    // An empty cart hides the checkout button, the whole-cart discount row and the header total,
    // and shows "Keranjang kosong" instead.
    EXPECT_EQ(p.shown(p.sheet()->checkoutButton()), !empty);
    EXPECT_EQ(p.shown(p.sheet()->globalDiscountRow()), !empty);
    EXPECT_EQ(p.shown(p.sheet()->findChild<QLabel*>(QStringLiteral("cartHeaderTotal"))), !empty);
    const QList<QLabel*> labels = p.sheet()->findChildren<QLabel*>();
    const bool saysEmpty = std::any_of(labels.begin(), labels.end(),
                                       [&](QLabel* l) { return l->text() == "Keranjang kosong" && p.shown(l); });
    EXPECT_EQ(saysEmpty, empty);
    if (!empty) p.expectTotals();
  }
}

TEST(CartPageTest, HeldDisablesEveryControlThatEditsUntilItIsReleased) {
  struct Case {
    const char* name;
    QList<SaleItemResponse> sent;
    int lines;
    int buttons;  // enabled ones the page offers
  };
  SaleItemResponse sentLine;
  sentLine.productName = QStringLiteral("Kopi");
  sentLine.quantity = 2;
  sentLine.subtotal = 30000;
  // clang-format off
  const Case cases[] = {
      // Per line "-", "+", "Disc"; the whole-cart row, "Open Bill", "Bayar".
      {"a cart of two lines", {}, 2, 2 * 3 + 3},
      // The bill's "Bayar" alone.
      {"an open bill with nothing new", {sentLine}, 0, 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page p(1280, c.sent);
    for (int i = 0; i < c.lines; ++i) p.cart.add(named(i + 1, QStringLiteral("Produk %1").arg(i + 1), 5000, 2));
    const auto offered = [&] {
      QList<QPushButton*> shown;
      for (QPushButton* b : p.sheet()->findChildren<QPushButton*>())
        if (p.shown(b)) shown.append(b);
      return shown;
    };
    const auto enabledCount = [&] {
      const QList<QPushButton*> shown = offered();
      return std::count_if(shown.begin(), shown.end(), [](QPushButton* b) { return b->isEnabled(); });
    };
    ASSERT_EQ(offered().size(), c.buttons);
    EXPECT_EQ(enabledCount(), c.buttons);
    const QList<QObject*> cardsBefore(p.sheet()->lineCards().begin(), p.sheet()->lineCards().end());

    // Two independent holds are set. The release steps below show that any single hold keeps every
    // button disabled.
    p.cart.setHeld(Cart::Hold::Payment, true);
    p.cart.setHeld(Cart::Hold::OutletSwitch, true);
    EXPECT_EQ(enabledCount(), 0);
    for (QPushButton* b : offered()) {
      SCOPED_TRACE(b->accessibleName().toStdString());
      EXPECT_TRUE(QAccessible::queryAccessibleInterface(b)->state().disabled) << "and says so";
      // Clicking disabled buttons must emit no signal and leave each quantity at 2, which the next
      // two checks confirm.
      QTest::mouseClick(b, Qt::LeftButton);
    }
    EXPECT_EQ(p.checkouts + p.secondaries, 0);
    for (int row = 0; row < c.lines; ++row) EXPECT_EQ(p.card(row)->quantityLabel()->text(), "2");

    p.cart.setHeld(Cart::Hold::Payment, false);
    EXPECT_EQ(enabledCount(), 0) << "still held for the outlet switch";
    p.cart.setHeld(Cart::Hold::OutletSwitch, false);
    EXPECT_EQ(enabledCount(), c.buttons);
    const QList<QObject*> cardsAfter(p.sheet()->lineCards().begin(), p.sheet()->lineCards().end());
    // Holding and releasing only toggles enabled state. The card objects stay identical.
    EXPECT_EQ(cardsAfter, cardsBefore) << "holding rebuilds nothing";
    // "Bayar" that looks enabled works.
    QTest::mouseClick(p.sheet()->checkoutButton(), Qt::LeftButton);
    EXPECT_EQ(p.checkouts, 1);
  }
}

TEST(CartPageTest, ALineSaysWhatItsControlsDoAndTheirActionsDoIt) {
  struct Case {
    const char* name;
    int quantity;
    double discount;
    int width;
    QString minus;  // the "-" button's name and text
    QString minusText;
    QString chip;
    // With one piece, "-" removes the line: it is named "Hapus Roti", has no text and shows an
    // icon. With two or more pieces it is "Kurangi Roti" with the minus sign as its text.
    int quantityAfterMinus;  // 0: the line is gone
  };
  // clang-format off
  const Case cases[] = {
      {"one piece, wide", 1, 0, 1280, "Hapus Roti", "", "Disc", 0},
      {"two pieces, wide", 2, 0, 1280, "Kurangi Roti", "−", "Disc", 1},
      {"with a discount, wide", 2, 1000, 1280, "Kurangi Roti", "−", "Ubah Diskon", 1},
      {"with a discount, compact", 2, 1000, 400, "Kurangi Roti", "−", "Ubah", 1},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page p(c.width);
    CartItem line = named(2, "Roti", 12000, c.quantity);
    line.discountValue = c.discount;
    const quint64 id = p.cart.add(line).lineId;
    p.cart.add(named(3, "Teh", 8000, 1));
    CartLineCard* card = p.card(0);
    EXPECT_EQ(accessibleName(card->minusButton()), c.minus);
    EXPECT_EQ(card->minusButton()->text(), c.minusText);
    EXPECT_EQ(card->minusButton()->icon().isNull(), !c.minusText.isEmpty()) << "the delete icon at one piece";
    EXPECT_EQ(accessibleName(card->plusButton()), "Tambah Roti");
    EXPECT_EQ(accessibleName(card->discountButton()), "Diskon Roti");
    EXPECT_EQ(card->discountButton()->text(), c.chip);

    // The accessibility layer's press does what a click does.
    const auto press = [](QPushButton* button) {
      // Pressing through the accessibility action interface has to reach the same handler as a
      // mouse click.
      QAccessibleActionInterface* action = QAccessible::queryAccessibleInterface(button)->actionInterface();
      ASSERT_NE(action, nullptr);
      action->doAction(QAccessibleActionInterface::pressAction());
    };
    press(card->plusButton());
    ASSERT_TRUE(QTest::qWaitFor([&] { return p.cart.line(id)->quantity == c.quantity + 1; }));
    EXPECT_EQ(accessibleName(card->minusButton()), "Kurangi Roti") << "the same button, renamed";
    // Two presses of "-" take quantity q + 1 down to q − 1: for q = 1 that is 2 → 1 → 0, and the
    // line is gone; for q = 2 it is 3 → 2 → 1.
    for (int pressed = 1; pressed <= 2; ++pressed) {
      press(card->minusButton());
      ASSERT_TRUE(QTest::qWaitFor([&] {
        const CartItem* now = p.cart.line(id);
        // A removed line counts as quantity 0, so the wait also covers deletion.
        return (now ? now->quantity : 0) == c.quantity + 1 - pressed;
      }));
    }
    // Lets any deferred deletion finish before the layout is compared with the cart.
    QTest::qWait(0);
    const CartItem* after = p.cart.line(id);
    EXPECT_EQ(after ? after->quantity : 0, c.quantityAfterMinus);
    EXPECT_EQ(p.shownIds(), p.cartIds());
  }
}

TEST(CartPageTest, ResizingAcrossTheCompactWidthKeepsTheCardsAndRearrangesThem) {
  Page p(1280);
  CartItem line = named(2, "Roti", 12000, 2);
  line.discountValue = 1000;
  p.cart.add(line);
  CartLineCard* card = p.card(0);
  // Compact: the subtotal column sits beside the quantity, under the name.
  const auto besideQuantity = [&] {
    QTest::qWait(0);
    const QRect subtotal(card->subtotalLabel()->mapTo(card, QPoint()), card->subtotalLabel()->size());
    const QRect plus(card->plusButton()->mapTo(card, QPoint()), card->plusButton()->size());
    // The quantity buttons stay square whichever row holds them.
    EXPECT_EQ(card->plusButton()->size(), QSize(34, 34));
    EXPECT_EQ(card->minusButton()->size(), QSize(34, 34));
    // The subtotal reaching down to the top of "+" means both sit on the same row, which is the
    // compact arrangement.
    return subtotal.bottom() >= plus.top();
  };
  EXPECT_FALSE(besideQuantity());
  EXPECT_EQ(card->discountButton()->text(), "Ubah Diskon");
  // 400 px is below the compact width and 800 px is above it. The same card must rearrange both
  // ways and shorten its chip to "Ubah".
  p.page->resize(400, 900);
  EXPECT_TRUE(besideQuantity());
  EXPECT_EQ(card->discountButton()->text(), "Ubah");
  p.page->resize(800, 900);
  EXPECT_FALSE(besideQuantity());
  EXPECT_EQ(card->discountButton()->text(), "Ubah Diskon");
  EXPECT_EQ(p.card(0), card) << "the same card throughout";
}

// The discount texts: a percent as entered (even above 100, though at most
// 100 applies), a nominal line discount as the amount it takes off.
TEST(CartPageTest, DiscountsShowWhatWasEnteredAndWhatTheyTakeOff) {
  struct Case {
    const char* name;
    DiscountType lineType;
    double lineValue;
    DiscountType cartType;
    double cartValue;
    QString badge;  // empty: none shown
    QString row;
    QString rowAmount;
    QString total;
  };
  using T = DiscountType;
  // clang-format off
  const Case cases[] = {
      {"none", T::nominal, 0, T::nominal, 0, "", "Diskon", "-", "Rp24.000"},
      {"a line percent", T::percent, 10, T::nominal, 0, "Disc 10%", "Diskon", "-", "Rp21.600"},
      {"a line percent above 100", T::percent, 150, T::nominal, 0, "Disc 150%", "Diskon", "-", "Rp0"},
      {"a line nominal", T::nominal, 4000, T::nominal, 0, "Disc Rp4.000", "Diskon", "-", "Rp20.000"},
      {"a line nominal above the line", T::nominal, 30000, T::nominal, 0, "Disc Rp24.000", "Diskon", "-", "Rp0"},
      {"a cart percent", T::nominal, 0, T::percent, 25, "", "Diskon (25%)", "-Rp6.000", "Rp18.000"},
      // The row takes off what the sale sends as its discount.
      {"a cart percent above 100", T::nominal, 0, T::percent, 150, "", "Diskon (150%)", "-Rp24.000", "Rp0"},
      {"a cart nominal", T::nominal, 0, T::nominal, 5000, "", "Diskon", "-Rp5.000", "Rp19.000"},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page p;
    // The line is 12.000 × 2 = 24.000. For example, 10% takes off 2.400 (Rp21.600), a cart 25%
    // takes off 6.000 (Rp18.000), and a nominal of 30.000 is shown as the Rp24.000 it actually
    // removes.
    CartItem line = named(2, "Roti", 12000, 2);
    line.discountType = c.lineType;
    line.discountValue = c.lineValue;
    p.cart.add(line);
    p.cart.setGlobalDiscount(c.cartType, c.cartValue);
    QStringList badges;
    for (QLabel* l : p.card(0)->findChildren<QLabel*>())
      if (p.shown(l) && l->text().startsWith("Disc ")) badges << l->text();
    EXPECT_EQ(badges, c.badge.isEmpty() ? QStringList() : QStringList{c.badge});
    QPushButton* row = p.sheet()->globalDiscountRow();
    QStringList rowTexts;
    // Only non-empty labels are collected, in child order, so the row should read its title
    // followed by its amount ("-" when there is none).
    for (QLabel* l : row->findChildren<QLabel*>())
      if (!l->text().isEmpty()) rowTexts << l->text();
    EXPECT_EQ(rowTexts, (QStringList{c.row, c.rowAmount}));
    EXPECT_EQ(p.text("cartGrandTotal"), c.total);
    EXPECT_EQ(p.sheet()->checkoutButton()->text(), "Bayar - " + c.total);
  }
}

TEST(CartPageTest, TheFooterButtonsStandSideBySideWhileBothTextsFit) {
  struct Case {
    const char* name;
    int width;
    QString secondary;
    bool sideBySide;
  };
  // clang-format off
  const Case cases[] = {
      {"wide", 1280, "Tambah Pesanan", true},
      {"phone, Open Bill", 400, "Open Bill", true},
      {"phone, Tambah Pesanan", 400, "Tambah Pesanan", false},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Page p(c.width, {}, c.secondary);
    p.cart.add(named(2, "Roti", 12000, 4));
    QPushButton* second = p.sheet()->secondaryButton();
    QPushButton* pay = p.sheet()->checkoutButton();
    const auto rect = [&](QWidget* w) { return QRect(w->mapTo(p.sheet(), QPoint()), w->size()); };
    // Side by side means both centres share one y. Stacked means the secondary button ends above
    // the top of "Bayar".
    const auto sideBySide = [&] { return rect(second).center().y() == rect(pay).center().y(); };
    const auto stacked = [&] { return rect(second).bottom() < rect(pay).top(); };
    // Nested layouts settle over a few passes of the event loop.
    EXPECT_TRUE(QTest::qWaitFor(c.sideBySide ? std::function<bool()>(sideBySide) : std::function<bool()>(stacked), 2000));
    EXPECT_EQ(sideBySide(), c.sideBySide);
    EXPECT_EQ(stacked(), !c.sideBySide) << "stacked, the second button above";
    // A button gives up at most part of its side padding, never its text.
    const int give = CartPanel::kButtonPaddingGive;
    EXPECT_GE(second->width(), second->sizeHint().width() - give);
    EXPECT_GE(pay->width(), pay->sizeHint().width() - give);
  }
}

}  // namespace
