/*
 * Builds the sign-in screen: a form card inside a centred scroll area, with a dimming busy layer
 * laid over everything. Submitting checks that both fields are filled in and hands them to the
 * SignInController. The controller's busyChanged, failed and signedIn signals drive setBusy, the
 * error box and enterShell. applyLayout switches between a shadowed desktop card and a flat phone
 * form, and redoes this only when the width changes.
 */
#include "screens/entry/login_screen.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "screens/entry/register_screen.h"
#include "screens/entry/sign_in_controller.h"
#include "screens/ports/routes.h"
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

// The controller is a child of the screen, so its signals end with the screen.
LoginScreen::LoginScreen(QWidget* parent) : QWidget(parent), controller_(new SignInController(this)) {
  setAutoFillBackground(true);
  // Preferences or a keyring that cannot keep a session, or a sign-out that
  // could not remove the tokens: said where the next sign-in starts.
  StorageNotice::showPendingSoon(this);
  auto* outer = new QVBoxLayout(this);
  // Zero margins let the scroll area fill the whole screen.
  outer->setContentsMargins(0, 0, 0, 0);
  scroll_ = new CenteredScrollArea(this);
  outer->addWidget(scroll_);

  // The card sits in the scroll area's column, so the column's width limit and outer margins set
  // its size.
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

  // Hidden until setErrorMessage gets a message.
  errorBox_ = new InlineErrorBox(true, card_);
  errorBox_->hide();
  form->addWidget(errorBox_);
  form->addSpacing(16);

  submit_ = new ProgressButton(QStringLiteral("Masuk"), QStringLiteral("filled"), card_);
  submit_->setFixedHeight(52);
  connect(submit_, &QPushButton::clicked, this, &LoginScreen::handleLogin);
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

  // Not in any layout. Created after the scroll area, it stacks above it, and resizeEvent and
  // setBusy give it the whole screen's rect by hand.
  busyLayer_ = new QWidget(this);
  busyLayer_->setAttribute(Qt::WA_StyledBackground);
  busyLayer_->setStyleSheet(QStringLiteral("background: rgba(0, 0, 0, 115);"));
  auto* busyColumn = new QVBoxLayout(busyLayer_);
  busyColumn->addStretch(1);
  busyColumn->addWidget(new CircularProgress(36, AppPalette::white, 3.5, busyLayer_), 0, Qt::AlignHCenter);
  busyColumn->addSpacing(16);
  auto* busyText = AppText::label(QStringLiteral("Sedang masuk..."), 16, QFont::Medium, AppPalette::white, busyLayer_);
  // The layer's unselected background rule cascades to its children. Without this, the label would
  // paint a second dark box over the dimmed layer.
  busyText->setStyleSheet(QStringLiteral("background: transparent;"));
  busyColumn->addWidget(busyText, 0, Qt::AlignHCenter);
  busyColumn->addStretch(1);
  busyLayer_->hide();

  // The controller reports to the screen only through these signals: busy state, a failure
  // message, and a successful sign-in.
  connect(controller_, &SignInController::busyChanged, this, &LoginScreen::setBusy);
  connect(controller_, &SignInController::failed, this, [this](const QString& message) { setErrorMessage(message); });
  connect(controller_, &SignInController::signedIn, this, &LoginScreen::enterShell);

  // Lays the form out at the constructor's width. resizeEvent reapplies it once the real width is
  // known.
  applyLayout();
}

bool LoginScreen::isBusy() const { return controller_->isBusy(); }

// For example, a 1500-wide window falls in the 1400 band and gets a 480-wide card.
int LoginScreen::desktopLoginMaxWidth(int windowWidth) {
  if (windowWidth >= 1800) return 520;
  if (windowWidth >= 1400) return 480;
  return 440;
}

void LoginScreen::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The busy layer is not managed by a layout, so it must follow the screen's size here.
  busyLayer_->setGeometry(rect());
  applyLayout();
}

void LoginScreen::applyLayout() {
  const int w = width();
  // A resize that keeps the width, such as a height change, redoes nothing.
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
    // For example, with a shadow inset of 12, the form margins are 40, 40, 40 and 36. At a width
    // of 1500, the column may reach 480 + 24 = 504.
    form->setContentsMargins(28 + inset, 28 + inset, 28 + inset, 24 + inset);
    // The card's shadow room comes out of the outer inset.
    scroll_->setOuterMargins(24 - std::min(inset, 24), 24 - std::min(inset, 24), 24 - std::min(inset, 24),
                             24 - std::min(inset, 24));
    scroll_->setMaxColumnWidth(desktopLoginMaxWidth(w) + 2 * inset);
  } else {
    // On narrow widths the card shows no surface or shadow. The fields sit straight on the white
    // page with 28-pixel side margins.
    card_->setColours(QColor(Qt::transparent), QColor(Qt::transparent));
    card_->setShadows({});
    form->setContentsMargins(0, 0, 0, 0);
    scroll_->setOuterMargins(28, 0, 28, 0);
    scroll_->setMaxColumnWidth(0);
  }
}

bool LoginScreen::validate() {
  // Earlier messages are cleared first, so a field that is now filled in loses its old error.
  email_->setErrorText(std::nullopt);
  password_->setErrorText(std::nullopt);
  setErrorMessage(std::nullopt);
  if (email_->text().trimmed().isEmpty()) email_->setErrorText(QStringLiteral("Email wajib diisi"));
  // Not trimmed: a password of blanks counts as filled in.
  if (password_->text().isEmpty()) password_->setErrorText(QStringLiteral("Password wajib diisi"));
  // Both fields are checked before returning, so both errors can show at once.
  return !email_->errorText() && !password_->errorText();
}

void LoginScreen::setBusy(bool busy) {
  submit_->setBusy(busy);
  busyLayer_->setGeometry(rect());
  // The geometry is set again here because the layer may never have been resized while it was
  // hidden.
  busyLayer_->setVisible(busy);
  if (busy) busyLayer_->raise();
}

void LoginScreen::setErrorMessage(const std::optional<QString>& message) {
  // nullopt empties the message and hides the box; any given text, even an empty one, shows it.
  errorBox_->setMessage(message.value_or(QString()));
  errorBox_->setVisible(message.has_value());
}

void LoginScreen::openRegistration() {
  // Without a navigator above this screen, the link does nothing.
  if (Navigator* navigator = Navigator::of(this)) navigator->pushRoute(new RegisterScreen);
}

void LoginScreen::handleLogin() {
  // A second click or Enter while a sign-in runs is ignored.
  if (isBusy() || !validate()) return;
  setErrorMessage(std::nullopt);
  controller_->signIn(email_->text(), password_->text());
}

void LoginScreen::enterShell() {
  // No version check on this road.
  if (Navigator* navigator = Navigator::of(this)) {
    navigator->replaceRoute(this, Routes::mainScreen());
    // A keyring that refused the new tokens: this session ends with the program.
    StorageNotice::showPending(navigator);
  }
}
