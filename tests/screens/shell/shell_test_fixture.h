#pragma once

#include <gtest/gtest.h>

#include <QTest>

#include <memory>

#include "config/api_config.h"
#include "dev_server.h"
#include "navigation/navigator_key.h"
#include "screens/ports/shell_tab_screen.h"
#include "services/api/api_service.h"
#include "services/session/auth_service.h"
#include "services/session/preferences.h"
#include "shell_routes.h"
#include "support/qt_printers.h"
#include "support/run_task.h"

inline void PrintTo(const QStringList& list, std::ostream* os) { *os << '[' << list.join(", ").toStdString() << ']'; }

// A tab screen that only counts what the shell asks of it.
class SpyTab : public ShellTabScreen {
 public:
  explicit SpyTab(const QString& id) { setObjectName(id); }
  void refreshData() override { ++refreshes; }
  void refreshAfterOutletSwitch() override { ++outletSwitches; }
  void refreshOutletName() override { ++outletNames; }
  void startLoading() override { ++starts; }
  int starts = 0;
  int refreshes = 0;
  int outletSwitches = 0;
  int outletNames = 0;
};

// The stand-in server with a signed-in demo owner, and a window navigator
// that the screens under test stand on.
class SignedInFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    Preferences::clearForTesting();
    server.start();
    ApiConfig::setBaseUrlForTesting(QString::fromStdString(server.baseUrl()));
    nav.resize(1280, 800);
    navigatorKey().attach(&nav);
  }

  void TearDown() override {
    navigatorKey().attach(nullptr);
    ApiService::instance().resetForTesting();
    ApiConfig::setBaseUrlForTesting(std::nullopt);
  }

  void signIn(const char* email = devserver::demo::kOwnerEmail, const char* password = devserver::demo::kOwnerPassword) {
    AuthService auth;
    kaveron::test::runTask(auth.login(QString::fromLatin1(email), QString::fromLatin1(password)));
  }

  // Waits on the event loop (tests only) until `done` holds.
  template <typename F>
  static bool waitFor(F done, int ms = 5000) {
    return QTest::qWaitFor(done, ms);
  }

  QString topRouteClass() const {
    QWidget* top = nav.currentContext();
    return top ? QString::fromLatin1(top->metaObject()->className()) : QString();
  }

  devserver::DevServer server;
  Navigator nav;
};
