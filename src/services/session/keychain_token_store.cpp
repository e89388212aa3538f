/*
 * Reads, writes and removes one keyring entry per call through QtKeychain jobs, under the store's
 * service name. Each method builds its job with makeJob, awaits it through run, then maps the
 * job's error. An entry not found reads as no value and counts as removed; any other error throws
 * TokenStoreError naming the key and the keychain's message.
 */
#include "services/session/keychain_token_store.h"

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {

// The job is owned here and awaited through its finished signal, so no
// nested event loop runs while the keychain answers.
template <typename JobT>
std::unique_ptr<JobT> makeJob(const QString& service, const QString& key) {
  auto job = std::make_unique<JobT>(service);
  // With auto-delete off, the unique_ptr is the job's only owner, so the job still exists when
  // error() and textData() are read after finished.
  job->setAutoDelete(false);
  job->setInsecureFallback(false);
  job->setKey(key);
  return job;
}

QCoro::Task<> run(QKeychain::Job* job) {
  // Connect before starting: QtKeychain may report a failure at once.
  auto finished = qCoro(job, &QKeychain::Job::finished);
  job->start();
  co_await std::move(finished);
}

[[noreturn]] void fail(const char* what, const QKeychain::Job& job) {
  throw TokenStoreError(std::string("protected storage could not ") + what + " \"" + job.key().toStdString() +
                        "\": " + job.errorString().toStdString());
}

}  // namespace

KeychainTokenStore::KeychainTokenStore(QString service) : service_(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainTokenStore::read(QString key) {
  auto job = makeJob<QKeychain::ReadPasswordJob>(service_, key);
  co_await run(job.get());
  if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
  if (job->error() != QKeychain::NoError) fail("read", *job);
  co_return job->textData();
}

QCoro::Task<> KeychainTokenStore::write(QString key, QString value) {
  auto job = makeJob<QKeychain::WritePasswordJob>(service_, key);
  job->setTextData(value);
  co_await run(job.get());
  if (job->error() != QKeychain::NoError) fail("write", *job);
}

QCoro::Task<> KeychainTokenStore::remove(QString key) {
  auto job = makeJob<QKeychain::DeletePasswordJob>(service_, key);
  co_await run(job.get());
  // An entry that is already absent counts as removed, so removing the same key twice does not
  // throw.
  if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound) fail("remove", *job);
}
