#include "app_root.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QScreen>
#include <QTranslator>
#include <QVBoxLayout>

#include "app/splash_screen.h"
#include "app/window_fit.h"
#include "base/guarded_zone.h"
#include "navigation/app_lifecycle.h"
#include "navigation/navigator_key.h"
#include "screens/ports/screen_navigation.h"
#include "screens/shell/payment_wait.h"
#include "services/api/api_service.h"
#include "services/app/update_gate.h"
#include "theme/app_theme.h"
#include "widgets/update_required_dialog.h"

AppRoot::AppRoot(QObject* parent) : QObject(parent) {}

AppRoot::~AppRoot() {
  disconnect(&AppLifecycle::instance(), nullptr, this, nullptr);
  delete window_.data();
}

QLocale AppRoot::chooseLocale(const QLocale& system) {
  const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
  const QLocale english(QLocale::English, QLocale::UnitedStates);
  if (system.language() == QLocale::Indonesian) return indonesian;
  if (system.language() == QLocale::English) return english;
  return indonesian;
}

QCoro::Task<> AppRoot::presentUpdate(AppUpdateInfo info) {
  // A dialog over a payment on its way would hide what became of it (a
  // mandatory one for good): the payment and its outcome come first.
  QCoro::Task<bool> waiting = PaymentWait::beforeLeaving(nullptr);
  co_await std::move(waiting);
  QCoro::Task<> showing = UpdateRequiredDialog::showOver(navigatorKey().currentContext(), std::move(info));
  co_await std::move(showing);
}

void AppRoot::start() {
  // The window goes on screen first: the fonts, the style and the splash's
  // logo are ready before its first frame is painted (painting waits for the
  // event loop), but they no longer hold back the window itself.
  auto* window = new QWidget;
  window->setWindowTitle(QString::fromLatin1(kTitle));
  WindowFit::apply(window);
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* navigator = new Navigator(window);
  layout->addWidget(navigator);
  window_ = window;
  navigator_ = navigator;
  navigatorKey().attach(navigator);
  window->show();

  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) AppTheme::light().apply(*app);

  const QLocale locale = chooseLocale(QLocale::system());
  QLocale::setDefault(locale);
  // The toolkit's own texts in that language, where the system has them.
  auto* translator = new QTranslator(this);
  if (translator->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }

  UpdateGate::instance().setPresenter({[] { return navigatorKey().currentContext() != nullptr; },
                                       [](AppUpdateInfo info) { return presentUpdate(std::move(info)); }});

  navigator->pushRoute(new SplashScreen);

  // Observed from the first frame on: opening the window is not a resume.
  // The forced sign-out: back to sign-in without a message.
  ApiService::instance().setReturnToSignIn([] { returnToSignIn(); });

  AppLifecycle::instance().observe(window);
  connect(&AppLifecycle::instance(), &AppLifecycle::resumed, this, &AppRoot::onResumed);
}

void AppRoot::onResumed() { startDetached(UpdateGate::instance().checkOnResume()); }
