#include "screens/shell/store_profile_controller.h"

#include "base/log_categories.h"
#include "services/session/session_epoch.h"

StoreProfileController::StoreProfileController(QObject* parent) : QObject(parent) {}

void StoreProfileController::reload() { scope_.start(load()); }

QCoro::Task<> StoreProfileController::load() {
  const TaskScope::Token alive = scope_.token();
  // A reload while one is in flight wins: only the latest answer is shown.
  const quint64 load = loads_.next();
  isLoading_ = true;
  error_.reset();
  emit changed();

  // Both requests start before either is awaited.
  QCoro::Task<Tenant> tenantTask = tenantService_.getTenant();
  QCoro::Task<User> profileTask = tenantService_.getProfile();
  std::optional<Tenant> tenant;
  std::optional<User> profile;
  bool failed = false;
  bool sessionEnded = false;
  try {
    tenant = co_await std::move(tenantTask);
  } catch (const std::exception& error) {
    failed = true;
    sessionEnded = sessionEnded || SessionEpoch::isEnded(error);
    qCDebug(lcScreens).noquote() << "[StoreProfile] Tenant load failed:" << error.what();
  }
  try {
    profile = co_await std::move(profileTask);
  } catch (const std::exception& error) {
    failed = true;
    sessionEnded = sessionEnded || SessionEpoch::isEnded(error);
    qCDebug(lcScreens).noquote() << "[StoreProfile] Profile load failed:" << error.what();
  }
  // An answer of a session that is over shows nothing, not even a failure.
  if (!alive || sessionEnded) co_return;
  if (!loads_.isCurrent(load)) {
    ++staleAnswers_;
    co_return;
  }
  if (failed) {
    // What loaded before stays, but the page shows the failure.
    error_ = QString::fromUtf8(kLoadError);
  } else {
    tenant_ = std::move(tenant);
    profile_ = std::move(profile);
  }
  isLoading_ = false;
  emit changed();
  emit loadFinished();
}
