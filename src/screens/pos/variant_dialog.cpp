/*
 * Builds a column of variant cards inside a scroll area, each showing name, SKU, price and a stock
 * badge, followed by a cancel button. Stock for each variant comes from the StockLookup callback;
 * whether a card looks out of stock and whether it can be pressed are decided separately, from the
 * product's own-stock tracking and enforceStock. A card click closes the route through RouteHandle
 * with the variant's id, while cancel closes it with no value.
 */
#include "screens/pos/variant_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "models/formatters.h"
#include "navigation/route_handle.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/widget_parts.h"

using namespace AppPalette;

QString VariantDialog::badgeText(const Product& product, qint64 stock) {
  // With own stock, 5 gives "Stok: 5" while 0 or -2 gives "Stok habis"; other products show a
  // fixed label whatever the number.
  if (product.tracksOwnStock()) return stock < 1 ? QStringLiteral("Stok habis") : "Stok: " + QString::number(stock);
  return product.isRecipe() ? QStringLiteral("Bahan baku") : QStringLiteral("Non-stok");
}

VariantDialog::VariantDialog(const Product& product, StockLookup stock, bool enforceStock, QWidget* parent)
    : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 22, 24, 16);
  column->setSpacing(4);
  column->addWidget(AppText::label(QStringLiteral("Pilih Variant"), 18, QFont::Bold, ink, this));
  column->addWidget(AppText::label(product.name, 13, QFont::Normal, muted, this));
  column->addSpacing(12);

  auto* list = new QWidget;
  auto* rows = new QVBoxLayout(list);
  rows->setContentsMargins(0, 0, 0, 0);
  rows->setSpacing(8);
  for (const ProductVariant& v : product.variants) {
    // Without a lookup every variant reads as 0, which for an own-stock product makes every card
    // out of stock.
    const qint64 s = stock ? stock(product.id, v.id) : 0;
    const bool out = product.tracksOwnStock() && s < 1;
    // With enforcement off an out-of-stock card is greyed yet still clickable.
    const bool disabled = out && enforceStock;
    auto* card = new QPushButton(list);
    card->setObjectName(QStringLiteral("variantCard"));
    card->setCursor(disabled ? Qt::ForbiddenCursor : Qt::PointingHandCursor);
    card->setEnabled(!disabled);

    // The accessible name bundles name, price and badge so a screen reader hears the whole card.
    card->setAccessibleName(v.displayName() + ", " + formatRupiah(v.sellPrice) + ", " + badgeText(product, s));
    card->setStyleSheet(
        QStringLiteral(
            "QPushButton#variantCard { background: %1; border: 1px solid %2; border-radius: 14px; "
            "text-align: left; padding: 0; min-height: 80px; } QPushButton#variantCard:hover { border-color: %3; }"
            "QPushButton#variantCard:focus { border: 2px solid %3; }")
            .arg(css(out ? softSurface : white), css(border), css(primaryLine)));
    auto* row = new QHBoxLayout(card);
    row->setContentsMargins(14, 10, 12, 10);
    row->setSpacing(10);
    auto* text = new QVBoxLayout;
    text->setSpacing(2);
    auto* name = AppText::label(v.displayName(), 14, QFont::DemiBold, out ? faint : ink, card);
    auto* sku = AppText::label("SKU: " + v.sku, 11, QFont::Normal, muted, card);
    auto* price = AppText::label(formatRupiah(v.sellPrice), 14, QFont::Bold, out ? faint : ink, card);
    // The labels let clicks through to the card button underneath them.
    for (QLabel* l : {name, sku, price}) l->setAttribute(Qt::WA_TransparentForMouseEvents);
    text->addWidget(name);
    text->addWidget(sku);
    text->addWidget(price);
    row->addLayout(text, 1);
    auto* badge = AppText::label(badgeText(product, s), 11, QFont::DemiBold, out ? dangerDark : successDeep, card);
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->setStyleSheet(
        badge->styleSheet() +
        QStringLiteral("background: %1; border-radius: 8px; padding: 3px 8px;").arg(css(out ? dangerSoft : successTint)));
    row->addWidget(badge, 0, Qt::AlignVCenter);
    // Only choosable cards get the chevron.
    if (!disabled) {
      auto* arrow = new QLabel(card);
      arrow->setPixmap(AppIcons::pixmap(QStringLiteral("chevron_right"), faint, 20));
      arrow->setAttribute(Qt::WA_TransparentForMouseEvents);
      row->addWidget(arrow);
    }
    // The id is copied so the lambda never refers to the loop variable.
    const qint64 id = v.id;
    connect(card, &QPushButton::clicked, this, [this, id] { RouteHandle::of(this).closeWith(id); });
    rows->addWidget(card);
    cards_.append(card);
  }
  rows->addStretch(1);
  QScrollArea* scroll = WidgetParts::plainScrollArea(list, this);
  // The minimum height is capped at 228 pixels (3 × 76); a shorter list asks only for its own
  // height, a longer one scrolls.
  scroll->setMinimumHeight(std::min(list->sizeHint().height(), 3 * 76));
  column->addWidget(scroll, 1);
  column->addSpacing(8);

  cancel_ = new QPushButton(QStringLiteral("Batal"), this);
  cancel_->setProperty("variant", QStringLiteral("text"));
  cancel_->setAccessibleName(QStringLiteral("Batal"));
  // Cancel closes the route with no value, unlike a card's closeWith(id).
  connect(cancel_, &QPushButton::clicked, this, [this] { RouteHandle::of(this).close(); });
  column->addWidget(cancel_, 0, Qt::AlignRight);
}
