#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

// The body of a two-button confirmation dialog shown through the navigator:
// it closes its own route with true for the confirming button and false for
// the other. Dismissing the dialog any other way gives no result, which
// callers read as no.
class ConfirmDialog : public QWidget {
  Q_OBJECT

 public:
  ConfirmDialog(const QString& title, const QString& text, const QString& cancelText, const QString& confirmText,
                QWidget* parent = nullptr);

  QPushButton* cancelButton() const { return cancel_; }
  QPushButton* confirmButton() const { return confirm_; }

 private:
  QPushButton* cancel_ = nullptr;
  QPushButton* confirm_ = nullptr;
};
