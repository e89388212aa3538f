/*
 * Builds the read-only store profile page from what StoreProfileController holds. The constructor
 * wires the controller's signals and starts a load. Each changed signal then shows the scaffold's
 * loading or error state or, once a load has succeeded, throws away the previous page body and
 * builds a fresh one from the header, info, owner and outlets cards. Helpers in the anonymous
 * namespace build the repeated pieces, each parented to the card or row that shows it.
 */
#include "screens/shell/store_profile_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "screens/shell/role_label.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/error_view.h"
#include "widgets/network_logo.h"
#include "widgets/page_scaffold.h"
#include "widgets/rounded_box.h"
#include "widgets/widget_parts.h"

namespace {

// The indigo header card behind the logo and the store's name.
class GradientCard : public QWidget {
 public:
  explicit GradientCard(QWidget* parent = nullptr) : QWidget(parent) {}

 protected:
  // Fills the widget with a 20 px rounded shape and no border, its gradient running from primary
  // at the top-left corner to primaryLight at the bottom-right.
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(rect().topLeft(), rect().bottomRight());
    g.setColorAt(0, AppPalette::primary);
    g.setColorAt(1, AppPalette::primaryLight);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(QRectF(rect()), 20, 20);
  }
};

// The corner radius is a quarter of the side, using integer division: a 36 px square gets 9 px
// corners and a 40 px one gets 10 px.
QWidget* iconSquare(const QString& icon, const QColor& fill, const QColor& colour, int size, int iconSize,
                    QWidget* parent) {
  auto* square = new QLabel(parent);
  square->setFixedSize(size, size);
  square->setAlignment(Qt::AlignCenter);
  square->setPixmap(AppIcons::pixmap(icon, colour, iconSize));
  square->setStyleSheet(AppStyles::fill(fill, size / 4));
  return square;
}

// Makes a rounded label whose fill and text colour are set in its own stylesheet. It is used for
// the state in the header and on each outlet row.
QLabel* pill(const QString& text, const QColor& fill, const QColor& colour, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(AppTheme::font(11.5, QFont::DemiBold));
  label->setStyleSheet(QStringLiteral("background: %1; color: %2; border-radius: 9px; padding: 3px 10px;")
                           .arg(AppPalette::css(fill), AppPalette::css(colour)));
  return label;
}

// A small grey icon square, the label in small grey type and the value under it.
QWidget* infoRow(const QString& icon, const QString& label, const QString& value, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 10, 0, 10);
  layout->setSpacing(12);
  // Top alignment keeps the icon beside the label when a long value wraps onto several lines.
  layout->addWidget(iconSquare(icon, AppPalette::softSurface, AppPalette::muted, 36, 18, row), 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(AppText::label(label, 12, QFont::Medium, AppPalette::muted, row));
  QLabel* shown = AppText::label(value, 14.5, QFont::DemiBold, AppPalette::ink, row);
  shown->setWordWrap(true);
  // The value can be selected with the mouse, so an email or address can be copied.
  shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
  texts->addWidget(shown);
  layout->addLayout(texts, 1);
  return row;
}

// Rows come in with no parent and are reparented to the card here. A divider goes only between
// consecutive rows, so n rows get n - 1 dividers.
QWidget* section(const QString& title, const QList<QWidget*>& rows) {
  auto* card = RoundedBox::card();
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 8);
  column->setSpacing(0);
  column->addWidget(AppText::label(title, 16, QFont::Bold, AppPalette::ink, card));
  column->addSpacing(6);
  for (int i = 0; i < rows.size(); ++i) {
    if (i > 0) column->addWidget(WidgetParts::divider(card));
    rows[i]->setParent(card);
    column->addWidget(rows[i]);
  }
  return card;
}

}  // namespace

// The signals are connected before reload, so every changed signal of the first load reaches
// showReportState.
StoreProfileScreen::StoreProfileScreen(QWidget* parent) : QWidget(parent) {
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  scaffold_ = new PageScaffold(QStringLiteral("Informasi Toko"), true, this);
  // The scaffold makes the refresh button and returns it; refreshButton exposes it, and clicking
  // it starts a new load.
  refresh_ = scaffold_->addRefreshAction([this] { reload(); });
  CenteredScrollArea* scroll = scaffold_->scrollArea();
  scroll->setOuterMargins(16, 16, 16, 16);
  scroll->column()->setSpacing(20);
  page->addWidget(scaffold_);
  connect(&controller_, &StoreProfileController::changed, this, [this] { showReportState(); });
  connect(&controller_, &StoreProfileController::loadFinished, this, &StoreProfileScreen::loadFinished);
  reload();
}

void StoreProfileScreen::reload() { controller_.reload(); }

// The cast is attempted only while the scaffold is in its Error state; in any other state this
// returns null.
ErrorView* StoreProfileScreen::errorView() const {
  return scaffold_->state() == PageScaffold::State::Error ? qobject_cast<ErrorView*>(scaffold_->stateWidget()) : nullptr;
}

// Runs on every changed signal. Loading wins over an error, and an error over content, so a failed
// reload shows the error even though the controller keeps the data from the last good load.
void StoreProfileScreen::showReportState() {
  if (controller_.isLoading()) {
    scaffold_->showLoading();
    return;
  }
  if (controller_.error()) {
    scaffold_->showError(*controller_.error(), [this] { reload(); });
    return;
  }
  // The old page is hidden at once and deleted when control returns to the event loop, so it is
  // not destroyed in the middle of the current signal. content_ then points at the new page.
  if (content_) {
    content_->hide();
    content_->deleteLater();
  }
  content_ = buildPage();
  // addWidget reparents the new page into the scroll column, which owns it from here on.
  scaffold_->scrollArea()->column()->addWidget(content_);
  scaffold_->showContent();
}

// The header and info cards always appear; with no tenant loaded they show a default-constructed
// Tenant. The owner card needs a profile, and the outlets card needs a tenant with at least one
// outlet.
QWidget* StoreProfileScreen::buildPage() {
  auto* page = new QWidget;
  page->setObjectName(QStringLiteral("storeProfilePage"));
  auto* column = new QVBoxLayout(page);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(20);
  column->addWidget(buildStoreHeader());
  column->addWidget(buildInfoSection());
  if (QWidget* owner = buildOwnerSection()) column->addWidget(owner);
  if (controller_.tenant() && !controller_.tenant()->outlets.isEmpty()) column->addWidget(buildOutletsSection());
  column->addStretch(1);
  return page;
}

QWidget* StoreProfileScreen::buildStoreHeader() {
  // value_or copies the tenant, or yields an empty one, so the header still builds when no tenant
  // has loaded.
  const Tenant tenant = controller_.tenant().value_or(Tenant{});
  auto* card = new GradientCard;
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(20, 24, 20, 24);
  column->setSpacing(12);
  // logo_ is replaced on every build; the previous logo goes away with the old page's deleteLater.
  logo_ = new NetworkLogo(72, 18, card);
  logo_->setObjectName(QStringLiteral("storeLogo"));
  column->addWidget(logo_, 0, Qt::AlignHCenter);
  QLabel* name = AppText::label(tenant.name, 22, QFont::Bold, AppPalette::white, card);
  name->setObjectName(QStringLiteral("storeName"));
  name->setAlignment(Qt::AlignHCenter);
  name->setWordWrap(true);
  column->addWidget(name);
  QLabel* state = pill(tenant.isActive ? QStringLiteral("Aktif") : QStringLiteral("Tidak Aktif"),
                       AppPalette::withOpacity(AppPalette::white, 0.22), AppPalette::white, card);
  state->setObjectName(QStringLiteral("storeState"));
  column->addWidget(state, 0, Qt::AlignHCenter);
  logo_->setSource(tenant.logo);
  return card;
}

// Name and slug rows always show, even when empty. Email, phone and address rows appear only when
// their text is non-empty, so the card has two to five rows.
QWidget* StoreProfileScreen::buildInfoSection() {
  const Tenant tenant = controller_.tenant().value_or(Tenant{});
  QList<QWidget*> rows;
  rows << infoRow(QStringLiteral("storefront"), QStringLiteral("Nama Toko"), tenant.name, nullptr);
  rows << infoRow(QStringLiteral("link"), QStringLiteral("Slug"), tenant.slug, nullptr);
  if (!tenant.email.isEmpty()) rows << infoRow(QStringLiteral("mail"), QStringLiteral("Email"), tenant.email, nullptr);
  if (!tenant.phone.isEmpty())
    rows << infoRow(QStringLiteral("phone"), QStringLiteral("Telepon"), tenant.phone, nullptr);
  if (!tenant.address.isEmpty()) {
    rows << infoRow(QStringLiteral("location"), QStringLiteral("Alamat"), tenant.address, nullptr);
  }
  QWidget* card = section(QStringLiteral("Informasi Toko"), rows);
  card->setObjectName(QStringLiteral("infoSection"));
  return card;
}

// Returns null when no profile has loaded, and buildPage then leaves out the owner card.
QWidget* StoreProfileScreen::buildOwnerSection() {
  const std::optional<User>& profile = controller_.profile();
  if (!profile) return nullptr;
  QList<QWidget*> rows;
  rows << infoRow(QStringLiteral("person"), QStringLiteral("Nama"), profile->name, nullptr);
  rows << infoRow(QStringLiteral("mail"), QStringLiteral("Email"), profile->email, nullptr);
  rows << infoRow(QStringLiteral("badge"), QStringLiteral("Role"), roleLabel(profile->role), nullptr);
  QWidget* card = section(QStringLiteral("Pemilik / Pengguna"), rows);
  card->setObjectName(QStringLiteral("ownerSection"));
  return card;
}

// Requires tenant() to hold a value, which buildPage checks before calling. The title counts the
// outlets, for example "Outlet (3)" for three.
QWidget* StoreProfileScreen::buildOutletsSection() {
  const QList<Outlet>& outlets = controller_.tenant()->outlets;
  auto* card = RoundedBox::card();
  card->setObjectName(QStringLiteral("outletsSection"));
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(10);
  QLabel* title =
      AppText::label(QStringLiteral("Outlet (%1)").arg(outlets.size()), 16, QFont::Bold, AppPalette::ink, card);
  title->setObjectName(QStringLiteral("outletsTitle"));
  column->addWidget(title);
  for (const Outlet& outlet : outlets) {
    auto* row = new RoundedBox(AppPalette::white, AppPalette::border, 14, card);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(12);
    layout->addWidget(iconSquare(QStringLiteral("storefront"), AppPalette::primaryTint, AppPalette::primary, 40, 20, row),
                      0, Qt::AlignTop);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(AppText::label(outlet.name, 14.5, QFont::DemiBold, AppPalette::ink, row));
    texts->addWidget(AppText::label(outlet.code, 12.5, QFont::Medium, AppPalette::muted, row));
    if (!outlet.address.isEmpty()) {
      QLabel* address = AppText::label(outlet.address, 12.5, QFont::Normal, AppPalette::faint, row);
      address->setWordWrap(true);
      // At most two lines.
      address->setMaximumHeight(address->fontMetrics().lineSpacing() * 2 + 2);
      texts->addWidget(address);
    }
    layout->addLayout(texts, 1);
    // Each outlet's isActive picks both the pill's text and its pair of palette colours.
    QLabel* state = outlet.isActive
                        ? pill(QStringLiteral("Aktif"), AppPalette::successTint, AppPalette::successDeep, row)
                        : pill(QStringLiteral("Nonaktif"), AppPalette::dangerSoft, AppPalette::dangerDeep, row);
    state->setObjectName(QStringLiteral("outletState"));
    layout->addWidget(state, 0, Qt::AlignTop);
    column->addWidget(row);
  }
  return card;
}
