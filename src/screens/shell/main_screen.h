#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "screens/shell/shell_controller.h"

class AppLifecycle;
class NavDestination;
class OutletNotice;
class QStackedWidget;
class SettingsScreen;
class ShellTabScreen;
class ShellBottomBar;
class ShellContentPanel;
class ShellRail;

// The shell the user works in once signed in: the permitted tabs of "Kasir",
// "Riwayat", "Kas", "Laporan" and "Pengaturan" as a bottom bar on narrow
// windows and a navigation rail from tablet width on, the current outlet's
// name on the rail, and two minute timers that watch the session and the
// pending reward claims. Tab screens are made once and kept; the shell tells
// them to load once the current outlet is known (an owner's first outlet is
// looked up first), to reload when their tab is selected and after an outlet
// switch.
class MainScreen : public QWidget {
  Q_OBJECT

 public:
  // The two timers' intervals, and:
  struct Options : ShellController::Options {
    // Pause and resume come from here; null means the application's own.
    AppLifecycle* lifecycle = nullptr;
    // Builds the screen of a work tab (one with a factory in shellTabs());
    // empty means the program's own screens.
    std::function<ShellTabScreen*(const QString& id)> tabFactory;
  };

  explicit MainScreen(QWidget* parent = nullptr);
  explicit MainScreen(Options options, QWidget* parent = nullptr);
  ~MainScreen() override;

  // Layout breakpoints on the window width, each inclusive; other screens use
  // the same two first ones.
  static bool isTabletLayout(int windowWidth);
  static bool isDesktopLayout(int windowWidth);
  static bool isLargeDesktop(int windowWidth);
  // Widest the shell's row gets (the full width below desktop).
  static int shellMaxWidth(int windowWidth);
  // The rail's width (0 on a phone, where the bottom bar stands instead) and
  // the margin around and between the rail and the content.
  static int railWidthFor(int windowWidth);
  static int outerMargin(int windowWidth);

  // Selects the tab at `index` of the visible tabs and reloads it (also when
  // it was selected already): what a tap on the bar or rail does.
  void onTabChanged(int index);
  // Filters the tabs by the stored permissions. Runs once when the shell is
  // made, before it draws; a tab left out is never created.
  void applyMenuPermissions();

  // What is on screen, for tests and screenshots.
  QStringList visibleTabIds() const;
  QStringList visibleTabLabels() const;
  int currentIndex() const { return controller_.currentIndex(); }
  QString currentTabId() const { return controller_.currentTabId(); }
  int pendingClaims() const { return controller_.pendingClaims(); }
  bool claimWatchEnabled() const { return controller_.claimWatchEnabled(); }
  QString outletName() const { return controller_.outletName(); }
  bool isSessionCheckRunning() const { return controller_.isSessionCheckRunning(); }
  bool isClaimPollRunning() const { return controller_.isClaimPollRunning(); }
  const ShellController& controller() const { return controller_; }
  // The tab's screen while the tab is shown, else null.
  QWidget* tabScreen(const QString& id) const;
  SettingsScreen* settingsScreen() const;
  QWidget* navigationRail() const;
  QWidget* bottomBar() const;
  QWidget* contentPanel() const;
  QWidget* outletChip() const;
  // What stands in the cashier tab's place while the outlet is unknown.
  OutletNotice* outletNotice() const { return outletNotice_; }
  // The page the content panel shows.
  QWidget* shownPage() const;
  QList<NavDestination*> railDestinations() const;
  QList<NavDestination*> barDestinations() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QWidget* createScreen(const ShellTab& tab);
  void syncScreens();
  void rebuildDestinations();
  void updateSelection();
  void updateBadges();
  void updateOutletChip();
  void relayout();
  ShellTabScreen* workTab(const QString& id) const;
  // Every work tab's screen that exists, in tab order.
  void forEachWorkTab(const std::function<void(ShellTabScreen*)>& act);
  // The outlet is settled: every work tab sends its first loads.
  void startTabs();
  void refreshAllTabs();
  void holdTabsForOutletSwitch(bool pending);
  void onOutletNameResolved();

  Options options_;
  // The tab screens, one slot per ShellController::allTabs() entry; null
  // while the tab does not show.
  QList<QPointer<QWidget>> screens_;

  QStackedWidget* stack_ = nullptr;
  ShellContentPanel* panel_ = nullptr;
  ShellRail* rail_ = nullptr;
  ShellBottomBar* bottomBar_ = nullptr;
  OutletNotice* outletNotice_ = nullptr;
  // Last member: destroyed first, so none of its requests outlives the tabs.
  ShellController controller_;
};
