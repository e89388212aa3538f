#pragma once

#include <QCoroTask>
#include <QString>

#include <optional>

// The plain-text log of failures nobody caught, for a support person reading
// a till's history: "error_log.txt" in the user's Documents folder, rotated
// to "error_log.1.txt" once it reaches 512 KiB.
//
// Each entry is appended and flushed before logError returns, so an entry
// written just before the process dies is on disk, and entries keep call
// order without a queue.
class ErrorLogService {
 public:
  static ErrorLogService& instance();

  static constexpr qint64 kRotateBytes = 524288;
  static constexpr const char* kFileName = "error_log.txt";
  static constexpr const char* kBackupName = "error_log.1.txt";

  // Finds or creates the file. Runs once: later calls find it done. Never
  // fails; when it cannot set the file up, logging stays off for the run.
  QCoro::Task<> init();

  // Appends one entry. Does nothing before init succeeded; never throws.
  void logError(const QString& error, const std::optional<QString>& stackTrace, const QString& source);

  // The file entries go to, or "" while logging is off.
  QString currentFilePath() const { return currentFile_; }

  // The entry text as written, for a given time of the call.
  static QString formatEntry(const QString& error, const std::optional<QString>& stackTrace, const QString& source,
                             qint64 microsSinceEpoch);

  // Tests: use this folder instead of the Documents folder ("" behaves like a
  // system without one), and forget the previous initialisation.
  void setFolderForTesting(std::optional<QString> folder);
  void resetForTesting();

 private:
  ErrorLogService() = default;
  void initialize();
  void rotateIfNeeded();
  QString documentsFolder() const;

  QString currentFile_;
  bool initStarted_ = false;
  std::optional<QString> folderOverride_;
};
