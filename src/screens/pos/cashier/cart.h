#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "models/applied_voucher.h"
#include "models/cart_item.h"
#include "models/checkout_totals.h"
#include "models/customer.h"
#include "models/discount_type.h"
#include "screens/pos/cashier/checkout_choices.h"

// The cashier's cart, its one owner: the lines with their ids, the whole-cart
// discount and the checkout choices (customer, loyalty type, voucher). Every
// change goes through it; the cart bar, the tiles and the cart page follow its
// signals (and the model's rows), nobody holds a pointer into its lines.
//
// Two things stop the cashier's edits, each said by the answer:
// - held: a payment, a bill action or an outlet switch is on its way. Every
//   edit is refused (Held) and the controls show it disabled.
// - an open attempt (a payment whose outcome is in doubt): an edit that
//   changes the transaction would end it, so it is refused
//   (WouldEndAttempt) until the cashier has said, when asked, that the
//   attempt is over.
// What the flows do with an outcome (clear, take a bill, empty after a
// round) is theirs to do at any time.
class Cart : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role { LineIdRole = Qt::UserRole + 1, QuantityRole, SubtotalRole };

  struct Edit {
    enum class Kind { Done, Unchanged, Held, WouldEndAttempt, NoStock };
    Kind kind = Kind::Unchanged;
    // NoStock: the stock on hand.
    qint64 onHand = 0;
    // Done by add: the new line's id.
    quint64 lineId = 0;
    bool done() const { return kind == Kind::Done; }
  };

  // Stock on hand for a product, or a product and one of its variants.
  using StockLookup = std::function<qint64(qint64 productId, std::optional<qint64> variantId)>;

  explicit Cart(QObject* parent = nullptr);

  // ---- reading ----
  const QList<CartItem>& lines() const { return lines_; }
  bool isEmpty() const { return lines_.isEmpty(); }
  qsizetype size() const { return lines_.size(); }
  const CartItem* line(quint64 lineId) const;
  int indexOfLine(quint64 lineId) const;
  const CheckoutChoices& choices() const { return choices_; }
  const std::optional<Customer>& customer() const { return choices_.customer; }
  const std::optional<QString>& loyaltyType() const { return choices_.loyaltyType; }
  const std::optional<AppliedVoucher>& voucher() const { return choices_.voucher; }
  DiscountType discountType() const { return choices_.discountType; }
  double discountValue() const { return choices_.discountValue; }
  // Pieces of this product and variant over all lines: what the stock rule counts.
  int quantityFor(qint64 productId, std::optional<qint64> variantId) const;
  // Pieces of a product whatever its variant (the tile's badge).
  int quantityOf(qint64 productId) const;
  int itemCount() const;
  // With the bill in progress (none outside bill mode).
  CheckoutTotals totals(bool billMode, double billTotal) const;

  // The stock rule, the one place it is written: one more piece of `product`
  // (with `variant`) is refused when the till forbids selling without stock,
  // the product keeps its own stock and the stock on hand is below what the
  // cart would then hold. Answers the stock on hand when refused.
  std::optional<qint64> stockRefusal(const Product& product, std::optional<qint64> variantId) const;
  void setStockRule(StockLookup stock, std::function<bool()> allowZeroQty);

  // ---- the cashier's edits ----
  // A new line (it gets the next line id).
  Edit add(CartItem line);
  // One more piece on an existing line of the same product and variant
  // without add-ons, else a new line; the stock rule first.
  Edit addPiece(const Product& product, std::optional<ProductVariant> variant);
  Edit increment(quint64 lineId);
  // One piece less; at 1 the line goes.
  Edit decrement(quint64 lineId);
  Edit remove(quint64 lineId);
  Edit setLineDiscount(quint64 lineId, DiscountType type, double value);
  Edit setGlobalDiscount(DiscountType type, double value);
  // A different customer (or none) starts the loyalty choices afresh.
  Edit setCustomer(std::optional<Customer> customer);
  Edit setLoyalty(std::optional<QString> loyaltyType, std::optional<AppliedVoucher> voucher);

  // ---- the flows' outcomes ----
  // Empties the cart and its choices, whole-cart discount back to nominal 0.
  void clear();
  // After a round reached the bill: lines and whole-cart discount go,
  // customer, loyalty type and voucher stay.
  void clearAfterRound();
  // Bill mode on a bill: the cart emptied, the bill's customer, nothing else chosen.
  void startBill(std::optional<Customer> customer);

  // ---- what stops the edits ----
  enum class Hold { Payment = 1, OutletSwitch = 2 };
  void setHeld(Hold reason, bool held);
  bool isHeld() const { return held_ != 0; }
  // Asked before every edit that changes the transaction.
  void setAttemptCheck(std::function<bool()> attemptOpen) { attemptOpen_ = std::move(attemptOpen); }

  // QAbstractListModel
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QHash<int, QByteArray> roleNames() const override;

 signals:
  // Lines or the whole-cart discount (the totals move).
  void linesChanged();
  // Customer, loyalty type, voucher or whole-cart discount.
  void choicesChanged();
  void heldChanged(bool held);

 private:
  // Held or WouldEndAttempt, else none.
  std::optional<Edit> refusal() const;
  void lineChanged(int row);
  void resetLines(QList<CartItem> lines);

  QList<CartItem> lines_;
  CheckoutChoices choices_;
  StockLookup stock_;
  std::function<bool()> allowZeroQty_;
  std::function<bool()> attemptOpen_;
  quint64 nextLineId_ = 1;
  int held_ = 0;
};
