#pragma once

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QTest>

#include "navigation/navigator.h"
#include "screens/laundry/laundry_create_screen.h"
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
      QMetaObject::invokeMethod(
          &nav, [this] { nav.snackBars().hideCurrent(); }, Qt::QueuedConnection);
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

  // The new-order form, once its catalogue is in.
  LaundryCreateScreen* openForm() {
    auto* page = open(new LaundryCreateScreen);
    EXPECT_TRUE(waitFor([&] { return page->servicesLoaded(); }));
    return page;
  }

  static void type(QLineEdit* field, const QString& text) {
    field->selectAll();
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
  }

  int requests(const char* method, const char* path) const { return server.count(method, path); }

  QStringList snacks;
  QList<SnackKind> kinds;
};
