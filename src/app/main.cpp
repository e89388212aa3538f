#include <QCoroTask>
#include <QFile>

#include "app/error_hooks.h"
#include "app/kaveron_application.h"
#include "app/licence_list.h"
#include "app/my_app.h"
#include "services/api/api_service.h"
#include "services/app/error_log_service.h"
#include "services/app/guarded_zone.h"

namespace {

QString readFontLicence() {
  QFile file(QStringLiteral(":/assets/fonts/OFL.txt"));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The guarded part of start-up: the error log first, then the shared client,
// then the window. A failure here is reported under "Zone" and the window
// does not open.
QCoro::Task<> startUp(MyApp* root) {
  co_await ErrorLogService::instance().init();
  co_await ApiService::instance().init();
  root->start();
}

}  // namespace

int main(int argc, char** argv) {
  KaveronApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Kaveron"));
  QCoreApplication::setApplicationName(QStringLiteral("KaveronPOS"));
  QCoreApplication::setApplicationVersion(QStringLiteral(KAVERON_VERSION));

  LicenceList::instance().add(QStringLiteral("PlusJakartaSans"), readFontLicence);
  ErrorHooks::installToolkitHook();
  ErrorHooks::installUncaughtHook();

  MyApp root;
  startDetached(startUp(&root), QString::fromLatin1(GuardedZone::kTag));
  return app.exec();
}
