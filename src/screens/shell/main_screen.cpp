#include "screens/shell/main_screen.h"

#include <algorithm>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/app_lifecycle.h"
#include "app/navigator.h"
#include "app/snack_bar_clearance.h"
#include "screens/shell/screen_factory.h"
#include "screens/shell/screen_navigation.h"
#include "screens/shell/settings_screen.h"
#include "screens/shell/shell_tab_screen.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "theme/breakpoints.h"
#include "widgets/elided_label.h"
#include "widgets/nav_destination.h"

namespace {

constexpr int kPanelRadius = 22;
constexpr int kRailRadius = 22;
constexpr int kBottomBarHeight = AppTheme::kNavigationBarHeight + 4;
// Where the rail's destinations sit in the height left free: near the top.
constexpr int kGroupAboveShare = 9;
constexpr int kGroupBelowShare = 91;

}  // namespace

// The content of the selected tab, on a rounded panel with a light border from
// tablet width on and edge to edge on a phone.
class ShellContentPanel : public QWidget {
 public:
  explicit ShellContentPanel(QWidget* parent) : QWidget(parent) {}

  void setRounded(bool rounded) {
    rounded_ = rounded;
    placeContent();
    update();
  }
  void setContent(QWidget* content) {
    content_ = content;
    content_->setParent(this);
    placeContent();
  }

 protected:
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    placeContent();
  }
  void paintEvent(QPaintEvent*) override {
    if (!rounded_) return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppPalette::border, 1));
    p.setBrush(AppPalette::page);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kPanelRadius, kPanelRadius);
  }

 private:
  void placeContent() {
    if (!content_) return;
    if (!rounded_) {
      content_->setGeometry(rect());
      content_->clearMask();
      return;
    }
    // Inside the border line, clipped to the inner radius.
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    content_->setGeometry(inner);
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, inner.width(), inner.height()), kPanelRadius - 1, kPanelRadius - 1);
    content_->setMask(QRegion(path.toFillPolygon().toPolygon()));
  }

  QWidget* content_ = nullptr;
  bool rounded_ = false;
};

// The navigation rail: a white rounded card with its head and the
// destinations grouped near the top.
class ShellRail : public QWidget {
 public:
  explicit ShellRail(QWidget* parent) : QWidget(parent) {}
  bool extended = false;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(AppPalette::border, 1));
    p.setBrush(AppPalette::white);
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kRailRadius, kRailRadius);
  }
};

namespace {

// The white bottom bar with its thin top rule.
class ShellBottomBar : public QWidget {
 public:
  explicit ShellBottomBar(QWidget* parent) : QWidget(parent) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), AppPalette::white);
    p.fillRect(QRect(0, 0, width(), 1), AppPalette::border);
  }
};

QLabel* storefrontTile(QWidget* parent) {
  auto* tile = new QLabel(parent);
  tile->setFixedSize(44, 44);
  tile->setAlignment(Qt::AlignCenter);
  tile->setPixmap(AppIcons::pixmap(QStringLiteral("storefront"), AppPalette::white, 24));
  tile->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2);"
                                     " border-radius: 14px;")
                          .arg(AppPalette::css(AppPalette::primary), AppPalette::css(AppPalette::primaryDark)));
  return tile;
}

void clearLayout(QLayout* layout) {
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    if (QLayout* inner = item->layout()) clearLayout(inner);
    delete item;
  }
}

}  // namespace

MainScreen::MainScreen(QWidget* parent) : MainScreen(Options{}, parent) {}

MainScreen::MainScreen(Options options, QWidget* parent)
    : QWidget(parent),
      _options(std::move(options)),
      _controller(_options) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  connect(&_controller, &ShellController::sessionExpired, this, [this] { returnToSignIn(this); });
  connect(&_controller, &ShellController::pendingClaimsChanged, this, [this] { _updateBadges(); });
  connect(&_controller, &ShellController::pendingClaimsCounted, this, [this](int count) {
    if (SettingsScreen* settings = settingsScreen()) settings->setPendingClaims(count);
  });
  connect(&_controller, &ShellController::outletNameChanged, this, [this] { _updateOutletChip(); });
  connect(&_controller, &ShellController::outletNameResolved, this, [this] { _onOutletNameResolved(); });
  connect(&_controller, &ShellController::outletSwitchApplied, this, [this] { _refreshAllTabs(); });
  connect(&_controller, &ShellController::outletSettled, this, [this] { _startTabs(); });

  _panel = new ShellContentPanel(this);
  _stack = new QStackedWidget;
  _panel->setContent(_stack);
  _rail = new ShellRail(this);
  _bottomBar = new ShellBottomBar(this);
  new QHBoxLayout(_bottomBar);
  SnackBarClearance::keepClear(_bottomBar);
  new QVBoxLayout(_rail);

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
  if (tab.id == QLatin1String("settings")) {
    return new SettingsScreen([this] { _controller.outletSwitched(); }, [this] { _controller.refreshPendingClaims(); });
  }
  if (_options.tabFactory) return _options.tabFactory(tab.id);
  if (tab.id == QLatin1String("pos")) return ScreenFactory::createPosTab();
  if (tab.id == QLatin1String("history")) return ScreenFactory::createHistoryTab();
  if (tab.id == QLatin1String("finance")) return ScreenFactory::createFinanceTab();
  return ScreenFactory::createReportTab();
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
  const bool extended = _isDesktopLayout(width);
  _rail->extended = extended;

  auto* railLayout = static_cast<QVBoxLayout*>(_rail->layout());
  clearLayout(railLayout);
  _railButtons.clear();
  _chip = nullptr;
  _chipText = nullptr;
  railLayout->setContentsMargins(extended ? 14 : 4, 16, extended ? 14 : 4, 16);
  railLayout->setSpacing(0);

  if (extended) {
    auto* head = new QHBoxLayout;
    head->setSpacing(12);
    head->addWidget(storefrontTile(_rail));
    auto* title = new QLabel(QStringLiteral("Kaveron POS"), _rail);
    title->setFont(AppTheme::font(16, QFont::Bold));
    title->setStyleSheet(QStringLiteral("color: %1;").arg(AppPalette::css(AppPalette::ink)));
    head->addWidget(title, 1);
    railLayout->addLayout(head);

    _chip = new QWidget(_rail);
    _chip->setObjectName(QStringLiteral("outletChip"));
    _chip->setStyleSheet(QStringLiteral("#outletChip { background: %1; border: 1px solid %2; border-radius: 10px; }")
                             .arg(AppPalette::css(AppPalette::softSurface), AppPalette::css(AppPalette::border)));
    auto* chipRow = new QHBoxLayout(_chip);
    chipRow->setContentsMargins(8, 5, 10, 5);
    chipRow->setSpacing(6);
    auto* chipIcon = new QLabel(_chip);
    chipIcon->setPixmap(AppIcons::pixmap(QStringLiteral("storefront"), AppPalette::muted, 14));
    chipRow->addWidget(chipIcon);
    _chipText = new ElidedLabel(QString(), _chip);
    _chipText->setFont(AppTheme::font(12, QFont::DemiBold));
    _chipText->setStyleSheet(QStringLiteral("color: %1; background: transparent; border: none;").arg(AppPalette::css(AppPalette::inkSoft)));
    chipRow->addWidget(_chipText, 1);
    railLayout->addSpacing(12);
    railLayout->addWidget(_chip);
  } else {
    railLayout->addWidget(storefrontTile(_rail), 0, Qt::AlignHCenter);
  }

  railLayout->addStretch(kGroupAboveShare);
  auto* group = new QVBoxLayout;
  group->setSpacing(extended ? 6 : 8);
  for (int position = 0; position < _controller.visible().size(); ++position) {
    const ShellTab& tab = ShellController::allTabs()[_controller.visible()[position]];
    auto* button = new NavDestination(tab.icon, tab.label,
                                      extended ? NavDestination::Shape::Extended : NavDestination::Shape::Stacked, _rail);
    if (extended) button->setMinimumWidth(qMin(190, _railWidth(width) - 28));
    button->setFixedHeight(extended ? 48 : 62);
    connect(button, &QAbstractButton::clicked, this, [this, position] { _onTabChanged(position); });
    group->addWidget(button);
    _railButtons.append(button);
  }
  railLayout->addLayout(group);
  railLayout->addStretch(kGroupBelowShare);

  auto* barLayout = static_cast<QHBoxLayout*>(_bottomBar->layout());
  clearLayout(barLayout);
  _barButtons.clear();
  barLayout->setContentsMargins(4, 6, 4, 6);
  barLayout->setSpacing(0);
  for (int position = 0; position < _controller.visible().size(); ++position) {
    const ShellTab& tab = ShellController::allTabs()[_controller.visible()[position]];
    auto* button = new NavDestination(tab.icon, tab.label, NavDestination::Shape::Stacked, _bottomBar);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    connect(button, &QAbstractButton::clicked, this, [this, position] { _onTabChanged(position); });
    barLayout->addWidget(button, 1);
    _barButtons.append(button);
  }
  _updateOutletChip();
  _updateBadges();
  _updateSelection();
}

void MainScreen::_updateSelection() {
  if (_controller.visible().isEmpty()) return;
  const int current = _controller.currentIndex();
  _stack->setCurrentIndex(current);
  for (int i = 0; i < _railButtons.size(); ++i) _railButtons[i]->setSelected(i == current);
  for (int i = 0; i < _barButtons.size(); ++i) _barButtons[i]->setSelected(i == current);
}

void MainScreen::_updateBadges() {
  const QList<int>& visible = _controller.visible();
  for (int position = 0; position < visible.size(); ++position) {
    const bool badged = ShellController::allTabs()[visible[position]].showClaimBadge;
    const int count = badged ? _controller.pendingClaims() : 0;
    if (position < _railButtons.size()) _railButtons[position]->setBadgeCount(count);
    if (position < _barButtons.size()) _barButtons[position]->setBadgeCount(count);
  }
}

void MainScreen::_updateOutletChip() {
  if (!_chip) return;
  _chipText->setText(_controller.outletName());
  _chip->setVisible(!_controller.outletName().isEmpty());
}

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

void MainScreen::_startTabs() {
  for (const char* id : {"pos", "history", "finance", "report"}) {
    if (ShellTabScreen* tab = _workTab(QString::fromLatin1(id))) tab->start();
  }
}

void MainScreen::_refreshAllTabs() {
  for (const char* id : {"pos", "history", "finance", "report"}) {
    if (ShellTabScreen* tab = _workTab(QString::fromLatin1(id))) tab->refreshAfterOutletSwitch();
  }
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

QWidget* MainScreen::navigationRail() const { return _rail; }
QWidget* MainScreen::bottomBar() const { return _bottomBar; }
QWidget* MainScreen::contentPanel() const { return _panel; }
QWidget* MainScreen::outletChip() const { return _chip; }

// ---- layout ----

void MainScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (_rail->extended != _isDesktopLayout(width())) _rebuildDestinations();
  _relayout();
}

void MainScreen::_relayout() {
  const int w = width();
  const int h = height();
  if (!_isTabletLayout(w)) {
    _rail->hide();
    _bottomBar->show();
    _bottomBar->setGeometry(0, h - kBottomBarHeight, w, kBottomBarHeight);
    _panel->setRounded(false);
    _panel->setGeometry(0, 0, w, h - kBottomBarHeight);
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
