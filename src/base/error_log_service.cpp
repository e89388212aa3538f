/*
 * Keeps a plain-text error log. init runs once: it picks the Documents folder or the test override
 * and checks that the file can be appended to. It sets currentFile_ only when that succeeds, and
 * an empty currentFile_ means logging is off, which every write checks. logError stamps the entry
 * to the microsecond, appends and flushes it, then rotates the file once it reaches the size
 * limit. A failed setup or write is reported to StorageProblems.
 */
#include "base/error_log_service.h"
#include "base/log_categories.h"
#include "base/storage_problems.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <chrono>
#include <stdexcept>
#include <utility>

ErrorLogService& ErrorLogService::instance() {
  static ErrorLogService service;
  return service;
}

QCoro::Task<> ErrorLogService::init() {
  // Set before the work, so a later call does nothing even after a failed setup, until
  // resetForTesting.
  if (!initStarted_) {
    initStarted_ = true;
    initialize();
  }
  co_return;
}

QString ErrorLogService::documentsFolder() const {
  if (folderOverride_) return *folderOverride_;
  return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

void ErrorLogService::initialize() {
  try {
    const QString folder = documentsFolder();
    if (folder.isEmpty()) throw std::runtime_error("no Documents folder");
    const QString path = folder + "/" + kFileName;
    // The folder is created only when the file is missing.
    if (!QFileInfo::exists(path) && !QDir().mkpath(folder))
      throw std::runtime_error("cannot create " + folder.toStdString());
    // Opened for appending whether it exists or not: a folder of that name,
    // or a file nobody may write, is no log.
    if (QFileInfo(path).isDir()) throw std::runtime_error(path.toStdString() + " is a folder");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
      throw std::runtime_error(path.toStdString() + ": " + file.errorString().toStdString());
    file.close();
    // Set only after a successful open, so any earlier throw leaves logging off.
    currentFile_ = path;
    // A log already past the limit is rotated at start-up.
    rotateIfNeeded();
    qCDebug(lcApp).noquote() << "[ErrorLog] file:" << path;
  } catch (const std::exception& e) {
    currentFile_.clear();
    qCDebug(lcApp).noquote() << "[ErrorLog] init failed:" << e.what();
    StorageProblems::instance().report(StorageProblems::Kind::errorLog, QString::fromUtf8(e.what()));
  }
}

QString ErrorLogService::formatEntry(const QString& error, const std::optional<QString>& stackTrace,
                                     const QString& source, qint64 microsSinceEpoch) {
  // Floor division, so times before the epoch give a positive remainder: −1500 µs gives millis −2
  // and micros 500, where plain division would give −1 and −500.
  const qint64 millis = microsSinceEpoch / 1000 - (microsSinceEpoch % 1000 < 0 ? 1 : 0);
  const int micros = int(microsSinceEpoch - millis * 1000);
  QString stamp = QDateTime::fromMSecsSinceEpoch(millis).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"));
  // The three extra digits are added only when nonzero, zero-padded: a remainder of 7 adds "007".
  if (micros != 0) stamp += QStringLiteral("%1").arg(micros, 3, 10, QLatin1Char('0'));

  QString entry;
  entry += "[" + stamp + "] " + source + "\n";
  entry += error + "\n";
  if (stackTrace) entry += *stackTrace + "\n";
  entry += QStringLiteral("---\n");
  return entry;
}

void ErrorLogService::logError(const QString& error, const std::optional<QString>& stackTrace, const QString& source) {
  if (currentFile_.isEmpty()) return;
  const auto now =
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
  const QByteArray bytes = formatEntry(error, stackTrace, source, now).toUtf8();
  // Whatever goes wrong here loses this entry only; the caller is an error
  // hook and must not fail in turn.
  try {
    QFile file(currentFile_);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Append) && file.write(bytes) == bytes.size() &&
                         file.flush();
    file.close();
    if (!written) {
      const QString reason = file.errorString();
      // Said once (and not written here, since this file is the one failing).
      const QString path = std::exchange(currentFile_, QString());
      StorageProblems::instance().report(StorageProblems::Kind::errorLog, path + ": " + reason);
      currentFile_ = path;
      return;
    }
    // Checked after each successful write.
    rotateIfNeeded();
  } catch (...) {
  }
}

void ErrorLogService::rotateIfNeeded() {
  if (currentFile_.isEmpty()) return;
  const QFileInfo info(currentFile_);
  // A missing file has size 0 and is left alone.
  if (info.size() < kRotateBytes) return;
  const QString backup = info.absolutePath() + "/" + kBackupName;
  try {
    // The old backup is removed first because QFile::rename does not overwrite an existing file.
    if (QFileInfo::exists(backup) && !QFile::remove(backup)) throw std::runtime_error("cannot remove the old backup");
    if (!QFile::rename(currentFile_, backup)) throw std::runtime_error("cannot rename the log");
    QFile fresh(currentFile_);
    // Truncate creates the empty log at the old path; if any step throws, the failure is only
    // printed and currentFile_ keeps its path.
    if (!fresh.open(QIODevice::WriteOnly | QIODevice::Truncate))
      throw std::runtime_error(fresh.errorString().toStdString());
  } catch (const std::exception& e) {
    qCDebug(lcApp).noquote() << "[ErrorLog] rotate failed:" << e.what();
  }
}

void ErrorLogService::setFolderForTesting(std::optional<QString> folder) { folderOverride_ = std::move(folder); }

// Clearing initStarted_ lets the next init set the file up again.
void ErrorLogService::resetForTesting() {
  currentFile_.clear();
  initStarted_ = false;
  folderOverride_.reset();
}
