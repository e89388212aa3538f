/*
 * Draws one product tile of the cashier grid and turns a click or key into the tapped signal. The
 * setters for cart quantity, stock, image state and style store the new value, refresh the
 * accessible name where it changes, and call update(). paintEvent then draws everything in one
 * pass: a cached frame pixmap, the picture or its loading ring or placeholder icon, an info area
 * laid out per style, a corner chip and the cart pill. Two animations write scale_ (the press
 * shrink) and badgeScale_ (the pill's spring), and paintEvent reads both. scaled_ holds the
 * picture at its last drawn size and is cleared whenever the image or the style changes.
 */
#include "screens/pos/product_card.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QTextLayout>
#include <QVariantAnimation>

#include <cmath>

#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "theme/focus_ring.h"
#include "widgets/accessible_press.h"
#include "widgets/row_painting.h"

namespace {

// Corner radius of the frame, also used by the corner test and, plus the 3px margin, by the focus
// ring.
constexpr double kRadius = 16;
// Distance of the corner chips and the cart pill from the frame's edges.
constexpr double kCornerInset = 8;

// Lays `text` out in lines of `width`; the last allowed line ends in an
// ellipsis when the text goes on. `maxLines` 0: as many as fit in `maxHeight`.
void drawWrapped(QPainter& p, const QRectF& box, const QString& text, const QFont& font, int maxLines, bool ellipsis) {
  const QFontMetricsF fm(font);
  const double lineHeight = fm.lineSpacing();
  // Lines that fit, for example a 40px box with 17px line spacing holds 2; maxLines then lowers
  // it, so 1 gives 1.
  int allowed = int(box.height() / lineHeight);
  if (maxLines > 0) allowed = std::min(allowed, maxLines);
  // A box shorter than one line draws nothing.
  if (allowed < 1) return;
  QTextLayout layout(text, font);
  layout.beginLayout();
  double y = box.top();
  for (int n = 0; n < allowed; ++n) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(box.width());
    const bool last = n == allowed - 1;
    const int end = line.textStart() + line.textLength();
    // On the last allowed line with text still left, draws the rest from this line's start elided
    // to the width, or without ellipsis just the line as laid out.
    if (last && end < text.size()) {
      const QString rest = text.mid(line.textStart());
      const QString shown = ellipsis ? fm.elidedText(rest, Qt::ElideRight, box.width())
                                     : text.mid(line.textStart(), line.textLength());
      p.setFont(font);
      p.drawText(QPointF(box.left(), y + fm.ascent()), shown);
      break;
    }
    p.setFont(font);
    // Trimmed so the space at a wrap point does not shift or pad the line.
    p.drawText(QPointF(box.left(), y + fm.ascent()), text.mid(line.textStart(), line.textLength()).trimmed());
    y += lineHeight;
  }
  layout.endLayout();
}

// The image area's height in a tile whose frame is `full`.
double imageHeightOf(PosRules::TileStyle style, const QRectF& full) {
  using PosRules::TileStyle;
  // Desktop wants 108 and other styles 120, always capped at 70% of the frame; on a 160px frame
  // Desktop keeps 108 and the other style gets 112.
  const double wanted = style == TileStyle::Tablet ? full.height() * 0.75 : style == TileStyle::Desktop ? 108.0 : 120.0;
  return std::min(wanted, full.height() * 0.7);
}

QPainterPath framePath(const QRectF& full) {
  QPainterPath frame;
  frame.addRoundedRect(full, kRadius, kRadius);
  return frame;
}

// The frame a tile of `size` draws first: the glow and indigo border in the
// cart, a faint shadow otherwise, the white face and the picture's ground.
// It is the same for every tile of one size and look, so it is painted once
// into a shared pixmap: each of its tall antialiased shapes makes the raster
// engine hand its lines to worker threads and wait for them, and the tiles
// stand on screen 50 at a time, the ones in the cart with three more shapes.
QPixmap framePixmap(QSize size, qreal ratio, bool inCart, PosRules::TileStyle style) {
  // The key holds every input that changes the drawing; style is needed because the picture
  // ground's height depends on it.
  const QString key = QStringLiteral("productCardFrame:%1x%2@%3:%4:%5")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(ratio)
                          .arg(inCart)
                          .arg(int(style));
  QPixmap pixmap;
  // Cache hit: the shared pixmap is reused and nothing is painted.
  if (QPixmapCache::find(key, &pixmap)) return pixmap;
  // Sized in device pixels so it is copied one to one on high-density screens.
  pixmap = QPixmap(size * ratio);
  pixmap.setDevicePixelRatio(ratio);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  // The same 3px inset paintEvent uses, so the pixmap drawn at (0,0) lines up with its `full`.
  const QRectF full = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(3, 3, -3, -3);
  const QPainterPath frame = framePath(full);
  if (inCart) {
    // Three strokes, from 6px at 0.06 opacity to 2px at 0.18, overlap so the glow is strongest at
    // the edge.
    for (int i = 3; i >= 1; --i) {
      p.setPen(QPen(AppPalette::withOpacity(AppPalette::primary, 0.06 * (4 - i)), 2.0 * i));
      p.drawPath(frame);
    }
  } else {
    p.setPen(Qt::NoPen);
    p.setBrush(AppPalette::withOpacity(AppPalette::ink, 0.04));
    // The shadow is the frame shape moved 1.5px down, behind the face.
    p.drawRoundedRect(full.translated(0, 1.5), kRadius, kRadius);
  }
  p.setPen(inCart ? QPen(AppPalette::primary, 2) : QPen(AppPalette::border, 1));
  p.setBrush(AppPalette::white);
  p.drawPath(frame);
  // The clip keeps the ground's square top corners inside the rounded frame.
  p.setClipPath(frame);
  p.setPen(Qt::NoPen);
  p.setBrush(AppPalette::softSurface);
  p.drawRect(QRectF(full.left(), full.top(), full.width(), imageHeightOf(style, full)));
  p.end();
  // The cache may evict it later; the next paint then draws it again.
  QPixmapCache::insert(key, pixmap);
  return pixmap;
}

// Whether `r` reaches into one of the frame's rounded corners, where what is
// drawn must be cut to the frame.
bool reachesCorner(const QRectF& r, const QRectF& full) {
  // Each corner is tested as a kRadius square, which covers more than the rounded part, so a hit
  // can be a near miss.
  const QSizeF corner(kRadius, kRadius);
  for (const QPointF& at :
       {full.topLeft(), QPointF(full.right() - kRadius, full.top()), QPointF(full.left(), full.bottom() - kRadius),
        QPointF(full.right() - kRadius, full.bottom() - kRadius)}) {
    if (r.intersects(QRectF(at, corner))) return true;
  }
  return false;
}

}  // namespace

// price_ is made once from the product here and is not recomputed.
ProductCard::ProductCard(Product product, PosRules::TileStyle style, QWidget* parent)
    : QWidget(parent),
      product_(std::move(product)),
      style_(style),
      price_(PosRules::priceLabel(product_)),
      pressAnimation_(new QVariantAnimation(this)),
      badgeAnimation_(new QVariantAnimation(this)) {
  // StrongFocus lets Tab and clicks focus the tile, so Enter and Space can press it.
  setFocusPolicy(Qt::StrongFocus);
  // The ring stands in the room the press animation leaves around the card.
  FocusRing::request(this);
  FocusRing::setRadius(this, kRadius + 3);
  setCursor(Qt::PointingHandCursor);
  AccessiblePress::enable(this);
  // Not opaque: the corners and the 3px margin stay transparent.
  setAttribute(Qt::WA_OpaquePaintEvent, false);
  // The tooltip is shown only in the Desktop style; setStyle keeps this in step.
  if (style_ == PosRules::TileStyle::Desktop) setToolTip(product_.name);

  // A press shrinks the tile to 95% over 150ms.
  pressAnimation_->setDuration(150);
  pressAnimation_->setStartValue(1.0);
  pressAnimation_->setEndValue(0.95);
  pressAnimation_->setEasingCurve(QEasingCurve::InOutCubic);
  connect(pressAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    scale_ = v.toDouble();
    update();
  });
  // After the forward run, the same animation plays backward to 1.0; the backward finish fails the
  // check, so it stops there.
  connect(pressAnimation_, &QVariantAnimation::finished, this, [this] {
    if (pressAnimation_->direction() == QAbstractAnimation::Forward) {
      pressAnimation_->setDirection(QAbstractAnimation::Backward);
      pressAnimation_->start();
    }
  });
  badgeAnimation_->setDuration(300);
  badgeAnimation_->setStartValue(0.0);
  badgeAnimation_->setEndValue(1.0);
  // OutElastic overshoots past 1, which paintEvent guards against with a clip.
  badgeAnimation_->setEasingCurve(QEasingCurve::OutElastic);
  connect(badgeAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    badgeScale_ = v.toDouble();
    update();
  });
  updateAccessibleName();
}

void ProductCard::setStyle(PosRules::TileStyle style) {
  if (style_ == style) return;
  style_ = style;
  setToolTip(style_ == PosRules::TileStyle::Desktop ? product_.name : QString());
  // The picture area depends on the style, so the scaled picture must be made again.
  scaled_ = QImage();
  update();
}

void ProductCard::setCartQuantity(int quantity) {
  if (cartQuantity_ == quantity) return;
  // The spring plays only when the quantity goes from none to some, for example 0 to 2, and not
  // from 2 to 3.
  const bool appears = cartQuantity_ < 1 && quantity > 0;
  cartQuantity_ = quantity;
  if (appears) {
    // Starts from 0 so the pill grows from nothing instead of flashing at full size.
    badgeScale_ = 0.0;
    badgeAnimation_->stop();
    badgeAnimation_->start();
  }
  updateAccessibleName();
  update();
}

// nullopt means the product keeps no stock, which shows Recipe or Non-stok instead of a count.
void ProductCard::setStockQty(std::optional<qint64> quantity) {
  if (stockQty_ == quantity) return;
  stockQty_ = quantity;
  updateAccessibleName();
  update();
}

// A negative fraction draws a fixed quarter arc; image_ is kept but is not drawn while Loading.
void ProductCard::setImageLoading(double fraction) {
  imageState_ = ImageState::Loading;
  imageFraction_ = fraction;
  update();
}

void ProductCard::setImage(const QImage& image) {
  // A null image counts as a failed load.
  if (image.isNull()) {
    setImageFailed();
    return;
  }
  imageState_ = ImageState::Loaded;
  image_ = image;
  scaled_ = QImage();
  update();
}

void ProductCard::setImageFailed() {
  imageState_ = ImageState::Failed;
  image_ = QImage();
  scaled_ = QImage();
  update();
}

// Checks in order: products with variants get none, because paintEvent draws the variant count
// there; with stock, Desktop shows it in the stock box and a Tablet tile in the cart leaves the
// top right to the pill; otherwise the quantity decides, so 0 gives OutOfStock.
PosRules::StockChipKind ProductCard::cornerChip() const {
  using K = PosRules::StockChipKind;
  if (!product_.variants.isEmpty()) return K::None;
  if (stockQty_) {
    if (style_ == PosRules::TileStyle::Desktop) return K::None;  // shown in the stock box
    if (style_ == PosRules::TileStyle::Tablet && cartQuantity_ > 0) return K::None;
    return *stockQty_ < 1 ? K::OutOfStock : K::InStock;
  }
  if (style_ == PosRules::TileStyle::Tablet && cartQuantity_ > 0) return K::None;
  return product_.isRecipe() ? K::Recipe : K::NonStock;
}

void ProductCard::updateAccessibleName() {
  // For example name, price, ", Stok 5", ", 2x di keranjang"; a stock below 1 reads ", Stok
  // habis".
  QString name = product_.name + ", " + price_;
  if (stockQty_) name += *stockQty_ < 1 ? QStringLiteral(", Stok habis") : ", Stok " + QString::number(*stockQty_);
  if (cartQuantity_ > 0) name += ", " + QString::number(cartQuantity_) + "x di keranjang";
  setAccessibleName(name);
}

// Stops and restarts forward so repeated taps shrink again; tapped is emitted at once, not after
// the animation.
void ProductCard::press() {
  pressAnimation_->stop();
  pressAnimation_->setDirection(QAbstractAnimation::Forward);
  pressAnimation_->start();
  emit tapped();
}

// Accepting the press makes the release come back to this tile instead of to a parent.
void ProductCard::mousePressEvent(QMouseEvent* event) { event->accept(); }

void ProductCard::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left release inside the tile counts, so dragging off before releasing cancels.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) press();
}

void ProductCard::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    press();
    return;
  }
  // Other keys go to the base class, which keeps Tab navigation working.
  QWidget::keyPressEvent(event);
}

// Returns the chip's width so callers can place the next item after it; with alignRight, x is the
// chip's right edge.
double ProductCard::paintChip(QPainter& p, double x, double y, const QString& icon, const QString& text,
                              const QColor& fg, const QColor& bg, bool alignRight) {
  static const QFont font = AppTheme::font(11, QFont::DemiBold);
  const QFontMetricsF fm(font);
  const double iconSize = icon.isEmpty() ? 0 : 12;
  // 8 padding + 12 icon + 3 gap + text + 8 padding; 20px of text with an icon gives 51.
  const double w = 8 + iconSize + (iconSize > 0 ? 3 : 0) + fm.horizontalAdvance(text) + 8;
  const double h = 20;
  const QRectF r(alignRight ? x - w : x, y, w, h);
  p.setPen(Qt::NoPen);
  p.setBrush(bg);
  p.drawRoundedRect(r, h / 2, h / 2);
  double tx = r.left() + 8;
  if (iconSize > 0) {
    // A 12px icon at top+4 is centred in the 20px chip.
    p.drawPixmap(QRectF(tx, r.top() + 4, iconSize, iconSize), AppIcons::pixmap(icon, fg, int(iconSize)), QRectF());
    tx += iconSize + 3;
  }
  p.setPen(fg);
  p.setFont(font);
  p.drawText(QRectF(tx, r.top(), r.right() - tx, h), Qt::AlignVCenter | Qt::AlignLeft, text);
  return w;
}

void ProductCard::paintImage(QPainter& p, const QRectF& area, const QRectF& full) {
  if (imageState_ == ImageState::Loaded && !image_.isNull()) {
    const qreal ratio = devicePixelRatioF();
    const QSize target = (area.size() * ratio).toSize();
    // Rescales only if nothing is cached or both sides differ from the target; with aspect kept,
    // one side usually matches. For example a 1000x1000 image in a 400x200 target becomes 200x200
    // and stays cached while the height matches.
    if (scaled_.isNull() || (scaled_.width() != target.width() && scaled_.height() != target.height()))
      scaled_ = image_.scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    // Back to logical units for drawing.
    const QSizeF shown = QSizeF(scaled_.size()) / ratio;
    // On whole pixels: a picture between them is resampled line by line on
    // the raster engine's worker threads instead of copied.
    const QRectF r(std::round(area.center().x() - shown.width() / 2),
                   std::round(area.center().y() - shown.height() / 2), shown.width(), shown.height());
    // Cut to the frame only where the picture reaches a rounded corner: a
    // clip of that shape sends the whole picture down the slow road.
    const bool cut = reachesCorner(r, full);
    if (cut) {
      p.save();
      p.setClipPath(framePath(full));
    }
    p.drawImage(r, scaled_);
    if (cut) p.restore();
    return;
  }
  if (imageState_ == ImageState::Loading) {
    // Ring diameter is at most 28, or half the area's smaller side.
    const double d = std::min(28.0, std::min(area.width(), area.height()) / 2);
    const QRectF ring(area.center().x() - d / 2, area.center().y() - d / 2, d, d);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(AppPalette::border, 3));
    p.drawEllipse(ring);
    p.setPen(QPen(AppPalette::primary, 3, Qt::SolidLine, Qt::RoundCap));
    // Qt angles are in 1/16 degree and negative spans run clockwise from 12 o'clock; 0.5 gives
    // -2880, a half circle.
    const int span = imageFraction_ >= 0 ? int(-360 * 16 * std::clamp(imageFraction_, 0.0, 1.0)) : -90 * 16;
    p.drawArc(ring, 90 * 16, span);
    return;
  }
  // None and Failed both show the inventory icon, at most 40px.
  const int icon = int(std::min(40.0, std::min(area.width(), area.height()) / 2));
  p.drawPixmap(QRectF(area.center().x() - icon / 2.0, area.center().y() - icon / 2.0, icon, icon),
               AppIcons::pixmap(QStringLiteral("inventory"), AppPalette::faint, icon), QRectF());
}

void ProductCard::paintEvent(QPaintEvent*) {
  using PosRules::TileStyle;
  // Fonts are built once and shared by every tile.
  static const QFont name12 = AppTheme::font(12, QFont::DemiBold);
  static const QFont name13 = AppTheme::font(13, QFont::DemiBold);
  static const QFont name14 = AppTheme::font(14, QFont::DemiBold);
  static const QFont small = AppTheme::font(11);
  static const QFont priceFont = AppTheme::font(14, QFont::Bold);
  static const QFont pillFont = AppTheme::font(11, QFont::DemiBold);

  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  // The frame and the picture are drawn at their own size, copied as they
  // are unless the press animation scales them: asked to smooth them, the
  // raster engine resamples every line on its worker threads and waits.
  p.setRenderHint(QPainter::SmoothPixmapTransform, scale_ != 1.0);
  // The same inset framePixmap uses, so the frame and the contents match.
  const QRectF full = QRectF(rect()).adjusted(3, 3, -3, -3);
  // Scales about the tile's centre so the press shrinks it in place.
  if (scale_ != 1.0) {
    p.translate(full.center());
    p.scale(scale_, scale_);
    p.translate(-full.center());
  }
  const bool inCart = cartQuantity_ > 0;
  // Drawn at the origin because the pixmap spans the whole widget, margin included; the press
  // transform applies to it too.
  p.drawPixmap(QPointF(0, 0), framePixmap(size(), devicePixelRatioF(), inCart, style_));

  // Image area.
  const QRectF imageArea(full.left(), full.top(), full.width(), imageHeightOf(style_, full));
  // Tablet pads the picture 12px, the other styles 2px.
  const double imagePad = style_ == TileStyle::Tablet ? 12 : 2;
  paintImage(p, imageArea.adjusted(imagePad, imagePad, -imagePad, -imagePad), full);

  // Smoothing goes back on for the icons and text drawn after the picture.
  p.setRenderHint(QPainter::SmoothPixmapTransform);

  // Information area.
  const QRectF info =
      QRectF(full.left() + 10, imageArea.bottom() + 8, full.width() - 20, full.bottom() - imageArea.bottom() - 16);
  // The info area keeps 10px at the sides, 8px under the picture and 8px at the bottom.
  p.setPen(AppPalette::ink);
  const QFontMetricsF priceMetrics(priceFont);
  if (style_ == TileStyle::Tablet) {
    // Below 78px the name drops to one line at 13pt.
    const bool compact = info.height() < 78;
    const QFont& nf = compact ? name13 : name14;
    const double priceRow = 22;
    // The name gets what is left above the price row and a 4px gap.
    drawWrapped(p, QRectF(info.left(), info.top(), info.width(), info.height() - priceRow - 4), product_.name, nf,
                compact ? 1 : 2, true);
    double x = info.left();
    const double rowY = info.bottom() - priceRow;
    // The stock chip goes first in the row; x moves past it plus 6px for the price.
    if (stockQty_) {
      const bool out = *stockQty_ < 1;
      const QString text = out ? QStringLiteral("Stok habis") : "Stok " + QString::number(*stockQty_);
      x += paintChip(p, x, rowY + 1, QString(), text, out ? AppPalette::dangerDark : AppPalette::successDeep,
                     out ? AppPalette::dangerSoft : AppPalette::successTint, false) +
           6;
    }
    // Shrunk to fit the rest of the row.
    QFont pf = priceFont;
    const double room = info.right() - x;
    const double need = priceMetrics.horizontalAdvance(price_);
    // The price font is scaled by room/need, never below 9 pixels, so the price stays whole.
    if (need > room && room > 0) pf.setPixelSize(std::max(9, int(pf.pixelSize() * room / need)));
    p.setFont(pf);
    p.setPen(AppPalette::primary);
    // Right-aligned within what is left of the row.
    p.drawText(QRectF(x, rowY, room, priceRow), Qt::AlignVCenter | Qt::AlignRight, price_);
  } else {
    // Other styles stack upward from the bottom: the price, the stock box on Desktop, the SKU
    // line, then the name above.
    const double priceH = priceMetrics.lineSpacing();
    double bottom = info.bottom() - priceH;
    p.setPen(AppPalette::primary);
    // A price is never elided: smaller, whole, on a narrow tile.
    RowPainting::drawAmount(&p, QRectF(info.left(), bottom, info.width(), priceH), priceFont,
                            Qt::AlignLeft | Qt::AlignVCenter, price_);
    const bool desktop = style_ == TileStyle::Desktop;
    if (desktop && stockQty_) {
      const bool out = *stockQty_ < 1;
      const double boxH = 22;
      // The stock box takes 22px plus a 4px gap above the price.
      bottom -= boxH + 4;
      const QColor fg = out ? AppPalette::dangerDark : AppPalette::info;
      const QColor bg = out ? AppPalette::dangerTint : AppPalette::infoTint;
      p.setPen(Qt::NoPen);
      p.setBrush(bg);
      const QRectF box(info.left(), bottom, info.width(), boxH);
      p.drawRoundedRect(box, 6, 6);
      p.drawPixmap(QRectF(box.left() + 6, box.top() + 5, 12, 12), AppIcons::pixmap(QStringLiteral("inventory"), fg, 12),
                   QRectF());
      p.setPen(fg);
      p.setFont(pillFont);
      p.drawText(box.adjusted(22, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, "Stok: " + QString::number(*stockQty_));
    }
    const QFontMetricsF sm(small);
    // Room for the SKU line is kept even when there is no SKU.
    bottom -= sm.lineSpacing() + 2;
    if (!product_.sku.isEmpty()) {
      p.setFont(small);
      p.setPen(AppPalette::muted);
      p.drawText(QPointF(info.left(), bottom + sm.ascent()), sm.elidedText(product_.sku, Qt::ElideRight, info.width()));
    }
    p.setPen(AppPalette::ink);
    // Desktop wraps the name up to 6 lines, other styles as many as fit, with no ellipsis.
    drawWrapped(p, QRectF(info.left(), info.top(), info.width(), bottom - info.top() - 2), product_.name,
                desktop ? name13 : name12, desktop ? 6 : 0, false);
  }

  // Corner marks.
  const double left = full.left() + kCornerInset;
  const double right = full.right() - kCornerInset;
  const double top = full.top() + kCornerInset;
  // Products with variants show their count at top left instead of any stock chip.
  if (!product_.variants.isEmpty()) {
    paintChip(p, left, top, QStringLiteral("layers"), QString::number(product_.variants.size()), AppPalette::white,
              AppPalette::successDark, false);
  } else {
    using K = PosRules::StockChipKind;
    const K chip = cornerChip();
    // Tablet chips sit at the top right, aligned to their right edge; cornerChip returns None
    // there while the pill is shown.
    const bool topRight = style_ == TileStyle::Tablet;
    const double x = topRight ? right : left;
    switch (chip) {
      case K::OutOfStock:
      case K::InStock:
        // cornerChip returns these kinds only when stockQty_ holds a value.
        paintChip(p, x, top, QStringLiteral("inventory"), QString::number(*stockQty_), AppPalette::white,
                  chip == K::OutOfStock ? AppPalette::danger : AppPalette::info, topRight);
        break;
      case K::Recipe:
        paintChip(p, x, top, QString(), QStringLiteral("Resep"), AppPalette::white, AppPalette::warning, topRight);
        break;
      case K::NonStock:
        paintChip(p, x, top, QString(), QStringLiteral("Non-stok"), AppPalette::white, AppPalette::muted, topRight);
        break;
      case K::None: break;
    }
  }
  // save/restore limits the clip and the spring transform to the pill.
  if (inCart) {
    p.save();
    const QString text = QString::number(cartQuantity_) + "x";
    const QFontMetricsF fm(pillFont);
    // The pill is the text plus 18px wide and 22px tall, with its right edge on the inset.
    const double w = fm.horizontalAdvance(text) + 18, h = 22;
    const QRectF pill(right - w, top, w, h);
    // Past its full size, as it springs in, the pill would reach over the frame's corner.
    if (badgeScale_ > 1.0) p.setClipPath(framePath(full));
    p.translate(pill.center());
    // Scales about the pill's centre; at 0, when the spring starts, nothing shows.
    p.scale(badgeScale_, badgeScale_);
    p.translate(-pill.center());
    p.setPen(Qt::NoPen);
    p.setBrush(AppPalette::primary);
    p.drawRoundedRect(pill, h / 2, h / 2);
    p.setPen(AppPalette::white);
    p.setFont(pillFont);
    p.drawText(pill, Qt::AlignCenter, text);
    p.restore();
  }
}
