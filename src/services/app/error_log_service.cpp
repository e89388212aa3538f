/*
 * Appends error entries to a text file in the Documents folder and keeps its size in bounds.
 * init() runs the set-up once, which makes sure the file exists and records its path in
 * _currentFile; when that fails the path stays empty and every later logError does nothing. Each
 * entry is a timestamped block ended by "---", appended by opening the file anew. After set-up and
 * after each write, a file that has reached kRotateBytes is moved to a single backup and restarted
 * empty, so at most two files exist.
 */
#include "services/app/error_log_service.h"
#include "services/app/log_categories.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <chrono>
#include <stdexcept>

ErrorLogService& ErrorLogService::instance() {
  static ErrorLogService service;
  return service;
}

QCoro::Task<> ErrorLogService::init() {
  // The flag is set before the set-up runs, so a failed set-up is not tried again until
  // resetForTesting clears it.
  if (!_initStarted) {
    _initStarted = true;
    _initialize();
  }
  co_return;
}

QString ErrorLogService::_documentsFolder() const {
  if (_folderOverride) return *_folderOverride;
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void ErrorLogService::_initialize() {
  try {
    const QString folder = _documentsFolder();
    // Without a folder there is no path, and the catch below leaves the service disabled.
    if (folder.isEmpty()) throw std::runtime_error("no Documents folder");
    const QString path = folder + "/" + kFileName;
    // Only a missing file is created; an existing one is kept and appended to.
    if (!QFileInfo::exists(path)) {
      if (!QDir().mkpath(folder)) throw std::runtime_error("cannot create " + folder.toStdString());
      QFile file(path);
      if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        throw std::runtime_error(file.errorString().toStdString());
    }
    _currentFile = path;
    _rotateIfNeeded();
    qCDebug(lcApp).noquote() << "[ErrorLog] file:" << path;
  } catch (const std::exception& e) {
    // An empty path is what logError and _rotateIfNeeded check to do nothing.
    _currentFile.clear();
    qCDebug(lcApp).noquote() << "[ErrorLog] init failed:" << e.what();
  }
}

QString ErrorLogService::formatEntry(const QString& error, const std::optional<QString>& stackTrace,
                                     const QString& source, qint64 microsSinceEpoch) {
  // Floor division, so a negative count still leaves a remainder from 0 to 999: -1500 µs gives -2
  // ms and 500 µs.
  const qint64 millis = microsSinceEpoch / 1000 - (microsSinceEpoch % 1000 < 0 ? 1 : 0);
  const int micros = int(microsSinceEpoch - millis * 1000);
  QString stamp = QDateTime::fromMSecsSinceEpoch(millis).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  // The sub-millisecond part is added as three more digits: 5,000,123 µs prints the second-5 stamp
  // with ".000" then "123". A remainder of 0 adds nothing.
  if (micros != 0) stamp += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));

  QString entry;
  entry += "[" + stamp + "] " + source + "\n";
  entry += error + "\n";
  if (stackTrace) entry += *stackTrace + "\n";
  entry += QStringLiteral("---\n");
  return entry;
}

void ErrorLogService::logError(const QString& error, const std::optional<QString>& stackTrace,
                               const QString& source) {
  // Disabled after a failed or missing init: the entry is dropped.
  if (_currentFile.isEmpty()) return;
  const auto now = std::chrono::duration_cast<std::chrono::microseconds>(
                       std::chrono::system_clock::now().time_since_epoch())
                       .count();
  const QByteArray bytes = formatEntry(error, stackTrace, source, now).toUtf8();
  // Whatever goes wrong here loses this entry only; the caller is an error
  // hook and must not fail in turn.
  try {
    QFile file(_currentFile);
    // A file that cannot be opened loses this entry without any report.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append)) {
      file.write(bytes);
      file.flush();
      file.close();
    }
    _rotateIfNeeded();
  } catch (...) {
  }
}

void ErrorLogService::_rotateIfNeeded() {
  if (_currentFile.isEmpty()) return;
  const QFileInfo info(_currentFile);
  // Below the limit nothing moves; at or above it the current file becomes the backup.
  if (info.size() < kRotateBytes) return;
  const QString backup = info.absolutePath() + "/" + kBackupName;
  try {
    // The old backup is removed first because renaming onto an existing file fails.
    if (QFileInfo::exists(backup) && !QFile::remove(backup)) throw std::runtime_error("cannot remove the old backup");
    if (!QFile::rename(_currentFile, backup)) throw std::runtime_error("cannot rename the log");
    // Recreates the current path as an empty file, so later writes start from zero.
    QFile fresh(_currentFile);
    if (!fresh.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw std::runtime_error(fresh.errorString().toStdString());
  } catch (const std::exception& e) {
    qCDebug(lcApp).noquote() << "[ErrorLog] rotate failed:" << e.what();
  }
}

void ErrorLogService::setFolderForTesting(std::optional<QString> folder) { _folderOverride = std::move(folder); }

// Clears the path and the once-only flag, so the next init() runs the set-up again.
void ErrorLogService::resetForTesting() {
  _currentFile.clear();
  _initStarted = false;
  _folderOverride.reset();
}
