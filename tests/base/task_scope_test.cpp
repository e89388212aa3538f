#include <gtest/gtest.h>

#include <QCoroTimer>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <stdexcept>

#include "base/error_log_service.h"
#include "base/task_scope.h"
#include "support/run_task.h"

using kaveron::test::runTask;

namespace {

struct Owner {
  TaskScope scope{QStringLiteral("OwnerTest")};
  RequestGeneration loads;
  int applied = 0;
};

// A load that waits `ms` and applies its answer only while its owner lives
// and it is still the latest load.
QCoro::Task<> load(Owner* owner, int ms, int answer, bool* resumed) {
  const TaskScope::Token alive = owner->scope.token();
  const quint64 request = owner->loads.next();
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(ms);
  co_await timer;
  *resumed = true;
  if (!alive || !owner->loads.isCurrent(request)) co_return;
  owner->applied = answer;
}

QCoro::Task<> failing() {
  QTimer timer;
  timer.setSingleShot(true);
  timer.start(1);
  co_await timer;
  throw std::runtime_error("lost answer");
}

TEST(TaskScopeTest, OnlyTheLatestLoadOfALivingOwnerApplies) {
  auto owner = std::make_unique<Owner>();
  bool firstDone = false;
  bool secondDone = false;
  // The older load answers last; its answer must not overwrite the newer one.
  owner->scope.start(load(owner.get(), 40, 1, &firstDone));
  owner->scope.start(load(owner.get(), 1, 2, &secondDone));
  ASSERT_TRUE(QTest::qWaitFor([&] { return firstDone && secondDone; }, 5000));
  EXPECT_EQ(owner->applied, 2);

  // A load that finishes after its owner is gone touches nothing (the
  // sanitizer build catches a use after free).
  bool lateDone = false;
  owner->scope.start(load(owner.get(), 20, 3, &lateDone));
  owner.reset();
  ASSERT_TRUE(QTest::qWaitFor([&] { return lateDone; }, 5000));
}

TEST(TaskScopeTest, AFailingStartedTaskIsLogged) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ErrorLogService::instance().resetForTesting();
  ErrorLogService::instance().setFolderForTesting(dir.path());
  runTask(ErrorLogService::instance().init());
  {
    TaskScope scope(QStringLiteral("ScopeTag"));
    scope.start(failing());
  }
  QFile file(dir.path() + "/error_log.txt");
  ASSERT_TRUE(QTest::qWaitFor([&] { return file.exists() && file.size() > 0; }, 5000));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray text = file.readAll();
  EXPECT_TRUE(text.contains("ScopeTag")) << text.constData();
  EXPECT_TRUE(text.contains("lost answer")) << text.constData();
  ErrorLogService::instance().resetForTesting();
}

}  // namespace
