#include "screens/entry/login_screen.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "base/guarded_zone.h"
#include "base/log_categories.h"
#include "navigation/navigator.h"
#include "screens/entry/register_screen.h"
#include "screens/ports/routes.h"
#include "services/api/api_service.h"
#include "services/api/service_log.h"
#include "services/http/http_error.h"
#include "services/http/http_error_kind.h"
#include "services/session/auth_service.h"
#include "theme/app_palette.h"
#include "theme/breakpoints.h"
#include "widgets/app_logo.h"
#include "widgets/app_text.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/circular_progress.h"
#include "widgets/custom_input.h"
#include "widgets/storage_notice.h"
#include "widgets/inline_error_box.h"
#include "widgets/progress_button.h"
#include "widgets/rounded_box.h"

namespace {

// Summarised and masked: a reply to a sign-in may carry tokens.
QString bodyText(const HttpError& error) {
  if (!error.response()) return QStringLiteral("null");
  return ServiceLog::body(error.response()->body, error.response()->bodyBytes);
}

}  // namespace

LoginScreen::LoginScreen(QWidget* parent) : QWidget(parent) {
  setAutoFillBackground(true);
  // Preferences or a keyring that cannot keep a session, or a sign-out that
  // could not remove the tokens: said where the next sign-in starts.
  StorageNotice::showPendingSoon(this);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new CenteredScrollArea(this);
  outer->addWidget(scroll_);

  card_ = new RoundedBox(AppPalette::white, AppPalette::border, 20, scroll_->columnWidget());
  scroll_->column()->addWidget(card_);
  auto* form = new QVBoxLayout(card_);
  form->setSpacing(0);

  auto* logo = new AppLogo(76, 22, {{AppPalette::withOpacity(AppPalette::primary, 0.35), {0, 10}, 20}}, card_);
  form->addWidget(logo, 0, Qt::AlignHCenter);
  form->addSpacing(4);
  auto* title = AppText::label(QStringLiteral("Kaveron POS"), 26, QFont::ExtraBold, AppPalette::ink, card_, -0.3);
  title->setAlignment(Qt::AlignHCenter);
  form->addWidget(title);
  form->addSpacing(6);
  auto* subtitle = AppText::label(QStringLiteral("Masuk ke akun Anda untuk melanjutkan"), 14.5, QFont::Normal,
                                  AppPalette::muted, card_);
  subtitle->setAlignment(Qt::AlignHCenter);
  subtitle->setWordWrap(true);
  form->addWidget(subtitle);
  form->addSpacing(28);

  email_ = new CustomInput({QStringLiteral("Email"), QStringLiteral("nama@tokoanda.com"), QStringLiteral("mail"), false,
                            CustomInput::Keyboard::Email},
                           card_);
  form->addWidget(email_);
  form->addSpacing(16);
  password_ = new CustomInput({QStringLiteral("Password"), QStringLiteral("Masukkan password"), QStringLiteral("lock"),
                               true, CustomInput::Keyboard::Text},
                              card_);
  form->addWidget(password_);
  form->addSpacing(16);

  errorBox_ = new InlineErrorBox(true, card_);
  errorBox_->hide();
  form->addWidget(errorBox_);
  form->addSpacing(16);

  submit_ = new ProgressButton(QStringLiteral("Masuk"), QStringLiteral("filled"), card_);
  submit_->setFixedHeight(52);
  connect(submit_, &QPushButton::clicked, this, [this] { startDetached(handleLogin(), QStringLiteral("LOGIN")); });
  form->addWidget(submit_);
  form->addSpacing(20);

  auto* signUp = new QHBoxLayout;
  signUp->setSpacing(0);
  signUp->addStretch(1);
  signUp->addWidget(AppText::label(QStringLiteral("Belum punya akun? "), 14, QFont::Normal, AppPalette::muted, card_));
  auto* link = new QPushButton(QStringLiteral("Daftar sekarang"), card_);
  link->setObjectName("registerLink");
  link->setCursor(Qt::PointingHandCursor);
  link->setFlat(true);
  link->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 0; min-height: 0;"
                                     " color: %1; font-size: 14px; font-weight: 700; }"
                                     "QPushButton:hover { text-decoration: underline; background: transparent; }")
                          .arg(AppPalette::css(AppPalette::primary)));
  connect(link, &QPushButton::clicked, this, &LoginScreen::openRegistration);
  signUp->addWidget(link);
  signUp->addStretch(1);
  form->addLayout(signUp);

  // Enter in either field submits, as the button does.
  connect(email_->lineEdit(), &QLineEdit::returnPressed, submit_, &QPushButton::click);
  connect(password_->lineEdit(), &QLineEdit::returnPressed, submit_, &QPushButton::click);

  busyLayer_ = new QWidget(this);
  busyLayer_->setAttribute(Qt::WA_StyledBackground);
  busyLayer_->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 115);"));
  auto* busyColumn = new QVBoxLayout(busyLayer_);
  busyColumn->addStretch(1);
  busyColumn->addWidget(new CircularProgress(36, AppPalette::white, 3.5, busyLayer_), 0, Qt::AlignHCenter);
  busyColumn->addSpacing(16);
  auto* busyText = AppText::label(QStringLiteral("Sedang masuk..."), 16, QFont::Medium, AppPalette::white, busyLayer_);
  busyText->setStyleSheet(QStringLiteral("background: transparent;"));
  busyColumn->addWidget(busyText, 0, Qt::AlignHCenter);
  busyColumn->addStretch(1);
  busyLayer_->hide();

  applyLayout();
}

int LoginScreen::desktopLoginMaxWidth(int windowWidth) {
  if (windowWidth >= 1800) return 520;
  if (windowWidth >= 1400) return 480;
  return 440;
}

void LoginScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  busyLayer_->setGeometry(rect());
  applyLayout();
}

void LoginScreen::applyLayout() {
  const int w = width();
  if (w == appliedWidth_) return;
  appliedWidth_ = w;
  desktop_ = isDesktopWidth(w);
  QPalette p = palette();
  p.setColor(QPalette::Window, desktop_ ? AppPalette::page : AppPalette::white);
  setPalette(p);
  scroll_->setPageColour(desktop_ ? AppPalette::page : AppPalette::white);
  auto* form = static_cast<QVBoxLayout*>(card_->layout());
  if (desktop_) {
    card_->setColours(AppPalette::white, AppPalette::border);
    card_->setShadows({{AppPalette::withOpacity(AppPalette::ink, 0.06), {0, 6}, 18}});
    const int inset = card_->shadowInset();
    form->setContentsMargins(28 + inset, 28 + inset, 28 + inset, 24 + inset);
    // The card's shadow room comes out of the outer inset.
    scroll_->setOuterMargins(24 - std::min(inset, 24), 24 - std::min(inset, 24), 24 - std::min(inset, 24),
                             24 - std::min(inset, 24));
    scroll_->setMaxColumnWidth(desktopLoginMaxWidth(w) + 2 * inset);
  } else {
    card_->setColours(QColor(Qt::transparent), QColor(Qt::transparent));
    card_->setShadows({});
    form->setContentsMargins(0, 0, 0, 0);
    scroll_->setOuterMargins(28, 0, 28, 0);
    scroll_->setMaxColumnWidth(0);
  }
}

bool LoginScreen::validate() {
  email_->setErrorText(std::nullopt);
  password_->setErrorText(std::nullopt);
  setErrorMessage(std::nullopt);
  if (email_->text().trimmed().isEmpty()) email_->setErrorText(QStringLiteral("Email wajib diisi"));
  // Not trimmed: a password of blanks counts as filled in.
  if (password_->text().isEmpty()) password_->setErrorText(QStringLiteral("Password wajib diisi"));
  return !email_->errorText() && !password_->errorText();
}

void LoginScreen::setBusy(bool busy) {
  busy_ = busy;
  submit_->setBusy(busy);
  busyLayer_->setGeometry(rect());
  busyLayer_->setVisible(busy);
  if (busy) busyLayer_->raise();
}

void LoginScreen::setErrorMessage(const std::optional<QString>& message) {
  errorBox_->setMessage(message.value_or(QString()));
  errorBox_->setVisible(message.has_value());
}

void LoginScreen::openRegistration() {
  if (Navigator* navigator = Navigator::of(this)) navigator->pushRoute(new RegisterScreen);
}

QString LoginScreen::errorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const HttpError& e) {
    // No answer, or one that is not the server's: the client names the fault
    // (certificate, refused, name not found, time-out, unreadable answer).
    if (!e.response()) return e.message().isEmpty() ? QString::fromUtf8(HttpFault::kNoConnection) : e.message();
    const std::optional<QString> message = e.serverMessage();
    switch (e.status().value_or(0)) {
      case 400: return message.value_or(QStringLiteral("Email atau password salah."));
      case 401: return QStringLiteral("Email atau password salah.");
      case 422: return message.value_or(QStringLiteral("Data tidak valid."));
      default:
        // Only the server's refusal of the credentials blames them.
        return message.value_or(
            QStringLiteral("Login gagal: server menjawab HTTP %1. Coba lagi nanti.").arg(e.status().value_or(0)));
    }
  } catch (...) {
    return QStringLiteral("Terjadi kesalahan. Silakan coba lagi.");
  }
}

QCoro::Task<> LoginScreen::handleLogin() {
  if (busy_ || !validate()) co_return;
  setBusy(true);
  setErrorMessage(std::nullopt);
  AliveGuard alive(this);
  const QString email = email_->text().trimmed();
  const QString password = password_->text();
  std::exception_ptr failure;
  try {
    // Kept on this frame, not in the page: the call may outlive the page.
    AuthService auth;
    co_await auth.login(email, password);
    co_await ApiService::instance().awaitReady();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!alive) co_return;
  setBusy(false);
  if (!failure) {
    // No version check on this road.
    if (Navigator* navigator = Navigator::of(this)) {
      navigator->replaceRoute(this, Routes::mainScreen());
      // A keyring that refused the new tokens: this session ends with the program.
      StorageNotice::showPending(navigator);
    }
    co_return;
  }
  try {
    std::rethrow_exception(failure);
  } catch (const HttpError& e) {
    qCDebug(lcScreens).noquote() << QStringLiteral("[LOGIN] %1 %2 %3")
                                        .arg(httpErrorKindName(e.kind()))
                                        .arg(e.status() ? QString::number(*e.status()) : QStringLiteral("null"))
                                        .arg(e.message());
    qCDebug(lcScreens).noquote() << QStringLiteral("[LOGIN] Response: ") + bodyText(e);
  } catch (...) {
    qCDebug(lcScreens).noquote() << QStringLiteral("[LOGIN] Error: ") + GuardedZone::describe(failure);
  }
  setErrorMessage(errorText(failure));
}
