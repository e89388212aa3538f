#include "services/session/preferences.h"

#include <QSettings>
#include <QVariant>

#include <memory>

namespace {

QString& testFile() {
  static QString path;
  return path;
}

std::unique_ptr<QSettings> open() {
  if (!testFile().isEmpty()) return std::make_unique<QSettings>(testFile(), QSettings::IniFormat);
  return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Kaveron", "KaveronPOS");
}

// Values are stored with a type marker so that an integer never reads back as
// a text and the other way round, as a typed store would behave.
struct Typed {
  QString type;
  QVariant value;
};

std::optional<Typed> read(const QString& key) {
  auto s = open();
  if (!s->contains(key + "/value")) return std::nullopt;
  return Typed{s->value(key + "/type").toString(), s->value(key + "/value")};
}

void write(const QString& key, const QString& type, const QVariant& value) {
  auto s = open();
  s->setValue(key + "/type", type);
  s->setValue(key + "/value", value);
  s->sync();
}

}  // namespace

std::optional<QString> Preferences::getString(const QString& key) {
  auto v = read(key);
  if (!v || v->type != "string") return std::nullopt;
  return v->value.toString();
}

std::optional<qint64> Preferences::getInt(const QString& key) {
  auto v = read(key);
  if (!v || v->type != "int") return std::nullopt;
  bool ok = false;
  const qint64 n = v->value.toLongLong(&ok);
  return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<bool> Preferences::getBool(const QString& key) {
  auto v = read(key);
  if (!v || v->type != "bool") return std::nullopt;
  return v->value.toString() == "true";
}

std::optional<QStringList> Preferences::getStringList(const QString& key) {
  auto v = read(key);
  if (!v || v->type != "stringlist") return std::nullopt;
  return v->value.toStringList();
}

void Preferences::setString(const QString& key, const QString& value) { write(key, "string", value); }
void Preferences::setInt(const QString& key, qint64 value) { write(key, "int", QString::number(value)); }
void Preferences::setBool(const QString& key, bool value) { write(key, "bool", value ? "true" : "false"); }
void Preferences::setStringList(const QString& key, const QStringList& value) {
  write(key, "stringlist", QVariant(value));
}

void Preferences::remove(const QString& key) {
  auto s = open();
  s->remove(key);
  s->sync();
}

bool Preferences::contains(const QString& key) { return open()->contains(key + "/value"); }

void Preferences::useFileForTesting(const QString& path) { testFile() = path; }

void Preferences::clearForTesting() {
  auto s = open();
  s->clear();
  s->sync();
}
