#include "screens/pos/checkout/cart_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "models/formatters.h"
#include "screens/pos/cart.h"
#include "screens/pos/checkout/cart_line_card.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/rounded_box.h"

namespace {

constexpr int kCompactBelow = 560;

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setProperty("variant", QStringLiteral("divider"));
  return line;
}

// A section of the page that shows or hides as a whole.
QWidget* section(QWidget* parent, QBoxLayout* layout) {
  auto* w = new QWidget(parent);
  w->setAttribute(Qt::WA_TranslucentBackground);
  w->setLayout(layout);
  layout->setContentsMargins(0, 0, 0, 0);
  return w;
}

QWidget* emptyState(QWidget* parent) {
  auto* empty = new QVBoxLayout;
  empty->setSpacing(6);
  QWidget* box = section(parent, empty);
  auto* icon = new QLabel(box);
  icon->setPixmap(AppIcons::pixmap(QStringLiteral("shop"), AppPalette::faint, 56));
  icon->setAlignment(Qt::AlignCenter);
  empty->addSpacing(24);
  empty->addWidget(icon);
  QLabel* title = AppText::label(QStringLiteral("Keranjang kosong"), 16, QFont::Bold, AppPalette::inkSoft, box);
  title->setAlignment(Qt::AlignCenter);
  QLabel* sub = AppText::label(QStringLiteral("Tambahkan produk dari daftar"), 13.5, QFont::Normal, AppPalette::muted, box);
  sub->setAlignment(Qt::AlignCenter);
  empty->addWidget(title);
  empty->addWidget(sub);
  empty->addSpacing(24);
  return box;
}

QWidget* sentSection(const QList<SaleItemResponse>& items, QWidget* parent) {
  auto* box = new RoundedBox(AppPalette::page, AppPalette::border, 14, parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->addWidget(AppText::label(QStringLiteral("Sudah di bill"), 14.5, QFont::Bold, AppPalette::ink, box));
  QLabel* chip = AppText::label(QStringLiteral("Terkirim"), 11.5, QFont::Bold, AppPalette::successDark, box);
  chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 2px 8px;").arg(AppPalette::css(AppPalette::successTint)));
  head->addWidget(chip);
  head->addStretch(1);
  column->addLayout(head);
  for (const SaleItemResponse& item : items) {
    QString name = QString::number(item.quantity) + QStringLiteral("x ") + item.productName;
    if (item.variantName && !item.variantName->isEmpty()) name += QStringLiteral(" - ") + *item.variantName;
    auto* row = new QHBoxLayout;
    QLabel* label = AppText::label(name, 13.5, QFont::Medium, AppPalette::inkSoft, box);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    row->addWidget(AppText::label(formatRupiah(item.subtotal), 13.5, QFont::DemiBold, AppPalette::inkSoft, box));
    column->addLayout(row);
    if (!item.modifiers.isEmpty()) {
      QStringList labels;
      for (const auto& m : item.modifiers) labels << m.label();
      column->addWidget(AppText::label(labels.join(QStringLiteral(", ")), 12.5, QFont::Normal, AppPalette::muted, box));
    }
  }
  return box;
}

QLabel* colouredLabel(double size, int weight, QWidget* parent) {
  QLabel* label = AppText::label(QString(), size, weight, AppPalette::muted, parent);
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

CartPanel::CartPanel(Params params, int availableWidth, QWidget* parent)
    : QWidget(parent), _params(std::move(params)), _availableWidth(availableWidth), _compact(availableWidth < kCompactBelow) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 18, 20, 18);
  column->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->setSpacing(10);
  auto* bag = new QLabel(this);
  bag->setPixmap(AppIcons::pixmap(QStringLiteral("shop"), AppPalette::primary, 24));
  header->addWidget(bag);
  _count = AppText::label(QString(), 17, QFont::Bold, AppPalette::ink, this);
  header->addWidget(_count, 1);
  _headerTotal = AppText::label(QString(), 15, QFont::Bold, AppPalette::primary, this);
  _headerTotal->setObjectName(QStringLiteral("cartHeaderTotal"));
  header->addWidget(_headerTotal);
  column->addLayout(header);
  column->addWidget(divider(this));

  _empty = emptyState(this);
  column->addWidget(_empty);
  _sent = sentSection(_params.sentItems, this);
  column->addWidget(_sent);
  _newHeading = AppText::label(QStringLiteral("Item Baru"), 15, QFont::Bold, AppPalette::ink, this);
  column->addWidget(_newHeading);
  _newHint = AppText::label(QStringLiteral("Tambahkan item untuk pesanan berikutnya"), 13.5, QFont::Normal,
                            AppPalette::muted, this);
  column->addWidget(_newHint);

  _linesLayout = new QVBoxLayout;
  _linesLayout->setSpacing(12);
  _lines = section(this, _linesLayout);
  column->addWidget(_lines);

  // The footer.
  auto* footer = new QVBoxLayout;
  footer->setSpacing(12);
  _footer = section(this, footer);
  footer->addWidget(divider(_footer));
  auto* subtotal = new QHBoxLayout;
  _subtotalRow = section(_footer, subtotal);
  subtotal->addWidget(AppText::label(QStringLiteral("Subtotal"), 14, QFont::Medium, AppPalette::muted, _subtotalRow));
  subtotal->addStretch(1);
  _subtotal = AppText::label(QString(), 14.5, QFont::DemiBold, AppPalette::inkSoft, _subtotalRow);
  subtotal->addWidget(_subtotal);
  footer->addWidget(_subtotalRow);

  _globalRow = new QPushButton(_footer);
  _globalRow->setCursor(Qt::PointingHandCursor);
  _globalRow->setAccessibleName(QStringLiteral("Diskon Keseluruhan"));
  _globalRow->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; min-height: 36px; padding: 0;"
                                           " text-align: left; } QPushButton:hover { background: %1; border-radius: 8px; }"
                                           " QPushButton:disabled { background: transparent; }")
                                .arg(AppPalette::css(AppPalette::softSurface)));
  auto* row = new QHBoxLayout(_globalRow);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  _globalText = colouredLabel(14, QFont::Medium, _globalRow);
  row->addWidget(_globalText);
  _globalIcon = new QLabel(_globalRow);
  _globalIcon->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(_globalIcon);
  row->addStretch(1);
  _globalAmount = colouredLabel(14.5, QFont::DemiBold, _globalRow);
  _globalAmount->setObjectName(QStringLiteral("globalDiscountAmount"));
  row->addWidget(_globalAmount);
  connect(_globalRow, &QPushButton::clicked, this, [this] {
    if (_params.onGlobalDiscount) _params.onGlobalDiscount();
  });
  footer->addWidget(_globalRow);

  auto* total = new QHBoxLayout;
  _totalRow = section(_footer, total);
  total->addWidget(AppText::label(QStringLiteral("Total"), 16, QFont::Bold, AppPalette::ink, _totalRow));
  total->addStretch(1);
  _grand = AppText::label(QString(), 20, QFont::ExtraBold, AppPalette::primary, _totalRow);
  _grand->setObjectName(QStringLiteral("cartGrandTotal"));
  total->addWidget(_grand);
  footer->addWidget(_totalRow);

  auto* buttons = new QHBoxLayout;
  _buttons = buttons;
  buttons->setSpacing(10);
  _secondary = new QPushButton(_params.secondaryLabel, _footer);
  _secondary->setProperty("variant", QStringLiteral("outlined"));
  _secondary->setIcon(AppIcons::icon(QStringLiteral("receipt_long"), AppPalette::primary, 20));
  _secondary->setAccessibleName(_params.secondaryLabel);
  _secondary->setCursor(Qt::PointingHandCursor);
  connect(_secondary, &QPushButton::clicked, this, [this] {
    if (_params.onSecondaryAction) _params.onSecondaryAction();
  });
  buttons->addWidget(_secondary, 1);
  _checkout = new QPushButton(_footer);
  _checkout->setIcon(AppIcons::icon(QStringLiteral("wallet"), AppPalette::white, 20));
  _checkout->setAccessibleName(QStringLiteral("Bayar"));
  _checkout->setCursor(Qt::PointingHandCursor);
  connect(_checkout, &QPushButton::clicked, this, [this] {
    if (_params.onCheckout) _params.onCheckout();
  });
  // With the second button beside it, "Bayar" takes two thirds of the row.
  buttons->addWidget(_checkout, 2);
  footer->addLayout(buttons);
  column->addWidget(_footer);

  const Cart* cart = _params.cart;
  connect(cart, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { insertCards(first, last); });
  connect(cart, &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex&, int first, int last) { removeCards(first, last); });
  connect(cart, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex& to) { updateCards(from.row(), to.row()); });
  connect(cart, &QAbstractItemModel::modelReset, this, &CartPanel::rebuildCards);
  connect(cart, &QAbstractItemModel::layoutChanged, this, &CartPanel::rebuildCards);
  connect(cart, &Cart::linesChanged, this, &CartPanel::updateSummary);
  connect(cart, &Cart::choicesChanged, this, &CartPanel::updateSummary);
  connect(cart, &Cart::heldChanged, this, &CartPanel::updateSummary);
  rebuildCards();
  updateSummary();
}

bool CartPanel::editable() const { return !_params.cart->isHeld(); }

CartLineCard* CartPanel::cardFor(quint64 lineId) const {
  for (CartLineCard* card : _cards)
    if (card->lineId() == lineId) return card;
  return nullptr;
}

CartLineCard* CartPanel::newCard(int row) {
  auto* card = new CartLineCard(_params.cart->lines()[row], _compact, _lines);
  card->setEditable(editable());
  connect(card, &CartLineCard::incrementRequested, this, [this](quint64 id) {
    if (_params.onIncrement) _params.onIncrement(id);
  });
  connect(card, &CartLineCard::decrementRequested, this, [this](quint64 id) {
    if (_params.onDecrement) _params.onDecrement(id);
  });
  connect(card, &CartLineCard::discountRequested, this, [this](quint64 id) {
    if (_params.onItemDiscount) _params.onItemDiscount(id);
  });
  return card;
}

void CartPanel::insertCards(int first, int last) {
  for (int row = first; row <= last; ++row) {
    CartLineCard* card = newCard(row);
    _cards.insert(row, card);
    _linesLayout->insertWidget(row, card);
    // At once, not when the layout's queued show comes round.
    card->show();
  }
}

void CartPanel::dropCard(CartLineCard* card) {
  // The tap that removed the line may still be inside this card's button.
  _linesLayout->removeWidget(card);
  card->hide();
  card->setParent(nullptr);
  card->deleteLater();
}

void CartPanel::removeCards(int first, int last) {
  for (int row = last; row >= first; --row) {
    if (row < 0 || row >= _cards.size()) continue;
    dropCard(_cards.takeAt(row));
  }
}

void CartPanel::updateCards(int first, int last) {
  const QList<CartItem>& lines = _params.cart->lines();
  for (int row = std::max(0, first); row <= last && row < _cards.size() && row < lines.size(); ++row)
    _cards[row]->setLine(lines[row]);
}

void CartPanel::rebuildCards() {
  for (CartLineCard* card : std::as_const(_cards)) dropCard(card);
  _cards.clear();
  if (!_params.cart->isEmpty()) insertCards(0, int(_params.cart->size()) - 1);
}

void CartPanel::setAvailableWidth(int availableWidth) {
  _availableWidth = availableWidth;
  arrangeButtons();
  const bool compact = availableWidth < kCompactBelow;
  if (compact == _compact) return;
  _compact = compact;
  for (CartLineCard* card : std::as_const(_cards)) card->setCompact(compact);
}

void CartPanel::arrangeButtons() {
  // Side by side while both texts fit ("Tambah Pesanan" beside a long total
  // does not at phone width), else one above the other.
  const QMargins m = layout()->contentsMargins();
  const int row = _availableWidth - m.left() - m.right();
  const bool both = !_secondary->isHidden();
  const int wanted = _secondary->sizeHint().width() + _buttons->spacing() + _checkout->sizeHint().width();
  const bool fits = !both || wanted - 2 * kButtonPaddingGive <= row;
  _buttons->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void CartPanel::setSentItems(QList<SaleItemResponse> sentItems) {
  _params.sentItems = std::move(sentItems);
  QWidget* fresh = sentSection(_params.sentItems, this);
  delete layout()->replaceWidget(_sent, fresh);
  _sent->hide();
  _sent->deleteLater();
  _sent = fresh;
  updateSummary();
}

void CartPanel::updateSummary() {
  const bool hasLines = !_params.cart->isEmpty();
  const bool hasSent = !_params.sentItems.isEmpty();
  const bool canEdit = editable();
  const CheckoutTotals totals = _params.totals ? _params.totals() : CheckoutTotals{};

  _count->setText(QStringLiteral("Keranjang (%1 item)").arg(_params.cart->size()));
  _headerTotal->setText(QStringLiteral("Total: ") + formatRupiah(totals.grandTotal));
  _headerTotal->setVisible(hasLines);
  _empty->setVisible(!hasLines && !hasSent);
  _sent->setVisible(hasSent);
  _newHeading->setVisible(hasSent);
  _newHint->setVisible(hasSent && !hasLines);
  _lines->setVisible(hasLines);
  for (CartLineCard* card : std::as_const(_cards)) card->setEditable(canEdit);

  // With an open bill and nothing new, the footer is "Bayar" for the bill alone.
  _footer->setVisible(hasLines || (_params.payWithoutLines && hasSent));
  _subtotalRow->setVisible(hasLines);
  _subtotal->setText(formatRupiah(totals.cartTotal));
  _globalRow->setVisible(hasLines && _params.showGlobalDiscount);
  _globalRow->setEnabled(canEdit);
  updateGlobalRow(totals);
  _totalRow->setVisible(hasLines);
  _grand->setText(formatRupiah(totals.grandTotal));
  _secondary->setVisible(hasLines && _params.showSecondary);
  _secondary->setEnabled(canEdit);
  _checkout->setText(QStringLiteral("Bayar - ") + formatRupiah(hasLines ? totals.grandTotal : totals.billAwareTotal));
  _checkout->setEnabled(canEdit);
  arrangeButtons();
}

void CartPanel::updateGlobalRow(const CheckoutTotals& totals) {
  const Cart& cart = *_params.cart;
  const bool set = cart.discountValue() > 0;
  const QColor ink = !editable() ? AppPalette::faint : set ? AppPalette::dangerDark : AppPalette::muted;
  QString label = QStringLiteral("Diskon");
  if (set && cart.discountType() == DiscountType::percent)
    label += QStringLiteral(" (") + CartLineCard::percentText(cart.discountValue()) + QStringLiteral(")");
  _globalText->setText(label);
  _globalAmount->setText(set ? QStringLiteral("-") + formatRupiah(totals.globalDiscountAmount) : QStringLiteral("-"));
  if (ink == _globalInk && set == _globalSet) return;
  _globalInk = ink;
  _globalSet = set;
  _globalIcon->setPixmap(AppIcons::pixmap(set ? QStringLiteral("edit") : QStringLiteral("add"), ink, 16));
  const QString colour = QStringLiteral("color: %1;").arg(AppPalette::css(ink));
  _globalText->setStyleSheet(colour);
  _globalAmount->setStyleSheet(colour);
}
