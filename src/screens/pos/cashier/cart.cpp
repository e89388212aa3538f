/*
 * A list model of the cashier's cart lines plus the sale's choices: discount, customer, loyalty
 * type and voucher. Every cashier edit first calls refusal, then changes lines_ and emits the
 * matching row signals together with linesChanged, so the totals follow. The flow outcomes clear,
 * clearAfterRound and startBill skip refusal and reset the model. Line ids come from nextLineId_,
 * which resetLines leaves untouched, so ids keep growing across resets.
 */
#include "screens/pos/cashier/cart.h"

#include "screens/pos/cashier/pos_rules.h"

namespace {

std::optional<qint64> variantOf(const CartItem& line) {
  return line.variant ? std::optional<qint64>(line.variant->id) : std::nullopt;
}

}  // namespace

Cart::Cart(QObject* parent) : QAbstractListModel(parent) {}

// ---- reading ----

int Cart::indexOfLine(quint64 lineId) const {
  for (int i = 0; i < lines_.size(); ++i)
    if (lines_[i].lineId == lineId) return i;
  return -1;
}

const CartItem* Cart::line(quint64 lineId) const {
  const int i = indexOfLine(lineId);
  return i < 0 ? nullptr : &lines_[i];
}

int Cart::quantityFor(qint64 productId, std::optional<qint64> variantId) const {
  int sum = 0;
  for (const CartItem& line : lines_)
    if (line.product.id == productId && variantOf(line) == variantId) sum += line.quantity;
  return sum;
}

int Cart::quantityOf(qint64 productId) const {
  int sum = 0;
  for (const CartItem& line : lines_)
    if (line.product.id == productId) sum += line.quantity;
  return sum;
}

int Cart::itemCount() const {
  int count = 0;
  for (const CartItem& line : lines_) count += line.quantity;
  return count;
}

CheckoutTotals Cart::totals(bool billMode, double billTotal) const {
  CheckoutTotals::Choices c;
  c.discountType = choices_.discountType;
  c.discountValue = choices_.discountValue;
  c.billMode = billMode;
  c.billTotal = billTotal;
  // Without a voucher its discount counts as zero. billMode and billTotal pass through to
  // CheckoutTotals unchanged.
  c.voucherDiscount = choices_.voucher ? choices_.voucher->discount : 0.0;
  return CheckoutTotals::of(lines_, c);
}

void Cart::setStockRule(StockLookup stock, std::function<bool()> allowZeroQty) {
  stock_ = std::move(stock);
  allowZeroQty_ = std::move(allowZeroQty);
}

std::optional<qint64> Cart::stockRefusal(const Product& product, std::optional<qint64> variantId) const {
  // An unset allowZeroQty_ counts as false.
  const bool allowZero = allowZeroQty_ && allowZeroQty_();
  if (!PosRules::enforceStockFor(product, allowZero)) return std::nullopt;
  // Without a stock lookup the stock on hand is zero.
  const qint64 onHand = stock_ ? stock_(product.id, variantId) : 0;
  return PosRules::refusedStock(product, allowZero, onHand, quantityFor(product.id, variantId));
}

// ---- the cashier's edits ----

std::optional<Cart::Edit> Cart::refusal() const {
  // Any hold bit refuses first, before the open-attempt check, and attemptOpen_ is called only
  // when no hold is set.
  if (held_ != 0) return Edit{Edit::Kind::Held};
  if (attemptOpen_ && attemptOpen_()) return Edit{Edit::Kind::WouldEndAttempt};
  return std::nullopt;
}

void Cart::lineChanged(int row) {
  const QModelIndex at = index(row);
  emit dataChanged(at, at);
  emit linesChanged();
}

Cart::Edit Cart::add(CartItem line) {
  if (auto refused = refusal()) return *refused;
  // The id is taken only after refusal passes, so a refused add uses up no id.
  line.lineId = nextLineId_++;
  const quint64 id = line.lineId;
  beginInsertRows(QModelIndex(), int(lines_.size()), int(lines_.size()));
  lines_.append(std::move(line));
  endInsertRows();
  emit linesChanged();
  Edit done{Edit::Kind::Done};
  done.lineId = id;
  return done;
}

Cart::Edit Cart::addPiece(const Product& product, std::optional<ProductVariant> variant) {
  if (auto refused = refusal()) return *refused;
  const std::optional<qint64> variantId = variant ? std::optional<qint64>(variant->id) : std::nullopt;
  if (const std::optional<qint64> onHand = stockRefusal(product, variantId)) {
    Edit refused{Edit::Kind::NoStock};
    refused.onHand = *onHand;
    return refused;
  }
  for (int i = 0; i < lines_.size(); ++i) {
    CartItem& line = lines_[i];
    // A piece merges only into a line of the same product and variant that has no modifiers.
    // Example: after a line with modifiers, a plain piece of the same product opens a new line.
    if (line.product.id == product.id && variantOf(line) == variantId && line.modifiers.isEmpty()) {
      ++line.quantity;
      lineChanged(i);
      Edit done{Edit::Kind::Done};
      done.lineId = line.lineId;
      return done;
    }
  }
  CartItem line;
  line.product = product;
  line.variant = std::move(variant);
  return add(std::move(line));
}

Cart::Edit Cart::increment(quint64 lineId) {
  if (auto refused = refusal()) return *refused;
  const int at = indexOfLine(lineId);
  // An unknown id returns the default Edit{}, as an unchanged choice does below, not Done.
  if (at < 0) return Edit{};
  if (const std::optional<qint64> onHand = stockRefusal(lines_[at].product, variantOf(lines_[at]))) {
    Edit refused{Edit::Kind::NoStock};
    refused.onHand = *onHand;
    return refused;
  }
  ++lines_[at].quantity;
  lineChanged(at);
  return Edit{Edit::Kind::Done};
}

Cart::Edit Cart::decrement(quint64 lineId) {
  if (auto refused = refusal()) return *refused;
  const int at = indexOfLine(lineId);
  if (at < 0) return Edit{};
  // At quantity 1 the line is removed through remove, which emits row-removal signals rather than
  // dataChanged.
  if (lines_[at].quantity <= 1) return remove(lineId);
  --lines_[at].quantity;
  lineChanged(at);
  return Edit{Edit::Kind::Done};
}

Cart::Edit Cart::remove(quint64 lineId) {
  if (auto refused = refusal()) return *refused;
  const int at = indexOfLine(lineId);
  if (at < 0) return Edit{};
  beginRemoveRows(QModelIndex(), at, at);
  lines_.removeAt(at);
  endRemoveRows();
  emit linesChanged();
  return Edit{Edit::Kind::Done};
}

Cart::Edit Cart::setLineDiscount(quint64 lineId, DiscountType type, double value) {
  if (auto refused = refusal()) return *refused;
  const int at = indexOfLine(lineId);
  if (at < 0) return Edit{};
  lines_[at].discountType = type;
  lines_[at].discountValue = value;
  lineChanged(at);
  return Edit{Edit::Kind::Done};
}

Cart::Edit Cart::setGlobalDiscount(DiscountType type, double value) {
  // Unchanged values return before refusal, so repeating the same discount during a hold is not
  // reported as refused.
  if (type == choices_.discountType && value == choices_.discountValue) return Edit{};
  if (auto refused = refusal()) return *refused;
  choices_.discountType = type;
  choices_.discountValue = value;
  emit choicesChanged();
  emit linesChanged();  // the totals
  return Edit{Edit::Kind::Done};
}

Cart::Edit Cart::setCustomer(std::optional<Customer> customer) {
  // Customers are compared by id only, so the same id carrying other details is not stored and
  // emits nothing.
  const bool same = customer.has_value() == choices_.customer.has_value() &&
                    (!customer || customer->id == choices_.customer->id);
  if (same) return Edit{};
  if (auto refused = refusal()) return *refused;
  choices_.setCustomer(std::move(customer));
  emit choicesChanged();
  emit linesChanged();  // a dropped voucher moves the payable total
  return Edit{Edit::Kind::Done};
}

Cart::Edit Cart::setLoyalty(std::optional<QString> loyaltyType, std::optional<AppliedVoucher> voucher) {
  // Vouchers count as equal when both code and discount match.
  const bool sameVoucher =
      voucher.has_value() == choices_.voucher.has_value() &&
      (!voucher || (voucher->code == choices_.voucher->code && voucher->discount == choices_.voucher->discount));
  if (loyaltyType == choices_.loyaltyType && sameVoucher) return Edit{};
  if (auto refused = refusal()) return *refused;
  choices_.loyaltyType = std::move(loyaltyType);
  choices_.voucher = std::move(voucher);
  emit choicesChanged();
  emit linesChanged();
  return Edit{Edit::Kind::Done};
}

// ---- the flows' outcomes ----

void Cart::resetLines(QList<CartItem> lines) {
  beginResetModel();
  lines_ = std::move(lines);
  endResetModel();
}

void Cart::clear() {
  resetLines({});
  choices_.clear();
  emit choicesChanged();
  emit linesChanged();
}

void Cart::clearAfterRound() {
  // Only the lines and the global discount, reset to nominal 0, are cleared; customer, loyalty
  // type and voucher stay.
  resetLines({});
  choices_.discountType = DiscountType::nominal;
  choices_.discountValue = 0.0;
  emit choicesChanged();
  emit linesChanged();
}

void Cart::startBill(std::optional<Customer> customer) {
  resetLines({});
  choices_.clear();
  // Unlike clear, this seeds the new bill's choices with the given customer.
  choices_.customer = std::move(customer);
  emit choicesChanged();
  emit linesChanged();
}

// ---- holds ----

void Cart::setHeld(Hold reason, bool held) {
  const int before = held_;
  // held_ is a bitmask of Hold reasons. Example: set A, then set B, and only the first emits
  // heldChanged(true). Clearing A emits nothing. Clearing B then emits false.
  if (held) held_ |= int(reason);
  else held_ &= ~int(reason);
  if ((before != 0) != (held_ != 0)) emit heldChanged(held_ != 0);
}

// ---- the model ----

int Cart::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(lines_.size()); }

QVariant Cart::data(const QModelIndex& index, int role) const {
  // Rows outside lines_ give an empty QVariant rather than reading past the list.
  if (!index.isValid() || index.row() < 0 || index.row() >= lines_.size()) return {};
  const CartItem& line = lines_[index.row()];
  switch (role) {
    case Qt::DisplayRole: return line.displayName();
    case LineIdRole: return QVariant::fromValue(line.lineId);
    case QuantityRole: return line.quantity;
    case SubtotalRole: return line.subtotal();
    default: return {};
  }
}

QHash<int, QByteArray> Cart::roleNames() const {
  return {{Qt::DisplayRole, "name"}, {LineIdRole, "lineId"}, {QuantityRole, "quantity"}, {SubtotalRole, "subtotal"}};
}
