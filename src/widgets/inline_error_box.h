#pragma once

#include <QString>

#include "widgets/rounded_box.h"

class QLabel;

// The full-width inline error box: danger tint, danger-line outline, radius
// 12, the message in danger dark, optionally led by an error icon.
class InlineErrorBox : public RoundedBox {
  Q_OBJECT

 public:
  explicit InlineErrorBox(bool withIcon = true, QWidget* parent = nullptr, int textWeight = 500);

  void setMessage(const QString& message);
  QString message() const { return message_; }

 private:
  QLabel* text_;
  QString message_;
};
