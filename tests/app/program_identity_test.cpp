#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QIcon>
#include <QWidget>

#include "app/program_identity.h"

// Only --help and --version (in any of Qt's spellings, anywhere before "--")
// are answered without a display; everything else goes to the GUI
// application, whose parser refuses what it does not know.
TEST(ProgramIdentityTest, OnlyHelpAndVersionAreAnsweredWithoutADisplay) {
  struct Case {
    QStringList arguments;
    bool asksForText;
  };
  const Case cases[] = {
      {{"kaveron-pos"}, false},
      {{"kaveron-pos", "--help"}, true},
      {{"kaveron-pos", "-h"}, true},
      {{"kaveron-pos", "--help-all"}, true},
      {{"kaveron-pos", "--version"}, true},
      {{"kaveron-pos", "-v"}, true},
      {{"kaveron-pos", "--no-such-option", "--version"}, true},
      {{"kaveron-pos", "--", "--help"}, false},
      {{"kaveron-pos", "--helpme"}, false},
      {{"kaveron-pos", "help"}, false},
      {{"--help"}, false},  // the program's own name, not an option
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.arguments.join(' ').toStdString());
    EXPECT_EQ(ProgramIdentity::asksForText(c.arguments), c.asksForText);
  }
}

// The window carries the launcher icon (the installed theme icons are made
// from the same 256 px image) and names the desktop entry it belongs to.
TEST(ProgramIdentityTest, TheWindowCarriesTheLauncherIconAndNamesItsDesktopEntry) {
  ProgramIdentity::presentToDesktop();
  const QIcon icon = QGuiApplication::windowIcon();
  ASSERT_FALSE(icon.isNull());
  EXPECT_TRUE(icon.availableSizes().contains(QSize(256, 256)));
  EXPECT_FALSE(icon.pixmap(QSize(48, 48)).isNull());
  const QWidget window;
  EXPECT_EQ(window.windowIcon().cacheKey(), icon.cacheKey()) << "a top-level window shows the program's icon";
  EXPECT_EQ(QGuiApplication::desktopFileName(), QStringLiteral("kaveron-pos"));
}
