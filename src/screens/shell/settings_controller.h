#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include "base/task_scope.h"
#include "models/outlet.h"

// What the settings tab knows, read from the stored session and the profile.
struct SettingsState {
  QString userName;
  QString userEmail;
  QString userRole;
  QString outletName;
  bool hasLaundryModule = false;
  bool canConfirmClaims = false;
  int pendingClaims = 0;
  QList<Outlet> outlets;
};

// One entry of the settings list.
struct SettingsEntry {
  enum class Kind { SwitchOutlet, ConfirmClaims, Laundry, StoreProfile, Printer, Receipt, About };
  Kind kind;
  QString icon;
  QString title;
  QString subtitle;
  int badgeCount = 0;
};

// The settings tab without its widgets: who is signed in and where, which
// entries show, the outlet switch and the sign-out's request. The tab draws
// the state and opens the pages and sheets.
class SettingsController : public QObject {
  Q_OBJECT

 public:
  explicit SettingsController(QObject* parent = nullptr);

  // The entries `state` allows, in list order.
  static QList<SettingsEntry> entries(const SettingsState& state);

  const SettingsState& state() const { return state_; }
  std::optional<qint64> switchingOutletId() const { return switchingOutletId_; }

  // Reads the user, the outlet name and the modules from the stored session.
  void readStoredSession();
  // Loads the user's outlets; the switch entry waits for them.
  void loadOutlets();
  // The shell stored the outlet's name: false when it did not change.
  bool refreshOutletName();
  // False when the count did not change.
  bool setPendingClaims(int count);
  // Starts a switch to `outlet`; false (and nothing happens) while another
  // one is in flight, since two replies' tokens could then be stored with
  // the other's outlet.
  bool switchOutlet(const Outlet& outlet);
  // Signs out on the server and clears the stored session.
  [[nodiscard]] QCoro::Task<> signOut();

 signals:
  void changed();
  void outletSwitched(const QString& outletName);
  // "Gagal beralih outlet: " and the error's text.
  void switchFailed(const QString& message);
  // A switch has been sent; its answer ends it (outletSwitched or switchFailed).
  void switchStarted();

 private:
  // Started only through scope_.
  [[nodiscard]] QCoro::Task<> runLoadOutlets();
  [[nodiscard]] QCoro::Task<> runSwitchOutlet(Outlet outlet);

  SettingsState state_;
  std::optional<qint64> switchingOutletId_;
  RequestGeneration outletLoads_;
  // Last member: destroyed first, so no task outlives what it touches.
  TaskScope scope_{QStringLiteral("SettingsScreen")};
};
