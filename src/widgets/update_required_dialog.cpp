/*
 * Builds the update prompt from an AppUpdateInfo. It shows an icon, a title and message chosen by
 * whether the update is mandatory, and a current-to-latest version row and scrollable release
 * notes when they are present. Below them are the update button and, for an optional update only,
 * a later button that closes the route. showOver opens the prompt as a dialog that may be
 * dismissed only when the update is optional, and waits until it closes. The update button
 * validates the store link, hands it to the platform or to a test opener, and shows a snack bar
 * when opening fails.
 */
#include "widgets/update_required_dialog.h"

#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "widgets/app_text.h"
#include "widgets/rounded_box.h"

namespace {

// Test hook held in a function-local static; while it is empty, openStore uses the platform's URL
// handler.
std::function<bool(const QUrl&)>& urlOpener() {
  static std::function<bool(const QUrl&)> opener;
  return opener;
}

// Built-in messages, used only when the server's message is blank after trimming.
const char* const kMandatoryText =
    "Versi aplikasi yang kamu pakai sudah tidak didukung. Perbarui dulu lewat Play Store untuk melanjutkan.";
const char* const kOptionalText = "Versi baru sudah tersedia. Perbarui untuk mendapatkan perbaikan dan fitur terbaru.";

}  // namespace

// Passing an empty function brings back the platform's handler.
void UpdateRequiredDialog::setUrlOpenerForTesting(std::function<bool(const QUrl&)> opener) {
  urlOpener() = std::move(opener);
}

bool UpdateRequiredDialog::isOpenableStoreUrl(const QString& text) {
  // Strict mode marks malformed text invalid instead of repairing it. Trimming lets stray spaces
  // around a good link pass. A link with no host is refused.
  const QUrl url(text.trimmed(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty()) return false;
  // Compared lower-cased, so "HTTPS" passes as well as "https".
  const QString scheme = url.scheme().toLower();
  // A server-sent "file:" or custom-scheme link must never start a program.
  return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

UpdateRequiredDialog::UpdateRequiredDialog(AppUpdateInfo info, QWidget* parent)
    : QWidget(parent), info_(std::move(info)) {
  using namespace AppPalette;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 28, 24, 20);
  column->setSpacing(0);

  auto* disc = new RoundedBox(primaryTint, QColor(), 34, this);
  disc->setFixedSize(68, 68);
  auto* discLayout = new QVBoxLayout(disc);
  discLayout->setContentsMargins(0, 0, 0, 0);
  auto* icon = new QLabel(disc);
  icon->setPixmap(AppIcons::pixmap("system_update", primary, 34));
  discLayout->addWidget(icon, 0, Qt::AlignCenter);
  column->addWidget(disc, 0, Qt::AlignHCenter);
  column->addSpacing(16);

  // The title depends only on mustUpdate; the message below may come from the server instead.
  auto* title =
      AppText::label(info_.mustUpdate ? QStringLiteral("Pembaruan Wajib") : QStringLiteral("Pembaruan Tersedia"), 19,
                     QFont::Bold, ink, this);
  title->setAlignment(Qt::AlignHCenter);
  title->setObjectName("title");
  column->addWidget(title);
  column->addSpacing(10);

  // A message of only whitespace counts as none and falls back to the built-in text for the mode.
  const QString custom = info_.updateMessage.trimmed();
  const QString message = !custom.isEmpty() ? custom
                                            : QString::fromUtf8(info_.mustUpdate ? kMandatoryText : kOptionalText);
  auto* body = AppText::paragraph(message, 14, inkSoft, 1.5, Qt::AlignHCenter, this);
  body->setObjectName("message");
  column->addWidget(body);

  // There is no version row without a latest version. A missing current version shows a generic
  // label instead of a number, and a current version of 1.2 shows as "v1.2".
  if (!info_.latestVersion.isEmpty()) {
    column->addSpacing(16);
    auto* box = new RoundedBox(page, border, 10, this);
    box->setObjectName("versionRow");
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(12, 10, 12, 10);
    row->setSpacing(8);
    row->addStretch(1);
    const QString current = info_.currentVersion.isEmpty() ? QStringLiteral("Versi kamu")
                                                           : QStringLiteral("v") + info_.currentVersion;
    auto* from = AppText::label(current, 13, QFont::Medium, muted, box);
    from->setObjectName("currentVersion");
    row->addWidget(from);
    auto* arrow = new QLabel(box);
    arrow->setPixmap(AppIcons::pixmap("arrow_forward", faint, 16));
    row->addWidget(arrow);
    auto* to = AppText::label(QStringLiteral("v") + info_.latestVersion, 13, QFont::Bold, primary, box);
    to->setObjectName("latestVersion");
    row->addWidget(to);
    row->addStretch(1);
    column->addWidget(box);
  }

  // Whitespace-only notes add no scroll area at all.
  const QString notes = info_.releaseNotes.trimmed();
  if (!notes.isEmpty()) {
    column->addSpacing(12);
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName("releaseNotes");
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* text = AppText::paragraph(notes, 13, muted, 1.5, Qt::AlignLeft, scroll);
    // The page and the viewport are both left unfilled, so the dialog's background shows through
    // the notes.
    text->setAutoFillBackground(false);
    scroll->setWidget(text);
    scroll->viewport()->setAutoFillBackground(false);
    // The area grows with the notes up to 140 px and scrolls beyond that. Its minimum is the
    // text's height at 320 px width, capped at 140, so short notes show whole.
    scroll->setMaximumHeight(140);
    scroll->setMinimumHeight(std::min(140, text->heightForWidth(320)));
    column->addWidget(scroll);
  }

  column->addSpacing(20);
  update_ = new QPushButton(QStringLiteral("Perbarui Sekarang"), this);
  update_->setProperty("variant", "filled");
  update_->setIcon(AppIcons::icon("shop", white, 20));
  update_->setIconSize(QSize(20, 20));
  update_->setFixedHeight(50);
  update_->setMinimumHeight(50);
  update_->setStyleSheet(QStringLiteral("QPushButton { min-height: 50px; max-height: 50px; }"));
  update_->setCursor(Qt::PointingHandCursor);
  connect(update_, &QPushButton::clicked, this, &UpdateRequiredDialog::openStore);
  column->addWidget(update_);

  // A mandatory update gets no later button, and showOver makes it non-dismissible, so nothing on
  // the dialog closes it.
  if (!info_.mustUpdate) {
    column->addSpacing(6);
    later_ = new QPushButton(QStringLiteral("Nanti Saja"), this);
    later_->setProperty("variant", "text");
    later_->setStyleSheet(QStringLiteral("QPushButton { color: %1; }").arg(css(muted)));
    later_->setCursor(Qt::PointingHandCursor);
    // Closes the route this dialog stands on, which ends the wait in showOver.
    connect(later_, &QPushButton::clicked, this, [this] { RouteHandle::of(this).close(); });
    column->addWidget(later_);
  }
}

QCoro::Task<> UpdateRequiredDialog::showOver(QWidget* context, AppUpdateInfo info) {
  // Throws instead of silently showing nothing, so the awaiting task fails rather than finishing
  // as if the dialog had been shown and closed.
  Navigator* navigator = Navigator::of(context);
  if (!navigator) throw std::runtime_error("no navigator to show the update dialog on");
  DialogOptions options;
  options.dismissible = !info.mustUpdate;
  // info has been moved into the dialog here and must not be read after this line.
  auto route = navigator->openDialog(new UpdateRequiredDialog(std::move(info)), options);
  co_await route.result();
}

void UpdateRequiredDialog::openStore() {
  // An invalid link is ignored without a snack bar; the error appears only for a valid link the
  // opener could not open.
  if (!isOpenableStoreUrl(info_.storeUrl)) return;
  const QUrl url(info_.storeUrl.trimmed(), QUrl::StrictMode);
  // When the test opener is set, it replaces the platform call; both answer whether the link was
  // opened.
  const bool opened = urlOpener() ? urlOpener()(url) : QDesktopServices::openUrl(url);
  // No message when the link opened, or when isMounted reports the dialog gone by the time the
  // opener returns.
  if (opened || !isMounted(this)) return;
  if (Navigator* navigator = Navigator::of(this)) {
    SnackBarOptions options;
    options.kind = SnackKind::Error;
    options.duration = std::chrono::milliseconds(4000);
    navigator->showSnackBar(QString::fromUtf8(kStoreFailedText), options);
  }
}
