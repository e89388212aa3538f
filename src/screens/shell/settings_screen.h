#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/outlet.h"
#include "navigation/navigator.h"
#include "screens/shell/settings_controller.h"
#include "services/app/task_scope.h"

class CenteredScrollArea;
class PageScaffold;
class QLabel;
class QPushButton;
class QVBoxLayout;
class SettingsMenuTile;

// The shell's fifth tab: who is signed in and where, the entries to the
// account and device screens, the outlet switch and the sign-out. The shell
// creates it once and keeps it; it talks back to the shell through the two
// callbacks (neither is awaited) and the shell pushes the claim count in.
class SettingsScreen : public QWidget {
  Q_OBJECT

 public:
  SettingsScreen(std::function<void()> onOutletChanged, std::function<void()> onPendingClaimsChanged,
                 QWidget* parent = nullptr);
  // Told true when an outlet switch has been asked for and its answer is not
  // in yet, false when it failed (a switch that went through is
  // `onOutletChanged`).
  void setOnSwitchPending(std::function<void(bool)> onSwitchPending) { _onSwitchPending = std::move(onSwitchPending); }

  // The count of pending reward claims, as the shell last counted it.
  void setPendingClaims(int count);

  // Widest the list gets for a window `windowWidth` wide; none means the full width.
  static std::optional<int> _contentMaxWidth(int windowWidth);

  // What is on screen, for tests.
  QStringList menuTitles() const;
  SettingsMenuTile* menuTile(const QString& title) const;
  int pendingClaims() const { return _controller.state().pendingClaims; }
  QString outletName() const { return _controller.state().outletName; }
  QList<Outlet> outlets() const { return _controller.state().outlets; }
  std::optional<qint64> switchingOutletId() const { return _controller.switchingOutletId(); }
  bool hasLaundryModule() const { return _controller.state().hasLaundryModule; }
  bool canConfirmClaims() const { return _controller.state().canConfirmClaims; }
  QPushButton* logoutButton() const { return _logoutButton; }
  QWidget* contentColumn() const { return _column; }
  // The outlet sheet while it is open.
  RouteHandle outletSheet() const { return _sheet; }

  // The shell stored the current outlet's name after it looked it up.
  void refreshOutletName();

  void _showOutletSwitcher();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Started only through _scope.
  [[nodiscard]] QCoro::Task<> _handleLogout();
  void _onSwitchChosen(const Outlet& outlet);
  void _onEntryTapped(SettingsEntry::Kind kind);
  void _rebuild();
  void _applyWidthCap();
  QWidget* _buildProfileCard();
  SettingsMenuTile* _buildMenuItem(const SettingsEntry& entry);
  [[nodiscard]] QCoro::Task<> _openRedemptions();
  void _push(QWidget* page);

  std::function<void()> _onOutletChanged;
  std::function<void(bool)> _onSwitchPending;
  std::function<void()> _onPendingClaimsChanged;

  PageScaffold* _scaffold = nullptr;
  CenteredScrollArea* _scroll = nullptr;
  QWidget* _column = nullptr;
  QVBoxLayout* _columnLayout = nullptr;
  QPushButton* _logoutButton = nullptr;
  QList<SettingsMenuTile*> _tiles;
  RouteHandle _sheet;
  SettingsController _controller;
  // Last member: destroyed first, so no task outlives what it touches.
  TaskScope _scope{QStringLiteral("SettingsScreen")};
};
