/*
 * Draws the logo square centred in a widget that is enlarged on each side by the shadows' extent.
 * The image is read once in the constructor through loadImage, decoded no larger than the square
 * needs on screen, and kept by the widget. paintEvent hands it to the static paintLogo, which
 * paints the shadows, clips to the rounded square, and then either covers the square with the
 * image or, when the image is null, fills the gradient with the icon.
 */
#include "widgets/app_logo.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "theme/app_icons.h"
#include "theme/app_palette.h"

AppLogo::AppLogo(int size, int cornerRadius, QList<BoxShadow> shadows, QWidget* parent, const QString& imagePath)
    : QWidget(parent),
      size_(size),
      radius_(cornerRadius),
      shadows_(std::move(shadows)),
      image_(loadImage(imagePath, size)) {
  setFixedSize(sizeHint());
  setAttribute(Qt::WA_TranslucentBackground);
}

QPixmap AppLogo::loadImage(const QString& path, int side) {
  if (path.isEmpty()) return {};
  QImageReader reader(path);
  const QSize source = reader.size();
  if (!source.isValid()) return {};
  // Enough pixels to cover the square on the sharpest screen.
  const qreal dpr = qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? qApp->devicePixelRatio() : 1.0;
  // This scale makes the smaller source side match side × dpr. For example, a 512×256 file with
  // side 64 at dpr 2 gives max(0.25, 0.5) = 0.5 and is read as 256×128.
  const double scale = std::max(side * dpr / source.width(), side * dpr / source.height());
  // The reader only ever shrinks the image; a scale of 1 or more reads the file at its own size,
  // and any shrunk result is at least 1×1.
  if (scale < 1.0) reader.setScaledSize((QSizeF(source) * scale).toSize().expandedTo(QSize(1, 1)));
  const QImage image = reader.read();
  if (image.isNull()) return {};
  QPixmap pixmap = QPixmap::fromImage(image);
  // A shrunk image holds exactly dpr pixels per logical pixel, so it carries that ratio. An image
  // read at full size keeps ratio 1, and paintLogo scales it.
  pixmap.setDevicePixelRatio(scale < 1.0 ? dpr : 1.0);
  return pixmap;
}

QSize AppLogo::sizeHint() const {
  const int extent = BoxShadows::extent(shadows_);
  return QSize(size_ + 2 * extent, size_ + 2 * extent);
}

void AppLogo::paintLogo(QPainter& painter, const QRectF& square, double cornerRadius, const QList<BoxShadow>& shadows,
                        const QPixmap& image) {
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::SmoothPixmapTransform);
  BoxShadows::paint(painter, square, cornerRadius, shadows);
  QPainterPath clip;
  clip.addRoundedRect(square, cornerRadius, cornerRadius);
  painter.setClipPath(clip);
  if (!image.isNull()) {
    // Cover the square: scale to the larger ratio, centre, crop.
    const QSizeF source = image.deviceIndependentSize();
    // The scale is worked in logical units. For example, a 128×64 pixmap at ratio 2 is 64×32
    // logical; in a 64 square it scales by 2 to 128×64, overflows 32 on each side, and the clip
    // crops it.
    const double scale = std::max(square.width() / source.width(), square.height() / source.height());
    const QSizeF drawn = source * scale;
    const QRectF target(square.center().x() - drawn.width() / 2, square.center().y() - drawn.height() / 2,
                        drawn.width(), drawn.height());
    // The source rectangle is in device pixels, so the whole pixmap maps onto the target.
    painter.drawPixmap(target, image, QRectF(QPointF(0, 0), image.size()));
  } else {
    QLinearGradient gradient(square.topLeft(), square.bottomRight());
    gradient.setColorAt(0, AppPalette::primary);
    gradient.setColorAt(1, AppPalette::primaryDark);
    painter.fillPath(clip, gradient);
    // The icon is half the square's width and centred in it.
    const int iconSize = static_cast<int>(square.width() / 2);
    const QPixmap icon = AppIcons::pixmap("storefront", AppPalette::white, iconSize);
    painter.drawPixmap(QPointF(square.center().x() - iconSize / 2.0, square.center().y() - iconSize / 2.0), icon);
  }
  painter.restore();
}

void AppLogo::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // The spare room on each side equals the shadow extent, since the fixed size comes from
  // sizeHint.
  const QRectF square((width() - size_) / 2.0, (height() - size_) / 2.0, size_, size_);
  paintLogo(painter, square, radius_, shadows_, image_);
}
