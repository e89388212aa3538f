#pragma once

#include <QList>
#include <QPixmap>
#include <QWidget>

#include "widgets/box_shadow.h"

// The program's logo: a rounded square showing the launcher icon, or, when
// that image cannot be loaded, a primary gradient with a white storefront.
// The widget reserves room around the square for its shadows.
class AppLogo : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kImagePath = ":/assets/icons/launcher_icon.png";

  AppLogo(int size, int cornerRadius, QList<BoxShadow> shadows = {}, QWidget* parent = nullptr,
          const QString& imagePath = QString::fromLatin1(kImagePath));

  // Draws the logo (shadows included) with its square at `square`.
  static void paintLogo(QPainter& painter, const QRectF& square, double cornerRadius, const QList<BoxShadow>& shadows,
                        const QPixmap& image);
  // The launcher image at the size it is drawn in a square of `side`
  // logical pixels (never larger than the file), or a null pixmap when it
  // cannot be loaded. Kept by its user only, not in the shared pixmap cache.
  static QPixmap loadImage(const QString& path, int side);

  bool usesFallback() const { return image_.isNull(); }
  int logoSize() const { return size_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int size_;
  int radius_;
  QList<BoxShadow> shadows_;
  QPixmap image_;
};
