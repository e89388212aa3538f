/*
 * Hosts the main shell: a content panel with a stacked widget of tab screens, plus either a side
 * rail or a bottom bar chosen by window width. `ShellController` owns the tab rules (visible tabs,
 * current position, outlet state, pending claims, session expiry). This widget reacts to its
 * signals by creating or deleting screens, rebuilding navigation buttons, updating badges and
 * starting or refreshing the work tabs. `screens_` has one slot per entry of
 * `ShellController::allTabs()`, null while that tab is hidden. The stack holds the shown screens
 * in visible order with the outlet notice after them, so a position in the visible list is also a
 * stack index.
 */
#include "screens/shell/main_screen.h"

#include <QPainter>
#include <QResizeEvent>
#include <QStackedWidget>

#include "navigation/app_lifecycle.h"
#include "navigation/navigator.h"
#include "navigation/snack_bar_clearance.h"
#include "screens/ports/screen_navigation.h"
#include "screens/ports/shell_tab_screen.h"
#include "screens/shell/outlet_notice.h"
#include "screens/shell/payment_wait.h"
#include "screens/shell/settings_screen.h"
#include "screens/shell/shell_bottom_bar.h"
#include "screens/shell/shell_content_panel.h"
#include "screens/shell/shell_rail.h"
#include "theme/app_palette.h"
#include "theme/breakpoints.h"
#include "widgets/nav_destination.h"

MainScreen::MainScreen(QWidget* parent) : MainScreen(Options{}, parent) {}

MainScreen::MainScreen(Options options, QWidget* parent)
    : QWidget(parent), options_(std::move(options)), controller_(options_) {
  // `paintEvent` fills the whole rectangle, so Qt can skip erasing the background first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // All controller signals are connected before `controller_.start()` at the end of the
  // constructor, so nothing raised while starting is lost.
  connect(&controller_, &ShellController::sessionExpired, this, [this] { returnToSignIn(this); });
  connect(&controller_, &ShellController::pendingClaimsChanged, this, [this] { updateBadges(); });
  connect(&controller_, &ShellController::pendingClaimsCounted, this, [this](int count) {
    // If the settings tab is hidden there is no screen, and the count is dropped.
    if (SettingsScreen* settings = settingsScreen()) settings->setPendingClaims(count);
  });
  connect(&controller_, &ShellController::outletNameChanged, this, [this] { updateOutletChip(); });
  connect(&controller_, &ShellController::outletNameResolved, this, [this] { onOutletNameResolved(); });
  connect(&controller_, &ShellController::outletSwitchApplied, this, [this] { refreshAllTabs(); });
  connect(&controller_, &ShellController::outletSettled, this, [this] { startTabs(); });
  connect(&controller_, &ShellController::outletStateChanged, this, [this] { updateSelection(); });

  panel_ = new ShellContentPanel(this);
  stack_ = new QStackedWidget;
  panel_->setContent(stack_);
  // After the tab screens, which take the positions of the visible tabs.
  outletNotice_ = new OutletNotice;
  stack_->addWidget(outletNotice_);
  connect(outletNotice_, &OutletNotice::retryRequested, this, [this] { controller_.retryOutletLookup(); });
  rail_ = new ShellRail(this);
  connect(rail_, &ShellRail::destinationClicked, this, &MainScreen::onTabChanged);
  bottomBar_ = new ShellBottomBar(this);
  connect(bottomBar_, &ShellBottomBar::destinationClicked, this, &MainScreen::onTabChanged);
  SnackBarClearance::keepClear(bottomBar_);

  // Sized to every tab, shown or not, so slot `i` always matches `allTabs()[i]`.
  screens_.resize(ShellController::allTabs().size());
  // Before anything draws or loads: a tab the user may not see never exists.
  applyMenuPermissions();

  // An injected lifecycle in the options takes the place of the shared instance.
  AppLifecycle* lifecycle = options_.lifecycle ? options_.lifecycle : &AppLifecycle::instance();
  connect(lifecycle, &AppLifecycle::paused, this, [this] { controller_.pause(); });
  connect(lifecycle, &AppLifecycle::resumed, this, [this] { controller_.resume(); });

  // Started only after the widgets and screens exist, so its first signals find everything they
  // update.
  controller_.start();
}

MainScreen::~MainScreen() = default;

// ---- breakpoints and geometry ----

bool MainScreen::isTabletLayout(int windowWidth) { return isTabletWidth(windowWidth); }
bool MainScreen::isDesktopLayout(int windowWidth) { return isDesktopWidth(windowWidth); }
bool MainScreen::isLargeDesktop(int windowWidth) { return isLargeDesktopWidth(windowWidth); }

int MainScreen::shellMaxWidth(int windowWidth) {
  // For example, width 1700 gives a 1400-wide row, and width 1000 gives the full 1000.
  if (windowWidth >= 1900) return 1520;
  if (windowWidth >= 1600) return 1400;
  if (windowWidth >= 1080) return 1260;
  return windowWidth;
}

int MainScreen::railWidthFor(int windowWidth) {
  // Checked from the widest kind down and the first match wins; widths below tablet get 0, and
  // `relayout` hides the rail there.
  if (isLargeDesktop(windowWidth)) return 230;
  if (isDesktopLayout(windowWidth)) return 200;
  if (isTabletLayout(windowWidth)) return 84;
  return 0;
}

int MainScreen::outerMargin(int windowWidth) {
  if (isDesktopLayout(windowWidth)) return 14;
  if (isTabletLayout(windowWidth)) return 10;
  return 0;
}

// ---- tabs ----

QWidget* MainScreen::createScreen(const ShellTab& tab) {
  // A tab without a `create` function becomes the settings screen, wired back to the controller
  // and the work tabs.
  if (!tab.create) {
    auto* settings = new SettingsScreen;
    connect(settings, &SettingsScreen::outletChanged, this, [this] {
      // The controller learns of the switch first, then the hold placed by `switchPending` is
      // lifted.
      controller_.outletSwitched();
      holdTabsForOutletSwitch(false);
    });
    connect(settings, &SettingsScreen::pendingClaimsChanged, this, [this] { controller_.refreshPendingClaims(); });
    connect(settings, &SettingsScreen::switchPending, this, &MainScreen::holdTabsForOutletSwitch);
    return settings;
  }
  // A factory in the options, when set, replaces every work tab's own `create`.
  if (options_.tabFactory) return options_.tabFactory(tab.id);
  return tab.create();
}

void MainScreen::applyMenuPermissions() {
  // Order matters: the controller fixes the visible set, the stack is matched to it, then the
  // buttons are rebuilt from it and the selection is applied to both.
  controller_.applyMenuPermissions();
  syncScreens();
  rebuildDestinations();
  updateSelection();
}

void MainScreen::syncScreens() {
  const QList<ShellTab>& tabs = ShellController::allTabs();
  const QList<int>& visible = controller_.visible();
  for (int i = 0; i < tabs.size(); ++i) {
    QPointer<QWidget>& screen = screens_[i];
    const bool shown = visible.contains(i);
    // Missing screens are created for newly visible tabs; screens of hidden tabs leave the stack
    // before `deleteLater`, and their slot is cleared.
    if (shown && !screen) {
      screen = createScreen(tabs[i]);
      // A tab that shows up later loads at once if the outlet is known by then.
      if (auto* work = qobject_cast<ShellTabScreen*>(screen.data()); work && controller_.isOutletSettled())
        work->start();
    } else if (!shown && screen) {
      stack_->removeWidget(screen);
      screen->deleteLater();
      screen = nullptr;
    }
  }
  // The stack holds the shown screens in tab order.
  for (int position = 0; position < visible.size(); ++position) {
    QWidget* screen = screens_[visible[position]];
    if (stack_->indexOf(screen) != position) {
      stack_->removeWidget(screen);
      stack_->insertWidget(position, screen);
    }
  }
}

void MainScreen::rebuildDestinations() {
  const int width = this->width();
  QList<ShellTab> tabs;
  for (int i : controller_.visible()) tabs.append(ShellController::allTabs()[i]);
  // Label width is the rail width less 28, capped at 190: a 230 rail gives 190, a 200 rail gives
  // 172, an 84 rail gives 56.
  rail_->rebuild(tabs, isDesktopLayout(width), qMin(190, railWidthFor(width) - 28));
  bottomBar_->rebuild(tabs);
  updateOutletChip();
  updateBadges();
  updateSelection();
}

void MainScreen::updateSelection() {
  // With no visible tab there is nothing to select.
  if (controller_.visible().isEmpty()) return;
  const int current = controller_.currentIndex();
  // The cashier tab cannot show an outlet's stock without an outlet.
  const ShellController::OutletState outlet = controller_.outletState();
  // `Retrying` counts as having no outlet, just like `Unknown`.
  const bool noOutlet = outlet == ShellController::OutletState::Unknown ||
                        outlet == ShellController::OutletState::Retrying;
  if (noOutlet && controller_.currentTabId() == QLatin1String("pos")) {
    outletNotice_->showState(outlet);
    stack_->setCurrentWidget(outletNotice_);
  } else {
    // `currentIndex()` is a position in the visible list, which `syncScreens` made equal to the
    // stack index.
    stack_->setCurrentIndex(current);
  }
  for (const QList<NavDestination*>& buttons : {railDestinations(), barDestinations()})
    for (int i = 0; i < buttons.size(); ++i) buttons[i]->setSelected(i == current);
}

void MainScreen::updateBadges() {
  const QList<int>& visible = controller_.visible();
  for (int position = 0; position < visible.size(); ++position) {
    // Only tabs flagged `showClaimBadge` show the pending count; the rest get 0. The size check
    // skips a position when a button list is shorter than the visible list.
    const bool badged = ShellController::allTabs()[visible[position]].showClaimBadge;
    const int count = badged ? controller_.pendingClaims() : 0;
    for (const QList<NavDestination*>& buttons : {railDestinations(), barDestinations()})
      if (position < buttons.size()) buttons[position]->setBadgeCount(count);
  }
}

void MainScreen::updateOutletChip() { rail_->setOutletName(controller_.outletName()); }

void MainScreen::onTabChanged(int index) {
  // When the controller refuses the change, neither the selection nor any tab is touched.
  if (!controller_.selectTab(index)) return;
  updateSelection();
  // The settings tab's claim count is the controller's; a work tab reloads
  // itself, unless its first load is still waiting for the outlet.
  ShellTabScreen* tab = workTab(controller_.currentTabId());
  // A work tab whose first load is still waiting for the outlet is not refreshed here.
  if (tab && tab->isStarted()) tab->refreshData();
}

ShellTabScreen* MainScreen::workTab(const QString& id) const { return qobject_cast<ShellTabScreen*>(tabScreen(id)); }

void MainScreen::forEachWorkTab(const std::function<void(ShellTabScreen*)>& act) {
  // Looked up afresh at every step: what one tab does may end another.
  for (int i = 0; i < screens_.size(); ++i) {
    // `QPointer` reads null for a screen deleted by an earlier step, and `qobject_cast` of null is
    // null, so it is skipped.
    if (auto* tab = qobject_cast<ShellTabScreen*>(screens_[i].data())) act(tab);
  }
}

void MainScreen::startTabs() {
  forEachWorkTab([](ShellTabScreen* tab) { tab->start(); });
}

void MainScreen::holdTabsForOutletSwitch(bool pending) {
  forEachWorkTab([pending](ShellTabScreen* tab) { tab->holdForOutletSwitch(pending); });
}

void MainScreen::refreshAllTabs() {
  forEachWorkTab([](ShellTabScreen* tab) { tab->refreshAfterOutletSwitch(); });
}

// ---- inspection ----

QStringList MainScreen::visibleTabIds() const { return controller_.visibleTabIds(); }

QStringList MainScreen::visibleTabLabels() const {
  QStringList labels;
  for (int i : controller_.visible()) labels << ShellController::allTabs()[i].label;
  return labels;
}

QWidget* MainScreen::tabScreen(const QString& id) const {
  const QList<ShellTab>& tabs = ShellController::allTabs();
  for (int i = 0; i < tabs.size(); ++i) {
    // `value(i)` yields a null pointer for an empty slot, so a hidden tab answers null.
    if (tabs[i].id == id) return screens_.value(i).data();
  }
  return nullptr;
}

SettingsScreen* MainScreen::settingsScreen() const {
  return qobject_cast<SettingsScreen*>(tabScreen(QStringLiteral("settings")));
}

QWidget* MainScreen::shownPage() const { return stack_->currentWidget(); }
QWidget* MainScreen::navigationRail() const { return rail_; }
QWidget* MainScreen::bottomBar() const { return bottomBar_; }
QWidget* MainScreen::contentPanel() const { return panel_; }
QWidget* MainScreen::outletChip() const { return rail_->outletChip(); }
QList<NavDestination*> MainScreen::railDestinations() const { return rail_->destinations(); }
QList<NavDestination*> MainScreen::barDestinations() const { return bottomBar_->destinations(); }

// ---- layout ----

void MainScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The window the shell stands in is known by its first layout.
  PaymentWait::guardClose(window());
  // The buttons are rebuilt only when the width crosses the desktop breakpoint, since only then
  // does the rail's extended form change.
  if (rail_->isExtended() != isDesktopLayout(width())) rebuildDestinations();
  relayout();
}

void MainScreen::relayout() {
  const int w = width();
  const int h = height();
  // Below tablet width, the bottom bar takes `kHeight` at the bottom and the unrounded panel fills
  // the rest.
  if (!isTabletLayout(w)) {
    rail_->hide();
    bottomBar_->show();
    bottomBar_->setGeometry(0, h - ShellBottomBar::kHeight, w, ShellBottomBar::kHeight);
    panel_->setRounded(false);
    panel_->setGeometry(0, 0, w, h - ShellBottomBar::kHeight);
    return;
  }
  bottomBar_->hide();
  rail_->show();
  const int margin = outerMargin(w);
  const int rowWidth = qMin(w, shellMaxWidth(w));
  // The row is centred and then indented by the margin; with width 1700 the row is 1400, so it
  // starts 150 px in plus the margin.
  const int left = (w - rowWidth) / 2 + margin;
  const int railWidth = railWidthFor(w);
  const int innerHeight = qMax(0, h - 2 * margin);
  rail_->setGeometry(left, margin, railWidth, innerHeight);
  const int panelLeft = left + railWidth + margin;
  // Three margins come off the row (left of the rail, between rail and panel, right of the panel)
  // besides the rail; sizes are clamped so a tiny window gives 0, not a negative size.
  const int panelWidth = qMax(0, rowWidth - 2 * margin - railWidth - margin);
  panel_->setRounded(true);
  panel_->setGeometry(panelLeft, margin, panelWidth, innerHeight);
}

void MainScreen::paintEvent(QPaintEvent*) {
  QPainter p(this);
  // The tablet and desktop layout shows a softer surface around the rounded panel; narrow widths
  // use the plain page colour.
  p.fillRect(rect(), isTabletLayout(width()) ? AppPalette::softSurface : AppPalette::page);
}

// ---- the outlet name ----

void MainScreen::onOutletNameResolved() {
  // Each screen is told only if its tab currently exists.
  if (ShellTabScreen* pos = workTab(QStringLiteral("pos"))) pos->refreshOutletName();
  if (SettingsScreen* settings = settingsScreen()) settings->refreshOutletName();
}
