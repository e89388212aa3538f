/*
 * Builds the fixed "Tentang Aplikasi" page inside a `PageScaffold` whose scroll column receives,
 * in order, a header card, a text section, a feature list section, a maker section and a closing
 * line. Each section's content is built parentless and handed to `buildSection`, which wraps it in
 * a titled card and takes ownership of it. The version label starts as a placeholder and is filled
 * from `AppVersionService` as the constructor's last step. The closing line's year comes from the
 * injected `today` function, so a caller can fix the date shown.
 */
#include "screens/shell/about_screen.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include "services/app/app_version_service.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "theme/app_theme.h"
#include "widgets/app_logo.h"
#include "widgets/app_text.h"
#include "widgets/box_shadow.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/page_scaffold.h"
#include "widgets/rounded_box.h"

namespace {

// Plain `const char*` members keep the table below `constexpr`; `icon` is a name passed to
// `AppIcons::pixmap`.
struct Feature {
  const char* icon;
  const char* title;
  const char* subtitle;
};

// Each entry becomes one row of the feature section, in this order; adding an entry adds a row
// with no other change.
constexpr Feature kFeatures[] = {
    {"point_of_sale", "Point of Sale", "Transaksi penjualan cepat dan mudah"},
    {"people", "Manajemen Pelanggan", "Kelola data dan membership pelanggan"},
    {"star", "Program Loyalti", "Sistem poin dan level membership otomatis"},
    {"wallet", "Kas Operasional", "Catat kas masuk dan kas keluar manual"},
    {"history", "Riwayat Transaksi", "Pantau seluruh riwayat penjualan"},
    {"print", "Cetak Struk", "Cetak struk via printer Bluetooth"},
    {"chat", "Notifikasi WhatsApp", "Kirim notifikasi otomatis ke pelanggan"},
};

// Row layout: a 40 by 40 tinted square with a 20 px icon, then a title over a wrapping subtitle.
QWidget* featureItem(const Feature& feature, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 6, 0, 6);
  layout->setSpacing(12);
  auto* square = new QLabel(row);
  square->setFixedSize(40, 40);
  square->setAlignment(Qt::AlignCenter);
  square->setPixmap(AppIcons::pixmap(QString::fromLatin1(feature.icon), AppPalette::primary, 20));
  square->setStyleSheet(AppStyles::fill(AppPalette::primaryTint, 10));
  // Top alignment keeps the icon level with the title when the subtitle wraps to several lines.
  layout->addWidget(square, 0, Qt::AlignTop);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  texts->addWidget(AppText::label(QString::fromUtf8(feature.title), 14.5, QFont::DemiBold, AppPalette::ink, row));
  QLabel* subtitle = AppText::label(QString::fromUtf8(feature.subtitle), 12.5, QFont::Normal, AppPalette::muted, row);
  subtitle->setWordWrap(true);
  texts->addWidget(subtitle);
  // Stretch 1 gives the text column all the remaining width, which is what lets the subtitle wrap
  // instead of widening the row.
  layout->addLayout(texts, 1);
  return row;
}

QWidget* infoRow(const QString& icon, const QString& text, QWidget* parent) {
  auto* row = new QWidget(parent);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 4, 0, 4);
  layout->setSpacing(12);
  auto* glyph = new QLabel(row);
  glyph->setPixmap(AppIcons::pixmap(icon, AppPalette::muted, 20));
  layout->addWidget(glyph);
  QLabel* label = AppText::label(text, 14, QFont::Medium, AppPalette::inkSoft, row);
  // Selectable so the maker name and address can be copied from the page.
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  layout->addWidget(label, 1);
  return row;
}

}  // namespace

AboutScreen::AboutScreen(std::function<QDate()> today, QWidget* parent) : QWidget(parent), today_(std::move(today)) {
  // An empty function is swapped for the system date, so `today_()` can always be called when the
  // closing line is built.
  if (!today_) today_ = [] { return QDate::currentDate(); };
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  auto* scaffold = new PageScaffold(QStringLiteral("Tentang Aplikasi"), true, this);
  page->addWidget(scaffold);
  CenteredScrollArea* scroll = scaffold->scrollArea();
  scroll->setOuterMargins(16, 16, 16, 16);
  QWidget* body = scroll->columnWidget();
  body->setObjectName(QStringLiteral("aboutBody"));
  QVBoxLayout* column = scroll->column();

  // 1. Header card.
  auto* header = RoundedBox::card(body, 20);
  auto* headerColumn = new QVBoxLayout(header);
  headerColumn->setContentsMargins(20, 4, 20, 24);  // the logo keeps room for its glow
  headerColumn->setSpacing(6);
  const QList<BoxShadow> glow{{AppPalette::withOpacity(AppPalette::primary, 0.25), QPointF(0, 8), 20}};
  headerColumn->addWidget(new AppLogo(80, 20, glow, header), 0, Qt::AlignHCenter);
  QLabel* title = AppText::label(QStringLiteral("Kaveron POS"), 22, QFont::Bold, AppPalette::ink, header);
  title->setAlignment(Qt::AlignHCenter);
  headerColumn->addWidget(title);
  // Placeholder text until the installed version is read at the end of the constructor.
  version_ = AppText::label(QStringLiteral("Versi ..."), 13.5, QFont::Medium, AppPalette::muted, header);
  version_->setObjectName(QStringLiteral("versionLine"));
  version_->setAlignment(Qt::AlignHCenter);
  headerColumn->addWidget(version_);
  column->addWidget(header);

  // 2. About.
  column->addSpacing(16);
  QLabel* paragraph = AppText::paragraph(
      QStringLiteral("Kaveron POS adalah aplikasi kasir (Point of Sale) yang terintegrasi dengan sistem loyalti "
                     "pelanggan. Dirancang untuk membantu UMKM mengelola transaksi penjualan, keuangan, dan "
                     "membangun hubungan jangka panjang dengan pelanggan melalui program loyalti."),
      14, AppPalette::slate, 1.5);
  column->addWidget(buildSection(QStringLiteral("Tentang Kaveron"), paragraph));

  // 3. Features.
  column->addSpacing(12);
  // Created without a parent; `buildSection` reparents it into its card.
  auto* features = new QWidget;
  auto* featureColumn = new QVBoxLayout(features);
  featureColumn->setContentsMargins(0, 0, 0, 0);
  featureColumn->setSpacing(4);
  for (const Feature& feature : kFeatures) featureColumn->addWidget(featureItem(feature, features));
  column->addWidget(buildSection(QStringLiteral("Fitur Utama"), features));

  // 4. Maker.
  column->addSpacing(12);
  auto* maker = new QWidget;
  auto* makerColumn = new QVBoxLayout(maker);
  makerColumn->setContentsMargins(0, 0, 0, 0);
  makerColumn->setSpacing(4);
  makerColumn->addWidget(infoRow(QStringLiteral("business"), QString::fromLatin1(kMakerName), maker));
  makerColumn->addWidget(infoRow(QStringLiteral("mail"), QString::fromLatin1(kSupportEmail), maker));
  column->addWidget(buildSection(QStringLiteral("Pengembang"), maker));

  // 5. Closing line.
  column->addSpacing(24);
  closing_ = AppText::label(QString(), 12, QFont::Normal, AppPalette::faint, body);
  closing_->setObjectName(QStringLiteral("closingLine"));
  closing_->setAlignment(Qt::AlignHCenter);
  // `%1` is the year of `today_()` and `%2` the maker name, so an injected date changes only the
  // year shown.
  closing_->setText(
      QStringLiteral("© %1 %2. Hak cipta dilindungi.").arg(today_().year()).arg(QString::fromLatin1(kMakerName)));
  column->addWidget(closing_);

  // The installed version is known locally; "-" when it cannot be read.
  version_->setText(QStringLiteral("Versi ") + AppVersionService::instance().currentVersionLabel());
}

// Both return whatever text the labels hold at call time, placeholder included.
QString AboutScreen::versionLine() const { return version_->text(); }
QString AboutScreen::closingLine() const { return closing_->text(); }

QWidget* AboutScreen::buildSection(const QString& title, QWidget* content) {
  // The card starts parentless and gets one when the constructor adds it to the scroll column.
  auto* card = RoundedBox::card(nullptr, 16);
  auto* column = new QVBoxLayout(card);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  column->addWidget(AppText::label(title, 16, QFont::Bold, AppPalette::ink, card));
  // Reparenting into the card hands ownership of the content to the card.
  content->setParent(card);
  column->addWidget(content);
  return card;
}
