#pragma once

#include <QPushButton>
#include <QStringList>

#include "navigation/navigator.h"
#include "screens/shell/shell_test_fixture.h"

// The laundry demo tenant signed in, a navigator the screens stand on, and
// every snack bar text shown since the test began.
class LaundryFixture : public SignedInFixture {
 protected:
  void SetUp() override {
    SignedInFixture::SetUp();
    signIn(devserver::demo::kLaundryOwnerEmail, devserver::demo::kLaundryOwnerPassword);
    // Each bar is noted and taken down at once, so the next one need not
    // wait out its four seconds.
    QObject::connect(&nav.snackBars(), &SnackBarHost::shown, &nav, [this](const QString& text) {
      snacks << text;
      kinds << nav.snackBars().currentKind();
      QMetaObject::invokeMethod(&nav, [this] { nav.snackBars().hideCurrent(); }, Qt::QueuedConnection);
    });
    nav.show();
    server.clearRecorded();
  }

  // The pushed page, once it is on top.
  template <typename Page>
  Page* open(Page* page) {
    nav.pushRoute(page);
    return page;
  }

  int requests(const char* method, const char* path) const { return server.count(method, path); }

  QStringList snacks;
  QList<SnackKind> kinds;
};
