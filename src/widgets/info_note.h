#pragma once

#include <QString>

#include "widgets/rounded_box.h"

class QLabel;

// A note box with an icon: information (info tint, info line, info text) or
// warning (warning tint, warning line, warning text).
class InfoNote : public RoundedBox {
  Q_OBJECT

 public:
  enum class Kind { Info, Warning };
  explicit InfoNote(const QString& text, Kind kind = Kind::Info, QWidget* parent = nullptr);

  QString text() const;

 private:
  QLabel* text_;
};
