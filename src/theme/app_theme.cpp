/*
 * Builds the application's single light theme and installs it: a palette of AppPalette colours, a
 * 14-pixel default font, and one style sheet whose rules key on a "variant" property. light()
 * builds the theme once. apply() then registers the bundled fonts, puts the FocusRing proxy over
 * Fusion, and sets the palette, font and style sheet on the application. The fonts are registered
 * from resource bytes under the family the files declare, and that family is substituted for
 * kFontFamily so screens can ask for the shorter name.
 */
#include "theme/app_theme.h"

#include <QApplication>
#include <QFontDatabase>
#include <QResource>
#include <QStyleFactory>

#include "theme/app_palette.h"
#include "theme/focus_ring.h"

namespace {

// Five weights of one family; loadFonts reports success only when every one of them registers.
const char* const kFontFiles[] = {
    ":/assets/fonts/PlusJakartaSans_400Regular.ttf",   ":/assets/fonts/PlusJakartaSans_500Medium.ttf",
    ":/assets/fonts/PlusJakartaSans_600SemiBold.ttf",  ":/assets/fonts/PlusJakartaSans_700Bold.ttf",
    ":/assets/fonts/PlusJakartaSans_800ExtraBold.ttf",
};

// A short alias that keeps the long style sheet below readable.
QString c(const QColor& colour) { return AppPalette::css(colour); }

// A compiled-in file's bytes, in place when it is stored uncompressed. Given
// by path, the font database would read the file into the heap once for
// itself and once more for every face it opens; given bytes, it shares them.
QByteArray resourceBytes(const QString& path) {
  // An invalid path yields an empty array, and the font database then fails to register it,
  // returning -1.
  const QResource resource(path);
  if (!resource.isValid()) return {};
  // fromRawData wraps the resource's own memory without copying it; the compiled-in data outlives
  // every array made this way.
  if (resource.compressionAlgorithm() == QResource::NoCompression)
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), resource.size());
  // A compressed entry has to be inflated into a new array of its own.
  return resource.uncompressedData();
}

// Concatenates one rule group per control kind. The filled rules also serve as the bare
// QPushButton look, and a [variant=…] selector is more specific, so each variant overrides only
// the properties it names. "success", for example, changes only the background and keeps the
// filled shape and white text.
QString buildStyleSheet() {
  using namespace AppPalette;
  // A tooltip is ink with white text; disabled filled buttons use primary at half opacity instead
  // of a grey.
  QString s;
  // Pages and plain text.
  // Text colours come from the palette (WindowText is ink), so a label can
  // take another palette colour without a style sheet of its own.
  s +=
      QStringLiteral("QToolTip { background: %1; color: white; border: none; padding: 6px 8px; border-radius: 6px; }\n")
          .arg(c(ink));

  // Filled buttons (also the default look of a push button).
  s += QStringLiteral(
           "QPushButton, QPushButton[variant=\"filled\"] { background: %1; color: white; border: none;"
           " border-radius: 14px; min-height: 52px; padding: 0 20px; font-size: 15px; font-weight: 700; }\n"
           "QPushButton:hover, QPushButton[variant=\"filled\"]:hover { background: %2; }\n"
           "QPushButton:pressed, QPushButton[variant=\"filled\"]:pressed { background: %3; }\n"
           "QPushButton:disabled, QPushButton[variant=\"filled\"]:disabled { background: %4; color: white; }\n")
           .arg(c(primary), c(primaryHover), c(primaryDark), c(withOpacity(primary, 0.5)));
  // Green filled buttons (printing a receipt).
  s += QStringLiteral(
           "QPushButton[variant=\"success\"] { background: %1; }\n"
           "QPushButton[variant=\"success\"]:hover, QPushButton[variant=\"success\"]:pressed { background: %2; }\n"
           "QPushButton[variant=\"success\"]:disabled { background: %3; }\n")
           .arg(c(success), c(successDark), c(withOpacity(success, 0.55)));
  // Outlined buttons.
  s += QStringLiteral(
           "QPushButton[variant=\"outlined\"] { background: transparent; color: %1; border: 1px solid %2;"
           " border-radius: 14px; min-height: 52px; padding: 0 20px; font-size: 15px; font-weight: 600; }\n"
           "QPushButton[variant=\"outlined\"]:hover { background: %3; }\n"
           "QPushButton[variant=\"outlined\"]:pressed { background: %4; }\n"
           "QPushButton[variant=\"outlined\"]:disabled { color: %5; }\n")
           .arg(c(primary), c(border), c(withOpacity(primary, 0.06)), c(withOpacity(primary, 0.10)), c(faint));
  // Text buttons.
  s += QStringLiteral(
           "QPushButton[variant=\"text\"] { background: transparent; color: %1; border: none; border-radius: 10px;"
           " min-height: 36px; padding: 0 12px; font-size: 14px; font-weight: 600; }\n"
           "QPushButton[variant=\"text\"]:hover { background: %2; }\n"
           "QPushButton[variant=\"text\"]:pressed { background: %3; }\n"
           "QPushButton[variant=\"text\"]:disabled { color: %4; }\n")
           .arg(c(primary), c(withOpacity(primary, 0.06)), c(withOpacity(primary, 0.10)), c(faint));
  // Icon buttons (app bar, trailing field buttons).
  s += QStringLiteral(
           "QToolButton { background: transparent; border: none; border-radius: 18px; padding: 6px; }\n"
           "QToolButton:hover { background: %1; }\n"
           "QToolButton:pressed { background: %2; }\n")
           .arg(c(withOpacity(primary, 0.06)), c(withOpacity(primary, 0.10)));

  // Plain text fields (the labelled form field draws its own frame).
  s += QStringLiteral(
           "QLineEdit, QTextEdit, QPlainTextEdit { background: %1; border: 1px solid %2; border-radius: 14px;"
           " padding: 14px 16px; font-size: 15px; color: %3; selection-background-color: %4; }\n"
           "QLineEdit:focus, QTextEdit:focus, QPlainTextEdit:focus { background: white; border: 2px solid %5; }\n"
           "QLineEdit[variant=\"bare\"] { background: transparent; border: none; padding: 0; border-radius: 0; }\n")
           .arg(c(page), c(border), c(ink), c(withOpacity(primary, 0.25)), c(primary));

  // Cards.
  s += QStringLiteral("QFrame[variant=\"card\"] { background: white; border: 1px solid %1; border-radius: 18px; }\n")
           .arg(c(border));
  // Chips.
  s += QStringLiteral(
           "QPushButton[variant=\"chip\"] { background: %1; color: %2; border: none; border-radius: 10px;"
           " min-height: 0; padding: 6px 12px; font-size: 14px; font-weight: 500; }\n"
           "QPushButton[variant=\"chip\"]:checked { background: %3; color: %4; }\n"
           "QPushButton[variant=\"chip\"]:disabled { color: %5; }\n")
           .arg(c(softSurface), c(inkSoft), c(primaryTint), c(primaryDeep), c(faint));
  // Dividers.
  s += QStringLiteral(
           "QFrame[variant=\"divider\"] { background: %1; border: none; min-height: 1px; max-height: 1px; }\n")
           .arg(c(border));
  // Scroll areas stay flat; slim bars.
  s += QStringLiteral(
           "QScrollArea { background: transparent; border: none; }\n"
           "QScrollBar:vertical { background: transparent; width: 8px; margin: 2px; }\n"
           "QScrollBar::handle:vertical { background: %1; border-radius: 2px; min-height: 32px; }\n"
           "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }\n"
           "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }\n"
           "QScrollBar:horizontal { background: transparent; height: 8px; margin: 2px; }\n"
           "QScrollBar::handle:horizontal { background: %1; border-radius: 2px; min-width: 32px; }\n"
           "QScrollBar::add-line:horizontal, QScrollBar::sub-line:horizontal { width: 0; }\n")
           .arg(c(lineStrong));
  // Returned as one string; apply sets it once on the whole application.
  return s;
}

}  // namespace

// The static lambda runs once, on the first call. Every later call returns that first result, even
// when it was a failure.
bool AppTheme::loadFonts() {
  static const bool loaded = [] {
    bool all = true;
    QString family;
    for (const char* file : kFontFiles) {
      const int id = QFontDatabase::addApplicationFontFromData(resourceBytes(QString::fromLatin1(file)));
      // A file that fails is skipped so the others still register, but the result turns false.
      if (id < 0) {
        all = false;
        continue;
      }
      const auto families = QFontDatabase::applicationFontFamilies(id);
      // The family name comes from the last file that reports one.
      if (!families.isEmpty()) family = families.first();
    }
    // The files name the family "Plus Jakarta Sans"; screens ask for ours.
    if (!family.isEmpty() && family != QLatin1String(kFontFamily)) {
      QFont::insertSubstitution(QString::fromLatin1(kFontFamily), family);
    }
    // True only when all five files registered and a family name was found.
    return all && !family.isEmpty();
  }();
  return loaded;
}

QFont AppTheme::font(double pixelSize, int weight, double letterSpacing) {
  // Built on kFontFamily, which loadFonts maps to the bundled family. For example, font(14)
  // becomes 10.5 points (14 × 72 / 96), and 13.5 becomes 10.125.
  QFont f(QString::fromLatin1(kFontFamily));
  // Point sizes keep fractional pixel sizes (13.5) at the 96-dpi logical
  // resolution that Qt's high-DPI scaling works in.
  f.setPointSizeF(pixelSize * 72.0 / 96.0);
  // The int is cast as given, so callers pass QFont::Weight values such as QFont::Bold.
  f.setWeight(static_cast<QFont::Weight>(weight));
  // Zero leaves the font's default spacing untouched.
  if (letterSpacing != 0.0) f.setLetterSpacing(QFont::AbsoluteSpacing, letterSpacing);
  return f;
}

AppTheme AppTheme::build() {
  using namespace AppPalette;
  AppTheme theme;
  QPalette& p = theme.palette;
  // setColor without a group sets the colour for every colour group: active, inactive and disabled
  // alike.
  p.setColor(QPalette::Window, page);
  p.setColor(QPalette::WindowText, ink);
  p.setColor(QPalette::Base, white);
  p.setColor(QPalette::AlternateBase, softSurface);
  p.setColor(QPalette::Text, ink);
  p.setColor(QPalette::Button, white);
  p.setColor(QPalette::ButtonText, ink);
  p.setColor(QPalette::BrightText, white);
  p.setColor(QPalette::Highlight, primary);
  p.setColor(QPalette::HighlightedText, white);
  p.setColor(QPalette::Link, primary);
  p.setColor(QPalette::LinkVisited, primaryDark);
  p.setColor(QPalette::PlaceholderText, faint);
  p.setColor(QPalette::ToolTipBase, ink);
  p.setColor(QPalette::ToolTipText, white);
  p.setColor(QPalette::Mid, border);
  p.setColor(QPalette::Dark, lineStrong);
  p.setColor(QPalette::Light, white);
  // The shadow is ink at 6 % opacity, a faint edge rather than a dark one.
  p.setColor(QPalette::Shadow, withOpacity(ink, 0.06));
  // These overrides come after the all-group settings above, which would otherwise overwrite the
  // disabled colours.
  p.setColor(QPalette::Disabled, QPalette::Text, faint);
  p.setColor(QPalette::Disabled, QPalette::WindowText, faint);
  p.setColor(QPalette::Disabled, QPalette::ButtonText, faint);
  // The default is 14 logical pixels at normal weight.
  theme.defaultFont = font(14);
  theme.styleSheet = buildStyleSheet();
  return theme;
}

const AppTheme& AppTheme::light() {
  // Built on the first call and kept for the rest of the program.
  static const AppTheme theme = build();
  return theme;
}

void AppTheme::apply(QApplication& app) const {
  // The fonts are registered before setFont, so the default font already resolves to the bundled
  // family.
  loadFonts();
  // If Fusion cannot be created, the current style stays and no focus ring is installed.
  if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) FocusRing::install(app, fusion);
  app.setPalette(palette);
  app.setFont(defaultFont);
  // The style sheet is applied last, over the palette and font set just before it.
  app.setStyleSheet(styleSheet);
}
