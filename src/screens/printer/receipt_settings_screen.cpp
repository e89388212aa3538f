/*
 * Builds the receipt settings page's widgets and keeps them in step with a ReceiptSettingsForm
 * that owns all the state. Widgets push user edits into the form. The form's changed() signal runs
 * sync(), which rewrites toggles, paper tiles, logo card, save button and preview from the form's
 * record, and textsLoaded() runs fillTexts() once with the loaded texts. The preview card sits at
 * the top of the form column on narrow widths; placePreview() moves it into a fixed-width side
 * pane at desktop widths on resize. Loading, saving and logo picking run as coroutines started
 * through the form's task scope.
 */
#include "screens/printer/receipt_settings_screen.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "navigation/navigator_key.h"
#include "navigation/route_handle.h"
#include "navigation/snack_bar_clearance.h"
#include "raster/receipt_logo_raster.h"
#include "screens/printer/receipt_preview.h"
#include "screens/printer/settings_card.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/breakpoints.h"
#include "widgets/app_text.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/choice_tile.h"
#include "widgets/page_scaffold.h"
#include "widgets/progress_button.h"
#include "widgets/rounded_box.h"
#include "widgets/toggle_switch.h"

namespace {

using Text = ReceiptSettingsForm::Text;

// Logical side of both logo squares in pixels; the thumbnail is decoded at twice this.
constexpr int kLogoSide = 120;
// Fixed width of the desktop side pane that holds the preview card.
constexpr int kSidePaneWidth = 460;

// The chosen logo, shrunk to the card's square; nothing when it cannot be read.
QPixmap logoThumbnail(const QString& path) {
  // Refuses remote paths, non-files and oversized files before opening any reader, using the same
  // limits as the form's logo check. Unlike that check, a reader that cannot report a size also
  // yields nothing here, so the card then shows the broken-image icon.
  const QFileInfo info(path);
  if (ReceiptLogoRaster::isRemotePath(path) || !info.isFile() || info.size() > ReceiptLogoRaster::kMaxFileBytes)
    return {};
  QImageReader reader(info.absoluteFilePath());
  QSize size = reader.size();
  if (!size.isValid() || size.width() > ReceiptLogoRaster::kMaxSourceSide ||
      size.height() > ReceiptLogoRaster::kMaxSourceSide) {
    return {};
  }
  // The image is decoded straight at a size bounded by a 240 square. A 1000 by 500 picture decodes
  // as 240 by 120, and the device pixel ratio of 2 set below shows it as 120 by 60 logical pixels.
  reader.setScaledSize(size.scaled(kLogoSide * 2, kLogoSide * 2, Qt::KeepAspectRatio));
  const QImage image = reader.read();
  if (image.isNull()) return {};
  QPixmap pixmap = QPixmap::fromImage(image);
  pixmap.setDevicePixelRatio(2.0);
  return pixmap;
}

// A fixed 120 square label on the soft surface; the chosen logo's box later overrides the
// background with white.
QLabel* squareBox(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFixedSize(kLogoSide, kLogoSide);
  label->setAlignment(Qt::AlignCenter);
  label->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; border-radius: 12px;")
                           .arg(AppPalette::css(AppPalette::softSurface), AppPalette::css(AppPalette::border)));
  return label;
}

}  // namespace

// The form gets a callback asking whether this widget is still mounted, so its coroutines drop
// late results once the page has left.
ReceiptSettingsScreen::ReceiptSettingsScreen(ImageFilePicker picker, QWidget* parent)
    : QWidget(parent), picker_(std::move(picker)) {
  form_ = new ReceiptSettingsForm([this] { return isMounted(this); }, this);
  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  scaffold_ = new PageScaffold(QStringLiteral("Pengaturan Struk"), true, this);
  page->addWidget(scaffold_);

  auto* container = new QWidget;
  auto* outer = new QVBoxLayout(container);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  auto* body = new QHBoxLayout;
  body->setContentsMargins(0, 0, 0, 0);
  body->setSpacing(0);

  // On a desktop the preview stands beside the form and stays in view.
  auto* sideScroll = new CenteredScrollArea(container);
  sideScroll->setVerticallyCentred(false);
  sideScroll->setOuterMargins(24, 16, 8, 24);
  sideScroll->setFixedWidth(kSidePaneWidth);
  sidePane_ = sideScroll;
  sideColumn_ = sideScroll->column();
  body->addWidget(sidePane_);

  auto* formScroll = new CenteredScrollArea(container);
  formScroll->setVerticallyCentred(false);
  formScroll->setMaxColumnWidth(720);
  formScroll->setOuterMargins(16, 16, 16, 24);
  formScroll_ = formScroll;
  formColumn_ = formScroll->column();
  formColumn_->setSpacing(16);
  // Stretch 1 gives the form column all the width left beside the fixed side pane.
  body->addWidget(formScroll_, 1);
  outer->addLayout(body, 1);

  previewCard_ = buildPreviewCard();
  formColumn_->addWidget(previewCard_);
  formColumn_->addWidget(buildLogoCard());
  formColumn_->addWidget(buildStoreCard());
  formColumn_->addWidget(buildContentCard());
  formColumn_->addWidget(buildFooterCard());
  formColumn_->addWidget(buildPaperCard());
  // The side pane starts hidden with the preview card in the form column, which matches
  // previewAtSide_ being false; a resize to a desktop width moves the card across.
  sidePane_->hide();

  // The save button stays at the bottom, outside the scrolling cards.
  auto* bar = new RoundedBox(AppPalette::white, AppPalette::border, 0, container);
  auto* barRow = new QHBoxLayout(bar);
  barRow->setContentsMargins(16, 12, 16, 12);
  save_ = new ProgressButton(QStringLiteral("Simpan Pengaturan"), QStringLiteral("filled"), bar);
  save_->setAccessibleName(QStringLiteral("Simpan Pengaturan"));
  save_->setBusyText(QStringLiteral("Menyimpan..."));
  save_->setMaximumWidth(720);
  barRow->addWidget(save_);
  outer->addWidget(bar);
  SnackBarClearance::keepClear(bar);
  // Save is started through the form's scope; the form itself ignores presses while a save runs.
  connect(save_, &QPushButton::clicked, this, [this] { form_->start(form_->save()); });

  scaffold_->setContent(container);

  // These connections come before the first sync() and load(), so the loading state and the load's
  // results reach the widgets.
  connect(form_, &ReceiptSettingsForm::changed, this, &ReceiptSettingsScreen::sync);
  connect(form_, &ReceiptSettingsForm::textsLoaded, this, &ReceiptSettingsScreen::fillTexts);
  connect(form_, &ReceiptSettingsForm::message, this, &ReceiptSettingsScreen::showMessage);
  // Shown before the load starts; sync keeps it while the form reports loading.
  scaffold_->showLoading();
  sync();
  form_->start(form_->load());
}

QWidget* ReceiptSettingsScreen::buildPreviewCard() {
  SettingsCard::Card card = SettingsCard::make(QStringLiteral("Preview Struk"), QString());
  card.box->setObjectName(QStringLiteral("previewCard"));
  preview_ = new ReceiptPreview(card.box);
  card.column->addWidget(preview_);
  return card.box;
}

QWidget* ReceiptSettingsScreen::buildLogoCard() {
  SettingsCard::Card card =
      SettingsCard::make(QStringLiteral("Logo Toko"), QStringLiteral("Logo akan ditampilkan di bagian atas struk"));
  card.box->setObjectName(QStringLiteral("logoCard"));

  logoEmpty_ = new QWidget(card.box);
  auto* emptyRow = new QHBoxLayout(logoEmpty_);
  emptyRow->setContentsMargins(0, 0, 0, 0);
  emptyRow->setSpacing(16);
  QLabel* placeholder = squareBox(logoEmpty_);
  auto* placeholderColumn = new QVBoxLayout(placeholder);
  placeholderColumn->setAlignment(Qt::AlignCenter);
  auto* placeholderIcon = new QLabel(placeholder);
  placeholderIcon->setPixmap(AppIcons::pixmap(QStringLiteral("image"), AppPalette::faint, 32));
  placeholderIcon->setAlignment(Qt::AlignCenter);
  placeholderIcon->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
  placeholderColumn->addWidget(placeholderIcon);
  QLabel* none = AppText::label(QStringLiteral("Belum ada logo"), 12, QFont::Medium, AppPalette::muted, placeholder);
  none->setAlignment(Qt::AlignCenter);
  none->setStyleSheet(
      QStringLiteral("background: transparent; border: none; color: %1;").arg(AppPalette::css(AppPalette::muted)));
  placeholderColumn->addWidget(none);
  emptyRow->addWidget(placeholder);
  pickLogo_ = new QPushButton(QStringLiteral("Pilih Logo"), logoEmpty_);
  pickLogo_->setProperty("variant", "outlined");
  pickLogo_->setAccessibleName(QStringLiteral("Pilih Logo"));
  pickLogo_->setCursor(Qt::PointingHandCursor);
  emptyRow->addWidget(pickLogo_, 0, Qt::AlignVCenter);
  emptyRow->addStretch(1);
  card.column->addWidget(logoEmpty_);

  logoChosen_ = new QWidget(card.box);
  auto* chosenRow = new QHBoxLayout(logoChosen_);
  chosenRow->setContentsMargins(0, 0, 0, 0);
  chosenRow->setSpacing(16);
  logoImage_ = squareBox(logoChosen_);
  logoImage_->setObjectName(QStringLiteral("logoImage"));
  logoImage_->setStyleSheet(QStringLiteral("background: %1; border: 1px solid %2; border-radius: 12px;")
                                .arg(AppPalette::css(AppPalette::white), AppPalette::css(AppPalette::border)));
  chosenRow->addWidget(logoImage_);
  auto* buttons = new QVBoxLayout;
  buttons->setSpacing(10);
  changeLogo_ = new QPushButton(QStringLiteral("Ganti Logo"), logoChosen_);
  changeLogo_->setProperty("variant", "outlined");
  changeLogo_->setAccessibleName(QStringLiteral("Ganti Logo"));
  removeLogo_ = new QPushButton(QStringLiteral("Hapus"), logoChosen_);
  removeLogo_->setProperty("variant", "outlined");
  removeLogo_->setAccessibleName(QStringLiteral("Hapus logo"));
  removeLogo_->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %2; }"
                                            "QPushButton:hover { background: %3; }")
                                 .arg(AppPalette::css(AppPalette::dangerDark), AppPalette::css(AppPalette::dangerLine),
                                      AppPalette::css(AppPalette::dangerTint)));
  buttons->addStretch(1);
  buttons->addWidget(changeLogo_);
  buttons->addWidget(removeLogo_);
  buttons->addStretch(1);
  chosenRow->addLayout(buttons);
  chosenRow->addStretch(1);
  card.column->addWidget(logoChosen_);

  // Pick and change both run the same chooser. Remove clears the path and turns the logo switch
  // off in the form, and sync then swaps back to the empty row.
  connect(pickLogo_, &QPushButton::clicked, this, [this] { form_->start(chooseLogo()); });
  connect(changeLogo_, &QPushButton::clicked, this, [this] { form_->start(chooseLogo()); });
  connect(removeLogo_, &QPushButton::clicked, this, [this] { form_->clearLogo(); });
  return card.box;
}

QWidget* ReceiptSettingsScreen::buildStoreCard() {
  SettingsCard::Card card = SettingsCard::make(QStringLiteral("Informasi Toko"),
                                               QStringLiteral("Informasi ini akan ditampilkan di header struk"));
  card.box->setObjectName(QStringLiteral("storeCard"));
  storeName_ = SettingsCard::lineEdit(QStringLiteral("Nama Toko"), QStringLiteral("Contoh: Toko Serba Ada"));
  address_ = SettingsCard::textArea(QStringLiteral("Alamat"), QStringLiteral("Contoh: Jl. Merdeka No. 1, Jakarta"), 2);
  phone_ = SettingsCard::lineEdit(QStringLiteral("No. Telepon"), QStringLiteral("Contoh: 08123456789"));
  phone_->setInputMethodHints(Qt::ImhDialableCharactersOnly);
  card.column->addWidget(SettingsCard::labelled(QStringLiteral("Nama Toko"), storeName_));
  card.column->addWidget(SettingsCard::labelled(QStringLiteral("Alamat"), address_));
  card.column->addWidget(SettingsCard::labelled(QStringLiteral("No. Telepon"), phone_));
  // Every keystroke goes to the form, which emits changed only when the text differs, so the
  // preview follows typing.
  connect(storeName_, &QLineEdit::textChanged, this, [this](const QString& t) { form_->setText(Text::StoreName, t); });
  connect(address_, &QPlainTextEdit::textChanged, this,
          [this] { form_->setText(Text::StoreAddress, address_->toPlainText()); });
  connect(phone_, &QLineEdit::textChanged, this, [this](const QString& t) { form_->setText(Text::StorePhone, t); });
  return card.box;
}

// Each toggle is recorded twice: by label for switchFor(), and with its member pointer so sync()
// can set it from the record. Only clicked is connected; a user's toggle emits it and sync's
// setChecked() does not, so syncing never writes back into the form.
void ReceiptSettingsScreen::addSwitch(QVBoxLayout* column, const ReceiptSettingsForm::Switch& spec) {
  const QString label = QString::fromUtf8(spec.label);
  auto* toggle = new ToggleSwitch(label);
  const auto field = spec.field;
  connect(toggle, &QAbstractButton::clicked, this, [this, field](bool on) { form_->setSwitch(field, on); });
  switches_.insert(label, toggle);
  switchFields_.append({toggle, field});
  column->addWidget(SettingsCard::switchRow(label, QString(), toggle));
}

QWidget* ReceiptSettingsScreen::buildContentCard() {
  SettingsCard::Card card =
      SettingsCard::make(QStringLiteral("Konten Struk"), QStringLiteral("Atur bagian yang ditampilkan pada struk"));
  card.box->setObjectName(QStringLiteral("contentCard"));
  card.column->setSpacing(6);
  // The toggles appear in the order contentSwitches() lists them.
  for (const ReceiptSettingsForm::Switch& spec : ReceiptSettingsForm::contentSwitches()) addSwitch(card.column, spec);
  return card.box;
}

QWidget* ReceiptSettingsScreen::buildFooterCard() {
  SettingsCard::Card card = SettingsCard::make(QStringLiteral("Footer Struk"),
                                               QStringLiteral("Pesan yang ditampilkan di bagian bawah struk"));
  card.box->setObjectName(QStringLiteral("footerCard"));
  // Each switch is placed above the text row it governs; sync hides that row while the switch is
  // off.
  addSwitch(card.column, ReceiptSettingsForm::kFooterSwitch);
  footer_ = SettingsCard::lineEdit(QStringLiteral("Teks Footer"),
                                   QStringLiteral("Contoh: Terima kasih atas kunjungan Anda!"));
  footerRow_ = SettingsCard::labelled(QStringLiteral("Teks Footer"), footer_);
  card.column->addWidget(footerRow_);
  addSwitch(card.column, ReceiptSettingsForm::kPolicySwitch);
  policy_ = SettingsCard::textArea(QStringLiteral("Teks Kebijakan"),
                                   QStringLiteral("Contoh: Barang yang sudah dibeli tidak dapat dikembalikan"), 2);
  policyRow_ = SettingsCard::labelled(QStringLiteral("Teks Kebijakan"), policy_);
  card.column->addWidget(policyRow_);
  connect(footer_, &QLineEdit::textChanged, this, [this](const QString& t) { form_->setText(Text::Footer, t); });
  connect(policy_, &QPlainTextEdit::textChanged, this, [this] { form_->setText(Text::Policy, policy_->toPlainText()); });
  return card.box;
}

QWidget* ReceiptSettingsScreen::buildPaperCard() {
  SettingsCard::Card card = SettingsCard::make(QStringLiteral("Ukuran Kertas"),
                                               QStringLiteral("Samakan dengan ukuran printer struk yang dipakai"));
  card.box->setObjectName(QStringLiteral("paperCard"));
  auto* row = new QHBoxLayout;
  row->setSpacing(10);
  // Each tile sends its title text as the paper size and is keyed by millimetres, both for
  // paperTile() and for sync's selection.
  for (const SettingsCard::PaperOption& option : SettingsCard::paperOptions()) {
    auto* tile =
        new ChoiceTile(QString(), QString::fromLatin1(option.title), QString::fromLatin1(option.subtitle), card.box);
    const QString size = QString::fromLatin1(option.title);
    connect(tile, &QAbstractButton::clicked, this, [this, size] { form_->setPaperSize(size); });
    paperTiles_.insert(option.millimetres, tile);
    row->addWidget(tile, 1);
  }
  card.column->addLayout(row);
  return card.box;
}

QCoro::Task<> ReceiptSettingsScreen::chooseLogo() {
  // picking_ stops a second dialog while one is open, and with no picker nothing happens. The
  // guard is checked after the await because the page may be gone when the dialog returns.
  if (picking_ || !picker_) co_return;
  AliveGuard alive(this);
  picking_ = true;
  QCoro::Task<std::optional<QString>> pick = picker_(this);
  const std::optional<QString> path = co_await std::move(pick);
  if (!alive) co_return;
  picking_ = false;
  // A rejected file leaves the record unchanged; useLogo reports why through the form's message
  // signal.
  if (path) form_->useLogo(*path);
}

// Writing the fields fires their change signals, which hand the same texts back to the form; its
// equality check keeps that from emitting changed() again.
void ReceiptSettingsScreen::fillTexts() {
  // Filled once from the load; afterwards the fields are the user's.
  storeName_->setText(form_->text(Text::StoreName));
  address_->setPlainText(form_->text(Text::StoreAddress));
  phone_->setText(form_->text(Text::StorePhone));
  footer_->setText(form_->text(Text::Footer));
  policy_->setPlainText(form_->text(Text::Policy));
}

void ReceiptSettingsScreen::sync() {
  // While loading, only the scaffold's loading state is kept; the controls are not touched until
  // the record holds loaded values.
  if (form_->isLoading()) {
    if (scaffold_->state() != PageScaffold::State::Loading) scaffold_->showLoading();
    return;
  }
  if (scaffold_->state() != PageScaffold::State::Content) scaffold_->showContent();
  const ReceiptSettings& s = form_->settings();
  // setChecked does not emit clicked, so this does not loop back into the form.
  for (const auto& [toggle, field] : switchFields_) toggle->setChecked(s.*field);
  footerRow_->setVisible(s.showFooter);
  policyRow_->setVisible(s.showPolicy);
  for (auto it = paperTiles_.cbegin(); it != paperTiles_.cend(); ++it) {
    // A tile is selected when its millimetres, turned to text and normalised the same way as the
    // record's paper size, equal the stored size.
    it.value()->setSelected(ReceiptSettings::normalizePaperSize(QString::number(it.key())) == s.paperSize);
  }

  // An empty path counts as no logo.
  const bool hasLogo = s.logoPath && !s.logoPath->isEmpty();
  logoEmpty_->setVisible(!hasLogo);
  logoChosen_->setVisible(hasLogo);
  // The thumbnail is rebuilt only when the path differs from the one last drawn, so edits
  // elsewhere do not reread the file. Clearing the logo forgets the path, so picking the same file
  // again reloads it.
  if (hasLogo && *s.logoPath != shownLogo_) {
    shownLogo_ = *s.logoPath;
    const QPixmap thumbnail = logoThumbnail(shownLogo_);
    if (thumbnail.isNull())
      logoImage_->setPixmap(AppIcons::pixmap(QStringLiteral("broken_image"), AppPalette::faint, 40));
    else logoImage_->setPixmap(thumbnail);
  } else if (!hasLogo) {
    shownLogo_.clear();
  }

  save_->setBusy(form_->isSaving());
  // The preview gets resolved() rather than settings(), so it reflects the texts being typed, with
  // defaults applied.
  preview_->setSettings(form_->resolved());
}

void ReceiptSettingsScreen::placePreview() {
  // Nothing moves until the width crosses the desktop breakpoint, so ordinary resizes leave
  // widgets alone. Going back inserts the card at index 0, returning it to the top of the form
  // column.
  const bool side = isDesktopWidth(width());
  if (side == previewAtSide_) return;
  previewAtSide_ = side;
  if (side) {
    formColumn_->removeWidget(previewCard_);
    sideColumn_->addWidget(previewCard_);
  } else {
    sideColumn_->removeWidget(previewCard_);
    formColumn_->insertWidget(0, previewCard_);
  }
  sidePane_->setVisible(side);
}

void ReceiptSettingsScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placePreview();
}

// Messages from a coroutine that finishes after the page left are dropped. A navigator found from
// this widget is preferred, with the global navigator key as the fallback.
void ReceiptSettingsScreen::showMessage(const QString& text, SnackKind kind) {
  if (!isMounted(this)) return;
  if (Navigator* nav = Navigator::of(this)) nav->showSnackBar(text, kind);
  else navigatorKey().showSnackBar(text, kind);
}
