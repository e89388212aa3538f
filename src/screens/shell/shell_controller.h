#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <optional>

#include "models/user.h"
#include "screens/shell/shell_tabs.h"
#include "services/app/task_scope.h"

// The shell without its widgets: which tabs show and which is selected, the
// current outlet's name, the pending claim count, and the two minute timers
// that watch the session and the claims. It owns the shell's requests; the
// screen draws what it says and forwards what it announces to the tabs.
class ShellController : public QObject {
  Q_OBJECT

 public:
  struct Options {
    std::chrono::milliseconds sessionCheckInterval{std::chrono::seconds(60)};
    std::chrono::milliseconds claimPollInterval{std::chrono::seconds(60)};
    // A profile read that fails is tried this many times in all, this far
    // apart, before the shell gives up on it.
    int profileAttempts = 3;
    std::chrono::milliseconds profileRetryDelay{std::chrono::seconds(2)};
  };

  // Whether the shell knows the outlet to work in ("outlet_id" above 0).
  // Looking: the first lookup runs. Unknown: the lookup failed (or the
  // profile lists no outlet), so nothing that belongs to an outlet can be
  // shown right; Retrying: the user asked for another lookup.
  enum class OutletState { Looking, Known, Unknown, Retrying };

  explicit ShellController(Options options, QObject* parent = nullptr);
  ~ShellController() override;

  // Every tab in bar order, whether it shows or not (shellTabs()).
  static const QList<ShellTab>& allTabs();
  // The positions in allTabs() that show when `permitted` says which tabs
  // the permissions allow (one flag per tab): the permitted ones, or all of
  // them when the permissions leave only one or allow every tab anyway.
  static QList<int> visibleTabs(const QList<bool>& permitted);

  // Reads the stored permissions into visible(); keeps the selection when it
  // still points at a shown tab, else selects the first.
  void applyMenuPermissions();
  const QList<int>& visible() const { return _visible; }
  QStringList visibleTabIds() const;
  int currentIndex() const { return _currentIndex; }
  QString currentTabId() const;
  // Selects the shown tab at `index`; false when there is none. Selecting
  // the settings tab counts the claims again.
  bool selectTab(int index);

  int pendingClaims() const { return _pendingClaims; }
  bool claimWatchEnabled() const { return _claimWatchEnabled; }
  QString outletName() const { return _outletName; }
  // The stored "outlet_id" is the one to work in, or no lookup will give one
  // (the profile failed or lists no outlet). Until then nothing that belongs
  // to an outlet may be read: the tabs wait, and so does the claim count.
  bool isOutletSettled() const { return _outletSettled; }
  OutletState outletState() const { return _outletState; }
  // While the outlet is unknown: look it up again (the profile, with the
  // same bounded retries). Once known, every work tab reloads for it.
  void retryOutletLookup();
  bool isSessionCheckRunning() const { return _sessionTimer.isActive(); }
  bool isClaimPollRunning() const { return _claimPollTimer.isActive(); }

  // Starts the session watch and the outlet lookup; the claim watch starts
  // once the outlet is settled (at once when one is stored).
  void start();
  void pause();
  void resume();
  // Counts the pending claims again (when the watch is on).
  void refreshPendingClaims();
  // The settings tab switched the outlet: take the stored name. A switch
  // made while the first outlet was still being looked up settles it.
  void outletSwitched();

 signals:
  // The session is over; the timers have stopped.
  void sessionExpired();
  // The session check found the session gone while a payment is on its way:
  // it waits for the payment's answer first.
  void sessionEndWaitsForPayment();
  void pendingClaimsChanged(int count);
  // Every answer of a claim count, changed or not.
  void pendingClaimsCounted(int count);
  void outletNameChanged();
  // The name was looked up and stored; tabs that show it read it again.
  void outletNameResolved();
  // Once per shell, when the outlet is settled: the tabs load for it.
  void outletSettled();
  // After outletSwitched(), or once a retried lookup found the outlet:
  // every work tab reloads for the new outlet.
  void outletSwitchApplied();
  void outletStateChanged();

 private:
  void _startSessionCheck();
  void _startClaimPoll();
  // Started only through _scope.
  [[nodiscard]] QCoro::Task<> _checkSession();
  [[nodiscard]] QCoro::Task<> _refreshPendingClaims();
  [[nodiscard]] QCoro::Task<> _initClaimWatch();
  [[nodiscard]] QCoro::Task<> _initOutletData();
  [[nodiscard]] QCoro::Task<> _retryOutletLookup();
  // Reads the profile and adopts its outlet; then the outlet is known or
  // not. False when the session ended meanwhile (nothing changed).
  [[nodiscard]] QCoro::Task<bool> _lookUpOutlet();
  // The profile, tried up to profileAttempts times; none when every attempt
  // failed. A dropped answer of an ended session is passed on at once.
  [[nodiscard]] QCoro::Task<std::optional<User>> _readProfile();
  void _adoptOutlet(const User& profile);
  void _persistOutletName(const QString& name);
  void _settleOutlet();
  void _setOutletState(OutletState state);

  QList<int> _visible;
  int _currentIndex = 0;
  QTimer _sessionTimer;
  QTimer _claimPollTimer;
  int _pendingClaims = 0;
  bool _claimWatchEnabled = false;
  QString _outletName;
  bool _outletSettled = false;
  OutletState _outletState = OutletState::Looking;
  int _profileAttempts;
  std::chrono::milliseconds _profileRetryDelay;
  RequestGeneration _claimLoads;
  // Last member: destroyed first, so no task outlives what it touches.
  TaskScope _scope{QStringLiteral("ShellController")};
};
