/*
 * Builds a label, a custom-painted field and an error line that stays hidden until an error is
 * set. The field holds an optional icon, the line edit and, for passwords, an eye button. Focus
 * changes on the line edit arrive through an event filter. Focus changes, error changes and the
 * eye toggle all go through restyle, which pushes the current colours into the label, icon and eye
 * and then repaints the field. The field's painting reads the same colour getters.
 */
#include "widgets/custom_input.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QVBoxLayout>

#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"

// The rounded field itself: fill and outline follow the input's state.
class CustomInput::Field : public QWidget {
 public:
  // Field is a child of its owner, so owner_ stays valid for the field's whole lifetime.
  explicit Field(CustomInput* owner) : QWidget(owner), owner_(owner) { setAttribute(Qt::WA_NoSystemBackground); }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double w = owner_->outlineWidth();
    // The inset is half the outline width, so the thicker focused stroke stays inside the field.
    const QRectF box = QRectF(rect()).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    QPainterPath path;
    path.addRoundedRect(box, AppTheme::kFieldRadius, AppTheme::kFieldRadius);
    painter.fillPath(path, owner_->fillColour());
    painter.setPen(QPen(owner_->outlineColour(), w));
    painter.drawPath(path);
  }
  // A click on the padding or around the icon puts the focus in the line edit.
  void mousePressEvent(QMouseEvent*) override { owner_->edit_->setFocus(Qt::MouseFocusReason); }

 private:
  CustomInput* owner_;
};

CustomInput::CustomInput(const Options& options, QWidget* parent) : QWidget(parent), options_(options) {
  // Password fields start hidden; obscure_ stays false for all other fields.
  obscure_ = options.password;

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  label_ = new QLabel(options.label, this);
  label_->setFont(AppTheme::font(13.5, QFont::DemiBold));
  column->addWidget(label_);
  column->addSpacing(8);

  field_ = new Field(this);
  auto* row = new QHBoxLayout(field_);
  row->setContentsMargins(16, 16, 12, 16);
  row->setSpacing(12);
  if (!options.icon.isEmpty()) {
    icon_ = new QLabel(field_);
    icon_->setFixedSize(20, 20);
    row->addWidget(icon_);
  }
  edit_ = new QLineEdit(field_);
  edit_->setProperty("variant", "bare");
  edit_->setFrame(false);
  edit_->setPlaceholderText(options.hint);
  // The visible label names the field for screen readers and our own tests.
  edit_->setAccessibleName(options.label);
  label_->setBuddy(edit_);
  edit_->setFont(AppTheme::font(15, QFont::Medium));
  edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; color: %1;"
                                      " lineedit-password-character: 8226; }")
                           .arg(AppPalette::css(AppPalette::ink)));
  QPalette editPalette = edit_->palette();
  editPalette.setColor(QPalette::PlaceholderText, AppPalette::faint);
  edit_->setPalette(editPalette);
  switch (options.keyboard) {
    case Keyboard::Email: edit_->setInputMethodHints(Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase); break;
    case Keyboard::Phone: edit_->setInputMethodHints(Qt::ImhDialableCharactersOnly); break;
    case Keyboard::Text: break;
  }
  if (options.password) edit_->setEchoMode(QLineEdit::Password);
  // The filter reports the line edit's focus changes to this widget, which draws the focus state
  // for the whole field.
  edit_->installEventFilter(this);
  row->addWidget(edit_, 1);
  if (options.password) {
    eye_ = new QToolButton(field_);
    eye_->setCursor(Qt::PointingHandCursor);
    // With no focus policy, the eye can be clicked without taking focus from the line edit, so the
    // field keeps its focused look.
    eye_->setFocusPolicy(Qt::NoFocus);
    eye_->setIconSize(QSize(20, 20));
    // No taller than the text line: a password field is as tall as the others.
    eye_->setFixedSize(28, 20);
    eye_->setStyleSheet(QStringLiteral("QToolButton { padding: 0; border: none; border-radius: 10px; }"));
    connect(eye_, &QToolButton::clicked, this, &CustomInput::toggleObscure);
    row->addWidget(eye_);
  } else {
    // Adds a small right gap in place of the eye for fields that have none.
    row->addSpacing(4);
  }
  column->addWidget(field_);

  errorLine_ = new QLabel(this);
  errorLine_->setFont(AppTheme::font(12));
  errorLine_->setWordWrap(true);
  errorLine_->setContentsMargins(12, 4, 12, 0);
  QPalette errorPalette = errorLine_->palette();
  errorPalette.setColor(QPalette::WindowText, AppPalette::dangerDark);
  errorLine_->setPalette(errorPalette);
  errorLine_->hide();
  column->addWidget(errorLine_);

  connect(edit_, &QLineEdit::textChanged, this, &CustomInput::textChanged);
  // Applies the first colours, so restyles_ reads 1 just after construction.
  restyle();
}

QString CustomInput::text() const { return edit_->text(); }

void CustomInput::setText(const QString& text) { edit_->setText(text); }

void CustomInput::setErrorText(const std::optional<QString>& error) {
  // Setting the same error again, or clearing it twice, changes nothing and does not restyle.
  if (error == error_) return;
  error_ = error;
  errorLine_->setText(error.value_or(QString()));
  errorLine_->setVisible(error.has_value());
  restyle();
}

void CustomInput::toggleObscure() {
  // The call is ignored for fields that are not passwords, so their echo mode stays normal.
  if (!options_.password) return;
  obscure_ = !obscure_;
  edit_->setEchoMode(obscure_ ? QLineEdit::Password : QLineEdit::Normal);
  restyle();
}

bool CustomInput::eventFilter(QObject* watched, QEvent* event) {
  if (watched == edit_ && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
    onFocusChange();
  }
  // The event is not consumed, so the line edit still handles its own focus.
  return QWidget::eventFilter(watched, event);
}

void CustomInput::onFocusChange() {
  // Redraw only when the focus really changed.
  const bool now = edit_->hasFocus();
  if (now == focused_) return;
  focused_ = now;
  restyle();
}

QColor CustomInput::labelColour() const {
  // An error takes precedence over focus for the label, icon and outline; the fill follows focus
  // alone.
  if (error_) return AppPalette::dangerDark;
  return focused_ ? AppPalette::primary : AppPalette::inkSoft;
}

QColor CustomInput::iconColour() const {
  if (error_) return AppPalette::danger;
  return focused_ ? AppPalette::primary : AppPalette::faint;
}

QColor CustomInput::fillColour() const { return focused_ ? AppPalette::white : AppPalette::page; }

QColor CustomInput::outlineColour() const {
  if (error_) return AppPalette::danger;
  return focused_ ? AppPalette::primary : AppPalette::border;
}

double CustomInput::outlineWidth() const { return focused_ ? 1.6 : 1.0; }

void CustomInput::restyle() {
  ++restyles_;
  QPalette labelPalette = label_->palette();
  labelPalette.setColor(QPalette::WindowText, labelColour());
  label_->setPalette(labelPalette);
  if (icon_) icon_->setPixmap(AppIcons::pixmap(options_.icon, iconColour(), 20));
  if (eye_) {
    // The eye's icon, accessible name and tooltip all follow obscure_, while its icon colour stays
    // faint in every state.
    eye_->setIcon(AppIcons::icon(obscure_ ? "visibility_off" : "visibility", AppPalette::faint, 20));
    const QString name = obscure_ ? QStringLiteral("Tampilkan password") : QStringLiteral("Sembunyikan password");
    eye_->setAccessibleName(name);
    eye_->setToolTip(name);
  }
  // The field paints from the colour getters, so a repaint is all it needs.
  field_->update();
}
