#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <optional>

#include "base/task_scope.h"
#include "models/user.h"
#include "screens/shell/shell_tabs.h"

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
  const QList<int>& visible() const { return visible_; }
  QStringList visibleTabIds() const;
  int currentIndex() const { return currentIndex_; }
  QString currentTabId() const;
  // Selects the shown tab at `index`; false when there is none. Selecting
  // the settings tab counts the claims again.
  bool selectTab(int index);

  int pendingClaims() const { return pendingClaims_; }
  bool claimWatchEnabled() const { return claimWatchEnabled_; }
  QString outletName() const { return outletName_; }
  // The stored "outlet_id" is the one to work in, or no lookup will give one
  // (the profile failed or lists no outlet). Until then nothing that belongs
  // to an outlet may be read: the tabs wait, and so does the claim count.
  bool isOutletSettled() const { return outletSettled_; }
  OutletState outletState() const { return outletState_; }
  // While the outlet is unknown: look it up again (the profile, with the
  // same bounded retries). Once known, every work tab reloads for it.
  void retryOutletLookup();
  bool isSessionCheckRunning() const { return sessionTimer_.isActive(); }
  bool isClaimPollRunning() const { return claimPollTimer_.isActive(); }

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
  // The session is over; the timers have stopped. The return to sign-in
  // waits for a payment on its way.
  void sessionExpired();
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
  void startSessionCheck();
  void startClaimPoll();
  // Started only through scope_.
  [[nodiscard]] QCoro::Task<> checkSession();
  [[nodiscard]] QCoro::Task<> runRefreshPendingClaims();
  [[nodiscard]] QCoro::Task<> initClaimWatch();
  [[nodiscard]] QCoro::Task<> initOutletData();
  [[nodiscard]] QCoro::Task<> runRetryOutletLookup();
  // Reads the profile and adopts its outlet; then the outlet is known or
  // not. False when the session ended meanwhile (nothing changed).
  [[nodiscard]] QCoro::Task<bool> lookUpOutlet();
  // The profile, tried up to profileAttempts times; none when every attempt
  // failed. A dropped answer of an ended session is passed on at once.
  [[nodiscard]] QCoro::Task<std::optional<User>> readProfile();
  void adoptOutlet(const User& profile);
  void persistOutletName(const QString& name);
  void settleOutlet();
  void setOutletState(OutletState state);

  QList<int> visible_;
  int currentIndex_ = 0;
  QTimer sessionTimer_;
  QTimer claimPollTimer_;
  int pendingClaims_ = 0;
  bool claimWatchEnabled_ = false;
  QString outletName_;
  bool outletSettled_ = false;
  OutletState outletState_ = OutletState::Looking;
  int profileAttempts_;
  std::chrono::milliseconds profileRetryDelay_;
  RequestGeneration claimLoads_;
  // Last member: destroyed first, so no task outlives what it touches.
  TaskScope scope_{QStringLiteral("ShellController")};
};
