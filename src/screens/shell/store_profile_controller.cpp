#include "screens/shell/store_profile_controller.h"

#include "services/app/log_categories.h"
#include "services/session/session_epoch.h"

StoreProfileController::StoreProfileController(QObject* parent) : QObject(parent) {}

void StoreProfileController::reload() { _scope.start(_load()); }

QCoro::Task<> StoreProfileController::_load() {
  const TaskScope::Token alive = _scope.token();
  // A reload while one is in flight wins: only the latest answer is shown.
  const quint64 load = _loads.next();
  _isLoading = true;
  _error.reset();
  emit changed();

  // Both requests start before either is awaited.
  QCoro::Task<Tenant> tenantTask = _tenantService.getTenant();
  QCoro::Task<User> profileTask = _tenantService.getProfile();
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
  if (!_loads.isCurrent(load)) {
    ++_staleAnswers;
    co_return;
  }
  if (failed) {
    // What loaded before stays, but the page shows the failure.
    _error = QString::fromUtf8(kLoadError);
  } else {
    _tenant = std::move(tenant);
    _profile = std::move(profile);
  }
  _isLoading = false;
  emit changed();
  emit loadFinished();
}
