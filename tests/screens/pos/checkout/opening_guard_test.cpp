#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "screens/pos/checkout/opening_guard.h"

namespace {

// The first page a click opens in the program, with a button where the
// pointer is: the double click's second click is dropped there too.
TEST(OpeningGuard, TheFirstPageAClickOpensIgnoresTheRestOfThatDoubleClick) {
  QWidget window;
  window.resize(300, 200);
  auto* opener = new QPushButton(QStringLiteral("Buka"), &window);
  opener->setGeometry(50, 50, 200, 100);
  auto* page = new QWidget(&window);
  page->setGeometry(window.rect());
  page->hide();
  auto* underPointer = new QPushButton(QStringLiteral("Pilih"), page);
  underPointer->setGeometry(opener->geometry());
  QObject::connect(opener, &QPushButton::clicked, page, [page] {
    page->show();
    page->raise();
    OpeningGuard::arm(page);
  });
  window.show();
  QSignalSpy chosen(underPointer, &QPushButton::clicked);

  QTest::mouseClick(opener, Qt::LeftButton);
  ASSERT_TRUE(page->isVisible());
  // The second click of the double click (QTest spaces its clicks out by the
  // double-click interval).
  QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
  QTest::mouseClick(underPointer, Qt::LeftButton);
  EXPECT_EQ(chosen.count(), 0);
  QTest::mouseClick(underPointer, Qt::LeftButton);
  EXPECT_EQ(chosen.count(), 1) << "a click of its own, later";
}

}  // namespace
