#include <QCoroTask>
#include <QFile>

#include "app/error_hooks.h"
#include "app/kaveron_application.h"
#include "app/licence_list.h"
#include "app/app_root.h"
#include "app/program_identity.h"
#include "base/error_log_service.h"
#include "base/guarded_zone.h"
#include "config/api_config.h"
#include "services/api/api_service.h"
#include "services/session/preferences.h"

namespace {

QStringList argumentList(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  return arguments;
}

QString readFontLicence() {
  QFile file(QStringLiteral(":/assets/fonts/OFL.txt"));
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The guarded part of start-up: the error log first, then the window, then
// the shared client. A failure here is reported under "Zone". The keychain
// answers in tens of milliseconds: its read starts once the window is up and
// the splash shows while it runs (the splash's session check, started from
// the event loop, waits for that same read).
[[nodiscard]] QCoro::Task<> startUp(AppRoot* root) {
  co_await ErrorLogService::instance().init();
  root->start();
  QCoro::Task<> sharedClient = ApiService::instance().init();
  co_await std::move(sharedClient);
}

}  // namespace

int main(int argc, char** argv) {
  ProgramIdentity::describe();
  // --help and --version answer on a terminal without a display.
  if (ProgramIdentity::asksForText(argumentList(argc, argv))) {
    QCoreApplication terminal(argc, argv);
    return ProgramIdentity::acceptArguments(terminal) ? 0 : 1;
  }
  KaveronApplication app(argc, argv);
  if (!ProgramIdentity::acceptArguments(app)) return 1;
  ProgramIdentity::presentToDesktop();

#ifdef KAVERON_E2E_BUILD
  // The end-to-end tests start the stand-in on a free port.
  if (const QString url = qEnvironmentVariable("KAVERON_E2E_API_URL"); !url.isEmpty())
    ApiConfig::setBaseUrlForTesting(url);
#endif

  LicenceList::instance().add(QStringLiteral("PlusJakartaSans"), readFontLicence);
  ErrorHooks::installToolkitHook();
  ErrorHooks::installUncaughtHook();

  // Preferences are written behind; what is pending goes out before exit.
  QObject::connect(&app, &QCoreApplication::aboutToQuit, [] { Preferences::flush(); });

  AppRoot root;
  startDetached(startUp(&root), QString::fromLatin1(GuardedZone::kTag));
  return app.exec();
}
