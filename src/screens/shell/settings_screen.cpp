/*
 * The settings tab as a widget. Inside the scaffold's scrolling column it builds a profile card,
 * one tile for each entry the controller allows, and a sign-out button, and it turns taps into
 * pushed pages, the outlet sheet or the sign-out flow. The controller holds the state, and its
 * changed signal rebuilds the whole column. Its switch signals are passed on to the shell as
 * switchPending and outletChanged, together with a snack bar. The claim screen and the sign-out
 * are coroutines started through scope_, and each checks an AliveGuard after every await. The
 * column's width cap is recomputed from the window width on each rebuild and resize.
 */
#include "screens/shell/settings_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "navigation/navigator_key.h"
#include "screens/ports/screen_factory.h"
#include "screens/ports/screen_navigation.h"
#include "screens/shell/about_screen.h"
#include "screens/shell/role_label.h"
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

// Without a navigator for the widget the message is dropped and nothing is shown.
void showSnack(const QWidget* from, const QString& text, SnackKind kind) {
  if (Navigator* nav = navigatorFor(from)) nav->showSnackBar(text, kind);
}

}  // namespace

SettingsScreen::SettingsScreen(QWidget* parent) : QWidget(parent) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  scaffold_ = new PageScaffold(QStringLiteral("Pengaturan"), false, this);
  scroll_ = scaffold_->scrollArea();
  scroll_->setOuterMargins(kPagePadding, kPagePadding, kPagePadding, kPagePadding);
  column_ = scroll_->columnWidget();
  columnLayout_ = scroll_->column();
  page->addWidget(scaffold_);

  // Any change redraws the whole column; there is no partial update of single tiles.
  connect(&controller_, &SettingsController::changed, this, [this] { rebuild(); });
  // A failed switch clears the shell's pending flag here. A switch that succeeds never sends
  // switchPending(false): outletChanged is what ends it.
  connect(&controller_, &SettingsController::switchFailed, this, [this](const QString& message) {
    emit switchPending(false);
    showSnack(this, message, SnackKind::Error);
  });
  connect(&controller_, &SettingsController::switchStarted, this, [this] { emit switchPending(true); });
  connect(&controller_, &SettingsController::outletSwitched, this, [this](const QString& name) {
    emit outletChanged();
    showSnack(this, QStringLiteral("Beralih ke ") + name, SnackKind::Success);
  });
  // The stored session is read before the first rebuild, so the user and outlet show at once. The
  // outlet load starts last, and anything it changes later reaches the screen through changed.
  controller_.readStoredSession();
  rebuild();
  controller_.loadOutlets();
}

// The controller returns false when the name is the same, so the tiles are only torn down when
// something will actually look different.
void SettingsScreen::refreshOutletName() {
  if (controller_.refreshOutletName()) rebuild();
}

// The thresholds are checked from the widest down, so the first match wins. For example, 1600
// gives 900 and 1900 gives 980. A tablet width below 1080, or any width that is not tablet width,
// gives no cap.
std::optional<int> SettingsScreen::contentMaxWidth(int windowWidth) {
  if (!isTabletWidth(windowWidth)) return std::nullopt;
  if (windowWidth >= 1850) return 980;
  if (windowWidth >= 1500) return 900;
  if (windowWidth >= 1080) return 820;
  return std::nullopt;
}

void SettingsScreen::setPendingClaims(int count) {
  if (controller_.setPendingClaims(count)) rebuild();
}

QStringList SettingsScreen::menuTitles() const {
  QStringList titles;
  for (const SettingsMenuTile* tile : tiles_) titles << tile->title();
  return titles;
}

// Returns the first tile whose title matches exactly, or null when none does.
SettingsMenuTile* SettingsScreen::menuTile(const QString& title) const {
  for (SettingsMenuTile* tile : tiles_) {
    if (tile->title() == title) return tile;
  }
  return nullptr;
}

// An empty name shows "Pengguna" and an empty email shows "-". The role pill and the outlet row
// are left out entirely when their values are empty. The text column gets stretch 1, so the elided
// labels take the width that remains beside the avatar.
QWidget* SettingsScreen::buildProfileCard() {
  const SettingsState& state = controller_.state();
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

// The kind is copied out of the entry because the entry list in rebuild is a temporary. The lambda
// keeps only the enum value, not a reference into that list.
SettingsMenuTile* SettingsScreen::buildMenuItem(const SettingsEntry& entry) {
  auto* tile = new SettingsMenuTile(entry.icon, entry.title, entry.subtitle, entry.badgeCount);
  const SettingsEntry::Kind kind = entry.kind;
  connect(tile, &QAbstractButton::clicked, this, [this, kind] { onEntryTapped(kind); });
  tiles_.append(tile);
  return tile;
}

// Only the claim screen goes through scope_, because it waits for that screen to close. Every
// other page is pushed and not followed.
void SettingsScreen::onEntryTapped(SettingsEntry::Kind kind) {
  switch (kind) {
    case SettingsEntry::Kind::SwitchOutlet: showOutletSwitcher(); break;
    case SettingsEntry::Kind::ConfirmClaims: scope_.start(openRedemptions()); break;
    case SettingsEntry::Kind::Laundry: push(ScreenFactory::createLaundryBoardScreen()); break;
    case SettingsEntry::Kind::StoreProfile: push(new StoreProfileScreen); break;
    case SettingsEntry::Kind::Printer: push(ScreenFactory::createPrinterSettingsScreen()); break;
    case SettingsEntry::Kind::Receipt: push(ScreenFactory::createReceiptSettingsScreen()); break;
    case SettingsEntry::Kind::About: push(new AboutScreen); break;
  }
}

// tiles_ is emptied first because every tile is about to be destroyed. Spacers and stretches carry
// no widget and go away with their layout item. Widgets are handed to deleteLater, which destroys
// them only once control is back in the event loop.
void SettingsScreen::rebuild() {
  tiles_.clear();
  while (QLayoutItem* item = columnLayout_->takeAt(0)) {
    if (QWidget* w = item->widget()) w->deleteLater();
    delete item;
  }
  // Reset here so that logoutButton() never returns the button that is now waiting to be deleted.
  logoutButton_ = nullptr;

  columnLayout_->addWidget(buildProfileCard());
  columnLayout_->addSpacing(24);

  QList<SettingsMenuTile*> entries;
  for (const SettingsEntry& entry : SettingsController::entries(controller_.state())) entries << buildMenuItem(entry);
  // The 10 px spacing goes only between tiles: none before the first and none after the last.
  for (int i = 0; i < entries.size(); ++i) {
    if (i > 0) columnLayout_->addSpacing(10);
    columnLayout_->addWidget(entries[i]);
  }

  columnLayout_->addSpacing(32);
  logoutButton_ =
      new QPushButton(AppIcons::icon(QStringLiteral("logout"), AppPalette::danger, 20), QStringLiteral("Keluar"));
  logoutButton_->setObjectName(QStringLiteral("logoutButton"));
  logoutButton_->setFixedHeight(50);
  logoutButton_->setCursor(Qt::PointingHandCursor);
  logoutButton_->setFont(AppTheme::font(15, QFont::DemiBold));
  // The height stands in the style sheet too: the buttons' 52 there would
  // otherwise outgrow the 50 and cut off the bottom border.
  logoutButton_->setStyleSheet(
      QStringLiteral("#logoutButton { background: %1; color: %2; border: 1.5px solid %2; border-radius: 14px;"
                     " min-height: 46px; max-height: 46px; }"
                     "#logoutButton:hover { background: %3; }")
          .arg(AppPalette::css(AppPalette::white), AppPalette::css(AppPalette::danger),
               AppPalette::css(AppPalette::dangerTint)));
  connect(logoutButton_, &QPushButton::clicked, this, [this] { scope_.start(handleLogout()); });
  columnLayout_->addWidget(logoutButton_);
  // The trailing stretch keeps the content at the top when the column is taller than its contents.
  columnLayout_->addStretch(1);
  // Applied after every rebuild so the freshly built column takes the current cap.
  applyWidthCap();
}

// No cap is passed to the scroll area as 0.
void SettingsScreen::applyWidthCap() {
  // Measured on the window, not on the shell's panel this tab stands in.
  scroll_->setMaxColumnWidth(contentMaxWidth(window()->width()).value_or(0));
}

void SettingsScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyWidthCap();
}

// The navigator takes the page. When there is none, the page was never shown and has no parent, so
// it is deleted here and not leaked.
void SettingsScreen::push(QWidget* page) {
  if (Navigator* nav = navigatorFor(this)) {
    nav->pushRoute(page);
  } else {
    delete page;
  }
}

// The push is awaited until the claim screen closes. If the tab was destroyed meanwhile, it stops
// without emitting anything.
QCoro::Task<> SettingsScreen::openRedemptions() {
  AliveGuard alive(this);
  Navigator* nav = navigatorFor(this);
  if (!nav) co_return;
  co_await nav->push(ScreenFactory::createRedemptionScreen());
  if (!alive) co_return;
  // Whether or not anything was handed over, the count may have moved.
  emit pendingClaimsChanged();
}

void SettingsScreen::showOutletSwitcher() {
  // The current outlet id and any in-flight switch are both passed to the sheet. sheet_ keeps the
  // handle so that a later choice can close the sheet.
  const qint64 current = Preferences::get(PreferenceKeys::outletId);
  Navigator* nav = navigatorFor(this);
  if (!nav) return;
  BottomSheetOptions options;
  options.maxHeightFactor = 0.7;
  auto* sheet = new OutletSwitcherSheet(controller_.state().outlets, current, controller_.switchingOutletId(),
                                        [this](const Outlet& outlet) { onSwitchChosen(outlet); });
  sheet_ = nav->openBottomSheet(sheet, options);
}

// The sheet closes only when the controller accepted the switch.
void SettingsScreen::onSwitchChosen(const Outlet& outlet) {
  // A tap during a switch does nothing, the sheet stays.
  if (controller_.switchOutlet(outlet)) sheet_.close();
}

// The order is confirm, then wait for any payment under way, then sign out on the server, then
// return to sign-in. Every await is followed by an alive check, since the tab may be gone by the
// time it ends.
QCoro::Task<> SettingsScreen::handleLogout() {
  AliveGuard alive(this);
  Navigator* nav = navigatorFor(this);
  if (!nav) co_return;
  DialogOptions options;
  options.maxWidth = 420;
  const std::optional<bool> answer = co_await nav->showDialog<bool>(
      new ConfirmDialog(QStringLiteral("Konfirmasi Logout"), QStringLiteral("Apakah Anda yakin ingin keluar?"),
                        QStringLiteral("Batal"), QStringLiteral("Keluar")),
      options);
  // A dismissed dialog gives no answer, and value_or(false) treats it as "Batal".
  if (!alive || !answer.value_or(false)) co_return;
  // A payment on its way is waited for, and its outcome shown, before the
  // session it was sent in is cleared.
  QCoro::Task<bool> waiting = PaymentWait::beforeLeaving(this);
  const bool goOn = co_await std::move(waiting);
  // A false answer from the payment wait stops the sign-out and leaves the session as it is.
  if (!alive || !goOn) co_return;
  QCoro::Task<> leaving = controller_.signOut();
  co_await std::move(leaving);
  if (!alive) co_return;
  // Reached only when this widget outlived the server sign-out.
  returnToSignIn(this);
}
