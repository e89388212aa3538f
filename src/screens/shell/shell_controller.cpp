#include "screens/shell/shell_controller.h"

#include "services/sales/payments_in_flight.h"

#include <climits>

#include <QCoroTimer>

#include "models/user.h"
#include "services/api/api_service.h"
#include "services/app/log_categories.h"
#include "services/session/session_epoch.h"
#include "services/sales/loyalty_service.h"
#include "services/session/preferences.h"
#include "services/session/session_store.h"
#include "services/session/tenant_service.h"

namespace {

const QString kSettingsTab = QStringLiteral("settings");

bool outletStored() { return Preferences::get(PreferenceKeys::outletId) > 0; }

}  // namespace

ShellController::ShellController(Options options, QObject* parent)
    : QObject(parent), _profileAttempts(options.profileAttempts), _profileRetryDelay(options.profileRetryDelay) {
  _sessionTimer.setInterval(options.sessionCheckInterval);
  _claimPollTimer.setInterval(options.claimPollInterval);
  connect(&_sessionTimer, &QTimer::timeout, this, [this] { _scope.start(_checkSession()); });
  connect(&_claimPollTimer, &QTimer::timeout, this, [this] { refreshPendingClaims(); });
}

ShellController::~ShellController() {
  _sessionTimer.stop();
  _claimPollTimer.stop();
}

const QList<ShellTab>& ShellController::allTabs() { return shellTabs(); }

QList<int> ShellController::visibleTabs(const QList<bool>& permitted) {
  QList<int> result;
  for (int i = 0; i < permitted.size(); ++i) {
    if (permitted[i]) result.append(i);
  }
  // Only "Pengaturan" left means the permissions say nothing useful: show all.
  if (result.size() != permitted.size() && result.size() >= 2) return result;
  QList<int> all;
  for (int i = 0; i < permitted.size(); ++i) all.append(i);
  return all;
}

void ShellController::applyMenuPermissions() {
  QList<bool> permitted;
  for (const ShellTab& tab : allTabs()) permitted.append(SessionStore::canSeeMenu(tab.menuKeys));
  _visible = visibleTabs(permitted);
  if (_currentIndex >= _visible.size()) _currentIndex = 0;
}

QStringList ShellController::visibleTabIds() const {
  QStringList ids;
  for (int i : _visible) ids << allTabs()[i].id;
  return ids;
}

QString ShellController::currentTabId() const {
  return _currentIndex < _visible.size() ? allTabs()[_visible[_currentIndex]].id : QString();
}

bool ShellController::selectTab(int index) {
  if (index < 0 || index >= _visible.size()) return false;
  _currentIndex = index;
  if (currentTabId() == kSettingsTab) refreshPendingClaims();
  return true;
}

void ShellController::start() {
  _startSessionCheck();
  _scope.start(_initOutletData());
}

void ShellController::pause() {
  _sessionTimer.stop();
  _claimPollTimer.stop();
}

void ShellController::resume() {
  _scope.start(_checkSession());
  _startSessionCheck();
  refreshPendingClaims();
  _startClaimPoll();
}

void ShellController::refreshPendingClaims() { _scope.start(_refreshPendingClaims()); }

// ---- session check ----

void ShellController::_startSessionCheck() {
  _sessionTimer.stop();
  _sessionTimer.start();
}

QCoro::Task<> ShellController::_checkSession() {
  const TaskScope::Token alive = _scope.token();
  bool valid = false;
  try {
    QCoro::Task<bool> checking = ApiService::instance().hasValidSession();
    valid = co_await std::move(checking);
  } catch (const std::exception& error) {
    qCDebug(lcScreens).noquote() << "[MainScreen] Session check failed:" << error.what();
  }
  if (!alive || valid) co_return;
  if (PaymentsInFlight::instance().count() > 0) {
    // The payment's answer is shown first; the next check decides.
    emit sessionEndWaitsForPayment();
    QCoro::Task<bool> settling = PaymentsInFlight::instance().settle();
    co_await std::move(settling);
    co_return;
  }
  qCDebug(lcScreens).noquote() << "[MainScreen] Session expired, navigating to login...";
  pause();
  emit sessionExpired();
}

// ---- claim watch ----

QCoro::Task<> ShellController::_initClaimWatch() {
  const TaskScope::Token alive = _scope.token();
  if (!SessionStore::hasModule(QStringLiteral("loyalty"))) co_return;
  if (!SessionStore::canSeeMenu({QStringLiteral("loyalty")})) co_return;
  _claimWatchEnabled = true;
  QCoro::Task<> counting = _refreshPendingClaims();
  co_await std::move(counting);
  if (!alive) co_return;
  _startClaimPoll();
}

void ShellController::_startClaimPoll() {
  if (!_claimWatchEnabled) return;
  _claimPollTimer.stop();
  _claimPollTimer.start();
}

QCoro::Task<> ShellController::_refreshPendingClaims() {
  if (!_claimWatchEnabled) co_return;
  const TaskScope::Token alive = _scope.token();
  // The poll, a tab change and the settings tab can overlap: the latest count wins.
  const quint64 load = _claimLoads.next();
  LoyaltyService loyalty;
  QCoro::Task<qint64> counting = loyalty.getPendingRedemptionCount();
  const qint64 counted = co_await std::move(counting);
  if (!alive || !_claimLoads.isCurrent(load)) co_return;
  const int count = static_cast<int>(qBound<qint64>(0, counted, qint64{INT_MAX}));
  if (count != _pendingClaims) {
    _pendingClaims = count;
    emit pendingClaimsChanged(count);
  }
  emit pendingClaimsCounted(count);
}

// ---- outlet name ----

QCoro::Task<> ShellController::_initOutletData() {
  const TaskScope::Token alive = _scope.token();
  const QString name = Preferences::get(PreferenceKeys::outletName);
  if (!name.isEmpty()) {
    _outletName = name;
    emit outletNameChanged();
  }
  // A stored outlet is the one to work in, whatever its name turns out to be.
  if (outletStored()) {
    _setOutletState(OutletState::Known);
    _settleOutlet();
    if (!name.isEmpty()) co_return;
  }
  QCoro::Task<bool> looking = _lookUpOutlet();
  const bool current = co_await std::move(looking);
  // Chosen and stored, or no outlet to be had: the tabs wait no longer.
  if (alive && current) _settleOutlet();
}

void ShellController::retryOutletLookup() {
  if (_outletState != OutletState::Unknown) return;
  _setOutletState(OutletState::Retrying);
  _scope.start(_retryOutletLookup());
}

QCoro::Task<> ShellController::_retryOutletLookup() {
  const TaskScope::Token alive = _scope.token();
  QCoro::Task<bool> looking = _lookUpOutlet();
  co_await std::move(looking);
  // The tabs loaded without an outlet: they load again for the one found.
  if (alive && _outletState == OutletState::Known) emit outletSwitchApplied();
}

QCoro::Task<bool> ShellController::_lookUpOutlet() {
  const TaskScope::Token alive = _scope.token();
  std::optional<User> profile;
  try {
    QCoro::Task<std::optional<User>> reading = _readProfile();
    profile = co_await std::move(reading);
  } catch (const std::exception& error) {
    // The session is over: this shell is on its way out and says nothing.
    qCDebug(lcScreens).noquote() << "[MainScreen] Outlet lookup dropped:" << error.what();
    co_return false;
  }
  if (!alive) co_return false;
  if (profile) _adoptOutlet(*profile);
  _setOutletState(outletStored() ? OutletState::Known : OutletState::Unknown);
  co_return true;
}

QCoro::Task<std::optional<User>> ShellController::_readProfile() {
  const TaskScope::Token alive = _scope.token();
  // Read before any wait: the shell may be gone when one ends.
  const int attempts = qMax(1, _profileAttempts);
  const std::chrono::milliseconds delay = _profileRetryDelay;
  for (int attempt = 1; attempt <= attempts; ++attempt) {
    if (attempt > 1) {
      QCoro::Task<> pause = QCoro::sleepFor(delay);
      co_await std::move(pause);
      if (!alive) co_return std::nullopt;
    }
    try {
      TenantService tenants;
      QCoro::Task<User> loading = tenants.getProfile();
      User profile = co_await std::move(loading);
      co_return profile;
    } catch (const std::exception& error) {
      if (SessionEpoch::isEnded(error)) throw;
      qCDebug(lcScreens).noquote()
          << QStringLiteral("[MainScreen] Outlet lookup failed (%1/%2):").arg(attempt).arg(attempts) << error.what();
    }
  }
  co_return std::nullopt;
}

void ShellController::_adoptOutlet(const User& profile) {
  if (profile.outlets.isEmpty()) return;
  const std::optional<qint64> stored = Preferences::find(PreferenceKeys::outletId);
  Outlet chosen = profile.outlets.first();
  if (!stored || *stored < 1) {
    Preferences::set(PreferenceKeys::outletId, chosen.id);
  } else {
    // The stored outlet keeps its id; an unlisted one borrows the first name.
    for (const Outlet& outlet : profile.outlets) {
      if (outlet.id == *stored) {
        chosen = outlet;
        break;
      }
    }
  }
  _persistOutletName(chosen.name);
}

void ShellController::_settleOutlet() {
  if (_outletSettled) return;
  _outletSettled = true;
  emit outletSettled();
  _scope.start(_initClaimWatch());
}

void ShellController::_setOutletState(OutletState state) {
  if (state == _outletState) return;
  _outletState = state;
  emit outletStateChanged();
}

void ShellController::_persistOutletName(const QString& name) {
  Preferences::set(PreferenceKeys::outletName, name);
  _outletName = name;
  emit outletNameChanged();
  emit outletNameResolved();
}

// ---- after an outlet switch ----

void ShellController::outletSwitched() {
  const QString stored = Preferences::get(PreferenceKeys::outletName);
  if (!stored.isEmpty()) _outletName = stored;
  emit outletNameChanged();
  if (outletStored()) _setOutletState(OutletState::Known);
  // Tabs that have not loaded yet load for the new outlet in the first place.
  if (!_outletSettled) {
    _settleOutlet();
    return;
  }
  emit outletSwitchApplied();
}
