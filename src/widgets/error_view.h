#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

// Stands in place of content that failed to load: an error icon, the message
// and, when a retry is given, the button "Coba Lagi".
class ErrorView : public QWidget {
  Q_OBJECT

 public:
  explicit ErrorView(const QString& message, std::function<void()> retry = {}, QWidget* parent = nullptr);

  QPushButton* retryButton() const { return retry_; }

 private:
  QPushButton* retry_ = nullptr;
};
