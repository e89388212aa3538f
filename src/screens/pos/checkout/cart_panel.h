#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/checkout_totals.h"
#include "models/sale_item_response.h"

class Cart;
class CartLineCard;
class OpenBillSession;
class FittedScrollArea;
class QBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// The cart page's content: the header, the lines already on an open bill,
// one card per cart line and the footer with the totals, the whole-cart
// discount row and the buttons. The lines scroll between the header and the
// footer: given any height, the totals and "Bayar" stay in view. It follows the cart's model: an inserted,
// removed or changed row adds, drops or updates that row's card only, a reset
// builds the cards afresh, and the totals, the choices and the held state
// update the header and footer in place. It edits nothing; every tap leaves
// as one of its signals, for the page.
class CartPanel : public QWidget {
  Q_OBJECT

 public:
  struct Params {
    const Cart* cart = nullptr;
    // The cashier's bill, if any: the totals shown are the cart's with the
    // bill in progress, what the payment page then asks.
    const OpenBillSession* bill = nullptr;
    // Paying an open bill: the footer adds the bill's total to the new lines.
    bool billMode = false;
    bool showGlobalDiscount = true;
    bool showSecondary = false;
    QString secondaryLabel;
    QList<SaleItemResponse> sentItems;
    // An open bill can be paid with no new line: with sent lines and an empty
    // cart the footer keeps "Bayar" for the bill's total.
    bool payWithoutLines = false;
  };

  explicit CartPanel(Params params, int availableWidth, QWidget* parent = nullptr);

  // How much of its side padding a footer button may give up before the
  // two stand one above the other.
  static constexpr int kButtonPaddingGive = 12;
  // In bill mode the footer shows what the bill already holds and the new
  // lines' own sum, above the total of both.
  static constexpr const char* kBillLabel = "Sudah di bill";
  static constexpr const char* kNewLinesLabel = "Pesanan baru";

  // Cards change between compact and wide at 560.
  void setAvailableWidth(int availableWidth);
  // The open bill's lines changed (a round reached it).
  void setSentItems(QList<SaleItemResponse> sentItems);

  // The cards in cart order.
  const QList<CartLineCard*>& lineCards() const { return cards_; }
  CartLineCard* cardFor(quint64 lineId) const;
  // "Bayar": hidden while there is nothing to pay.
  QPushButton* checkoutButton() const { return checkout_; }
  // Hidden unless asked for and there are lines.
  QPushButton* secondaryButton() const { return secondary_; }
  // Hidden in bill mode and while the cart is empty.
  QPushButton* globalDiscountRow() const { return globalRow_; }
  // The totals and buttons, kept in view below the lines.
  QWidget* footer() const { return footer_; }
  // The lines (and the bill's sent ones), scrolling above the footer.
  FittedScrollArea* linesArea() const { return linesArea_; }
  // What the header and footer show.
  CheckoutTotals totals() const;

 signals:
  void incrementRequested(quint64 lineId);
  void decrementRequested(quint64 lineId);
  // A line's discount chip: its discount dialog.
  void itemDiscountRequested(quint64 lineId);
  // The whole-cart discount row: its dialog.
  void globalDiscountRequested();
  // "Bayar".
  void checkoutRequested();
  // The second button (Open Bill, Tambah Pesanan).
  void secondaryRequested();

 private:
  CartLineCard* newCard(int row);
  void insertCards(int first, int last);
  void removeCards(int first, int last);
  void updateCards(int first, int last);
  void rebuildCards();
  void dropCard(CartLineCard* card);
  // Everything outside the cards: which sections show, and the texts of the
  // header and footer.
  void updateSummary();
  // Which controls take input: all of them unless the cart is held.
  void updateEditable();
  void updateGlobalRow(const CheckoutTotals& totals);
  void arrangeButtons();
  bool editable() const;

  Params params_;
  int availableWidth_ = 0;
  bool compact_ = false;
  QLabel* count_ = nullptr;
  QLabel* headerTotal_ = nullptr;
  QWidget* empty_ = nullptr;
  QWidget* sent_ = nullptr;
  QVBoxLayout* sentRows_ = nullptr;
  QWidget* newHeading_ = nullptr;
  QWidget* newHint_ = nullptr;
  FittedScrollArea* linesArea_ = nullptr;
  QVBoxLayout* bodyLayout_ = nullptr;
  QWidget* lines_ = nullptr;
  QVBoxLayout* linesLayout_ = nullptr;
  QList<CartLineCard*> cards_;
  QWidget* footer_ = nullptr;
  QWidget* billRow_ = nullptr;
  QLabel* billAmount_ = nullptr;
  QWidget* subtotalRow_ = nullptr;
  QLabel* subtotalLabel_ = nullptr;
  QLabel* subtotal_ = nullptr;
  QPushButton* globalRow_ = nullptr;
  QLabel* globalText_ = nullptr;
  QLabel* globalIcon_ = nullptr;
  QLabel* globalAmount_ = nullptr;
  // Whether the row was last drawn for a set discount; nothing before the first.
  std::optional<bool> globalSet_;
  QWidget* voucherRow_ = nullptr;
  QLabel* voucherLabel_ = nullptr;
  QLabel* voucherAmount_ = nullptr;
  QWidget* totalRow_ = nullptr;
  QLabel* grand_ = nullptr;
  QBoxLayout* buttons_ = nullptr;
  QPushButton* checkout_ = nullptr;
  QPushButton* secondary_ = nullptr;
};
