#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

#include "base/task_scope.h"
#include "models/outlet.h"
#include "navigation/navigator.h"
#include "screens/shell/settings_controller.h"

class CenteredScrollArea;
class PageScaffold;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SettingsMenuTile;

// The shell's fifth tab: who is signed in and where, the entries to the
// account and device screens, the outlet switch and the sign-out. The shell
// creates it once and keeps it; it talks back to the shell through its
// signals (none is awaited) and the shell pushes the claim count in.
class SettingsScreen : public QWidget {
  Q_OBJECT

 public:
  explicit SettingsScreen(QWidget* parent = nullptr);

  // The count of pending reward claims, as the shell last counted it.
  void setPendingClaims(int count);

  // Widest the list gets for a window `windowWidth` wide; none means the full width.
  static std::optional<int> contentMaxWidth(int windowWidth);

  // What is on screen, for tests.
  QStringList menuTitles() const;
  SettingsMenuTile* menuTile(const QString& title) const;
  int pendingClaims() const { return controller_.state().pendingClaims; }
  QString outletName() const { return controller_.state().outletName; }
  QList<Outlet> outlets() const { return controller_.state().outlets; }
  std::optional<qint64> switchingOutletId() const { return controller_.switchingOutletId(); }
  bool hasLaundryModule() const { return controller_.state().hasLaundryModule; }
  bool canConfirmClaims() const { return controller_.state().canConfirmClaims; }
  QPushButton* logoutButton() const { return logoutButton_; }
  QWidget* contentColumn() const { return column_; }
  // The outlet sheet while it is open.
  RouteHandle outletSheet() const { return sheet_; }

  // The shell stored the current outlet's name after it looked it up.
  void refreshOutletName();

  void showOutletSwitcher();

 signals:
  // The session now names another outlet.
  void outletChanged();
  // True when an outlet switch has been asked for and its answer is not in
  // yet, false when it failed (a switch that went through is `outletChanged`).
  void switchPending(bool pending);
  // The claim screen closed: the count of pending claims may have moved.
  void pendingClaimsChanged();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Started only through scope_.
  [[nodiscard]] QCoro::Task<> handleLogout();
  void onSwitchChosen(const Outlet& outlet);
  void onEntryTapped(SettingsEntry::Kind kind);
  void rebuild();
  void applyWidthCap();
  QWidget* buildProfileCard();
  SettingsMenuTile* buildMenuItem(const SettingsEntry& entry);
  [[nodiscard]] QCoro::Task<> openRedemptions();
  void push(QWidget* page);

  PageScaffold* scaffold_ = nullptr;
  CenteredScrollArea* scroll_ = nullptr;
  QWidget* column_ = nullptr;
  QVBoxLayout* columnLayout_ = nullptr;
  QPushButton* logoutButton_ = nullptr;
  QList<SettingsMenuTile*> tiles_;
  RouteHandle sheet_;
  SettingsController controller_;
  // Last member: destroyed first, so no task outlives what it touches.
  TaskScope scope_{QStringLiteral("SettingsScreen")};
};
