/*
 * Paints the laundry order cards of a button-row list view. Each card has a reference and time
 * with a status badge, an info panel with customer, optional phone and total, one line per item, a
 * payment badge and a row of action buttons. layout() computes every rectangle of a card from the
 * model's roles and the fonts fixed in the constructor. sizeHint(), buttonRects() and paint() all
 * call layout(), so the height reserved, the areas that take clicks and what is drawn stay
 * identical. Button kinds come from the LaundryOrderModel when the index belongs to one; otherwise
 * each button is drawn as a filled Next button.
 */
#include "screens/laundry/laundry_order_delegate.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "screens/laundry/laundry_order_model.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/row_painting.h"

namespace {

// Inner padding of the card; a card of width 400 leaves 368 for its content.
constexpr int kPadX = 16;
constexpr int kPadY = 14;
constexpr int kSection = 10;      // between the card's parts, and beside an item's quantity
constexpr int kTitleSpacing = 2;  // between the reference and the time
constexpr int kHeadSpacing = 8;
constexpr int kInfoPadX = 12;
constexpr int kInfoPadY = 10;
constexpr int kInfoSpacing = 6;
// The labels in the info panel share a fixed 80-pixel column, so every value starts at the same x.
constexpr int kInfoLabelWidth = 80;
constexpr int kInfoGap = 8;
constexpr int kNoteSpacing = 1;
constexpr int kBadgePadLeft = 8;
constexpr int kBadgePadRight = 10;
constexpr int kBadgePadY = 3;
constexpr int kBadgeIcon = 14;
constexpr int kBadgeIconGap = 4;
// Buttons share one height and grow in width with their label.
constexpr int kButtonHeight = 38;
constexpr int kButtonPadX = 14;
constexpr int kButtonSpacing = 8;
// Vertical gap after every card but the last, added in sizeHint().
constexpr int kCardSpacing = 12;
constexpr double kCardRadius = 16;
constexpr double kInfoRadius = 12;
constexpr double kBadgeRadius = 8;
constexpr double kButtonRadius = 10;

// A one-line text's box as the card's labels measure it (their own size).
QSize textBox(const QFont& font, const QString& text) {
  // The 2000 by 2000 box only bounds the measurement; one-line texts come back at their natural
  // size.
  return QFontMetrics(font).boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, text).size();
}
// A line's height is measured once on "X" for the font, so every line drawn in that font gets the
// same height.
int lineHeight(const QFont& font) { return textBox(font, QStringLiteral("X")).height(); }

QColor buttonColour(LaundryCardButton::Kind kind) {
  switch (kind) {
    case LaundryCardButton::Kind::Next: return AppPalette::primary;
    case LaundryCardButton::Kind::Pay: return AppPalette::successDark;
    case LaundryCardButton::Kind::Cancel: return AppPalette::dangerDark;
  }
  // Reached only for a kind outside the three listed, which then gets the primary colour.
  return AppPalette::primary;
}

void drawElided(QPainter* painter, const QRect& rect, const QFont& font, const QColor& colour, int alignment,
                const QString& text) {
  painter->setPen(colour);
  RowPainting::drawElided(painter, rect, font, alignment, text);
}

}  // namespace

LaundryOrderDelegate::LaundryOrderDelegate(QObject* parent)
    : RowButtonsDelegate(parent),
      refFont_(AppTheme::font(15.5, QFont::Bold)),
      timeFont_(AppTheme::font(12.5, QFont::Medium)),
      badgeFont_(AppTheme::font(12, QFont::DemiBold)),
      labelFont_(AppTheme::font(13, QFont::Medium)),
      valueFont_(AppTheme::font(13.5, QFont::DemiBold)),
      totalFont_(AppTheme::font(13.5, QFont::Bold)),
      itemFont_(AppTheme::font(13.5, QFont::DemiBold)),
      noteFont_(AppTheme::font(12.5, QFont::Medium)),
      // The application's button look sets their text's size and weight.
      buttonFont_(AppTheme::font(15, QFont::Bold)),
      paidIcon_(AppIcons::pixmap(QStringLiteral("check_circle"), AppPalette::successDark, kBadgeIcon)),
      unpaidIcon_(AppIcons::pixmap(QStringLiteral("pending"), AppPalette::warning, kBadgeIcon)) {}

// Lays the card out top to bottom, with y always the next free row. Each part ends at bottom() + 1
// + spacing, because QRect::bottom() is top + height - 1.
LaundryOrderDelegate::Layout LaundryOrderDelegate::layout(const QModelIndex& index, int left, int top, int width) const {
  Layout l;
  const int x = left + kPadX;
  // Widths are kept at least 1, so a very narrow card still gives valid rectangles.
  const int w = std::max(1, width - 2 * kPadX);
  const int right = x + w;
  int y = top + kPadY;

  const QSize status = textBox(badgeFont_, index.data(LaundryOrderModel::StatusLabelRole).toString());
  const int statusWidth = kBadgePadLeft + status.width() + kBadgePadRight;
  // The status badge is right-aligned and sized to its text, and the title column takes what is
  // left: with w = 368 and a 60-wide badge, the title gets 300.
  l.status = QRect(right - statusWidth, y, statusWidth, status.height() + 2 * kBadgePadY);
  const int titleWidth = std::max(1, w - statusWidth - kHeadSpacing);
  l.ref = QRect(x, y, titleWidth, lineHeight(refFont_));
  // With the reference at y = 14 and 20 high, bottom() is 33, so the time starts at 33 + 1 + 2 =
  // 36.
  l.time = QRect(x, l.ref.bottom() + 1 + kTitleSpacing, titleWidth, lineHeight(timeFont_));
  // The head ends below whichever is taller, the time line or the status badge.
  y = std::max(l.time.bottom(), l.status.bottom()) + 1 + kSection;

  const int infoLine = std::max(lineHeight(labelFont_), lineHeight(valueFont_));
  const bool phone = !index.data(LaundryOrderModel::PhoneRole).toString().isEmpty();
  const int lines = phone ? 3 : 2;
  // Two lines, or three with a phone. With a line height of 18 and three lines, the panel is 2·10
  // + 3·18 + 2·6 = 86 high.
  l.info = QRect(x, y, w, 2 * kInfoPadY + lines * infoLine + (lines - 1) * kInfoSpacing);
  int lineTop = y + kInfoPadY;
  // Values start 100 pixels right of the content's left edge: 12 padding, an 80-pixel label column
  // and an 8-pixel gap.
  const int valueLeft = x + kInfoPadX + kInfoLabelWidth + kInfoGap;
  const int valueWidth = std::max(1, right - kInfoPadX - valueLeft);
  for (int i = 0; i < lines; ++i) {
    l.lines.append(Line{QRect(x + kInfoPadX, lineTop, kInfoLabelWidth, infoLine),
                        QRect(valueLeft, lineTop, valueWidth, infoLine)});
    lineTop += infoLine + kInfoSpacing;
  }
  y = l.info.bottom() + 1 + kSection;

  for (const QVariant& entry : index.data(LaundryOrderModel::ItemsRole).toList()) {
    const QVariantMap item = entry.toMap();
    const QSize quantity = textBox(itemFont_, item.value(QStringLiteral("quantity")).toString());
    // The name and the note take whatever width the quantity text leaves, less the 10-pixel gap.
    const int nameWidth = std::max(1, w - quantity.width() - kSection);
    ItemLine line;
    line.name = QRect(x, y, nameWidth, lineHeight(itemFont_));
    int bottom = line.name.bottom();
    if (!item.value(QStringLiteral("note")).toString().isEmpty()) {
      // A note line exists only for items with a non-empty note; otherwise line.note stays an
      // empty rectangle, which paint() checks.
      line.note = QRect(x, bottom + 1 + kNoteSpacing, nameWidth, lineHeight(noteFont_));
      bottom = line.note.bottom();
    }
    line.quantity = QRect(right - quantity.width(), y, quantity.width(), quantity.height());
    l.items.append(line);
    y = std::max(bottom, line.quantity.bottom()) + 1 + kSection;
  }

  // Measures the same "Lunas" or "Belum" text that paint() draws, so the badge fits it.
  const QSize payment = textBox(
      badgeFont_, index.data(LaundryOrderModel::PaidRole).toBool() ? QStringLiteral("Lunas") : QStringLiteral("Belum"));
  l.payment = QRect(x, y, kBadgePadLeft + kBadgeIcon + kBadgeIconGap + payment.width() + kBadgePadRight,
                    std::max(kBadgeIcon, payment.height()) + 2 * kBadgePadY);
  // Without buttons, the card ends just under the payment badge plus the bottom padding.
  y = l.payment.bottom() + 1;

  const QStringList labels = index.data(ButtonRowListView::ButtonLabelsRole).toStringList();
  if (!labels.isEmpty()) {
    y += kSection;
    const QFontMetrics buttonMetrics(buttonFont_);
    // The model cast can fail; every button then counts as filled and gets no border width.
    const auto* rows = qobject_cast<const LaundryOrderModel*>(index.model());
    int buttonLeft = x;
    for (int i = 0; i < labels.size(); ++i) {
      const QString& label = labels[i];
      // The outlined ones' border adds to their width.
      const bool outlined = rows && rows->buttonsAt(index.row()).value(i).kind != LaundryCardButton::Kind::Next;
      // A 60-pixel label gives 60 + 2·14 = 88 for a filled button and 90 for an outlined one.
      const int buttonWidth = buttonMetrics.horizontalAdvance(label) + 2 * kButtonPadX + (outlined ? 2 : 0);
      l.buttons.append(QRect(buttonLeft, y, buttonWidth, kButtonHeight));
      buttonLeft += buttonWidth + kButtonSpacing;
    }
    y += kButtonHeight;
  }
  // The card's height runs from top to the last content row plus the bottom padding.
  l.card = QRect(left, top, width, y + kPadY - top);
  return l;
}

QSize LaundryOrderDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // The last row gets no gap below it, so the list ends at the last card's edge.
  const bool last = index.row() == index.model()->rowCount(index.parent()) - 1;
  // Laid out at the origin, since only the height matters here; the width is the view's row width.
  return {option.rect.width(),
          layout(index, 0, 0, std::max(1, option.rect.width())).card.height() + (last ? 0 : kCardSpacing)};
}

// The same layout at the row's real position gives the rectangles the view tests clicks against.
QList<QRect> LaundryOrderDelegate::buttonRects(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  return layout(index, option.rect.left(), option.rect.top(), option.rect.width()).buttons;
}

void LaundryOrderDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Saved and restored so the changes to font, pen and brush do not leak to the next row.
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  const Layout l = layout(index, option.rect.left(), option.rect.top(), option.rect.width());
  RowPainting::box(painter, l.card, AppPalette::white, AppPalette::border, kCardRadius);

  drawElided(painter, l.ref, refFont_, AppPalette::ink, Qt::AlignLeft | Qt::AlignVCenter,
             index.data(LaundryOrderModel::RefRole).toString());
  drawElided(painter, l.time, timeFont_, AppPalette::muted, Qt::AlignLeft | Qt::AlignVCenter,
             index.data(LaundryOrderModel::TimeRole).toString());
  const QColor statusColour = index.data(LaundryOrderModel::StatusColourRole).value<QColor>();
  RowPainting::box(painter, l.status, AppPalette::withOpacity(statusColour, 0.12), Qt::transparent, kBadgeRadius);
  painter->setFont(badgeFont_);
  painter->setPen(statusColour);
  painter->drawText(l.status.adjusted(kBadgePadLeft, kBadgePadY, -kBadgePadRight, -kBadgePadY),
                    Qt::AlignLeft | Qt::AlignVCenter, index.data(LaundryOrderModel::StatusLabelRole).toString());

  RowPainting::box(painter, l.info, AppPalette::page, AppPalette::border, kInfoRadius);
  QList<std::pair<QString, QString>> lines{
      {QStringLiteral("Pelanggan"), index.data(LaundryOrderModel::CustomerRole).toString()}};
  if (const QString phone = index.data(LaundryOrderModel::PhoneRole).toString(); !phone.isEmpty())
    lines.append({QStringLiteral("No. HP"), phone});
  lines.append({QStringLiteral("Total"), index.data(LaundryOrderModel::TotalRole).toString()});
  // Bounded by both lists, so a mismatch between the data and the layout never reads past either
  // one.
  for (int i = 0; i < lines.size() && i < l.lines.size(); ++i) {
    // The last line is always the total, drawn through drawAmount in the bold total font.
    const bool total = i == lines.size() - 1;
    drawElided(painter, l.lines[i].label, labelFont_, AppPalette::muted, Qt::AlignLeft | Qt::AlignVCenter,
               lines[i].first);
    if (total) {
      painter->setPen(AppPalette::ink);
      RowPainting::drawAmount(painter, l.lines[i].value, totalFont_, Qt::AlignRight | Qt::AlignVCenter, lines[i].second);
    } else {
      drawElided(painter, l.lines[i].value, valueFont_, AppPalette::ink, Qt::AlignRight | Qt::AlignVCenter,
                 lines[i].second);
    }
  }

  const QVariantList items = index.data(LaundryOrderModel::ItemsRole).toList();
  // Bounded by both the items and their laid-out lines.
  for (int i = 0; i < items.size() && i < l.items.size(); ++i) {
    const QVariantMap item = items[i].toMap();
    drawElided(painter, l.items[i].name, itemFont_, AppPalette::inkSoft, Qt::AlignLeft | Qt::AlignVCenter,
               item.value(QStringLiteral("name")).toString());
    if (!l.items[i].note.isEmpty())
      drawElided(painter, l.items[i].note, noteFont_, AppPalette::primary, Qt::AlignLeft | Qt::AlignVCenter,
                 item.value(QStringLiteral("note")).toString());
    drawElided(painter, l.items[i].quantity, itemFont_, AppPalette::ink, Qt::AlignLeft | Qt::AlignVCenter,
               item.value(QStringLiteral("quantity")).toString());
  }

  const bool paid = index.data(LaundryOrderModel::PaidRole).toBool();
  const QColor paymentColour = paid ? AppPalette::successDark : AppPalette::warning;
  RowPainting::box(painter, l.payment, AppPalette::withOpacity(paymentColour, 0.12), Qt::transparent, kBadgeRadius);
  const QPixmap& icon = paid ? paidIcon_ : unpaidIcon_;
  // The icon is centred vertically by its device-independent size, so a high-DPI pixmap lines up
  // the same as a normal one.
  painter->drawPixmap(QPointF(l.payment.left() + kBadgePadLeft,
                              l.payment.top() + (l.payment.height() - icon.deviceIndependentSize().height()) / 2.0),
                      icon);
  painter->setFont(badgeFont_);
  painter->setPen(paymentColour);
  painter->drawText(
      l.payment.adjusted(kBadgePadLeft + kBadgeIcon + kBadgeIconGap, kBadgePadY, -kBadgePadRight, -kBadgePadY),
      Qt::AlignLeft | Qt::AlignVCenter, paid ? QStringLiteral("Lunas") : QStringLiteral("Belum"));

  const auto* view = qobject_cast<const ButtonRowListView*>(option.widget);
  const auto* rows = qobject_cast<const LaundryOrderModel*>(index.model());
  const QStringList labels = index.data(ButtonRowListView::ButtonLabelsRole).toStringList();
  const bool enabled = index.data(ButtonRowListView::ButtonsEnabledRole).toBool();
  // Rung for the keyboard only, as the toolkit rings its own buttons.
  const int focused = view && view->window()->testAttribute(Qt::WA_KeyboardFocusChange) ? view->focusedButton(index) : -1;
  const int hovered = view ? view->hoveredButton(index) : -1;
  for (int i = 0; i < labels.size() && i < l.buttons.size(); ++i) {
    const QRect& box = l.buttons[i];
    // Without a LaundryOrderModel, or for an index past the row's buttons, the kind falls back as
    // in layout().
    const LaundryCardButton::Kind kind = rows ? rows->buttonsAt(index.row()).value(i).kind
                                              : LaundryCardButton::Kind::Next;
    const QColor colour = buttonColour(kind);
    const bool filled = kind == LaundryCardButton::Kind::Next;
    QColor text = filled ? AppPalette::white : colour;
    if (filled) {
      // Borderless, it stands a pixel in at the top and bottom of its row.
      RowPainting::box(painter, box.adjusted(0, 1, 0, -1), enabled ? colour : AppPalette::lineStrong, Qt::transparent,
                       kButtonRadius);
    } else {
      const QColor outline = enabled ? colour : AppPalette::lineStrong;
      // Only an enabled outlined button under the pointer gets the light tint; a disabled one uses
      // the strong line colour for both its border and its text.
      RowPainting::box(painter, box, enabled && hovered == i ? AppPalette::withOpacity(colour, 0.08) : AppPalette::white,
                       outline, kButtonRadius);
      text = outline;
    }
    painter->setFont(buttonFont_);
    painter->setPen(text);
    painter->drawText(box, Qt::AlignCenter, labels[i]);
    if (focused == i) {
      QPainterPath ring;
      // The ring sits 2.5 pixels outside the button, with its radius widened to match, so it does
      // not cover the button's own edge.
      ring.addRoundedRect(QRectF(box).adjusted(-2.5, -2.5, 2.5, 2.5), kButtonRadius + 2, kButtonRadius + 2);
      painter->setPen(QPen(AppPalette::primaryDeep, 2));
      painter->setBrush(Qt::NoBrush);
      painter->drawPath(ring);
    }
  }
  painter->restore();
}
