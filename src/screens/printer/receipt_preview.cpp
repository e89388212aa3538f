/*
 * Draws a fixed sample sale receipt as the printer would lay it out, on a sheet of paper under an
 * optional logo. setSettings gets the text lines and column count from ReceiptLayout, then reloads
 * the logo. The Logo state is None, Placeholder, Broken or Image. metricsFor turns a widget width
 * into font size, character width, line height and logo height. Both heightForWidth and paintEvent
 * use it, so the height asked for matches what is painted.
 */
#include "screens/printer/receipt_preview.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "raster/receipt_logo_raster.h"
#include "services/printing/receipt_layout.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"

namespace {

constexpr int kPadding = 16;
constexpr double kLargestFontPixels = 13.0;
constexpr double kSmallestFontPixels = 6.0;
constexpr int kPlaceholderSide = 60;
// The printer's dots per character column and its tallest logo, in dots.
constexpr int kDotsPerColumn = 12;

// The pixel size is floored and kept at least 1; for example, 10.16 becomes 10.
QFont fixedFont(double pixels) {
  QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  font.setStyleHint(QFont::Monospace);
  font.setFixedPitch(true);
  font.setPixelSize(std::max(1, int(std::floor(pixels))));
  return font;
}

}  // namespace

// Applies default settings at once so lines_, columns_ and the logo are set before the first size
// hint is asked for.
ReceiptPreview::ReceiptPreview(QWidget* parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("Preview Struk"));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  setSettings(ReceiptSettings{});
}

// The sums agree: 2 × 10000 + 15000 = 35000, minus 3500 gives 31500, plus 3150 tax gives 34650,
// and 50000 paid leaves 15350 change.
ReceiptData ReceiptPreview::sampleSale() {
  ReceiptData f;
  f.invoiceNumber = QStringLiteral("INV-2025-0001");
  f.cashierName = QStringLiteral("Andi");
  f.customerName = QStringLiteral("Budi Santoso");
  f.items = {{QStringLiteral("Produk A"), 2, 10000.0, std::nullopt, {}},
             {QStringLiteral("Produk B"), 1, 15000.0, std::nullopt, {}}};
  // A discount and a tax, so that their switches show on the preview.
  f.subtotal = 35000.0;
  f.discountAmount = 3500.0;
  f.taxAmount = 3150.0;
  f.grandTotal = 34650.0;
  f.paymentMethod = QStringLiteral("Cash");
  f.amountPaid = 50000.0;
  f.changeAmount = 15350.0;
  f.pointsEarned = 6;
  return f;
}

// A fixed time keeps the preview text the same from one call to the next.
QDateTime ReceiptPreview::sampleTime() { return QDateTime(QDate(2025, 2, 22), QTime(14, 30)); }

void ReceiptPreview::setSettings(const ReceiptSettings& settings) {
  // columns_ must be set before loadLogo, because the logo cache key and its scaled width both
  // depend on it.
  lines_ = ReceiptLayout::saleLines(settings, sampleSale(), sampleTime());
  columns_ = ReceiptLayout::lineWidth(settings.paperSizeMm());
  loadLogo(settings);
  updateGeometry();
  update();
}

// The logo prints dot for pixel, centred and dithered to black dots; the
// preview shows it the same way. It is read again only when the file, its
// date or the paper changes, not on every keystroke.
void ReceiptPreview::loadLogo(const ReceiptSettings& settings) {
  if (!settings.showLogo) {
    logo_ = Logo::None;
    logoKey_.clear();
    logoImage_ = QImage();
    return;
  }
  if (!ReceiptLayout::wantsLogo(settings)) {
    logo_ = Logo::Placeholder;
    logoKey_.clear();
    logoImage_ = QImage();
    return;
  }
  const QString path = *settings.logoPath;
  const QFileInfo info(path);
  // The NUL separators keep path, timestamp and column count from running into each other. A new
  // file date or paper width reloads the logo even when the path is the same.
  const QString key =
      path + QChar(0) + info.lastModified().toString(Qt::ISODateWithMs) + QChar(0) + QString::number(columns_);
  if (key == logoKey_) return;
  logoKey_ = key;
  logoImage_ = QImage();
  // Broken is set before every check, so any early return below leaves the broken-image box on
  // show.
  logo_ = Logo::Broken;
  if (ReceiptLogoRaster::isRemotePath(path) || !info.isFile() || info.size() > ReceiptLogoRaster::kMaxFileBytes) return;
  QImageReader reader(info.absoluteFilePath());
  const QSize size = reader.size();
  if (!size.isValid() || size.width() > ReceiptLogoRaster::kMaxSourceSide ||
      size.height() > ReceiptLogoRaster::kMaxSourceSide) {
    return;
  }
  // Decodes straight to the printed size, with the width capped at columns × 12 dots; for example,
  // 32 columns allow at most 384 dots.
  reader.setScaledSize(ReceiptLogoRaster::printedSize(size, columns_ * kDotsPerColumn));
  QImage image = reader.read();
  if (image.isNull()) return;
  // Transparent parts print as paper.
  QImage flat(image.size(), QImage::Format_RGB32);
  flat.fill(Qt::white);
  {
    QPainter p(&flat);
    p.drawImage(0, 0, image);
  }
  // Error-diffused to pure black and white, matching the dots the printer makes.
  logoImage_ = flat.convertToFormat(QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither);
  logo_ = Logo::Image;
}

// The logo's share of the text width. For example, a 192-dot image on 32 columns (384 dots) gives
// 0.5, and anything wider is capped at 1.
double ReceiptPreview::logoWidthShare() const {
  if (logo_ != Logo::Image) return 0;
  return std::min(1.0, double(logoImage_.width()) / (columns_ * kDotsPerColumn));
}

// Starts at 13 px. If the columns do not fit, the size shrinks in proportion but never below 6 px.
// For example, 48 columns of 8 px need 384 px; with 300 px free, 13 × 300 / 384 ≈ 10.16 gives a 10
// px font.
ReceiptPreview::Metrics ReceiptPreview::metricsFor(int width) const {
  Metrics m;
  // The padding on both sides is taken off the width, and at least 40 px are kept for text.
  const double available = std::max(40, width - 2 * kPadding);
  double pixels = kLargestFontPixels;
  m.font = fixedFont(pixels);
  m.charWidth = QFontMetricsF(m.font).horizontalAdvance(QLatin1Char('0'));
  if (m.charWidth * columns_ > available) {
    pixels = std::max(kSmallestFontPixels, pixels * available / (m.charWidth * columns_));
    m.font = fixedFont(pixels);
    m.charWidth = QFontMetricsF(m.font).horizontalAdvance(QLatin1Char('0'));
  }
  m.lineHeight = int(std::ceil(QFontMetricsF(m.font).lineSpacing()));
  m.textWidth = m.charWidth * columns_;
  switch (logo_) {
    case Logo::Image:
      // The logo's drawn width × its aspect ratio, rounded up, plus one line of gap below it.
      m.logoHeight =
          int(std::ceil(m.textWidth * logoWidthShare() * logoImage_.height() / std::max(1, logoImage_.width()))) +
          m.lineHeight;
      break;
    case Logo::Placeholder:
    case Logo::Broken: m.logoHeight = kPlaceholderSide + m.lineHeight; break;
    case Logo::None: m.logoHeight = 0; break;
  }
  return m;
}

// Padding, logo area, and one line height for each receipt line.
int ReceiptPreview::heightForWidth(int width) const {
  const Metrics m = metricsFor(width);
  return 2 * kPadding + m.logoHeight + int(lines_.size()) * m.lineHeight;
}

QSize ReceiptPreview::sizeHint() const { return {360, heightForWidth(360)}; }
QSize ReceiptPreview::minimumSizeHint() const { return {200, heightForWidth(200)}; }

void ReceiptPreview::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const Metrics m = metricsFor(width());
  const double paperWidth = m.textWidth + 2 * kPadding;
  // The sheet is centred horizontally. The half-pixel offset keeps the 1 px border on whole
  // pixels.
  const QRectF sheet((width() - paperWidth) / 2.0, 0.5, paperWidth, height() - 1.0);
  p.setPen(QPen(AppPalette::border, 1));
  p.setBrush(AppPalette::paper);
  p.drawRoundedRect(sheet, 6, 6);

  const double left = sheet.left() + kPadding;
  double y = kPadding;
  if (logo_ == Logo::Image) {
    const double w = m.textWidth * logoWidthShare();
    const double h = w * logoImage_.height() / std::max(1, logoImage_.width());
    // Scaled without smoothing, so each printer dot stays a sharp block.
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(QRectF(left + (m.textWidth - w) / 2.0, y, w, h), logoImage_);
    // logoHeight includes the one-line gap, so the text starts below it.
    y += m.logoHeight;
  } else if (logo_ == Logo::Placeholder || logo_ == Logo::Broken) {
    const QRectF box(left + (m.textWidth - kPlaceholderSide) / 2.0, y, kPlaceholderSide, kPlaceholderSide);
    p.setPen(QPen(AppPalette::lineStrong, 1, Qt::DashLine));
    p.setBrush(AppPalette::softSurface);
    p.drawRoundedRect(box, 8, 8);
    if (logo_ == Logo::Placeholder) {
      p.setPen(AppPalette::muted);
      p.setFont(AppTheme::font(12, QFont::DemiBold));
      p.drawText(box, Qt::AlignCenter, QStringLiteral("Logo"));
    } else {
      // The icon is drawn 28 px square, centred in the box, at the screen's pixel ratio.
      const QPixmap icon = AppIcons::pixmap(QStringLiteral("broken_image"), AppPalette::faint, 28, devicePixelRatioF());
      p.drawPixmap(QRectF(box.center().x() - 14, box.center().y() - 14, 28, 28), icon, QRectF(icon.rect()));
    }
    y += m.logoHeight;
  }

  p.setFont(m.font);
  p.setPen(AppPalette::ink);
  const QFontMetricsF fm(m.font);
  for (const QString& line : lines_) {
    // Character by character on the column grid, so blanks line up exactly
    // as the printer's fixed columns do whatever the font's own pitch.
    for (qsizetype i = 0; i < line.size(); ++i) {
      // A blank needs no drawing; its column is still counted by the index.
      if (line.at(i) == u' ') continue;
      // The baseline sits one ascent below the line's top.
      p.drawText(QPointF(left + i * m.charWidth, y + fm.ascent()), QString(line.at(i)));
    }
    y += m.lineHeight;
  }
}
