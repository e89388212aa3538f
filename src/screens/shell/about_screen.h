#pragma once

#include <QDate>
#include <QWidget>

#include <functional>

class QLabel;

// The static "Tentang Aplikasi" page: logo, title and installed version, what
// the program does, its main features and who makes it.
class AboutScreen : public QWidget {
  Q_OBJECT

 public:
  // `today` gives the date the closing line takes its year from; empty means
  // the system clock.
  explicit AboutScreen(std::function<QDate()> today = {}, QWidget* parent = nullptr);

  static constexpr const char* kMakerName = "Kaveron";
  static constexpr const char* kSupportEmail = "support@kaveron.id";

  QString versionLine() const;
  QString closingLine() const;

 private:
  QWidget* buildSection(const QString& title, QWidget* content);

  std::function<QDate()> today_;
  QLabel* version_ = nullptr;
  QLabel* closing_ = nullptr;
};
