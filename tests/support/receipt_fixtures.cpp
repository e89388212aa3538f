/*
 * Finds each golden receipt file as <name>.bin in the golden folder, reads it back, and rewrites
 * it only when KAVERON_UPDATE_GOLDEN is set.
 */
#include "receipt_fixtures.h"

#include <QDir>

#include "test_paths.h"

namespace kaveron::test {

namespace {
QString goldenPath(const QString& name) { return QDir(QStringLiteral(KAVERON_GOLDEN_DIR)).filePath(name + ".bin"); }
}  // namespace

QByteArray readGolden(const QString& name) {
  QFile file(goldenPath(name));
  // A missing or unreadable golden file reads as an empty array, so the comparison fails instead
  // of throwing.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

void updateGoldenIfAsked(const QString& name, const QByteArray& bytes) {
  if (qEnvironmentVariableIsEmpty("KAVERON_UPDATE_GOLDEN")) return;
  QFile file(goldenPath(name));
  if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) file.write(bytes);
}

}  // namespace kaveron::test
