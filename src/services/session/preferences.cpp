#include "services/session/preferences.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSettings>
#include <QThread>
#include <QTimer>
#include <QVariant>

#include <memory>

#include "base/storage_problems.h"

namespace {

// One store for the process: opening and parsing the file for every read and
// syncing it for every write cost about a millisecond each, on the UI thread,
// after every answer. Writes are flushed shortly after they happen (and by
// flush() at exit and before sign-out completes).
constexpr int kFlushDelayMs = 1000;

struct Store {
  QMutex mutex;
  QString testFile;
  std::unique_ptr<QSettings> settings;
  bool flushScheduled = false;
};

Store& store() {
  static Store s;
  return s;
}

void reportUnwritable(const QSettings& settings, const char* when) {
  StorageProblems::instance().report(StorageProblems::Kind::preferences,
                                     QStringLiteral("%1 %2").arg(QString::fromLatin1(when), settings.fileName()));
}

QSettings& settingsLocked(Store& s) {
  if (!s.settings) {
    if (!s.testFile.isEmpty()) s.settings = std::make_unique<QSettings>(s.testFile, QSettings::IniFormat);
    else s.settings = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Kaveron", "KaveronPOS");
    // Probes the file (or, when there is none yet, its folder) at once: a
    // store that cannot be written works for this run and loses everything
    // at the next start, so it is said before anyone relies on it.
    if (!s.settings->isWritable()) reportUnwritable(*s.settings, "cannot write");
  }
  return *s.settings;
}

void flushLocked(Store& s) {
  s.flushScheduled = false;
  if (!s.settings) return;
  s.settings->sync();
  if (s.settings->status() == QSettings::AccessError) reportUnwritable(*s.settings, "could not save");
}

// Called with the mutex held after a change. Without an event loop's thread
// (a tool, a worker) nothing would run the timer, so the change goes out now.
void scheduleFlushLocked(Store& s) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app || QThread::currentThread() != app->thread()) {
    flushLocked(s);
    return;
  }
  if (s.flushScheduled) return;
  s.flushScheduled = true;
  QTimer::singleShot(kFlushDelayMs, app, [] { Preferences::flush(); });
}

// Values are stored with a type marker so that an integer never reads back as
// a text and the other way round, as a typed store would behave.
struct Typed {
  QString type;
  QVariant value;
};

std::optional<Typed> read(const QString& key) {
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  QSettings& settings = settingsLocked(s);
  if (!settings.contains(key + "/value")) return std::nullopt;
  return Typed{settings.value(key + "/type").toString(), settings.value(key + "/value")};
}

void write(const QString& key, const QString& type, const QVariant& value) {
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  QSettings& settings = settingsLocked(s);
  // Cached answers rewrite the same values after every request; an unchanged
  // value costs no file write (each one is a locked, synced rewrite of the file).
  if (settings.value(key + "/type").toString() == type && settings.contains(key + "/value") &&
      settings.value(key + "/value") == value)
    return;
  settings.setValue(key + "/type", type);
  settings.setValue(key + "/value", value);
  scheduleFlushLocked(s);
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

QString Preferences::get(const TextKey& key) {
  return getString(QString::fromLatin1(key.name)).value_or(QString::fromUtf8(key.defaultValue));
}

qint64 Preferences::get(const IntKey& key) { return getInt(QString::fromLatin1(key.name)).value_or(key.defaultValue); }

bool Preferences::get(const BoolKey& key) { return getBool(QString::fromLatin1(key.name)).value_or(key.defaultValue); }

std::optional<QString> Preferences::find(const TextKey& key) { return getString(QString::fromLatin1(key.name)); }

std::optional<qint64> Preferences::find(const IntKey& key) { return getInt(QString::fromLatin1(key.name)); }

void Preferences::set(const TextKey& key, const QString& value) { setString(QString::fromLatin1(key.name), value); }

void Preferences::set(const IntKey& key, qint64 value) { setInt(QString::fromLatin1(key.name), value); }

void Preferences::set(const BoolKey& key, bool value) { setBool(QString::fromLatin1(key.name), value); }

void Preferences::setString(const QString& key, const QString& value) { write(key, "string", value); }
void Preferences::setInt(const QString& key, qint64 value) { write(key, "int", QString::number(value)); }
void Preferences::setBool(const QString& key, bool value) { write(key, "bool", value ? "true" : "false"); }
void Preferences::setStringList(const QString& key, const QStringList& value) {
  write(key, "stringlist", QVariant(value));
}

void Preferences::remove(const QString& key) {
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  settingsLocked(s).remove(key);
  scheduleFlushLocked(s);
}

bool Preferences::contains(const QString& key) {
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  return settingsLocked(s).contains(key + "/value");
}

void Preferences::flush() {
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  flushLocked(s);
}

void Preferences::useFileForTesting(const QString& path) {
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  flushLocked(s);
  s.settings.reset();
  s.testFile = path;
}

void Preferences::clearForTesting() {
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  QSettings& settings = settingsLocked(s);
  settings.clear();
  flushLocked(s);
}

void Preferences::reloadForTesting() {
  Store& s = store();
  QMutexLocker lock(&s.mutex);
  flushLocked(s);
  s.settings.reset();
}
