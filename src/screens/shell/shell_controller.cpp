#include "screens/shell/shell_controller.h"

#include "services/sales/payments_in_flight.h"

#include <climits>

#include "models/user.h"
#include "services/api/api_service.h"
#include "services/app/log_categories.h"
#include "services/sales/loyalty_service.h"
#include "services/session/preferences.h"
#include "services/session/session_store.h"
#include "services/session/tenant_service.h"

namespace {

const QString kOutletName = QStringLiteral("outlet_name");
const QString kOutletId = QStringLiteral("outlet_id");
const QString kSettingsTab = QStringLiteral("settings");

}  // namespace

ShellController::ShellController(Options options, QObject* parent) : QObject(parent) {
  _sessionTimer.setInterval(options.sessionCheckInterval);
  _claimPollTimer.setInterval(options.claimPollInterval);
  connect(&_sessionTimer, &QTimer::timeout, this, [this] { _scope.start(_checkSession()); });
  connect(&_claimPollTimer, &QTimer::timeout, this, [this] { refreshPendingClaims(); });
}

ShellController::~ShellController() {
  _sessionTimer.stop();
  _claimPollTimer.stop();
}

const QList<ShellTab>& ShellController::allTabs() {
  static const QList<ShellTab> tabs{
      {QStringLiteral("pos"), {QStringLiteral("pos")}, QStringLiteral("Kasir"), QStringLiteral("point_of_sale"), false},
      {QStringLiteral("history"), {QStringLiteral("sales")}, QStringLiteral("Riwayat"), QStringLiteral("receipt_long"),
       false},
      {QStringLiteral("finance"),
       {QStringLiteral("finance_income"), QStringLiteral("finance_expense")},
       QStringLiteral("Kas"),
       QStringLiteral("wallet"),
       false},
      {QStringLiteral("report"),
       {QStringLiteral("sales_summary"), QStringLiteral("reports_sales")},
       QStringLiteral("Laporan"),
       QStringLiteral("bar_chart"),
       false},
      {kSettingsTab, {}, QStringLiteral("Pengaturan"), QStringLiteral("settings"), true},
  };
  return tabs;
}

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
  const QString name = Preferences::getString(kOutletName).value_or(QString());
  const std::optional<qint64> outletId = Preferences::getInt(kOutletId);
  // A stored outlet is the one to work in, whatever its name turns out to
  // be. With a name but no outlet nothing is looked up: nothing to wait for.
  if ((outletId && *outletId > 0) || !name.isEmpty()) _settleOutlet();
  if (!name.isEmpty()) {
    _outletName = name;
    emit outletNameChanged();
    co_return;
  }
  if (outletId && *outletId > 0) {
    QCoro::Task<> naming = _resolveOutletNameFromTenant(*outletId);
    co_await std::move(naming);
    if (!alive) co_return;
    if (!_outletName.isEmpty()) co_return;
  }
  QCoro::Task<> choosing = _resolveOutletFromProfile();
  co_await std::move(choosing);
  // Chosen and stored, or no outlet to be had: the tabs wait no longer.
  if (alive) _settleOutlet();
}

void ShellController::_settleOutlet() {
  if (_outletSettled) return;
  _outletSettled = true;
  emit outletSettled();
  _scope.start(_initClaimWatch());
}

QCoro::Task<> ShellController::_resolveOutletNameFromTenant(qint64 outletId) {
  const TaskScope::Token alive = _scope.token();
  try {
    TenantService tenants;
    QCoro::Task<User> loading = tenants.getProfile();
    const User profile = co_await std::move(loading);
    if (!alive) co_return;
    for (const Outlet& outlet : profile.outlets) {
      if (outlet.id != outletId) continue;
      if (!outlet.name.isEmpty()) _persistOutletName(outlet.name);
      break;
    }
  } catch (const std::exception& error) {
    qCDebug(lcScreens).noquote() << "[MainScreen] Outlet name lookup failed:" << error.what();
  }
}

QCoro::Task<> ShellController::_resolveOutletFromProfile() {
  const TaskScope::Token alive = _scope.token();
  try {
    TenantService tenants;
    QCoro::Task<User> loading = tenants.getProfile();
    const User profile = co_await std::move(loading);
    if (!alive || profile.outlets.isEmpty()) co_return;
    const std::optional<qint64> stored = Preferences::getInt(kOutletId);
    Outlet chosen = profile.outlets.first();
    if (!stored || *stored < 1) {
      Preferences::setInt(kOutletId, chosen.id);
    } else {
      for (const Outlet& outlet : profile.outlets) {
        if (outlet.id == *stored) {
          chosen = outlet;
          break;
        }
      }
    }
    _persistOutletName(chosen.name);
  } catch (const std::exception& error) {
    qCDebug(lcScreens).noquote() << "[MainScreen] Outlet lookup failed:" << error.what();
  }
}

void ShellController::_persistOutletName(const QString& name) {
  Preferences::setString(kOutletName, name);
  _outletName = name;
  emit outletNameChanged();
  emit outletNameResolved();
}

// ---- after an outlet switch ----

void ShellController::outletSwitched() {
  const std::optional<QString> stored = Preferences::getString(kOutletName);
  if (stored && !stored->isEmpty()) _outletName = *stored;
  emit outletNameChanged();
  // Tabs that have not loaded yet load for the new outlet in the first place.
  if (!_outletSettled) {
    _settleOutlet();
    return;
  }
  emit outletSwitchApplied();
}
