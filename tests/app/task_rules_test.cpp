#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include "test_paths.h"

namespace {

// A coroutine dropped bare runs, but an exception it lets out vanishes: the
// screens' coroutines are [[nodiscard]] (so with warnings as errors a bare
// call does not build) and go through TaskScope::start or startDetached.
// This keeps new screens to the same rule.
TEST(TaskRulesTest, EveryScreenCoroutineIsNodiscard) {
  const QRegularExpression declaration(QStringLiteral(R"(^\s*(static\s+|inline\s+)?QCoro::Task<.*>\s+\w+\s*\()"));
  QStringList offenders;
  for (const char* folder : {"screens", "app", "navigation", "widgets"}) {
    QDirIterator it(QStringLiteral(KAVERON_SOURCE_DIR "/") + QLatin1String(folder),
                    {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
      QTextStream in(&file);
      QString previous;
      int number = 0;
      while (!in.atEnd()) {
        const QString line = in.readLine();
        ++number;
        if (declaration.match(line).hasMatch() && !previous.contains(QLatin1String("[[nodiscard]]")))
          offenders << QStringLiteral("%1:%2: %3").arg(path).arg(number).arg(line.trimmed());
        previous = line;
      }
    }
  }
  EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

// Diagnostic lines go through the kaveron.* categories, so that they cost
// nothing while their category is off and can be switched per concern.
TEST(TaskRulesTest, ServicesLogUnderACategory) {
  const QRegularExpression plain(QStringLiteral(R"(\bq(Debug|Info)\s*\()"));
  QStringList offenders;
  QDirIterator it(QStringLiteral(KAVERON_SOURCE_DIR "/services"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                  QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
    QTextStream in(&file);
    int number = 0;
    while (!in.atEnd()) {
      const QString line = in.readLine();
      ++number;
      if (plain.match(line).hasMatch()) offenders << QStringLiteral("%1:%2: %3").arg(path).arg(number).arg(line.trimmed());
    }
  }
  EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
