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
//
// The attribute counts only where it belongs to the declaration: on its own
// line, or alone on the line above. A neighbour's attribute does not cover it.
QList<int> unguardedCoroutines(const QStringList& lines) {
  static const QRegularExpression declaration(
      QStringLiteral(R"(^\s*(\[\[nodiscard\]\]\s*)?(static\s+|inline\s+|virtual\s+)*QCoro::Task<.*>\s+\w+\s*\()"));
  static const QString attribute = QStringLiteral("[[nodiscard]]");
  QList<int> offenders;
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QRegularExpressionMatch match = declaration.match(lines[i]);
    if (!match.hasMatch() || match.hasCaptured(1)) continue;
    const bool aloneAbove = i > 0 && lines[i - 1].trimmed() == attribute;
    if (!aloneAbove) offenders << static_cast<int>(i + 1);
  }
  return offenders;
}

TEST(TaskRulesTest, TheAttributeCountsOnlyForItsOwnDeclaration) {
  struct Case {
    const char* name;
    QStringList lines;
    QList<int> offenders;
  };
  const Case cases[] = {
      {"own line", {QStringLiteral("  [[nodiscard]] QCoro::Task<> load();")}, {}},
      {"alone above", {QStringLiteral("  [[nodiscard]]"), QStringLiteral("  static QCoro::Task<int> count(int x);")}, {}},
      {"bare", {QStringLiteral("  QCoro::Task<> load();")}, {1}},
      {"second of two adjacent",
       {QStringLiteral("  [[nodiscard]] QCoro::Task<> load();"), QStringLiteral("  QCoro::Task<> save();")},
       {2}},
      {"attribute shares the line above with code",
       {QStringLiteral("  int x = 0;  // [[nodiscard]]"), QStringLiteral("  QCoro::Task<> save();")},
       {2}},
      {"not a declaration", {QStringLiteral("  co_await load();"), QStringLiteral("  QCoro::Task<> Screen::load() {")}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(unguardedCoroutines(c.lines), c.offenders) << c.name;
}

TEST(TaskRulesTest, EveryScreenCoroutineIsNodiscard) {
  QStringList offenders;
  for (const char* folder : {"screens", "app", "navigation", "widgets"}) {
    QDirIterator it(QStringLiteral(KAVERON_SOURCE_DIR "/") + QLatin1String(folder),
                    {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      QFile file(path);
      ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << path.toStdString();
      QStringList lines;
      QTextStream in(&file);
      while (!in.atEnd()) lines << in.readLine();
      for (int number : unguardedCoroutines(lines))
        offenders << QStringLiteral("%1:%2: %3").arg(path).arg(number).arg(lines[number - 1].trimmed());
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
      if (plain.match(line).hasMatch())
        offenders << QStringLiteral("%1:%2: %3").arg(path).arg(number).arg(line.trimmed());
    }
  }
  EXPECT_TRUE(offenders.isEmpty()) << offenders.join(QLatin1Char('\n')).toStdString();
}

}  // namespace
