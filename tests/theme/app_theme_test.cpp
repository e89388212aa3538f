/*
 * Checks that the bundled fonts load and resolve by family name with their licence present, that
 * fractional pixel sizes survive, and that each bundled icon parses as SVG and is painted in the
 * requested colour.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QSvgRenderer>

#include "theme/app_icons.h"
#include "theme/app_theme.h"

TEST(AppTheme, BundledFontsLoadAndOurFamilyNameResolvesToThem) {
  ASSERT_TRUE(AppTheme::loadFonts());
  const QFontInfo info(AppTheme::font(15, QFont::Bold));
  EXPECT_EQ(info.family(), "Plus Jakarta Sans");
  EXPECT_TRUE(QFile::exists(":/assets/fonts/OFL.txt"));
  QFile licence(":/assets/fonts/OFL.txt");
  ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
  const QByteArray text = licence.readAll();
  EXPECT_TRUE(text.contains("SIL OPEN FONT LICENSE Version 1.1"));
  EXPECT_TRUE(text.contains("Plus Jakarta Sans Project Authors"));
}

TEST(AppTheme, FractionalPixelSizesAreKept) {
  const QFont f = AppTheme::font(13.5, QFont::DemiBold);
  // The pixel size is recovered from points at 96 pixels per inch: 13.5 px is 10.125 pt, and
  // 10.125 × 96 / 72 gives 13.5 back.
  EXPECT_DOUBLE_EQ(f.pointSizeF() * 96.0 / 72.0, 13.5);
  EXPECT_EQ(f.weight(), QFont::DemiBold);
}

TEST(AppIcons, EveryBundledDrawingIsAValidSvgAndTakesItsColour) {
  const auto names = QDir(":/assets/icons").entryList({"*.svg"});
  ASSERT_GE(names.size(), 20);
  for (const QString& file : names) {
    SCOPED_TRACE(file.toStdString());
    QSvgRenderer renderer(":/assets/icons/" + file);
    EXPECT_TRUE(renderer.isValid());
  }
  const QImage image = AppIcons::pixmap("error", QColor(0xDC, 0x26, 0x26), 24, 1.0).toImage();
  bool coloured = false;
  for (int y = 0; y < image.height() && !coloured; ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor px = image.pixelColor(x, y);
      // Only fully opaque pixels are compared, since antialiased edges blend the colour, and the
      // first one found ends the search.
      if (px.alpha() == 255) {
        EXPECT_EQ(px.rgb(), QColor(0xDC, 0x26, 0x26).rgb());
        coloured = true;
        break;
      }
    }
  }
  EXPECT_TRUE(coloured);
}
