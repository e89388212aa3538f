/*
 * Builds the cart sheet once, in the constructor, from a Params value. The sheet has a header with
 * the line count and total, then either an empty state or the box of sent lines, one card per cart
 * line and a footer with the totals and buttons. Every tap calls the matching std::function held
 * in _params, after checking that it is set. Nothing here changes the cart. The width is read only
 * during construction, so compact or wide is fixed for the life of the widget. The three button
 * pointers stay null when their part is not built, so callers of the getters must handle nullptr.
 */
#include "screens/pos/checkout/cart_bottom_sheet.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

#include "models/formatters.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/rounded_box.h"

namespace {

// Widths below this pick the compact card layout. For example, an availableWidth of 480 gives
// compact cards and 560 gives wide ones.
constexpr int kCompactBelow = 560;

// Returns a bare QFrame tagged with the "divider" variant property; how it looks depends on a
// style rule for that property.
QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setProperty("variant", QStringLiteral("divider"));
  return line;
}

// A 34×34 button for the quantity control whose name serves as both accessible name and tooltip.
// In the style sheet, %1 is the border colour, %2 the hover background and %3 the text colour.
// Callers that want a text glyph instead of an icon clear the icon afterwards.
QPushButton* squareButton(const QString& icon, const QColor& colour, const QString& name, QWidget* parent) {
  auto* button = new QPushButton(parent);
  button->setIcon(AppIcons::icon(icon, colour, 18));
  button->setFixedSize(34, 34);
  button->setAccessibleName(name);
  button->setToolTip(name);
  button->setCursor(Qt::PointingHandCursor);
  button->setStyleSheet(QStringLiteral("QPushButton { background: white; color: %3; border: 1px solid %1; border-radius: 10px;"
                                       " min-height: 0; padding: 0; font-size: 18px; font-weight: 700; }"
                                       " QPushButton:hover { background: %2; }")
                            .arg(AppPalette::css(AppPalette::border), AppPalette::css(AppPalette::softSurface),
                                 AppPalette::css(AppPalette::inkSoft)));
  return button;
}

// Rounds half up and drops the fraction: 12.5 gives "13", 12.4 gives "12" and -0.5 gives "0".
QString wholeText(double value) { return QString::number(static_cast<qint64>(std::floor(value + 0.5))); }

}  // namespace

// The constructor dereferences cartItems at once, so it must be non-null. The list is read only
// while the constructor runs, since the lambdas capture this and line ids, never CartItem
// references. _params is moved in first because every later callback is read from it at tap time.
CartBottomSheet::CartBottomSheet(Params params, int availableWidth, QWidget* parent)
    : QWidget(parent), _params(std::move(params)) {
  const QList<CartItem>& cart = *_params.cartItems;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 18, 20, 18);
  column->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->setSpacing(10);
  auto* bag = new QLabel(this);
  bag->setPixmap(AppIcons::pixmap(QStringLiteral("shop"), AppPalette::primary, 24));
  header->addWidget(bag);
  // The count is the number of lines, not pieces: two lines of quantity 3 show "2 item".
  header->addWidget(AppText::label(QStringLiteral("Keranjang (%1 item)").arg(cart.size()), 17, QFont::Bold, AppPalette::ink, this), 1);
  // The header total appears only when there are cart lines; a sheet holding only sent lines has
  // no header total.
  if (!cart.isEmpty()) {
    QLabel* total = AppText::label(QStringLiteral("Total: ") + formatRupiah(_params.totals.grandTotal), 15, QFont::Bold,
                                   AppPalette::primary, this);
    total->setObjectName(QStringLiteral("cartHeaderTotal"));
    header->addWidget(total);
  }
  column->addLayout(header);
  column->addWidget(divider(this));

  // The empty state needs both the cart and the sent lines to be empty. It returns before any
  // footer is built, so all three button pointers stay null.
  if (cart.isEmpty() && _params.sentItems.isEmpty()) {
    auto* empty = new QVBoxLayout;
    empty->setSpacing(6);
    auto* icon = new QLabel(this);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("shop"), AppPalette::faint, 56));
    icon->setAlignment(Qt::AlignCenter);
    empty->addSpacing(24);
    empty->addWidget(icon);
    QLabel* title = AppText::label(QStringLiteral("Keranjang kosong"), 16, QFont::Bold, AppPalette::inkSoft, this);
    title->setAlignment(Qt::AlignCenter);
    QLabel* sub = AppText::label(QStringLiteral("Tambahkan produk dari daftar"), 13.5, QFont::Normal, AppPalette::muted, this);
    sub->setAlignment(Qt::AlignCenter);
    empty->addWidget(title);
    empty->addWidget(sub);
    empty->addSpacing(24);
    column->addLayout(empty);
    return;
  }

  // The read-only box of lines already on the bill comes first, then the "Item Baru" heading for
  // new lines, plus a hint when there are none yet.
  if (!_params.sentItems.isEmpty()) {
    column->addWidget(_sentSection());
    column->addWidget(AppText::label(QStringLiteral("Item Baru"), 15, QFont::Bold, AppPalette::ink, this));
    if (cart.isEmpty()) {
      column->addWidget(AppText::label(QStringLiteral("Tambahkan item untuk pesanan berikutnya"), 13.5, QFont::Normal,
                                       AppPalette::muted, this));
    }
  }
  // Decided here once; this widget has no resize handling that could switch it later.
  const bool compact = availableWidth < kCompactBelow;
  for (const CartItem& line : cart) column->addWidget(_lineCard(line, compact));
  // With no cart lines the footer is skipped. A lone pay button appears only when payWithoutLines
  // is set and sent lines exist. Otherwise the sheet ends with no button and _checkout stays null.
  if (cart.isEmpty()) {
    if (_params.payWithoutLines && !_params.sentItems.isEmpty()) {
      column->addWidget(divider(this));
      // This branch shows billAwareTotal, while the full footer's button shows grandTotal.
      _checkout = new QPushButton(QStringLiteral("Bayar - ") + formatRupiah(_params.totals.billAwareTotal), this);
      _checkout->setIcon(AppIcons::icon(QStringLiteral("wallet"), AppPalette::white, 20));
      _checkout->setAccessibleName(QStringLiteral("Bayar"));
      _checkout->setCursor(Qt::PointingHandCursor);
      connect(_checkout, &QPushButton::clicked, this, [this] {
        if (_params.onCheckout) _params.onCheckout();
      });
      column->addWidget(_checkout);
    }
    return;
  }

  // The footer.
  column->addWidget(divider(this));
  // The subtotal row shows cartTotal, and the total row further down shows grandTotal.
  auto* subtotal = new QHBoxLayout;
  subtotal->addWidget(AppText::label(QStringLiteral("Subtotal"), 14, QFont::Medium, AppPalette::muted, this));
  subtotal->addStretch(1);
  subtotal->addWidget(AppText::label(formatRupiah(_params.totals.cartTotal), 14.5, QFont::DemiBold, AppPalette::inkSoft, this));
  column->addLayout(subtotal);

  // The row is built and tappable whether or not a discount is set. Any value of 0 or less counts
  // as unset: the ink becomes muted, the icon becomes "add" and the amount becomes a lone "-".
  if (_params.showGlobalDiscount) {
    const bool set = _params.globalDiscountValue > 0;
    const QColor ink = set ? AppPalette::dangerDark : AppPalette::muted;
    _globalRow = new QPushButton(this);
    _globalRow->setCursor(Qt::PointingHandCursor);
    _globalRow->setAccessibleName(QStringLiteral("Diskon Keseluruhan"));
    _globalRow->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; min-height: 36px; padding: 0;"
                                             " text-align: left; } QPushButton:hover { background: %1; border-radius: 8px; }")
                                  .arg(AppPalette::css(AppPalette::softSurface)));
    auto* row = new QHBoxLayout(_globalRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    QString label = QStringLiteral("Diskon");
    // The percent is capped at 100, then rounded. A value of 150 shows "Diskon (100%)" and 12.5
    // shows "Diskon (13%)". A nominal discount adds no suffix.
    if (set && _params.globalDiscountType == DiscountType::percent)
      label += QStringLiteral(" (") + wholeText(std::min(_params.globalDiscountValue, 100.0)) + QStringLiteral("%)");
    QLabel* text = AppText::label(label, 14, QFont::Medium, ink, _globalRow);
    // The colour is applied a second time as a style rule on the label itself, and the amount
    // label below gets the same treatment.
    text->setStyleSheet(QStringLiteral("color: %1;").arg(AppPalette::css(ink)));
    // The label ignores the mouse, so a press on the text, the icon or the amount lands on
    // _globalRow and fires its clicked signal.
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(text);
    auto* edit = new QLabel(_globalRow);
    edit->setPixmap(AppIcons::pixmap(set ? QStringLiteral("edit") : QStringLiteral("add"), ink, 16));
    edit->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(edit);
    row->addStretch(1);
    // When a discount is set, the amount gets a leading "-" before the formatted
    // globalDiscountAmount; when unset, only "-" is shown.
    QLabel* amount = AppText::label(set ? QStringLiteral("-") + formatRupiah(_params.totals.globalDiscountAmount)
                                        : QStringLiteral("-"),
                                    14.5, QFont::DemiBold, ink, _globalRow);
    // The object names "cartHeaderTotal", "globalDiscountAmount" and "cartGrandTotal" let these
    // labels be found with findChild.
    amount->setObjectName(QStringLiteral("globalDiscountAmount"));
    amount->setStyleSheet(QStringLiteral("color: %1;").arg(AppPalette::css(ink)));
    amount->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(amount);
    connect(_globalRow, &QPushButton::clicked, this, [this] {
      if (_params.onGlobalDiscount) _params.onGlobalDiscount();
    });
    column->addWidget(_globalRow);
  }

  auto* total = new QHBoxLayout;
  total->addWidget(AppText::label(QStringLiteral("Total"), 16, QFont::Bold, AppPalette::ink, this));
  total->addStretch(1);
  QLabel* grand = AppText::label(formatRupiah(_params.totals.grandTotal), 20, QFont::ExtraBold, AppPalette::primary, this);
  grand->setObjectName(QStringLiteral("cartGrandTotal"));
  total->addWidget(grand);
  column->addLayout(total);

  // When the secondary button is shown it takes stretch 1 and the pay button takes 2, so pay is
  // twice as wide. When it is absent, pay fills the row.
  auto* buttons = new QHBoxLayout;
  buttons->setSpacing(10);
  if (_params.showSecondary) {
    _secondary = new QPushButton(_params.secondaryLabel, this);
    _secondary->setProperty("variant", QStringLiteral("outlined"));
    _secondary->setIcon(AppIcons::icon(QStringLiteral("receipt_long"), AppPalette::primary, 20));
    _secondary->setAccessibleName(_params.secondaryLabel);
    _secondary->setCursor(Qt::PointingHandCursor);
    connect(_secondary, &QPushButton::clicked, this, [this] {
      if (_params.onSecondaryAction) _params.onSecondaryAction();
    });
    buttons->addWidget(_secondary, 1);
  }
  _checkout = new QPushButton(QStringLiteral("Bayar - ") + formatRupiah(_params.totals.grandTotal), this);
  _checkout->setIcon(AppIcons::icon(QStringLiteral("wallet"), AppPalette::white, 20));
  _checkout->setAccessibleName(QStringLiteral("Bayar"));
  _checkout->setCursor(Qt::PointingHandCursor);
  connect(_checkout, &QPushButton::clicked, this, [this] {
    if (_params.onCheckout) _params.onCheckout();
  });
  buttons->addWidget(_checkout, _params.showSecondary ? 2 : 1);
  column->addLayout(buttons);
}

// Lists the lines already sent to the bill, with no controls, so they cannot be edited here. Each
// row reads "quantity x name", plus " - variant" only when the optional variant is present and
// non-empty. For example, 2, "Es Teh" and "Large" give "2x Es Teh - Large". Modifier labels are
// joined with ", " on a muted line beneath.
QWidget* CartBottomSheet::_sentSection() {
  auto* box = new RoundedBox(AppPalette::page, AppPalette::border, 14, this);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(14, 12, 14, 12);
  column->setSpacing(6);
  auto* head = new QHBoxLayout;
  head->addWidget(AppText::label(QStringLiteral("Sudah di bill"), 14.5, QFont::Bold, AppPalette::ink, box));
  QLabel* chip = AppText::label(QStringLiteral("Terkirim"), 11.5, QFont::Bold, AppPalette::successDark, box);
  // This styles the label as a small tinted chip beside the heading.
  chip->setStyleSheet(QStringLiteral("background: %1; border-radius: 8px; padding: 2px 8px;").arg(AppPalette::css(AppPalette::successTint)));
  head->addWidget(chip);
  head->addStretch(1);
  column->addLayout(head);
  for (const SaleItemResponse& item : _params.sentItems) {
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

// Builds one card for a cart line, named "cartLine" plus the line id, for example "cartLine7". The
// handlers capture only this and the id, so they pass the id back without holding on to the
// CartItem.
QWidget* CartBottomSheet::_lineCard(const CartItem& line, bool compact) {
  auto* card = new RoundedBox(AppPalette::white, AppPalette::border, 14, this);
  card->setObjectName(QStringLiteral("cartLine%1").arg(line.lineId));
  auto* grid = new QGridLayout(card);
  grid->setContentsMargins(14, 12, 14, 12);
  grid->setHorizontalSpacing(12);
  grid->setVerticalSpacing(8);

  auto* info = new QVBoxLayout;
  info->setSpacing(3);
  QLabel* name = AppText::label(line.displayName(), 15, QFont::DemiBold, AppPalette::ink, card);
  name->setWordWrap(true);
  info->addWidget(name);
  if (!line.modifiers.isEmpty()) {
    QStringList names;
    for (const auto& m : line.modifiers) names << m.name;
    QLabel* addons = AppText::label(names.join(QStringLiteral(", ")), 12.5, QFont::Normal, AppPalette::muted, card);
    addons->setWordWrap(true);
    info->addWidget(addons);
  }
  auto* priceRow = new QHBoxLayout;
  priceRow->setSpacing(8);
  priceRow->addWidget(AppText::label(formatRupiah(line.unitPrice()), 13.5, QFont::Medium, AppPalette::muted, card));
  // The badge appears only when discountValue is above 0. A percent discount is capped at 100 and
  // rounded, so 12.5 reads "Disc 13%". A nominal discount shows line.discount() as rupiah.
  if (line.discountValue > 0) {
    const QString badgeText = line.discountType == DiscountType::percent
                                  ? QStringLiteral("Disc ") + wholeText(std::min(line.discountValue, 100.0)) + QStringLiteral("%")
                                  : QStringLiteral("Disc ") + formatRupiah(line.discount());
    QLabel* badge = AppText::label(badgeText, 11.5, QFont::Bold, AppPalette::dangerDark, card);
    badge->setStyleSheet(QStringLiteral("background: %1; border-radius: 6px; padding: 2px 6px;").arg(AppPalette::css(AppPalette::dangerSoft)));
    priceRow->addWidget(badge);
  }
  priceRow->addStretch(1);
  info->addLayout(priceRow);

  auto* money = new QVBoxLayout;
  money->setSpacing(4);
  QLabel* subtotal = AppText::label(formatRupiah(line.subtotal()), 15.5, QFont::Bold, AppPalette::ink, card);
  subtotal->setAlignment(Qt::AlignRight);
  money->addWidget(subtotal, 0, Qt::AlignRight);
  const bool hasDiscount = line.discountValue > 0;
  // The chip reads "Disc" when there is no discount, "Ubah" on compact cards and "Ubah Diskon" on
  // wide ones.
  auto* discount = new QPushButton(hasDiscount ? (compact ? QStringLiteral("Ubah") : QStringLiteral("Ubah Diskon")) : QStringLiteral("Disc"), card);
  discount->setProperty("variant", QStringLiteral("chip"));
  discount->setAccessibleName(QStringLiteral("Diskon ") + line.displayName());
  discount->setCursor(Qt::PointingHandCursor);
  const quint64 id = line.lineId;
  connect(discount, &QPushButton::clicked, this, [this, id] {
    if (_params.onItemDiscount) _params.onItemDiscount(id);
  });
  money->addWidget(discount, 0, Qt::AlignRight);

  auto* quantity = new QHBoxLayout;
  quantity->setSpacing(8);
  // At quantity 1 or less, the minus button shows the delete icon in the danger colour and its
  // name starts with "Hapus". It still calls onDecrement, so the handler decides what removing
  // means.
  const bool last = line.quantity <= 1;
  QPushButton* minus = squareButton(last ? QStringLiteral("delete") : QString(),
                                    last ? AppPalette::danger : AppPalette::inkSoft,
                                    (last ? QStringLiteral("Hapus ") : QStringLiteral("Kurangi ")) + line.displayName(), card);
  // Above quantity 1, the icon is dropped in favour of the minus-sign text.
  if (!last) {
    minus->setIcon(QIcon());
    minus->setText(QStringLiteral("−"));
  }
  QLabel* count = AppText::label(QString::number(line.quantity), 15, QFont::Bold, AppPalette::ink, card);
  count->setMinimumWidth(24);
  count->setAlignment(Qt::AlignCenter);
  // The plus button is built with an empty icon name, then the icon is cleared and "+" is set as
  // text.
  QPushButton* plus = squareButton(QString(), AppPalette::inkSoft, QStringLiteral("Tambah ") + line.displayName(), card);
  plus->setIcon(QIcon());
  plus->setText(QStringLiteral("+"));
  connect(minus, &QPushButton::clicked, this, [this, id] {
    if (_params.onDecrement) _params.onDecrement(id);
  });
  connect(plus, &QPushButton::clicked, this, [this, id] {
    if (_params.onIncrement) _params.onIncrement(id);
  });
  quantity->addWidget(minus);
  quantity->addWidget(count);
  quantity->addWidget(plus);
  quantity->addStretch(1);

  // On compact cards, info spans row 0 and row 1 holds the quantity on the left with the money
  // part on the right. On wide cards, info and money share row 0 and the quantity spans row 1.
  if (compact) {
    grid->addLayout(info, 0, 0, 1, 2);
    grid->addLayout(quantity, 1, 0);
    grid->addLayout(money, 1, 1);
  } else {
    grid->addLayout(info, 0, 0);
    grid->addLayout(money, 0, 1);
    grid->addLayout(quantity, 1, 0, 1, 2);
  }
  // Only column 0 stretches, so the money column stays as narrow as its contents.
  grid->setColumnStretch(0, 1);
  return card;
}
