#pragma once

#include <QString>
#include <QWidget>

class QPushButton;

// The body of a one-button message dialog: an icon in the tone's colour, a
// title, a text and "Mengerti", which closes its route. Opened
// non-dismissible where the cashier must read it before going on.
class NoticeDialog : public QWidget {
  Q_OBJECT

 public:
  enum class Tone { Warning, Danger };

  NoticeDialog(Tone tone, const QString& title, const QString& text, QWidget* parent = nullptr);

  QPushButton* okButton() const { return ok_; }

 private:
  QPushButton* ok_ = nullptr;
};
