/*
 * Builds the cart page's content and keeps it in step with a `Cart` model, emitting every tap as a
 * signal instead of editing anything. The constructor lays out three parts: a header, a scrolling
 * body and a footer. The body holds the empty state, the sent-lines box, the "Item Baru" heading
 * and hint, and the line cards. The footer holds the bill, subtotal, whole-cart discount, voucher
 * and total rows plus the buttons. Model row signals add, drop or update single cards in `cards_`,
 * which stays index-aligned with the cart's rows and with `linesLayout_`. Line or choice changes
 * rerun `updateSummary`, which sets every section's visibility and text, while a change in the
 * held state only toggles which controls take input.
 */
#include "screens/pos/checkout/cart_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "models/applied_voucher.h"
#include "models/formatters.h"
#include "screens/pos/cashier/cart.h"
#include "screens/pos/cashier/open_bill_session.h"
#include "screens/pos/checkout/cart_line_card.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/fitted_scroll_area.h"
#include "widgets/rounded_box.h"

namespace {

// Width below which the cards are compact, e.g. an available width of 480 gives compact cards and
// 560 gives wide ones.
constexpr int kCompactBelow = 560;

QFrame* divider(QWidget* parent) {
  // The divider's look comes from whatever style rule matches its "variant" property; the frame
  // sets nothing else.
  auto* line = new QFrame(parent);
  line->setProperty("variant", QStringLiteral("divider"));
  return line;
}

// A section of the page that shows or hides as a whole.
QWidget* section(QWidget* parent, QBoxLayout* layout) {
  auto* w = new QWidget(parent);
  // Translucent so the card's background shows through, and margins zeroed so wrapping a layout in
  // a section adds no inset of its own.
  w->setAttribute(Qt::WA_TranslucentBackground);
  w->setLayout(layout);
  layout->setContentsMargins(0, 0, 0, 0);
  return w;
}

// Shown by `updateSummary` only while the cart has no lines and the bill has no sent lines.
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
  QLabel* sub =
      AppText::label(QStringLiteral("Tambahkan produk dari daftar"), 13.5, QFont::Normal, AppPalette::muted, box);
  sub->setAlignment(Qt::AlignCenter);
  empty->addWidget(title);
  empty->addWidget(sub);
  empty->addSpacing(24);
  return box;
}

QWidget* sentSection(const QList<SaleItemResponse>& items, QWidget* parent) {
  // A static box built from a snapshot of the items; `setSentItems` replaces it whole rather than
  // updating it.
  auto* box = new RoundedBox(AppPalette::page, AppPalette::border, 14, parent);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->addWidget(AppText::label(QStringLiteral("Sudah di bill"), 14.5, QFont::Bold, AppPalette::ink, box));
  QLabel* chip = AppText::label(QStringLiteral("Terkirim"), 11.5, QFont::Bold, AppPalette::successDark, box);
  chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 2px 8px;")
                          .arg(AppPalette::css(AppPalette::successTint)));
  head->addWidget(chip);
  head->addStretch(1);
  column->addLayout(head);
  for (const SaleItemResponse& item : items) {
    QString name = QString::number(item.quantity) + QStringLiteral("x ") + item.productName;
    // The variant is appended only when present and non-empty, e.g. quantity 2 of "Es Teh" with
    // variant "Besar" reads "2x Es Teh - Besar".
    if (item.variantName && !item.variantName->isEmpty()) name += QStringLiteral(" - ") + *item.variantName;
    auto* row = new QHBoxLayout;
    QLabel* label = AppText::label(name, 13.5, QFont::Medium, AppPalette::inkSoft, box);
    label->setWordWrap(true);
    row->addWidget(label, 1);
    row->addWidget(AppText::label(formatRupiah(item.subtotal), 13.5, QFont::DemiBold, AppPalette::inkSoft, box));
    column->addLayout(row);
    // All of a line's modifier labels go on one muted line under it, joined by ", ".
    if (!item.modifiers.isEmpty()) {
      QStringList labels;
      for (const auto& m : item.modifiers) labels << m.label();
      column->addWidget(AppText::label(labels.join(QStringLiteral(", ")), 12.5, QFont::Normal, AppPalette::muted, box));
    }
  }
  return box;
}

// A footer row: its label at the left, its amount at the right.
QWidget* amountRow(QWidget* parent, QLabel** label, QLabel** amount) {
  // The two labels are handed back through the out-parameters and start empty; `updateSummary`
  // fills their texts later.
  auto* row = new QHBoxLayout;
  QWidget* box = section(parent, row);
  *label = AppText::label(QString(), 14, QFont::Medium, AppPalette::muted, box);
  row->addWidget(*label);
  row->addStretch(1);
  *amount = AppText::label(QString(), 14.5, QFont::DemiBold, AppPalette::inkSoft, box);
  row->addWidget(*amount);
  return box;
}

QLabel* colouredLabel(double size, int weight, QWidget* parent) {
  QLabel* label = AppText::label(QString(), size, weight, AppPalette::muted, parent);
  // Clicks pass through the label to the `globalRow_` button it sits in, so the whole row stays
  // one tap target. Its colour is replaced later by the style sheet set in `updateGlobalRow`.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return label;
}

}  // namespace

CartPanel::CartPanel(Params params, int availableWidth, QWidget* parent)
    : QWidget(parent),
      params_(std::move(params)),
      availableWidth_(availableWidth),
      compact_(availableWidth < kCompactBelow) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 18, 20, 18);
  column->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->setSpacing(10);
  auto* bag = new QLabel(this);
  bag->setPixmap(AppIcons::pixmap(QStringLiteral("shop"), AppPalette::primary, 24));
  header->addWidget(bag);
  count_ = AppText::label(QString(), 17, QFont::Bold, AppPalette::ink, this);
  header->addWidget(count_, 1);
  headerTotal_ = AppText::label(QString(), 15, QFont::Bold, AppPalette::primary, this);
  headerTotal_->setObjectName(QStringLiteral("cartHeaderTotal"));
  header->addWidget(headerTotal_);
  column->addLayout(header);
  column->addWidget(divider(this));

  // The lines scroll between the header and the footer, so the totals and
  // "Bayar" stay in view however many lines there are.
  auto* body = new QWidget;
  bodyLayout_ = new QVBoxLayout(body);
  bodyLayout_->setContentsMargins(0, 0, 0, 0);
  bodyLayout_->setSpacing(12);
  empty_ = emptyState(body);
  bodyLayout_->addWidget(empty_);
  sent_ = sentSection(params_.sentItems, body);
  bodyLayout_->addWidget(sent_);
  newHeading_ = AppText::label(QStringLiteral("Item Baru"), 15, QFont::Bold, AppPalette::ink, body);
  bodyLayout_->addWidget(newHeading_);
  newHint_ = AppText::label(QStringLiteral("Tambahkan item untuk pesanan berikutnya"), 13.5, QFont::Normal,
                            AppPalette::muted, body);
  bodyLayout_->addWidget(newHint_);
  linesLayout_ = new QVBoxLayout;
  linesLayout_->setSpacing(12);
  lines_ = section(body, linesLayout_);
  bodyLayout_->addWidget(lines_);
  // The trailing stretch keeps the sections at the top when they are shorter than the scroll area.
  bodyLayout_->addStretch(1);
  linesArea_ = new FittedScrollArea(this);
  linesArea_->setObjectName(QStringLiteral("cartLines"));
  linesArea_->setContent(body);
  // Stretch factor 1 makes the lines area, not the header or the footer, absorb the height the
  // panel is given.
  column->addWidget(linesArea_, 1);

  // The footer.
  auto* footer = new QVBoxLayout;
  footer->setSpacing(12);
  footer_ = section(this, footer);
  footer->addWidget(divider(footer_));
  // The bill row's label text never changes, so only its amount label is kept.
  QLabel* billLabel = nullptr;
  billRow_ = amountRow(footer_, &billLabel, &billAmount_);
  billLabel->setText(QString::fromUtf8(kBillLabel));
  billAmount_->setObjectName(QStringLiteral("cartBillTotal"));
  footer->addWidget(billRow_);
  subtotalRow_ = amountRow(footer_, &subtotalLabel_, &subtotal_);
  subtotal_->setObjectName(QStringLiteral("cartSubtotal"));
  footer->addWidget(subtotalRow_);

  // A button holding a layout of labels, so the label, the icon and the amount react as one tap;
  // the disabled rule keeps the hover background from showing while held.
  globalRow_ = new QPushButton(footer_);
  globalRow_->setCursor(Qt::PointingHandCursor);
  globalRow_->setAccessibleName(QStringLiteral("Diskon Keseluruhan"));
  globalRow_->setStyleSheet(
      QStringLiteral("QPushButton { background: transparent; border: none; min-height: 36px; padding: 0;"
                     " text-align: left; } QPushButton:hover { background: %1; border-radius: 8px; }"
                     " QPushButton:disabled { background: transparent; }")
          .arg(AppPalette::css(AppPalette::softSurface)));
  auto* row = new QHBoxLayout(globalRow_);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(6);
  globalText_ = colouredLabel(14, QFont::Medium, globalRow_);
  row->addWidget(globalText_);
  globalIcon_ = new QLabel(globalRow_);
  globalIcon_->setAttribute(Qt::WA_TransparentForMouseEvents);
  row->addWidget(globalIcon_);
  row->addStretch(1);
  globalAmount_ = colouredLabel(14.5, QFont::DemiBold, globalRow_);
  globalAmount_->setObjectName(QStringLiteral("globalDiscountAmount"));
  row->addWidget(globalAmount_);
  connect(globalRow_, &QPushButton::clicked, this, &CartPanel::globalDiscountRequested);
  footer->addWidget(globalRow_);
  voucherRow_ = amountRow(footer_, &voucherLabel_, &voucherAmount_);
  voucherAmount_->setObjectName(QStringLiteral("cartVoucherAmount"));
  footer->addWidget(voucherRow_);

  auto* total = new QHBoxLayout;
  totalRow_ = section(footer_, total);
  total->addWidget(AppText::label(QStringLiteral("Total"), 16, QFont::Bold, AppPalette::ink, totalRow_));
  total->addStretch(1);
  grand_ = AppText::label(QString(), 20, QFont::ExtraBold, AppPalette::primary, totalRow_);
  grand_->setObjectName(QStringLiteral("cartGrandTotal"));
  total->addWidget(grand_);
  footer->addWidget(totalRow_);

  auto* buttons = new QHBoxLayout;
  buttons_ = buttons;
  buttons->setSpacing(10);
  // Created in every mode; `updateSummary` decides whether it shows.
  secondary_ = new QPushButton(params_.secondaryLabel, footer_);
  secondary_->setProperty("variant", QStringLiteral("outlined"));
  secondary_->setIcon(AppIcons::icon(QStringLiteral("receipt_long"), AppPalette::primary, 20));
  secondary_->setAccessibleName(params_.secondaryLabel);
  secondary_->setCursor(Qt::PointingHandCursor);
  connect(secondary_, &QPushButton::clicked, this, &CartPanel::secondaryRequested);
  buttons->addWidget(secondary_, 1);
  checkout_ = new QPushButton(footer_);
  checkout_->setIcon(AppIcons::icon(QStringLiteral("wallet"), AppPalette::white, 20));
  checkout_->setAccessibleName(QStringLiteral("Bayar"));
  checkout_->setCursor(Qt::PointingHandCursor);
  connect(checkout_, &QPushButton::clicked, this, &CartPanel::checkoutRequested);
  // With the second button beside it, "Bayar" takes two thirds of the row.
  buttons->addWidget(checkout_, 2);
  footer->addLayout(buttons);
  column->addWidget(footer_);

  const Cart* cart = params_.cart;
  // Inserted and removed ranges are inclusive row numbers; each becomes card work on those rows
  // only.
  connect(cart, &QAbstractItemModel::rowsInserted, this,
          [this](const QModelIndex&, int first, int last) { insertCards(first, last); });
  connect(cart, &QAbstractItemModel::rowsRemoved, this,
          [this](const QModelIndex&, int first, int last) { removeCards(first, last); });
  connect(cart, &QAbstractItemModel::dataChanged, this,
          [this](const QModelIndex& from, const QModelIndex& to) { updateCards(from.row(), to.row()); });
  // A reset or a layout change may have reordered or replaced every row, so the cards are rebuilt
  // from the cart.
  connect(cart, &QAbstractItemModel::modelReset, this, &CartPanel::rebuildCards);
  connect(cart, &QAbstractItemModel::layoutChanged, this, &CartPanel::rebuildCards);
  connect(cart, &Cart::linesChanged, this, &CartPanel::updateSummary);
  connect(cart, &Cart::choicesChanged, this, &CartPanel::updateSummary);
  // Holding changes what takes input, nothing else: the hold starts and ends
  // inside every payment's wait, where each restyle or relayout would count.
  connect(cart, &Cart::heldChanged, this, &CartPanel::updateEditable);
  // Builds the cards for the lines already in the cart, then the summary. The summary also applies
  // the editable state and the button arrangement, so the panel is complete before its first show.
  rebuildCards();
  updateSummary();
}

CheckoutTotals CartPanel::totals() const {
  // With a bill session, the totals are the bill's combined with this cart; without one, they are
  // the cart's own.
  return params_.bill ? params_.bill->totalsWith(*params_.cart) : params_.cart->totals(false, 0.0);
}

// The cart's held flag alone decides whether anything takes input.
bool CartPanel::editable() const { return !params_.cart->isHeld(); }

CartLineCard* CartPanel::cardFor(quint64 lineId) const {
  // Linear search; returns nullptr when no card carries that line id.
  for (CartLineCard* card : cards_)
    if (card->lineId() == lineId) return card;
  return nullptr;
}

CartLineCard* CartPanel::newCard(int row) {
  // The row must be a valid index into the cart's lines. A card created while the cart is held
  // starts disabled.
  auto* card = new CartLineCard(params_.cart->lines()[row], compact_, lines_);
  card->setEditable(editable());
  connect(card, &CartLineCard::incrementRequested, this, &CartPanel::incrementRequested);
  connect(card, &CartLineCard::decrementRequested, this, &CartPanel::decrementRequested);
  connect(card, &CartLineCard::discountRequested, this, &CartPanel::itemDiscountRequested);
  return card;
}

void CartPanel::insertCards(int first, int last) {
  // Each card goes to the same index in `cards_` and in `linesLayout_`, which holds only cards, so
  // both keep cart order. For rows 2..3 inserted among 4 cards, the new cards take indexes 2 and 3
  // and the old ones move to 4 and 5.
  for (int row = first; row <= last; ++row) {
    CartLineCard* card = newCard(row);
    cards_.insert(row, card);
    linesLayout_->insertWidget(row, card);
    // At once, not when the layout's queued show comes round.
    card->show();
  }
}

void CartPanel::dropCard(CartLineCard* card) {
  // The tap that removed the line may still be inside this card's button.
  linesLayout_->removeWidget(card);
  // Taking the card out of the layout, hiding it and detaching it removes it from the screen at
  // once. `deleteLater` waits for the event loop, so a click handler still running inside the card
  // finishes on a live object.
  card->hide();
  card->setParent(nullptr);
  card->deleteLater();
}

void CartPanel::removeCards(int first, int last) {
  // Removed from the highest row down, so taking one row never shifts a lower row still to go; for
  // rows 1..2 of 4, row 2 goes first, then row 1. Rows outside `cards_` are skipped.
  for (int row = last; row >= first; --row) {
    if (row < 0 || row >= cards_.size()) continue;
    dropCard(cards_.takeAt(row));
  }
}

void CartPanel::updateCards(int first, int last) {
  const QList<CartItem>& lines = params_.cart->lines();
  // The range is clamped to zero and to both the card count and the line count, so a range
  // reaching past either list stops there.
  for (int row = std::max(0, first); row <= last && row < cards_.size() && row < lines.size(); ++row)
    cards_[row]->setLine(lines[row]);
}

void CartPanel::rebuildCards() {
  // Drops every card, then creates one per cart row from 0 to size-1; an empty cart leaves no
  // cards.
  for (CartLineCard* card : std::as_const(cards_)) dropCard(card);
  cards_.clear();
  if (!params_.cart->isEmpty()) insertCards(0, int(params_.cart->size()) - 1);
}

void CartPanel::setAvailableWidth(int availableWidth) {
  availableWidth_ = availableWidth;
  // The buttons are re-checked on every width change, but the cards only when the width crosses
  // 560. Going from 600 to 500 makes every card compact; going from 500 to 400 only rearranges the
  // buttons.
  arrangeButtons();
  const bool compact = availableWidth < kCompactBelow;
  if (compact == compact_) return;
  compact_ = compact;
  for (CartLineCard* card : std::as_const(cards_)) card->setCompact(compact);
}

void CartPanel::arrangeButtons() {
  // Side by side while both texts fit ("Tambah Pesanan" beside a long total
  // does not at phone width), else one above the other.
  const QMargins m = layout()->contentsMargins();
  // The usable row is the width less the column's side margins (20 each). For example, 400 leaves
  // 360; hints of 180 + 10 + 200 = 390, less 24 of give, is 366, so the buttons stack.
  const int row = availableWidth_ - m.left() - m.right();
  // `isHidden` reflects only the explicit hide from `updateSummary`, so the answer holds even
  // before the panel itself is shown.
  const bool both = !secondary_->isHidden();
  const int wanted = secondary_->sizeHint().width() + buttons_->spacing() + checkout_->sizeHint().width();
  const bool fits = !both || wanted - 2 * kButtonPaddingGive <= row;
  buttons_->setDirection(fits ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
}

void CartPanel::setSentItems(QList<SaleItemResponse> sentItems) {
  params_.sentItems = std::move(sentItems);
  // The new box is parented to the scroll area's content widget. `replaceWidget` puts it at the
  // old one's index, so the body's order is kept, and the returned layout item is deleted.
  QWidget* fresh = sentSection(params_.sentItems, linesArea_->widget());
  delete bodyLayout_->replaceWidget(sent_, fresh);
  // The old box is hidden at once and deleted once control returns to the event loop.
  sent_->hide();
  sent_->deleteLater();
  sent_ = fresh;
  // The sent lines drive the visibility of several sections and the totals, so the whole summary
  // is redone.
  updateSummary();
}

void CartPanel::updateSummary() {
  const bool hasLines = !params_.cart->isEmpty();
  const bool hasSent = !params_.sentItems.isEmpty();
  const bool billMode = params_.billMode;
  const CheckoutTotals totals = this->totals();
  // What "Bayar" leads to: the payment page asks exactly this (in bill mode
  // the bill's total with the new lines, less a voucher already applied).
  const QString charged = formatRupiah(totals.payableTotal);
  // With an open bill and nothing new, the footer is "Bayar" for the bill alone.
  const bool footer = hasLines || (params_.payWithoutLines && hasSent);

  // The count comes from the cart's size alone; sent bill lines are not counted.
  count_->setText(QStringLiteral("Keranjang (%1 item)").arg(params_.cart->size()));
  headerTotal_->setText(QStringLiteral("Total: ") + charged);
  // With no new lines, the header total still shows in bill mode when the footer does, that is
  // when sent lines can be paid alone.
  headerTotal_->setVisible(hasLines || (billMode && footer));
  // No lines and no sent lines show only the empty state. Sent lines without new lines show the
  // sent box, heading and hint. Both show the sent box, heading and cards.
  empty_->setVisible(!hasLines && !hasSent);
  sent_->setVisible(hasSent);
  newHeading_->setVisible(hasSent);
  newHint_->setVisible(hasSent && !hasLines);
  lines_->setVisible(hasLines);

  footer_->setVisible(footer);
  billRow_->setVisible(billMode);
  billAmount_->setText(formatRupiah(totals.billTotal));
  subtotalRow_->setVisible(hasLines);
  // Beside the bill's total, the new lines' own sum says what it is.
  subtotalLabel_->setText(billMode ? QString::fromUtf8(kNewLinesLabel) : QStringLiteral("Subtotal"));
  subtotal_->setText(formatRupiah(totals.cartTotal));
  // The whole-cart discount row needs both lines and the page's permission.
  globalRow_->setVisible(hasLines && params_.showGlobalDiscount);
  updateGlobalRow(totals);
  // A voucher applied on an earlier walk to the payment page is taken off there again.
  const std::optional<AppliedVoucher>& voucher = params_.cart->voucher();
  // Texts are set even when the row is hidden; the row shows only with the footer, an applied
  // voucher and a positive voucher discount.
  voucherRow_->setVisible(footer && voucher && totals.voucherDiscount > 0.0);
  voucherLabel_->setText(voucher ? QStringLiteral("Voucher ") + voucher->code : QString());
  voucherAmount_->setText(QStringLiteral("-") + formatRupiah(totals.voucherDiscount));
  totalRow_->setVisible(hasLines || billMode);
  grand_->setText(charged);
  // The second action appears only with new lines, even in bill mode.
  secondary_->setVisible(hasLines && params_.showSecondary);
  checkout_->setText(QStringLiteral("Bayar - ") + charged);
  updateEditable();
  // Arranged last: the secondary button's visibility and the checkout text just changed, and both
  // feed the size hints the fit check reads.
  arrangeButtons();
}

void CartPanel::updateEditable() {
  // Only enabled states change here, so a hold reaching this slot straight from `heldChanged`
  // triggers no rebuild or restyle.
  const bool canEdit = editable();
  for (CartLineCard* card : std::as_const(cards_)) card->setEditable(canEdit);
  globalRow_->setEnabled(canEdit);
  secondary_->setEnabled(canEdit);
  checkout_->setEnabled(canEdit);
}

void CartPanel::updateGlobalRow(const CheckoutTotals& totals) {
  const Cart& cart = *params_.cart;
  // Any positive value counts as a set discount; zero or less shows the row as "Diskon" with a
  // lone "-".
  const bool set = cart.discountValue() > 0;
  const QColor ink = set ? AppPalette::dangerDark : AppPalette::muted;
  QString label = QStringLiteral("Diskon");
  if (set && cart.discountType() == DiscountType::percent)
    label += QStringLiteral(" (") + CartLineCard::percentText(cart.discountValue()) + QStringLiteral(")");
  globalText_->setText(label);
  globalAmount_->setText(set ? QStringLiteral("-") + formatRupiah(totals.globalDiscountAmount) : QStringLiteral("-"));
  // `globalSet_` starts empty, so the first call always draws the icon and colours. Later calls
  // redraw them only when the discount switches between set and unset.
  if (globalSet_ == set) return;
  globalSet_ = set;
  // The held (disabled) look is part of the same sheet, so holding the cart
  // never restyles the row; a label draws its pixmap greyed when disabled.
  globalIcon_->setPixmap(AppIcons::pixmap(set ? QStringLiteral("edit") : QStringLiteral("add"), ink, 16));
  const QString colour = QStringLiteral("QLabel { color: %1; } QLabel:disabled { color: %2; }")
                             .arg(AppPalette::css(ink), AppPalette::css(AppPalette::faint));
  globalText_->setStyleSheet(colour);
  globalAmount_->setStyleSheet(colour);
}
