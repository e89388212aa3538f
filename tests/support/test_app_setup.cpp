#include "test_app_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "services/preferences.h"

namespace kaveron::test {

void prepareTestEnvironment() {
  static QTemporaryDir home;
  QStandardPaths::setTestModeEnabled(true);
  qputenv("HOME", home.path().toUtf8());
  qputenv("XDG_DOCUMENTS_DIR", (home.path() + "/Documents").toUtf8());
  QDir(home.path()).mkpath("Documents");
  QCoreApplication::setOrganizationName("KaveronTest");
  QCoreApplication::setApplicationName("kaveron-tests");
  Preferences::useFileForTesting(home.path() + "/preferences.ini");
}

}  // namespace kaveron::test
