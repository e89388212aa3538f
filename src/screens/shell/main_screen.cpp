#include "screens/shell/main_screen.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStackedWidget>

#include "navigation/app_lifecycle.h"
#include "navigation/navigator.h"
#include "navigation/snack_bar_clearance.h"
#include "screens/shell/outlet_notice.h"
#include "screens/shell/payment_wait.h"
#include "screens/shell/screen_navigation.h"
#include "screens/shell/settings_screen.h"
#include "screens/shell/shell_bottom_bar.h"
#include "screens/shell/shell_content_panel.h"
#include "screens/shell/shell_rail.h"
#include "screens/shell/shell_tab_screen.h"
#include "theme/app_palette.h"
#include "theme/breakpoints.h"
#include "widgets/nav_destination.h"

MainScreen::MainScreen(QWidget* parent) : MainScreen(Options{}, parent) {}

MainScreen::MainScreen(Options options, QWidget* parent)
    : QWidget(parent),
      _options(std::move(options)),
      _controller(_options) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&_controller, &ShellController::sessionExpired, this, [this] { returnToSignIn(this); });
  connect(&_controller, &ShellController::sessionEndWaitsForPayment, this, [this] { PaymentWait::notice(this); });
  connect(&_controller, &ShellController::pendingClaimsChanged, this, [this] { _updateBadges(); });
  connect(&_controller, &ShellController::pendingClaimsCounted, this, [this](int count) {
    if (SettingsScreen* settings = settingsScreen()) settings->setPendingClaims(count);
  });
  connect(&_controller, &ShellController::outletNameChanged, this, [this] { _updateOutletChip(); });
  connect(&_controller, &ShellController::outletNameResolved, this, [this] { _onOutletNameResolved(); });
  connect(&_controller, &ShellController::outletSwitchApplied, this, [this] { _refreshAllTabs(); });
  connect(&_controller, &ShellController::outletSettled, this, [this] { _startTabs(); });
  connect(&_controller, &ShellController::outletStateChanged, this, [this] { _updateSelection(); });

  _panel = new ShellContentPanel(this);
  _stack = new QStackedWidget;
  _panel->setContent(_stack);
  // After the tab screens, which take the positions of the visible tabs.
  _outletNotice = new OutletNotice;
  _stack->addWidget(_outletNotice);
  connect(_outletNotice, &OutletNotice::retryRequested, this, [this] { _controller.retryOutletLookup(); });
  _rail = new ShellRail(this);
  connect(_rail, &ShellRail::destinationClicked, this, &MainScreen::_onTabChanged);
  _bottomBar = new ShellBottomBar(this);
  connect(_bottomBar, &ShellBottomBar::destinationClicked, this, &MainScreen::_onTabChanged);
  SnackBarClearance::keepClear(_bottomBar);

  _screens.resize(ShellController::allTabs().size());
  // Before anything draws or loads: a tab the user may not see never exists.
  _applyMenuPermissions();

  AppLifecycle* lifecycle = _options.lifecycle ? _options.lifecycle : &AppLifecycle::instance();
  connect(lifecycle, &AppLifecycle::paused, this, [this] { _controller.pause(); });
  connect(lifecycle, &AppLifecycle::resumed, this, [this] { _controller.resume(); });

  _controller.start();
}

MainScreen::~MainScreen() = default;

// ---- breakpoints and geometry ----

bool MainScreen::_isTabletLayout(int windowWidth) { return isTabletWidth(windowWidth); }
bool MainScreen::_isDesktopLayout(int windowWidth) { return isDesktopWidth(windowWidth); }
bool MainScreen::_isLargeDesktop(int windowWidth) { return isLargeDesktopWidth(windowWidth); }

int MainScreen::_shellMaxWidth(int windowWidth) {
  if (windowWidth >= 1900) return 1520;
  if (windowWidth >= 1600) return 1400;
  if (windowWidth >= 1080) return 1260;
  return windowWidth;
}

int MainScreen::_railWidth(int windowWidth) {
  if (_isLargeDesktop(windowWidth)) return 230;
  if (_isDesktopLayout(windowWidth)) return 200;
  if (_isTabletLayout(windowWidth)) return 84;
  return 0;
}

int MainScreen::_outerMargin(int windowWidth) {
  if (_isDesktopLayout(windowWidth)) return 14;
  if (_isTabletLayout(windowWidth)) return 10;
  return 0;
}

// ---- tabs ----

QWidget* MainScreen::_createScreen(const ShellTab& tab) {
  if (!tab.create) {
    auto* settings = new SettingsScreen(
        [this] {
          _controller.outletSwitched();
          _holdTabsForOutletSwitch(false);
        },
        [this] { _controller.refreshPendingClaims(); });
    settings->setOnSwitchPending([this](bool pending) { _holdTabsForOutletSwitch(pending); });
    return settings;
  }
  if (_options.tabFactory) return _options.tabFactory(tab.id);
  return tab.create();
}

void MainScreen::_applyMenuPermissions() {
  _controller.applyMenuPermissions();
  _syncScreens();
  _rebuildDestinations();
  _updateSelection();
}

void MainScreen::_syncScreens() {
  const QList<ShellTab>& tabs = ShellController::allTabs();
  const QList<int>& visible = _controller.visible();
  for (int i = 0; i < tabs.size(); ++i) {
    QPointer<QWidget>& screen = _screens[i];
    const bool shown = visible.contains(i);
    if (shown && !screen) {
      screen = _createScreen(tabs[i]);
      // A tab that shows up later loads at once if the outlet is known by then.
      if (auto* work = qobject_cast<ShellTabScreen*>(screen.data()); work && _controller.isOutletSettled())
        work->start();
    } else if (!shown && screen) {
      _stack->removeWidget(screen);
      screen->deleteLater();
      screen = nullptr;
    }
  }
  // The stack holds the shown screens in tab order.
  for (int position = 0; position < visible.size(); ++position) {
    QWidget* screen = _screens[visible[position]];
    if (_stack->indexOf(screen) != position) {
      _stack->removeWidget(screen);
      _stack->insertWidget(position, screen);
    }
  }
}

void MainScreen::_rebuildDestinations() {
  const int width = this->width();
  QList<ShellTab> tabs;
  for (int i : _controller.visible()) tabs.append(ShellController::allTabs()[i]);
  _rail->rebuild(tabs, _isDesktopLayout(width), qMin(190, _railWidth(width) - 28));
  _bottomBar->rebuild(tabs);
  _updateOutletChip();
  _updateBadges();
  _updateSelection();
}

void MainScreen::_updateSelection() {
  if (_controller.visible().isEmpty()) return;
  const int current = _controller.currentIndex();
  // The cashier tab cannot show an outlet's stock without an outlet.
  const ShellController::OutletState outlet = _controller.outletState();
  const bool noOutlet =
      outlet == ShellController::OutletState::Unknown || outlet == ShellController::OutletState::Retrying;
  if (noOutlet && _controller.currentTabId() == QLatin1String("pos")) {
    _outletNotice->showState(outlet);
    _stack->setCurrentWidget(_outletNotice);
  } else {
    _stack->setCurrentIndex(current);
  }
  for (const QList<NavDestination*>& buttons : {railDestinations(), barDestinations()})
    for (int i = 0; i < buttons.size(); ++i) buttons[i]->setSelected(i == current);
}

void MainScreen::_updateBadges() {
  const QList<int>& visible = _controller.visible();
  for (int position = 0; position < visible.size(); ++position) {
    const bool badged = ShellController::allTabs()[visible[position]].showClaimBadge;
    const int count = badged ? _controller.pendingClaims() : 0;
    for (const QList<NavDestination*>& buttons : {railDestinations(), barDestinations()})
      if (position < buttons.size()) buttons[position]->setBadgeCount(count);
  }
}

void MainScreen::_updateOutletChip() { _rail->setOutletName(_controller.outletName()); }

void MainScreen::_onTabChanged(int index) {
  if (!_controller.selectTab(index)) return;
  _updateSelection();
  // The settings tab's claim count is the controller's; a work tab reloads
  // itself, unless its first load is still waiting for the outlet.
  ShellTabScreen* tab = _workTab(_controller.currentTabId());
  if (tab && tab->isStarted()) tab->refreshData();
}

ShellTabScreen* MainScreen::_workTab(const QString& id) const {
  return qobject_cast<ShellTabScreen*>(tabScreen(id));
}

void MainScreen::_forEachWorkTab(const std::function<void(ShellTabScreen*)>& act) {
  // Looked up afresh at every step: what one tab does may end another.
  for (int i = 0; i < _screens.size(); ++i) {
    if (auto* tab = qobject_cast<ShellTabScreen*>(_screens[i].data())) act(tab);
  }
}

void MainScreen::_startTabs() {
  _forEachWorkTab([](ShellTabScreen* tab) { tab->start(); });
}

void MainScreen::_holdTabsForOutletSwitch(bool pending) {
  _forEachWorkTab([pending](ShellTabScreen* tab) { tab->holdForOutletSwitch(pending); });
}

void MainScreen::_refreshAllTabs() {
  _forEachWorkTab([](ShellTabScreen* tab) { tab->refreshAfterOutletSwitch(); });
}

// ---- inspection ----

QStringList MainScreen::visibleTabIds() const { return _controller.visibleTabIds(); }

QStringList MainScreen::visibleTabLabels() const {
  QStringList labels;
  for (int i : _controller.visible()) labels << ShellController::allTabs()[i].label;
  return labels;
}

QWidget* MainScreen::tabScreen(const QString& id) const {
  const QList<ShellTab>& tabs = ShellController::allTabs();
  for (int i = 0; i < tabs.size(); ++i) {
    if (tabs[i].id == id) return _screens.value(i).data();
  }
  return nullptr;
}

SettingsScreen* MainScreen::settingsScreen() const {
  return qobject_cast<SettingsScreen*>(tabScreen(QStringLiteral("settings")));
}

QWidget* MainScreen::shownPage() const { return _stack->currentWidget(); }
QWidget* MainScreen::navigationRail() const { return _rail; }
QWidget* MainScreen::bottomBar() const { return _bottomBar; }
QWidget* MainScreen::contentPanel() const { return _panel; }
QWidget* MainScreen::outletChip() const { return _rail->outletChip(); }
QList<NavDestination*> MainScreen::railDestinations() const { return _rail->destinations(); }
QList<NavDestination*> MainScreen::barDestinations() const { return _bottomBar->destinations(); }

// ---- layout ----

void MainScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The window the shell stands in is known by its first layout.
  PaymentWait::guardClose(window());
  if (_rail->isExtended() != _isDesktopLayout(width())) _rebuildDestinations();
  _relayout();
}

void MainScreen::_relayout() {
  const int w = width();
  const int h = height();
  if (!_isTabletLayout(w)) {
    _rail->hide();
    _bottomBar->show();
    _bottomBar->setGeometry(0, h - ShellBottomBar::kHeight, w, ShellBottomBar::kHeight);
    _panel->setRounded(false);
    _panel->setGeometry(0, 0, w, h - ShellBottomBar::kHeight);
    return;
  }
  _bottomBar->hide();
  _rail->show();
  const int margin = _outerMargin(w);
  const int rowWidth = qMin(w, _shellMaxWidth(w));
  const int left = (w - rowWidth) / 2 + margin;
  const int railWidth = _railWidth(w);
  const int innerHeight = qMax(0, h - 2 * margin);
  _rail->setGeometry(left, margin, railWidth, innerHeight);
  const int panelLeft = left + railWidth + margin;
  const int panelWidth = qMax(0, rowWidth - 2 * margin - railWidth - margin);
  _panel->setRounded(true);
  _panel->setGeometry(panelLeft, margin, panelWidth, innerHeight);
}

void MainScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), _isTabletLayout(width()) ? AppPalette::softSurface : AppPalette::page);
}

// ---- the outlet name ----

void MainScreen::_onOutletNameResolved() {
  if (ShellTabScreen* pos = _workTab(QStringLiteral("pos"))) pos->refreshOutletName();
  if (SettingsScreen* settings = settingsScreen()) settings->refreshOutletName();
}
