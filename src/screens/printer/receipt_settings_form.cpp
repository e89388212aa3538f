/*
 * Holds the receipt settings page's editable state and rules, apart from any widget. Switches,
 * paper size and logo write straight into settings_, while the five texts sit in their own strings
 * until resolved() trims them, fills an empty footer or policy with its default and copies them
 * in. save() commits that resolved record before sending it. Every mutator returns early on an
 * unchanged value and otherwise emits changed(), so listeners refresh only on real edits. load()
 * and save() run as coroutines under scope_; after each await they check the scope's token before
 * asking shown(), and only then update flags and emit.
 */
#include "screens/printer/receipt_settings_form.h"

#include <QDebug>
#include <QFileInfo>
#include <QImageReader>
#include <QUrl>

#include <exception>

#include "base/log_categories.h"
#include "raster/receipt_logo_raster.h"
#include "services/http/http_error.h"
#include "services/printing/receipt_settings_service.h"

namespace {

// Prefixes the form's tag so load failures can be told apart in the screens log category.
void formDiag(const QString& text) {
  qCDebug(lcScreens).noquote() << QString::fromLatin1(ReceiptSettingsForm::kTag) + " " + text;
}

}  // namespace

// Built once on first call. This order is the order in which the content card adds its toggles,
// and the screen looks each toggle up by this label text.
const QList<ReceiptSettingsForm::Switch>& ReceiptSettingsForm::contentSwitches() {
  static const QList<Switch> switches{
      {"Tampilkan Logo", &ReceiptSettings::showLogo},
      {"Tampilkan Alamat", &ReceiptSettings::showAddress},
      {"Tampilkan Telepon", &ReceiptSettings::showPhone},
      {"Tampilkan Kasir", &ReceiptSettings::showCashier},
      {"Tampilkan Pelanggan", &ReceiptSettings::showCustomer},
      {"Tampilkan Info Loyalty", &ReceiptSettings::showLoyalty},
      {"Tampilkan Tanggal & Waktu", &ReceiptSettings::showDateTime},
      {"Tampilkan Metode Bayar", &ReceiptSettings::showPaymentMethod},
      {"Tampilkan Diskon", &ReceiptSettings::showDiscount},
      {"Tampilkan Pajak", &ReceiptSettings::showTax},
  };
  return switches;
}

const ReceiptSettingsForm::Switch ReceiptSettingsForm::kFooterSwitch{"Tampilkan Footer", &ReceiptSettings::showFooter};
const ReceiptSettingsForm::Switch ReceiptSettingsForm::kPolicySwitch{"Tampilkan Kebijakan", &ReceiptSettings::showPolicy};

ReceiptSettingsForm::ReceiptSettingsForm(std::function<bool()> shown, QObject* parent)
    : QObject(parent), shown_(std::move(shown)) {}

// One helper serves both text() and setText(): given a const form it yields a const reference,
// otherwise a writable one. The return after the switch only covers a value outside the enum.
template <typename Form>
auto& ReceiptSettingsForm::slotOf(Form& form, Text which) {
  switch (which) {
    case Text::StoreName: return form.storeName_;
    case Text::StoreAddress: return form.storeAddress_;
    case Text::StorePhone: return form.storePhone_;
    case Text::Footer: return form.footer_;
    case Text::Policy: return form.policy_;
  }
  return form.storeName_;
}

QString ReceiptSettingsForm::text(Text which) const { return slotOf(*this, which); }

// Returning on an equal value matters: the screen writes loaded texts back into its fields, whose
// change signals call here again with the same text, and that must not emit changed() a second
// time.
void ReceiptSettingsForm::setText(Text which, const QString& text) {
  QString& slot = slotOf(*this, which);
  if (slot == text) return;
  slot = text;
  emit changed();
}

void ReceiptSettingsForm::setSwitch(bool ReceiptSettings::*field, bool on) {
  if (settings_.*field == on) return;
  settings_.*field = on;
  emit changed();
}

// Compared after normalising, so two spellings of the same size count as no change.
void ReceiptSettingsForm::setPaperSize(const QString& paperSize) {
  const QString normal = ReceiptSettings::normalizePaperSize(paperSize);
  if (settings_.paperSize == normal) return;
  settings_.paperSize = normal;
  emit changed();
}

// For example, a footer of three spaces trims to empty and becomes kDefaultFooter here, while
// footer_ itself still holds the spaces.
ReceiptSettings ReceiptSettingsForm::resolved() const {
  ReceiptSettings s = settings_;
  s.storeName = storeName_.trimmed();
  s.storeAddress = storeAddress_.trimmed();
  s.storePhone = storePhone_.trimmed();
  s.footerText = footer_.trimmed();
  if (s.footerText.isEmpty()) s.footerText = QString::fromLatin1(kDefaultFooter);
  s.policyText = policy_.trimmed();
  if (s.policyText.isEmpty()) s.policyText = QString::fromLatin1(kDefaultPolicy);
  s.paperSize = ReceiptSettings::normalizePaperSize(s.paperSize);
  return s;
}

// Checks run cheapest first: an empty path, then a file URL or remote path, rejected without
// touching the disk, then existence, regular file and byte size, and only then the image header.
// If the reader cannot report a size, size stays invalid and the side check is skipped; a 5000 by
// 100 picture fails on its width.
std::optional<QString> ReceiptSettingsForm::logoProblem(const QString& path) {
  if (path.trimmed().isEmpty()) return QStringLiteral("Tidak ada file logo yang dipilih");
  const QUrl url(path);
  const bool fileUrl = url.scheme().compare(QLatin1String("file"), Qt::CaseInsensitive) == 0;
  if (fileUrl || ReceiptLogoRaster::isRemotePath(path)) {
    return QStringLiteral("Logo harus berupa file gambar di komputer ini");
  }
  const QFileInfo info(path);
  if (!info.exists()) return QStringLiteral("File logo tidak ditemukan");
  if (!info.isFile()) return QStringLiteral("Logo harus berupa file gambar");
  if (info.size() > ReceiptLogoRaster::kMaxFileBytes) return QStringLiteral("File logo terlalu besar (maksimal 8 MB)");
  QImageReader reader(info.absoluteFilePath());
  if (!reader.canRead()) return QStringLiteral("File tersebut bukan gambar yang dapat dibaca");
  const QSize size = reader.size();
  if (size.isValid() &&
      (size.width() > ReceiptLogoRaster::kMaxSourceSide || size.height() > ReceiptLogoRaster::kMaxSourceSide)) {
    return QStringLiteral("Gambar logo terlalu besar (maksimal 4096 piksel)");
  }
  return std::nullopt;
}

// The path is stored as given, and taking it also turns the logo switch on.
bool ReceiptSettingsForm::useLogo(const QString& path) {
  if (const std::optional<QString> problem = logoProblem(path)) {
    emit message(*problem, SnackKind::Error);
    return false;
  }
  settings_.logoPath = path;
  settings_.showLogo = true;
  emit changed();
  return true;
}

void ReceiptSettingsForm::clearLogo() {
  settings_.logoPath.reset();
  settings_.showLogo = false;
  emit changed();
}

// loading_ is set and announced before the await, so the screen shows its loading state at once.
// If the form is destroyed or the page is no longer shown after the await, the result is dropped
// entirely.
QCoro::Task<> ReceiptSettingsForm::load() {
  const TaskScope::Token alive = scope_.token();
  loading_ = true;
  emit changed();
  try {
    QCoro::Task<ReceiptSettings> task = ReceiptSettingsService::instance().getSettings();
    const ReceiptSettings loaded = co_await std::move(task);
    if (!alive || !shown()) co_return;
    settings_ = loaded;
    storeName_ = loaded.storeName;
    storeAddress_ = loaded.storeAddress;
    storePhone_ = loaded.storePhone;
    footer_ = loaded.footerText;
    policy_ = loaded.policyText;
    loading_ = false;
    // textsLoaded comes before changed, so the page's fields already hold the loaded texts when
    // sync switches to the content.
    emit textsLoaded();
    emit changed();
    co_return;
  } catch (const std::exception& e) {
    formDiag(QStringLiteral("Load failed: ") + QString::fromUtf8(e.what()));
  }
  // Reached only when the service threw. settings_ and the texts keep what they held before,
  // loading ends, and a warning is shown in place of loaded values.
  if (!alive || !shown()) co_return;
  loading_ = false;
  emit changed();
  emit message(QStringLiteral("Menggunakan pengaturan cache"), SnackKind::Warning);
}

QCoro::Task<> ReceiptSettingsForm::save() {
  // A second press while a save is in flight is ignored.
  if (saving_) co_return;
  const TaskScope::Token alive = scope_.token();
  saving_ = true;
  // The record is committed before sending, so what is saved, and what settings() returns from
  // then on, are the resolved values; the raw text strings stay as typed.
  settings_ = resolved();
  emit changed();
  std::optional<QString> failure;
  try {
    QCoro::Task<> task = ReceiptSettingsService::instance().saveSettings(settings_);
    co_await std::move(task);
  } catch (const HttpError& e) {
    failure = e.text();
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  // If the form or the page went away during the request, nothing more is touched or shown.
  if (!alive || !shown()) co_return;
  saving_ = false;
  emit changed();
  if (failure) emit message("Gagal menyimpan: " + *failure, SnackKind::Error);
  else emit message(QStringLiteral("Pengaturan struk berhasil disimpan"), SnackKind::Success);
}
