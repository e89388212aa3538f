#pragma once

#include <QFont>
#include <QPalette>
#include <QString>

class QApplication;

// The program's one theme (light; there is no dark theme). The component
// settings are a style sheet over the Fusion style; controls pick their variant
// with a "variant" property (see the style sheet for the names).
class AppTheme {
 public:
  // The family name screens ask for; it maps to the bundled files.
  static constexpr const char* kFontFamily = "PlusJakartaSans";

  // Built on first use.
  static const AppTheme& light();

  QPalette palette;
  QFont defaultFont;
  QString styleSheet;

  // Registers the bundled font files (once) and answers whether they loaded.
  static bool loadFonts();
  // Font, palette, style and style sheet for the whole application.
  void apply(QApplication& app) const;

  // A font of the family at a size in logical pixels (fractions kept) and weight;
  // `letterSpacing` in logical pixels.
  static QFont font(double pixelSize, int weight = QFont::Normal, double letterSpacing = 0.0);

  // Measures shared by screens and by the style sheet.
  static constexpr int kAppBarHeight = 60;
  static constexpr int kButtonHeight = 52;
  static constexpr int kButtonRadius = 14;
  static constexpr int kFieldRadius = 14;
  static constexpr int kCardRadius = 18;
  static constexpr int kDialogRadius = 24;
  static constexpr int kSheetRadius = 24;
  static constexpr int kSnackRadius = 14;
  static constexpr int kNavigationBarHeight = 72;
  static constexpr int kChipRadius = 10;

 private:
  static AppTheme build();
};
