/*
 * Builds and runs the owner self-registration form and hands a successful application to the
 * registration status page. The constructor lays out the business, slug, owner, phone, e-mail,
 * password and address fields, then wires the business name to slug autofill and a
 * SignInController to the submit button, the error box and the status page. While the user has not
 * typed their own slug, each change to the business name rewrites the slug through slugify();
 * markSlugTouched() decides when that autofill stops and when it starts again. handleRegister()
 * runs validate() before it sends anything to the controller, and only one request is in flight at
 * a time.
 */
#include "screens/entry/register_screen.h"

#include <QDebug>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "screens/entry/registration_pending_screen.h"
#include "screens/entry/sign_in_controller.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "widgets/app_text.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/custom_input.h"
#include "widgets/info_note.h"
#include "widgets/inline_error_box.h"
#include "widgets/progress_button.h"
#include "widgets/rounded_box.h"

// Accepts runs of lowercase letters and digits joined by single hyphens. For example "toko-saya"
// passes, while "toko--saya", "-toko" and "Toko" fail.
const char* const RegisterScreen::kSlugRegex = "^[a-z0-9]+(?:-[a-z0-9]+)*$";

// The controller is parented to this screen, so it lives exactly as long as the form.
RegisterScreen::RegisterScreen(QWidget* parent) : QWidget(parent), controller_(new SignInController(this)) {
  using namespace AppPalette;
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, white);
  setPalette(p);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  auto* scroll = new CenteredScrollArea(this);
  scroll->setPageColour(white);
  scroll->setOuterMargins(28, 24, 28, 24);
  outer->addWidget(scroll);
  QWidget* host = scroll->columnWidget();
  auto* form = scroll->column();

  auto* badge = new RoundedBox(primary, QColor(), 16, host);
  badge->setFixedSize(64, 64);
  auto* badgeLayout = new QVBoxLayout(badge);
  badgeLayout->setContentsMargins(0, 0, 0, 0);
  auto* badgeIcon = new QLabel(badge);
  badgeIcon->setPixmap(AppIcons::pixmap("storefront", white, 32));
  badgeLayout->addWidget(badgeIcon, 0, Qt::AlignCenter);
  form->addWidget(badge, 0, Qt::AlignHCenter);
  form->addSpacing(20);
  auto* title = AppText::label(QStringLiteral("Buat Akun Baru"), 24, QFont::Bold, ink, host);
  title->setAlignment(Qt::AlignHCenter);
  form->addWidget(title);
  form->addSpacing(6);
  auto* subtitle = AppText::label(QStringLiteral("Daftarkan bisnis Anda untuk memulai"), 14, QFont::Normal, muted, host);
  subtitle->setAlignment(Qt::AlignHCenter);
  form->addWidget(subtitle);
  form->addSpacing(20);
  form->addWidget(new InfoNote(QStringLiteral("Pendaftaran akan diverifikasi oleh admin sebelum akun bisa digunakan."),
                               InfoNote::Kind::Info, host));
  form->addSpacing(20);

  // Each call creates one CustomInput and appends it to the form column, so the order of the calls
  // below sets the order of the fields on screen.
  auto field = [&](const char* label, const char* hint, const char* icon, CustomInput::Keyboard keyboard,
                   bool passwordFlag = false) {
    auto* input = new CustomInput(
        {QString::fromUtf8(label), QString::fromUtf8(hint), QString::fromLatin1(icon), passwordFlag, keyboard}, host);
    form->addWidget(input);
    return input;
  };
  using K = CustomInput::Keyboard;
  business_ = field("Nama Bisnis", "Cth: Toko Sembako Jaya", "storefront", K::Text);
  form->addSpacing(14);
  slug_ = field("Slug URL", "cth: toko-sembako-jaya", "link", K::Text);
  form->addSpacing(4);
  auto* note = AppText::label(QStringLiteral("Identifier unik untuk toko Anda (huruf kecil, angka, tanda hubung)."), 11,
                              QFont::Normal, faint, host);
  note->setWordWrap(true);
  note->setContentsMargins(4, 0, 4, 0);
  form->addWidget(note);
  form->addSpacing(14);
  owner_ = field("Nama Pemilik", "Nama lengkap Anda", "person", K::Text);
  form->addSpacing(14);
  phone_ = field("Nomor HP (WhatsApp)", "cth: 081234567890", "phone", K::Phone);
  form->addSpacing(14);
  email_ = field("Email Login Admin", "admin@tokoanda.com", "mail", K::Email);
  form->addSpacing(14);
  password_ = field("Password", "Minimal 8 karakter", "lock", K::Text, true);
  form->addSpacing(14);
  address_ = field("Alamat (opsional)", "Alamat toko/bisnis Anda", "location", K::Text);
  form->addSpacing(20);

  // Stays hidden until setErrorMessage() is given a message.
  errorBox_ = new InlineErrorBox(false, host, QFont::Normal);
  errorBox_->hide();
  form->addWidget(errorBox_);
  form->addSpacing(16);

  submit_ = new ProgressButton(QStringLiteral("Daftar"), QStringLiteral("filled"), host);
  submit_->setFixedHeight(50);
  // The disabled rule dims the primary colour to 60% opacity, which is how the button looks while
  // it is busy or disabled.
  submit_->setStyleSheet(
      QStringLiteral("QPushButton { min-height: 50px; border-radius: 12px; font-size: 16px; font-weight: 600; }"
                     "QPushButton:disabled { background: %1; }")
          .arg(css(withOpacity(primary, 0.6))));
  connect(submit_, &QPushButton::clicked, this, &RegisterScreen::handleRegister);
  form->addWidget(submit_);
  form->addSpacing(20);

  auto* signIn = new QHBoxLayout;
  signIn->setSpacing(0);
  signIn->addStretch(1);
  signIn->addWidget(AppText::label(QStringLiteral("Sudah punya akun? "), 14, QFont::Normal, muted, host));
  auto* link = new QPushButton(QStringLiteral("Masuk"), host);
  link->setObjectName("signInLink");
  link->setCursor(Qt::PointingHandCursor);
  link->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; padding: 0; min-height: 0;"
                                     " color: %1; font-size: 14px; font-weight: 600; }"
                                     "QPushButton:hover { text-decoration: underline; background: transparent; }")
                          .arg(css(primary)));
  // Closes this screen's own route instead of opening a new sign-in screen.
  connect(link, &QPushButton::clicked, this, [this] { RouteHandle::of(this).close(); });
  signIn->addWidget(link);
  signIn->addStretch(1);
  form->addLayout(signIn);

  // Autofill follows the business name, and the slug's own edits decide whether autofill keeps
  // running.
  connect(business_, &CustomInput::textChanged, this, &RegisterScreen::autofillSlug);
  connect(slug_, &CustomInput::textChanged, this, &RegisterScreen::markSlugTouched);
  // The controller's busy state drives the button's progress display directly. The failed signal
  // only shows the message, and the registered signal swaps in the status page.
  connect(controller_, &SignInController::busyChanged, submit_, &ProgressButton::setBusy);
  connect(controller_, &SignInController::failed, this, [this](const QString& message) { setErrorMessage(message); });
  connect(controller_, &SignInController::registered, this, &RegisterScreen::showStatus);
}

bool RegisterScreen::isBusy() const { return controller_->isBusy(); }

// Trims and lowercases the text, replaces every run of characters outside a-z and 0-9 with one
// hyphen, then strips hyphens from both ends. For example "  Toko Sembako Jaya! " becomes "toko
// sembako jaya!", then "toko-sembako-jaya-", then "toko-sembako-jaya". Letters outside a-z, such
// as accented ones, count as separators. Blank input gives an empty string.
QString RegisterScreen::slugify(const QString& text) {
  static const QRegularExpression separators(QStringLiteral("[^a-z0-9]+"));
  QString slug = text.trimmed().toLower();
  slug.replace(separators, QStringLiteral("-"));
  while (slug.startsWith(QLatin1Char('-'))) slug.remove(0, 1);
  while (slug.endsWith(QLatin1Char('-'))) slug.chop(1);
  return slug;
}

// Does nothing once the user owns the slug. It writes only when the value differs and moves the
// cursor to the end, so typing in the business name never leaves the slug cursor stranded.
void RegisterScreen::autofillSlug() {
  if (slugTouched_) return;
  const QString next = slugify(business_->text());
  if (next != slug_->text()) {
    slug_->setText(next);
    slug_->lineEdit()->setCursorPosition(static_cast<int>(next.size()));
  }
}

// Clearing the slug hands it back to autofill. A slug equal to what autofill would produce leaves
// the flag unchanged, so autofill's own writes never count as user edits. Once the flag is set,
// only emptying the field resets it.
void RegisterScreen::markSlugTouched() {
  const QString text = slug_->text();
  if (text.isEmpty()) {
    slugTouched_ = false;
    return;
  }
  if (text != slugify(business_->text())) slugTouched_ = true;
}

// Clears every field error and the error box first, then checks all the fields so that each one
// shows its own message at once. The address is never checked. The password is measured untrimmed,
// while the other fields are trimmed.
bool RegisterScreen::validate() {
  static const QRegularExpression slugPattern(QString::fromLatin1(kSlugRegex));
  static const QRegularExpression emailPattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
  for (CustomInput* input : {business_, slug_, owner_, phone_, email_, password_}) input->setErrorText(std::nullopt);
  setErrorMessage(std::nullopt);

  const QString minimum = QStringLiteral("Minimal 2 karakter");
  if (business_->text().trimmed().size() < 2) business_->setErrorText(minimum);
  const QString slug = slug_->text().trimmed();
  if (slug.size() < 2) {
    slug_->setErrorText(minimum);
  } else if (!slugPattern.match(slug).hasMatch()) {
    slug_->setErrorText(QStringLiteral("Hanya huruf kecil, angka, dan tanda hubung (cth: toko-saya)"));
  }
  if (owner_->text().trimmed().size() < 2) owner_->setErrorText(minimum);
  if (phone_->text().trimmed().isEmpty()) phone_->setErrorText(QStringLiteral("Nomor HP wajib diisi"));
  const QString email = email_->text().trimmed();
  if (email.isEmpty()) {
    email_->setErrorText(QStringLiteral("Email wajib diisi"));
  } else if (!emailPattern.match(email).hasMatch()) {
    email_->setErrorText(QStringLiteral("Format email tidak valid"));
  }
  if (password_->text().size() < 8) password_->setErrorText(QStringLiteral("Password minimal 8 karakter"));

  // Errors were set above, so any field still holding error text blocks submission.
  for (CustomInput* input : {business_, slug_, owner_, phone_, email_, password_}) {
    if (input->errorText()) return false;
  }
  return true;
}

// Passing nullopt both empties the box and hides it, while any message, even an empty one, shows
// it.
void RegisterScreen::setErrorMessage(const std::optional<QString>& message) {
  errorBox_->setMessage(message.value_or(QString()));
  errorBox_->setVisible(message.has_value());
}

void RegisterScreen::handleRegister() {
  // The busy check comes first, so a click during a running request does not even revalidate the
  // fields.
  if (isBusy() || !validate()) return;
  setErrorMessage(std::nullopt);
  // Sends the raw field texts, untrimmed, in the order the controller's request expects.
  controller_->registerOwner({business_->text(), slug_->text(), owner_->text(), phone_->text(), email_->text(),
                              password_->text(), address_->text()});
}

// Runs on the controller's registered signal. Without a navigator ancestor it does nothing, and
// the form stays on screen.
void RegisterScreen::showStatus(const RegistrationPendingResult& result) {
  // The sign-in screen stays underneath.
  if (Navigator* navigator = Navigator::of(this)) navigator->replaceRoute(this, new RegistrationPendingScreen(result));
}
