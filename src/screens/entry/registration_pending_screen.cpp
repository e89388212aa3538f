/*
 * Shows the status of a sent registration and keeps it current by asking AuthService. The fixed
 * details come from result_, the last server answer is kept in latest_, and the last failure text
 * is kept in error_. rebuild() throws away and rebuilds the whole content column from those three,
 * and every text, colour and button follows displayStatus(). A timer starts a detached
 * refreshStatus() every kPollInterval, one more check starts at construction, and the "Periksa
 * Status" button starts one by hand. Each check rebuilds the page when it ends and stops the timer
 * once the answer is no longer pending.
 */
#include "screens/entry/registration_pending_screen.h"

#include <QApplication>
#include <QClipboard>
#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "base/guarded_zone.h"
#include "base/log_categories.h"
#include "navigation/navigator.h"
#include "services/http/http_error.h"
#include "services/session/auth_service.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "widgets/app_bar.h"
#include "widgets/app_text.h"
#include "widgets/circular_progress.h"
#include "widgets/inline_error_box.h"
#include "widgets/rounded_box.h"

namespace {

// Turns a captured exception into text for the page. An HttpError whose JSON object body has a
// non-null "message" shows that message. Any other HttpError gets a generic load failure text.
// Every other exception is logged and gets a different generic text.
QString failureText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpError& e) {
    if (e.response() && e.response()->body && e.response()->body->is_object()) {
      const auto& body = *e.response()->body;
      const auto it = body.find("message");
      if (it != body.end() && !it->is_null()) return JsonRead::textForm(*it);
    }
    return QStringLiteral("Gagal memuat status. Coba lagi nanti.");
  } catch (...) {
    qCDebug(lcScreens).noquote() << QStringLiteral("[RegistrationStatus] Error: ") + GuardedZone::describe(error);
    return QStringLiteral("Terjadi kesalahan saat memuat status.");
  }
}

}  // namespace

RegistrationPendingScreen::RegistrationPendingScreen(RegistrationPendingResult result, QWidget* parent)
    : QWidget(parent), result_(std::move(result)) {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, AppPalette::white);
  setPalette(p);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->setSpacing(0);
  outer->addWidget(new AppBar(QStringLiteral("Status Pendaftaran"), true, this));
  auto* line = new QFrame(this);
  line->setProperty("variant", "divider");
  outer->addWidget(line);

  auto* scroll = new QScrollArea(this);
  scroll->setWidgetResizable(true);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Created without a parent; scroll->setWidget() below takes ownership of it.
  content_ = new QWidget;
  content_->setAutoFillBackground(true);
  content_->setPalette(p);
  contentLayout_ = new QVBoxLayout(content_);
  contentLayout_->setContentsMargins(24, 16, 24, 16);
  contentLayout_->setSpacing(0);
  scroll->setWidget(content_);
  outer->addWidget(scroll, 1);

  // The first build uses only result_, because no server answer exists yet.
  rebuild();

  poll_.setInterval(kPollInterval);
  // Ticks that land while a check is running are dropped inside refreshStatus(), so checks never
  // overlap.
  connect(&poll_, &QTimer::timeout, this, [this] { startDetached(refreshStatus(false)); });
  poll_.start();
  // The initial check also clears any old error before it asks.
  startDetached(refreshStatus(true));
}

// The latest server answer wins over the status given at registration. The comparison ignores
// case, so "APPROVED" maps to Approved, and any unknown or empty status counts as Waiting.
RegistrationPendingScreen::Display RegistrationPendingScreen::displayStatus() const {
  const QString status = (latest_ ? latest_->status : result_.status).toLower();
  if (status == QLatin1String("approved")) return Display::Approved;
  if (status == QLatin1String("rejected")) return Display::Rejected;
  if (status == QLatin1String("expired")) return Display::Expired;
  return Display::Waiting;
}

QString RegistrationPendingScreen::badgeText() const {
  switch (displayStatus()) {
    case Display::Approved: return QStringLiteral("Disetujui");
    case Display::Rejected: return QStringLiteral("Ditolak");
    case Display::Expired: return QStringLiteral("Kedaluwarsa");
    case Display::Waiting: break;
  }
  return QStringLiteral("Menunggu Persetujuan");
}

QString RegistrationPendingScreen::headingText() const {
  switch (displayStatus()) {
    case Display::Approved: return QStringLiteral("Pendaftaran Disetujui");
    case Display::Rejected: return QStringLiteral("Pendaftaran Ditolak");
    case Display::Expired: return QStringLiteral("Pendaftaran Kedaluwarsa");
    case Display::Waiting: break;
  }
  return QStringLiteral("Pendaftaran Diterima");
}

// A rejection shows the server's reason when one is present and non-empty. While waiting, the page
// prefers the message returned at registration over the default text.
QString RegistrationPendingScreen::paragraphText() const {
  switch (displayStatus()) {
    case Display::Approved:
      return QStringLiteral(
          "Pendaftaran Anda telah disetujui. Silakan login dengan email & password yang Anda daftarkan.");
    case Display::Rejected:
      if (latest_ && latest_->rejectionReason && !latest_->rejectionReason->isEmpty()) {
        return QStringLiteral("Alasan: ") + *latest_->rejectionReason;
      }
      return QStringLiteral("Pendaftaran Anda ditolak. Silakan hubungi admin untuk informasi lebih lanjut.");
    case Display::Expired: return QStringLiteral("Pendaftaran ini telah kedaluwarsa. Silakan daftar ulang.");
    case Display::Waiting: break;
  }
  if (!result_.message.isEmpty()) return result_.message;
  return QStringLiteral("Permintaan Anda sedang ditinjau oleh admin. Halaman ini akan otomatis ter-update.");
}

QString RegistrationPendingScreen::actionText() const {
  return displayStatus() == Display::Approved ? QStringLiteral("Lanjutkan ke Login")
                                              : QStringLiteral("Kembali ke Login");
}

bool RegistrationPendingScreen::showsCheckButton() const { return displayStatus() == Display::Waiting; }

// The Waiting colours and icon are the defaults, and the switch overrides them for the other three
// states.
RoundedBox* RegistrationPendingScreen::buildStatusBadge() {
  using namespace AppPalette;
  QColor colour = warningText, background = warningTint;
  QString icon = QStringLiteral("hourglass");
  switch (displayStatus()) {
    case Display::Approved:
      colour = successDeep, background = successTint, icon = QStringLiteral("check_circle");
      break;
    case Display::Rejected: colour = dangerDeep, background = dangerSoft, icon = QStringLiteral("cancel"); break;
    case Display::Expired: colour = slate, background = softSurface, icon = QStringLiteral("hourglass_disabled"); break;
    case Display::Waiting: break;
  }
  auto* badge = new RoundedBox(background, QColor(), 0, content_);
  badge->setPill(true);
  badge->setObjectName("statusBadge");
  auto* row = new QHBoxLayout(badge);
  row->setContentsMargins(12, 6, 14, 6);
  row->setSpacing(6);
  auto* image = new QLabel(badge);
  image->setPixmap(AppIcons::pixmap(icon, colour, 16));
  row->addWidget(image);
  row->addWidget(AppText::label(badgeText(), 13, QFont::DemiBold, colour, badge));
  return badge;
}

QLabel* RegistrationPendingScreen::buildHeading() {
  auto* heading = AppText::label(headingText(), 22, QFont::Bold, AppPalette::ink, content_);
  heading->setWordWrap(true);
  return heading;
}

// The label doubles as the card's object name so the card can be found by it. An empty value shows
// "-" and never gets a copy button, even when the card is copyable.
QWidget* RegistrationPendingScreen::infoCard(const QString& label, const QString& value, bool copyable) {
  using namespace AppPalette;
  auto* card = new RoundedBox(page, border, 12, content_);
  card->setObjectName(label);
  auto* row = new QHBoxLayout(card);
  row->setContentsMargins(14, 12, 8, 12);
  auto* column = new QVBoxLayout;
  column->setSpacing(4);
  column->addWidget(AppText::label(label, 12, QFont::DemiBold, muted, card));
  auto* shown = AppText::label(value.isEmpty() ? QStringLiteral("-") : value, 14, QFont::DemiBold, ink, card);
  shown->setObjectName("value");
  shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
  shown->setWordWrap(true);
  column->addWidget(shown);
  row->addLayout(column, 1);
  if (copyable && !value.isEmpty()) {
    auto* copy = new QPushButton(card);
    copy->setObjectName("copy");
    copy->setProperty("variant", "text");
    copy->setIcon(AppIcons::icon("content_copy", primary, 20));
    copy->setIconSize(QSize(20, 20));
    copy->setToolTip(QStringLiteral("Salin"));
    copy->setFixedSize(40, 40);
    copy->setStyleSheet(QStringLiteral("QPushButton { min-height: 0; padding: 0; }"));
    // Value and label are captured by copy, so the button keeps working after the caller's strings
    // go away.
    connect(copy, &QPushButton::clicked, this, [this, value, label] { copyText(value, label); });
    row->addWidget(copy, 0, Qt::AlignVCenter);
  }
  return card;
}

QWidget* RegistrationPendingScreen::buildActions() {
  using namespace AppPalette;
  auto* box = new QWidget(content_);
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(8);
  action_ = new QPushButton(actionText(), box);
  action_->setObjectName("action");
  action_->setCursor(Qt::PointingHandCursor);
  action_->setFixedHeight(50);
  const Display display = displayStatus();
  QString style;
  if (display == Display::Approved) {
    style = QStringLiteral("QPushButton { background: %1; color: white; border: none; }").arg(css(successDark));
  } else if (display == Display::Waiting) {
    action_->setProperty("variant", "outlined");
    style = QStringLiteral("QPushButton { color: %1; border: 1px solid %1; background: transparent; }").arg(css(primary));
  } else {
    style = QStringLiteral("QPushButton { background: %1; color: white; border: none; }").arg(css(primary));
  }
  action_->setStyleSheet(style + QStringLiteral(" QPushButton { min-height: 50px; border-radius: 12px; font-size: 16px;"
                                                " font-weight: 600; }"));
  // Every state's main button returns to the first route, whatever its label says.
  connect(action_, &QPushButton::clicked, this, [this] {
    if (Navigator* navigator = Navigator::of(this)) navigator->popToFirst();
  });
  column->addWidget(action_);

  // Reset on every build, because rebuild() has just deleted the previous buttons. Only the
  // Waiting state creates them again, which is why setBusy() checks for null.
  check_ = nullptr;
  checkSpinner_ = nullptr;
  if (display == Display::Waiting) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    check_ = new QPushButton(QStringLiteral("Periksa Status"), box);
    check_->setObjectName("checkStatus");
    check_->setProperty("variant", "text");
    check_->setCursor(Qt::PointingHandCursor);
    check_->setIcon(AppIcons::icon("refresh", primary, 18));
    connect(check_, &QPushButton::clicked, this, [this] { startDetached(refreshStatus(false)); });
    // The spinner is a child of the button, placed where the refresh icon sits, and setBusy()
    // swaps between the two.
    checkSpinner_ = new CircularProgress(16, primary, 2, check_);
    checkSpinner_->move(12, 10);
    checkSpinner_->hide();
    row->addWidget(check_);
    row->addStretch(1);
    column->addLayout(row);
  }
  return box;
}

void RegistrationPendingScreen::rebuild() {
  // Drop the old contents at once (not later), so nothing stale is shown or found.
  while (QLayoutItem* item = contentLayout_->takeAt(0)) {
    if (QWidget* w = item->widget()) {
      w->hide();
      w->deleteLater();
    }
    delete item;
  }
  contentLayout_->addWidget(buildStatusBadge(), 0, Qt::AlignLeft);
  contentLayout_->addSpacing(16);
  contentLayout_->addWidget(buildHeading());
  contentLayout_->addSpacing(8);
  auto* paragraph = AppText::paragraph(paragraphText(), 14, AppPalette::slate, 1.5, Qt::AlignLeft, content_);
  paragraph->setObjectName("paragraph");
  contentLayout_->addWidget(paragraph);
  contentLayout_->addSpacing(20);
  contentLayout_->addWidget(infoCard(QStringLiteral("Nomor Pendaftaran"), result_.registrationNo, true));
  contentLayout_->addSpacing(10);
  contentLayout_->addWidget(infoCard(QStringLiteral("Nama Bisnis"), result_.businessName, false));
  contentLayout_->addSpacing(10);
  contentLayout_->addWidget(infoCard(QStringLiteral("Slug"), result_.slug, false));
  // The admin WhatsApp contact comes only from a server answer, so it appears only after a
  // successful check.
  if (latest_ && !latest_->whatsappContact.isEmpty()) {
    contentLayout_->addSpacing(10);
    contentLayout_->addWidget(infoCard(QStringLiteral("Kontak Admin (WhatsApp)"), latest_->whatsappContact, true));
  }
  if (error_) {
    contentLayout_->addSpacing(16);
    auto* box = new InlineErrorBox(false, content_, QFont::Normal);
    box->setObjectName("errorBox");
    box->setMessage(*error_);
    contentLayout_->addWidget(box);
  }
  contentLayout_->addSpacing(24);
  contentLayout_->addWidget(buildActions());
  contentLayout_->addStretch(1);
  // Applies the current busy state to the newly built check button.
  setBusy(busy_);
}

void RegistrationPendingScreen::setBusy(bool busy) {
  busy_ = busy;
  if (check_) {
    check_->setEnabled(!busy);
    check_->setIcon(busy ? QIcon() : AppIcons::icon("refresh", AppPalette::primary, 18));
    if (checkSpinner_) checkSpinner_->setVisible(busy);
  }
}

// With an empty token the page never checks, and it keeps showing the state it was given.
QCoro::Task<> RegistrationPendingScreen::refreshStatus(bool initial) {
  // One check at a time: a tick that falls on a running check is skipped.
  if (busy_) co_return;
  if (result_.token.isEmpty()) co_return;
  setBusy(true);
  if (initial) error_.reset();
  // The guard is tested after the await. If the screen has gone, the coroutine returns without
  // touching any member.
  AliveGuard alive(this);
  // Copied before the await, so the request does not read result_ while it is suspended.
  const QString token = result_.token;
  std::optional<RegistrationStatus> answer;
  std::exception_ptr failure;
  try {
    AuthService auth;
    answer = co_await auth.checkRegistrationStatus(token);
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  // Cleared directly rather than through setBusy(), since rebuild() below calls setBusy(busy_) on
  // the new buttons.
  busy_ = false;
  if (answer) {
    latest_ = *answer;
    error_.reset();
    // A final status ends polling. A failed check keeps the previous latest_, so the last known
    // status stays visible above the error box.
    if (!answer->isPending()) poll_.stop();
  } else {
    error_ = failureText(failure);
  }
  rebuild();
}

void RegistrationPendingScreen::copyText(const QString& value, const QString& label) {
  // The snack bar appears only while the screen is still mounted and a navigator is found.
  if (!value.isEmpty()) QGuiApplication::clipboard()->setText(value);
  if (!isMounted(this)) return;
  if (Navigator* navigator = Navigator::of(this)) navigator->showSnackBar(label + QStringLiteral(" disalin"));
}
