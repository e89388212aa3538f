/*
 * Checks UpdateRequiredDialog shown over a Navigator. The mandatory form cannot be dismissed and
 * shows the version row; the optional form offers a later button and trims its texts. The update
 * button opens only http or https links with a host, and shows an error snack bar when opening
 * fails. Each test starts from a shown Navigator with a home route. The task returned by showOver
 * is driven with runTask once the dialog has closed. The URL opener is replaced by a recording
 * stub, and TearDown clears it so later tests do not inherit it.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "navigation/navigator.h"
#include "support/run_task.h"
#include "widgets/update_required_dialog.h"

using kaveron::test::runTask;

namespace {

class UpdateDialogTest : public ::testing::Test {
 protected:
  // A home route is pushed so the dialog has a page to sit over and a context to return to.
  void SetUp() override {
    nav.resize(800, 600);
    nav.show();
    home = new QWidget;
    nav.pushRoute(home);
  }
  void TearDown() override { UpdateRequiredDialog::setUrlOpenerForTesting({}); }

  // Returns null when the current context is not the dialog, which is how the tests check whether
  // it is still open.
  UpdateRequiredDialog* dialog() const { return qobject_cast<UpdateRequiredDialog*>(nav.currentContext()); }
  // Looks a label up by object name. It returns an empty string when the label is missing, so a
  // missing label fails the comparison instead of crashing.
  QString text(const char* name) const {
    auto* label = dialog()->findChild<QLabel*>(name);
    return label ? label->text() : QString();
  }

  Navigator nav;
  QWidget* home = nullptr;
};

}  // namespace

TEST_F(UpdateDialogTest, AMandatoryUpdateCannotBeClosedAndShowsTheVersionRow) {
  AppUpdateInfo info;
  info.mustUpdate = true;
  info.latestVersion = "2.0.0";
  info.currentVersion = "1.0.0";
  auto task = UpdateRequiredDialog::showOver(home, info);
  ASSERT_NE(dialog(), nullptr);
  EXPECT_EQ(text("title"), "Pembaruan Wajib");
  EXPECT_TRUE(
      text("message").contains("Versi aplikasi yang kamu pakai sudah tidak didukung. Perbarui dulu lewat "
                               "Play Store untuk melanjutkan."));
  EXPECT_EQ(text("currentVersion"), "v1.0.0");
  EXPECT_EQ(text("latestVersion"), "v2.0.0");
  EXPECT_EQ(dialog()->laterButton(), nullptr);

  // Both Escape and a click at (2, 2) on the widget two parents above the content are tried, and
  // the route must still be active afterwards.
  QTest::keyClick(&nav, Qt::Key_Escape);
  QTest::mouseClick(nav.top().content()->parentWidget()->parentWidget(), Qt::LeftButton, {}, QPoint(2, 2));
  EXPECT_TRUE(nav.top().isActive());
  EXPECT_NE(dialog(), nullptr);
  // The dialog is closed by hand so that the task from showOver can finish under runTask.
  nav.top().close();
  runTask(std::move(task));
}

TEST_F(UpdateDialogTest, AnOptionalUpdateClosesWithLaterAndShowsItsOwnMessageAndNotes) {
  AppUpdateInfo info;
  info.updateAvailable = true;
  // Surrounding spaces must be trimmed, because the check for ">Versi 2 hadir<" only matches text
  // that sits right between tags.
  info.updateMessage = "  Versi 2 hadir  ";
  info.releaseNotes = "  - lebih cepat  ";
  auto task = UpdateRequiredDialog::showOver(home, info);
  EXPECT_EQ(text("title"), "Pembaruan Tersedia");
  EXPECT_TRUE(text("message").contains(">Versi 2 hadir<"));
  // latestVersion is left empty, so no version row is built.
  EXPECT_EQ(dialog()->findChild<QWidget*>("versionRow"), nullptr);  // no latest version
  ASSERT_NE(dialog()->findChild<QWidget*>("releaseNotes"), nullptr);
  ASSERT_NE(dialog()->laterButton(), nullptr);
  dialog()->laterButton()->click();
  runTask(std::move(task));
  // After the later button, the navigator's current context is the home page again.
  EXPECT_EQ(nav.currentContext(), home);
}

TEST_F(UpdateDialogTest, OnlyWebLinksWithAHostAreOpenedAndAFailureShowsTheRedBar) {
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {{"https://kaveron.id/download", true},
                        {"http://example.com/app", true},
                        {"file:///usr/bin/xterm", false},
                        {"ms-settings:update", false},
                        {"market://details?id=pos", false},
                        {"https://", false},
                        {"bukan url", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(UpdateRequiredDialog::isOpenableStoreUrl(c.url), c.opened);
  }

  QList<QUrl> asked;
  // The stub records each URL it is asked to open and returns false, so every opening counts as a
  // failure.
  UpdateRequiredDialog::setUrlOpenerForTesting([&asked](const QUrl& url) {
    asked.append(url);
    return false;
  });
  AppUpdateInfo info;
  info.mustUpdate = true;
  // A file URL is refused before the opener is called, so nothing is recorded and no snack bar
  // appears.
  info.storeUrl = "file:///etc/passwd";
  // openDialog returns the route handle directly, which the test uses to reach the content and
  // close it.
  auto blocked = nav.openDialog(new UpdateRequiredDialog(info));
  qobject_cast<UpdateRequiredDialog*>(blocked.content())->updateButton()->click();
  EXPECT_TRUE(asked.isEmpty());
  EXPECT_FALSE(nav.snackBars().isShowing());
  blocked.close();

  info.storeUrl = "https://kaveron.id/download";
  auto route = nav.openDialog(new UpdateRequiredDialog(info));
  qobject_cast<UpdateRequiredDialog*>(route.content())->updateButton()->click();
  ASSERT_EQ(asked.size(), 1);
  EXPECT_EQ(asked.first(), QUrl("https://kaveron.id/download"));
  // A failed opening shows this error text in the snack bar. The dialog itself stays open, so the
  // user can try again.
  EXPECT_EQ(nav.snackBars().currentText(), "Tidak bisa membuka Play Store. Buka manual, ya.");
  EXPECT_EQ(nav.snackBars().currentKind(), SnackKind::Error);
  EXPECT_TRUE(route.isActive());  // the dialog stays
}
