/*
 * Wraps another TokenStore and reports each TokenStoreError to StorageProblems before rethrowing
 * it. A failed read or write sets refused_, after which every write throws without reaching the
 * inner store, while reads and removals still go through. remove falls back to writing an empty
 * value and rethrows the original removal error only when that write fails too.
 */
#include "services/session/reporting_token_store.h"

#include <QDebug>

#include "base/error_log_service.h"
#include "base/log_categories.h"
#include "base/storage_problems.h"

namespace {

void refusal(const TokenStoreError& e) {
  StorageProblems::instance().report(StorageProblems::Kind::keyring, QString::fromUtf8(e.what()));
}

}  // namespace

ReportingTokenStore::ReportingTokenStore(std::shared_ptr<TokenStore> inner) : inner_(std::move(inner)) {}

QCoro::Task<std::optional<QString>> ReportingTokenStore::read(QString key) {
  try {
    QCoro::Task<std::optional<QString>> reading = inner_->read(std::move(key));
    co_return co_await std::move(reading);
  } catch (const TokenStoreError& e) {
    // The flag is set before the report and the rethrow, so the caller still receives the error
    // and later writes this run are refused.
    refused_ = true;
    refusal(e);
    throw;
  }
}

QCoro::Task<> ReportingTokenStore::write(QString key, QString value) {
  if (refused_) {
    throw TokenStoreError("protected storage refused earlier in this run; \"" + key.toStdString() + "\" not stored");
  }
  try {
    QCoro::Task<> writing = inner_->write(std::move(key), std::move(value));
    co_await std::move(writing);
  } catch (const TokenStoreError& e) {
    refused_ = true;
    refusal(e);
    throw;
  }
}

QCoro::Task<> ReportingTokenStore::remove(QString key) {
  std::optional<TokenStoreError> removal;
  try {
    QCoro::Task<> removing = inner_->remove(key);
    co_await std::move(removing);
    co_return;
  } catch (const TokenStoreError& e) {
    removal = e;
  }
  // An entry that cannot go can still be emptied, which no refresh accepts.
  try {
    // This call goes to the inner store directly, so an earlier refusal this run does not stop the
    // emptying attempt.
    QCoro::Task<> emptying = inner_->write(key, QString());
    co_await std::move(emptying);
    qCWarning(lcSession).noquote() << "[TokenStore] emptied instead of removed:" << key;
    ErrorLogService::instance().logError(
        QStringLiteral("Sign-out emptied \"%1\" (the keyring refused to remove it: %2)")
            .arg(key, QString::fromUtf8(removal->what())),
        std::nullopt, QStringLiteral("Storage"));
    co_return;
  } catch (const TokenStoreError& e) {
    StorageProblems::instance().report(StorageProblems::Kind::keyringDelete,
                                       QString::fromUtf8(removal->what()) + "; " + QString::fromUtf8(e.what()));
  }
  // This is reached only after the emptying write also failed; the caller receives the removal's
  // error, not the write's.
  throw *removal;
}
