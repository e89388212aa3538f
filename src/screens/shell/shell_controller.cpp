/*
 * The shell's logic without widgets. It works out the visible tabs from menu permissions, tracks
 * the selected tab, runs two repeating timers that check the session and recount pending claims,
 * and finds the outlet to work in. start() begins the session timer and the outlet lookup; once
 * the outlet is settled the claim watch begins. pause() and resume() stop and restart both timers.
 * Every coroutine runs in scope_ and takes a token first, so it stops after any await once the
 * scope is gone. The outlet's id and name live in Preferences; the controller mirrors the name and
 * announces each change by signal.
 */
#include "screens/shell/shell_controller.h"

#include <climits>

#include <QCoroTimer>

#include "base/log_categories.h"
#include "models/user.h"
#include "services/api/api_service.h"
#include "services/session/session_epoch.h"
#include "services/sales/loyalty_service.h"
#include "services/session/preferences.h"
#include "services/session/session_store.h"
#include "services/session/tenant_service.h"

namespace {

const QString kSettingsTab = QStringLiteral("settings");

// An id of 0 or below counts as no outlet.
bool outletStored() { return Preferences::get(PreferenceKeys::outletId) > 0; }

}  // namespace

ShellController::ShellController(Options options, QObject* parent)
    : QObject(parent), profileAttempts_(options.profileAttempts), profileRetryDelay_(options.profileRetryDelay) {
  sessionTimer_.setInterval(options.sessionCheckInterval);
  claimPollTimer_.setInterval(options.claimPollInterval);
  connect(&sessionTimer_, &QTimer::timeout, this, [this] { scope_.start(checkSession()); });
  connect(&claimPollTimer_, &QTimer::timeout, this, [this] { refreshPendingClaims(); });
}

ShellController::~ShellController() {
  sessionTimer_.stop();
  claimPollTimer_.stop();
}

const QList<ShellTab>& ShellController::allTabs() { return shellTabs(); }

// For example, [t,f,f,f,t] gives {0,4}. [f,f,f,f,t] leaves one tab, so all five show. No tab
// permitted also shows all of them. All permitted gives the full list either way.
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
  visible_ = visibleTabs(permitted);
  // currentIndex_ counts positions in visible_, not in allTabs(). If it now points past the end,
  // for example 3 with two tabs shown, it falls back to 0.
  if (currentIndex_ >= visible_.size()) currentIndex_ = 0;
}

QStringList ShellController::visibleTabIds() const {
  QStringList ids;
  for (int i : visible_) ids << allTabs()[i].id;
  return ids;
}

QString ShellController::currentTabId() const {
  // Gives an empty id when nothing is shown.
  return currentIndex_ < visible_.size() ? allTabs()[visible_[currentIndex_]].id : QString();
}

bool ShellController::selectTab(int index) {
  if (index < 0 || index >= visible_.size()) return false;
  currentIndex_ = index;
  // This recount does nothing while the claim watch is off.
  if (currentTabId() == kSettingsTab) refreshPendingClaims();
  return true;
}

void ShellController::start() {
  startSessionCheck();
  scope_.start(initOutletData());
}

void ShellController::pause() {
  sessionTimer_.stop();
  claimPollTimer_.stop();
}

void ShellController::resume() {
  // Paused time may have let the session lapse, so it is checked at once and not only at the next
  // tick. The claim poll restarts only when the watch was enabled.
  scope_.start(checkSession());
  startSessionCheck();
  refreshPendingClaims();
  startClaimPoll();
}

void ShellController::refreshPendingClaims() { scope_.start(runRefreshPendingClaims()); }

// ---- session check ----

void ShellController::startSessionCheck() {
  // Stopping first restarts the full interval from now, even if the timer was already running.
  sessionTimer_.stop();
  sessionTimer_.start();
}

QCoro::Task<> ShellController::checkSession() {
  const TaskScope::Token alive = scope_.token();
  bool valid = false;
  // A thrown check leaves valid false, so a failed request ends the session just as a negative
  // answer does.
  try {
    QCoro::Task<bool> checking = ApiService::instance().hasValidSession();
    valid = co_await std::move(checking);
  } catch (const std::exception& error) {
    qCDebug(lcScreens).noquote() << "[MainScreen] Session check failed:" << error.what();
  }
  // A gone scope or a valid session ends the check quietly. Otherwise both timers stop before
  // sessionExpired is emitted.
  if (!alive || valid) co_return;
  qCDebug(lcScreens).noquote() << "[MainScreen] Session expired, navigating to login...";
  pause();
  emit sessionExpired();
}

// ---- claim watch ----

QCoro::Task<> ShellController::initClaimWatch() {
  const TaskScope::Token alive = scope_.token();
  // The watch starts only with the loyalty module and its menu visible. The first count is awaited
  // before the poll starts.
  if (!SessionStore::hasModule(QStringLiteral("loyalty"))) co_return;
  if (!SessionStore::canSeeMenu({QStringLiteral("loyalty")})) co_return;
  claimWatchEnabled_ = true;
  QCoro::Task<> counting = runRefreshPendingClaims();
  co_await std::move(counting);
  if (!alive) co_return;
  startClaimPoll();
}

void ShellController::startClaimPoll() {
  if (!claimWatchEnabled_) return;
  claimPollTimer_.stop();
  claimPollTimer_.start();
}

QCoro::Task<> ShellController::runRefreshPendingClaims() {
  if (!claimWatchEnabled_) co_return;
  const TaskScope::Token alive = scope_.token();
  // The poll, a tab change and the settings tab can overlap: the latest count wins.
  const quint64 load = claimLoads_.next();
  LoyaltyService loyalty;
  QCoro::Task<qint64> counting = loyalty.getPendingRedemptionCount();
  const qint64 counted = co_await std::move(counting);
  if (!alive || !claimLoads_.isCurrent(load)) co_return;
  // The count is clamped into an int: -3 becomes 0, and anything above INT_MAX becomes INT_MAX.
  const int count = static_cast<int>(qBound<qint64>(0, counted, qint64{INT_MAX}));
  if (count != pendingClaims_) {
    pendingClaims_ = count;
    emit pendingClaimsChanged(count);
  }
  emit pendingClaimsCounted(count);
}

// ---- outlet name ----

QCoro::Task<> ShellController::initOutletData() {
  const TaskScope::Token alive = scope_.token();
  // A stored name shows at once. With an id stored too, the outlet settles right away and no
  // lookup is needed. For example, id 7 with an empty name settles, and the lookup then only fills
  // in the name; the second settleOutlet call does nothing.
  const QString name = Preferences::get(PreferenceKeys::outletName);
  if (!name.isEmpty()) {
    outletName_ = name;
    emit outletNameChanged();
  }
  // A stored outlet is the one to work in, whatever its name turns out to be.
  if (outletStored()) {
    setOutletState(OutletState::Known);
    settleOutlet();
    if (!name.isEmpty()) co_return;
  }
  QCoro::Task<bool> looking = lookUpOutlet();
  const bool current = co_await std::move(looking);
  // Chosen and stored, or no outlet to be had: the tabs wait no longer.
  if (alive && current) settleOutlet();
}

void ShellController::retryOutletLookup() {
  // Retrying counts as a different state, so a second tap while a lookup runs starts nothing.
  if (outletState_ != OutletState::Unknown) return;
  setOutletState(OutletState::Retrying);
  scope_.start(runRetryOutletLookup());
}

QCoro::Task<> ShellController::runRetryOutletLookup() {
  const TaskScope::Token alive = scope_.token();
  QCoro::Task<bool> looking = lookUpOutlet();
  co_await std::move(looking);
  // The tabs loaded without an outlet: they load again for the one found.
  if (alive && outletState_ == OutletState::Known) emit outletSwitchApplied();
}

QCoro::Task<bool> ShellController::lookUpOutlet() {
  const TaskScope::Token alive = scope_.token();
  std::optional<User> profile;
  try {
    QCoro::Task<std::optional<User>> reading = readProfile();
    profile = co_await std::move(reading);
  } catch (const std::exception& error) {
    // The session is over: this shell is on its way out and says nothing.
    qCDebug(lcScreens).noquote() << "[MainScreen] Outlet lookup dropped:" << error.what();
    // Only a session-ended error reaches here, because readProfile rethrows that one error and
    // nothing else.
    co_return false;
  }
  if (!alive) co_return false;
  if (profile) adoptOutlet(*profile);
  // A profile that never arrived still returns true: the state then depends only on whether an id
  // was stored before.
  setOutletState(outletStored() ? OutletState::Known : OutletState::Unknown);
  co_return true;
}

QCoro::Task<std::optional<User>> ShellController::readProfile() {
  const TaskScope::Token alive = scope_.token();
  // Read before any wait: the shell may be gone when one ends.
  const int attempts = qMax(1, profileAttempts_);
  const std::chrono::milliseconds delay = profileRetryDelay_;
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
      // An ended session is passed on at once, not retried.
      if (SessionEpoch::isEnded(error)) throw;
      qCDebug(lcScreens).noquote() << QStringLiteral("[MainScreen] Outlet lookup failed (%1/%2):").arg(attempt).arg(attempts)
                                   << error.what();
    }
  }
  co_return std::nullopt;
}

void ShellController::adoptOutlet(const User& profile) {
  // No outlets in the profile means nothing is stored, so the outlet stays Unknown unless an id
  // was already there.
  if (profile.outlets.isEmpty()) return;
  const std::optional<qint64> stored = Preferences::find(PreferenceKeys::outletId);
  Outlet chosen = profile.outlets.first();
  // With no stored id, or one below 1, the first listed outlet is stored. A stored id that the
  // list does not contain is kept, but the first outlet's name is stored with it. For example,
  // stored 9 with list {4,7} keeps id 9 and stores outlet 4's name.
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
  persistOutletName(chosen.name);
}

void ShellController::settleOutlet() {
  // This guard makes outletSettled fire and the claim watch start at most once per controller.
  if (outletSettled_) return;
  outletSettled_ = true;
  emit outletSettled();
  scope_.start(initClaimWatch());
}

void ShellController::setOutletState(OutletState state) {
  // The signal is emitted only on a real change.
  if (state == outletState_) return;
  outletState_ = state;
  emit outletStateChanged();
}

void ShellController::persistOutletName(const QString& name) {
  Preferences::set(PreferenceKeys::outletName, name);
  outletName_ = name;
  // Both signals follow each store: a changed name and a completed lookup.
  emit outletNameChanged();
  emit outletNameResolved();
}

// ---- after an outlet switch ----

void ShellController::outletSwitched() {
  const QString stored = Preferences::get(PreferenceKeys::outletName);
  // An empty stored name keeps the old one, but outletNameChanged is still emitted.
  if (!stored.isEmpty()) outletName_ = stored;
  emit outletNameChanged();
  if (outletStored()) setOutletState(OutletState::Known);
  // Tabs that have not loaded yet load for the new outlet in the first place.
  if (!outletSettled_) {
    settleOutlet();
    return;
  }
  emit outletSwitchApplied();
}
