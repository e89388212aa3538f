#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

#include <optional>

class QLabel;
class QLineEdit;
class QToolButton;

// The labelled text field of the sign-in and registration forms: a label line
// above a rounded field with a leading icon, an eye toggle for passwords and
// an error line below. The field's text lives in its line edit (lineEdit()).
class CustomInput : public QWidget {
  Q_OBJECT

 public:
  enum class Keyboard { Text, Email, Phone };

  struct Options {
    QString label;
    QString hint;
    QString icon;  // an AppIcons name
    bool password = false;
    Keyboard keyboard = Keyboard::Text;
  };

  explicit CustomInput(const Options& options, QWidget* parent = nullptr);

  QLineEdit* lineEdit() const { return edit_; }
  QString text() const;
  void setText(const QString& text);

  // Absent when the field is valid.
  void setErrorText(const std::optional<QString>& error);
  std::optional<QString> errorText() const { return error_; }

  bool isObscured() const { return obscure_; }
  void toggleObscure();
  bool hasFieldFocus() const { return focused_; }

  // What the field shows now (for tests and screenshots).
  QColor labelColour() const;
  QColor iconColour() const;
  QColor fillColour() const;
  QColor outlineColour() const;
  double outlineWidth() const;
  // How many times the colours were redrawn since creation.
  int restyleCount() const { return restyles_; }
  QToolButton* eyeButton() const { return eye_; }

 signals:
  void textChanged(const QString& text);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  class Field;
  void onFocusChange();
  void restyle();

  Options options_;
  QLabel* label_ = nullptr;
  Field* field_ = nullptr;
  QLabel* icon_ = nullptr;
  QLineEdit* edit_ = nullptr;
  QToolButton* eye_ = nullptr;
  QLabel* errorLine_ = nullptr;
  std::optional<QString> error_;
  bool obscure_ = false;
  bool focused_ = false;
  int restyles_ = 0;
};
