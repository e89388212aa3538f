/*
 * Keeps one process-wide record of storage problems behind a mutex. report() records a kind the
 * first time and logs it, has() asks whether a kind is known, and takeNotice() hands each known
 * kind's text to a screen once. The known_ and shown_ sets are separate, so a problem is logged
 * when reported but shown only by the first takeNotice() that follows.
 */
#include "base/storage_problems.h"

#include <QDebug>
#include <QStringList>

#include "base/error_log_service.h"
#include "base/log_categories.h"

StorageProblems& StorageProblems::instance() {
  // A function-local static is built once, on first use, and C++ makes that first construction
  // thread-safe.
  static StorageProblems problems;
  return problems;
}

QString StorageProblems::textOf(Kind kind) {
  switch (kind) {
    case Kind::preferences:
      return QStringLiteral(
          "Pengaturan tidak dapat disimpan di komputer ini (folder pengaturan tidak bisa ditulis atau disk penuh). "
          "Sesi dan pilihan printer hilang saat program ditutup.");
    case Kind::keyring:
      return QStringLiteral(
          "Penyimpanan kata sandi sistem (keyring) tidak dapat dipakai. Sesi hanya berlaku sampai program ditutup; "
          "setelah itu Anda perlu login lagi.");
    case Kind::keyringDelete:
      return QStringLiteral(
          "Keluar belum tuntas: token sesi tidak dapat dihapus dari keyring. Hapus entri \"KaveronPOS\" di "
          "pengelola kata sandi sistem.");
    case Kind::errorLog:
      return QStringLiteral("Catatan kesalahan (error_log.txt di folder Dokumen) tidak dapat ditulis.");
  }
  // Reached only for a value outside the enum, which gives an empty text.
  return {};
}

void StorageProblems::report(Kind kind, const QString& detail) {
  {
    QMutexLocker lock(&mutex_);
    // insert() reports false for a kind already present, so a repeat returns here without logging.
    // The lock ends with this block, so the logging below runs without holding it.
    if (!known_.insert(kind).second) return;
  }
  // Only the first 300 characters of the detail are kept on the line.
  const QString line = textOf(kind) + QStringLiteral(" (") + detail.left(300) + QStringLiteral(")");
  qCWarning(lcApp).noquote() << "[Storage]" << line;
  // Does nothing while the error log itself is off.
  ErrorLogService::instance().logError(line, std::nullopt, QStringLiteral("Storage"));
}

bool StorageProblems::has(Kind kind) const {
  QMutexLocker lock(&mutex_);
  return known_.count(kind) > 0;
}

QString StorageProblems::takeNotice() {
  QMutexLocker lock(&mutex_);
  QStringList lines;
  // The set is ordered, so texts come out in the enum's order. A kind already in shown_ fails to
  // insert and is skipped, so a second call right after gives an empty text.
  for (Kind kind : known_)
    if (shown_.insert(kind).second) lines << textOf(kind);
  return lines.join(u'\n');
}

void StorageProblems::resetForTesting() {
  QMutexLocker lock(&mutex_);
  known_.clear();
  shown_.clear();
}
