#include "screens/shell/settings_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "navigation/navigator_key.h"
#include "screens/shell/about_screen.h"
#include "screens/shell/role_label.h"
#include "screens/shell/screen_factory.h"
#include "screens/shell/screen_navigation.h"
#include "screens/shell/store_profile_screen.h"
#include "services/session/preferences.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "theme/breakpoints.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/confirm_dialog.h"
#include "widgets/elided_label.h"
#include "widgets/outlet_switcher_sheet.h"
#include "screens/shell/payment_wait.h"
#include "widgets/page_scaffold.h"
#include "widgets/rounded_box.h"
#include "widgets/settings_menu_tile.h"

namespace {

constexpr int kPagePadding = 16;

void showSnack(const QWidget* from, const QString& text, SnackKind kind) {
  if (Navigator* nav = navigatorFor(from)) nav->showSnackBar(text, kind);
}

}  // namespace

SettingsScreen::SettingsScreen(std::function<void()> onOutletChanged, std::function<void()> onPendingClaimsChanged,
                               QWidget* parent)
    : QWidget(parent),
      _onOutletChanged(std::move(onOutletChanged)),
      _onPendingClaimsChanged(std::move(onPendingClaimsChanged)) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  _scaffold = new PageScaffold(QStringLiteral("Pengaturan"), false, this);
  _scroll = _scaffold->scrollArea();
  _scroll->setOuterMargins(kPagePadding, kPagePadding, kPagePadding, kPagePadding);
  _column = _scroll->columnWidget();
  _columnLayout = _scroll->column();
  page->addWidget(_scaffold);

  connect(&_controller, &SettingsController::changed, this, [this] { _rebuild(); });
  connect(&_controller, &SettingsController::switchFailed, this, [this](const QString& message) {
    if (_onSwitchPending) _onSwitchPending(false);
    showSnack(this, message, SnackKind::Error);
  });
  connect(&_controller, &SettingsController::switchStarted, this, [this] {
    if (_onSwitchPending) _onSwitchPending(true);
  });
  connect(&_controller, &SettingsController::outletSwitched, this, [this](const QString& name) {
    if (_onOutletChanged) _onOutletChanged();
    showSnack(this, QStringLiteral("Beralih ke ") + name, SnackKind::Success);
  });
  _controller.readStoredSession();
  _rebuild();
  _controller.loadOutlets();
}

void SettingsScreen::refreshOutletName() {
  if (_controller.refreshOutletName()) _rebuild();
}

std::optional<int> SettingsScreen::_contentMaxWidth(int windowWidth) {
  if (!isTabletWidth(windowWidth)) return std::nullopt;
  if (windowWidth >= 1850) return 980;
  if (windowWidth >= 1500) return 900;
  if (windowWidth >= 1080) return 820;
  return std::nullopt;
}

void SettingsScreen::setPendingClaims(int count) {
  if (_controller.setPendingClaims(count)) _rebuild();
}

QStringList SettingsScreen::menuTitles() const {
  QStringList titles;
  for (const SettingsMenuTile* tile : _tiles) titles << tile->title();
  return titles;
}

SettingsMenuTile* SettingsScreen::menuTile(const QString& title) const {
  for (SettingsMenuTile* tile : _tiles) {
    if (tile->title() == title) return tile;
  }
  return nullptr;
}

QWidget* SettingsScreen::_buildProfileCard() {
  const SettingsState& state = _controller.state();
  auto* card = RoundedBox::card();
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(16, 16, 16, 16);
  row->setSpacing(14);

  auto* avatar = new QLabel(card);
  avatar->setFixedSize(56, 56);
  avatar->setAlignment(Qt::AlignCenter);
  avatar->setPixmap(AppIcons::pixmap(QStringLiteral("person"), AppPalette::primary, 28));
  avatar->setStyleSheet(AppStyles::fill(AppPalette::primaryTint, 16));
  row->addWidget(avatar, 0, Qt::AlignTop);

  auto* texts = new QVBoxLayout;
  texts->setSpacing(3);
  auto* name = new ElidedLabel(state.userName.isEmpty() ? QStringLiteral("Pengguna") : state.userName, card);
  name->setObjectName(QStringLiteral("profileName"));
  name->setFont(AppTheme::font(17, QFont::Bold));
  name->setStyleSheet(AppStyles::textColour(AppPalette::ink));
  texts->addWidget(name);
  auto* email = new ElidedLabel(state.userEmail.isEmpty() ? QStringLiteral("-") : state.userEmail, card);
  email->setObjectName(QStringLiteral("profileEmail"));
  email->setFont(AppTheme::font(13));
  email->setStyleSheet(AppStyles::textColour(AppPalette::muted));
  texts->addWidget(email);
  if (!state.userRole.isEmpty()) {
    auto* pill = new QLabel(roleLabel(state.userRole), card);
    pill->setObjectName(QStringLiteral("rolePill"));
    pill->setFont(AppTheme::font(11.5, QFont::DemiBold));
    pill->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 8px; padding: 2px 10px;")
                            .arg(AppPalette::css(AppPalette::primaryTint), AppPalette::css(AppPalette::primaryDeep)));
    texts->addSpacing(4);
    texts->addWidget(pill, 0, Qt::AlignLeft);
  }
  if (!state.outletName.isEmpty()) {
    auto* outletRow = new QHBoxLayout;
    outletRow->setSpacing(6);
    auto* icon = new QLabel(card);
    icon->setPixmap(AppIcons::pixmap(QStringLiteral("storefront"), AppPalette::muted, 16));
    outletRow->addWidget(icon);
    auto* outlet = new ElidedLabel(state.outletName, card);
    outlet->setObjectName(QStringLiteral("profileOutlet"));
    outlet->setFont(AppTheme::font(13, QFont::Medium));
    outlet->setStyleSheet(AppStyles::textColour(AppPalette::inkSoft));
    outletRow->addWidget(outlet, 1);
    texts->addSpacing(4);
    texts->addLayout(outletRow);
  }
  row->addLayout(texts, 1);
  return card;
}

SettingsMenuTile* SettingsScreen::_buildMenuItem(const SettingsEntry& entry) {
  auto* tile = new SettingsMenuTile(entry.icon, entry.title, entry.subtitle, entry.badgeCount);
  const SettingsEntry::Kind kind = entry.kind;
  connect(tile, &QAbstractButton::clicked, this, [this, kind] { _onEntryTapped(kind); });
  _tiles.append(tile);
  return tile;
}

void SettingsScreen::_onEntryTapped(SettingsEntry::Kind kind) {
  switch (kind) {
    case SettingsEntry::Kind::SwitchOutlet: _showOutletSwitcher(); break;
    case SettingsEntry::Kind::ConfirmClaims: _scope.start(_openRedemptions()); break;
    case SettingsEntry::Kind::Laundry: _push(ScreenFactory::createLaundryBoardScreen()); break;
    case SettingsEntry::Kind::StoreProfile: _push(new StoreProfileScreen); break;
    case SettingsEntry::Kind::Printer: _push(ScreenFactory::createPrinterSettingsScreen()); break;
    case SettingsEntry::Kind::Receipt: _push(ScreenFactory::createReceiptSettingsScreen()); break;
    case SettingsEntry::Kind::About: _push(new AboutScreen); break;
  }
}

void SettingsScreen::_rebuild() {
  _tiles.clear();
  while (QLayoutItem* item = _columnLayout->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  _logoutButton = nullptr;

  _columnLayout->addWidget(_buildProfileCard());
  _columnLayout->addSpacing(24);

  QList<SettingsMenuTile*> entries;
  for (const SettingsEntry& entry : SettingsController::entries(_controller.state())) entries << _buildMenuItem(entry);
  for (int i = 0; i < entries.size(); ++i) {
    if (i > 0) _columnLayout->addSpacing(10);
    _columnLayout->addWidget(entries[i]);
  }

  _columnLayout->addSpacing(32);
  _logoutButton = new QPushButton(AppIcons::icon(QStringLiteral("logout"), AppPalette::danger, 20),
                                  QStringLiteral("Keluar"));
  _logoutButton->setObjectName(QStringLiteral("logoutButton"));
  _logoutButton->setFixedHeight(50);
  _logoutButton->setCursor(Qt::PointingHandCursor);
  _logoutButton->setFont(AppTheme::font(15, QFont::DemiBold));
  _logoutButton->setStyleSheet(
      QStringLiteral("#logoutButton { background: %1; color: %2; border: 1.5px solid %2; border-radius: 14px; }"
                     "#logoutButton:hover { background: %3; }")
          .arg(AppPalette::css(AppPalette::white), AppPalette::css(AppPalette::danger),
               AppPalette::css(AppPalette::dangerTint)));
  connect(_logoutButton, &QPushButton::clicked, this, [this] { _scope.start(_handleLogout()); });
  _columnLayout->addWidget(_logoutButton);
  _columnLayout->addStretch(1);
  _applyWidthCap();
}

void SettingsScreen::_applyWidthCap() {
  // Measured on the window, not on the shell's panel this tab stands in.
  _scroll->setMaxColumnWidth(_contentMaxWidth(window()->width()).value_or(0));
}

void SettingsScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  _applyWidthCap();
}

void SettingsScreen::_push(QWidget* page) {
  if (Navigator* nav = navigatorFor(this)) {
    nav->pushRoute(page);
  } else {
    delete page;
  }
}

QCoro::Task<> SettingsScreen::_openRedemptions() {
  AliveGuard alive(this);
  Navigator* nav = navigatorFor(this);
  if (!nav) co_return;
  co_await nav->push(ScreenFactory::createRedemptionScreen());
  if (!alive) co_return;
  // Whether or not anything was handed over, the count may have moved.
  if (_onPendingClaimsChanged) _onPendingClaimsChanged();
}

void SettingsScreen::_showOutletSwitcher() {
  const qint64 current = Preferences::get(PreferenceKeys::outletId);
  Navigator* nav = navigatorFor(this);
  if (!nav) return;
  BottomSheetOptions options;
  options.maxHeightFactor = 0.7;
  auto* sheet = new OutletSwitcherSheet(_controller.state().outlets, current, _controller.switchingOutletId(),
                                        [this](const Outlet& outlet) { _onSwitchChosen(outlet); });
  _sheet = nav->openBottomSheet(sheet, options);
}

void SettingsScreen::_onSwitchChosen(const Outlet& outlet) {
  // A tap during a switch does nothing, the sheet stays.
  if (_controller.switchOutlet(outlet)) _sheet.close();
}

QCoro::Task<> SettingsScreen::_handleLogout() {
  AliveGuard alive(this);
  Navigator* nav = navigatorFor(this);
  if (!nav) co_return;
  DialogOptions options;
  options.maxWidth = 420;
  const std::optional<bool> answer = co_await nav->showDialog<bool>(
      new ConfirmDialog(QStringLiteral("Konfirmasi Logout"), QStringLiteral("Apakah Anda yakin ingin keluar?"),
                        QStringLiteral("Batal"), QStringLiteral("Keluar")),
      options);
  if (!alive || !answer.value_or(false)) co_return;
  // A payment on its way is waited for and its outcome shown first.
  QCoro::Task<bool> waiting = PaymentWait::beforeLeaving(this);
  const bool goOn = co_await std::move(waiting);
  if (!alive || !goOn) co_return;
  QCoro::Task<> leaving = _controller.signOut();
  co_await std::move(leaving);
  if (!alive) co_return;
  returnToSignIn(this);
}
