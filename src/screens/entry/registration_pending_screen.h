#pragma once

#include <QCoroTask>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <optional>

#include "models/registration_pending_result.h"
#include "models/registration_status.h"

class InlineErrorBox;
class QLabel;
class QPushButton;
class QVBoxLayout;
class CircularProgress;
class RoundedBox;

// The status of a sent registration, checked every 10 seconds until it is
// no longer pending; leads back to the sign-in screen underneath.
class RegistrationPendingScreen : public QWidget {
  Q_OBJECT

 public:
  enum class Display { Waiting, Approved, Rejected, Expired };

  explicit RegistrationPendingScreen(RegistrationPendingResult result, QWidget* parent = nullptr);

  static constexpr std::chrono::milliseconds kPollInterval{10000};

  // One status check; `initial` also clears the error message first.
  [[nodiscard]] QCoro::Task<> refreshStatus(bool initial = false);
  // Puts a value on the clipboard and says so under its card's label.
  void copyText(const QString& value, const QString& label);

  Display displayStatus() const;
  const std::optional<RegistrationStatus>& latestStatus() const { return latest_; }
  std::optional<QString> errorMessage() const { return error_; }
  bool isBusy() const { return busy_; }
  QTimer& pollTimer() { return poll_; }

  // What the page shows (tests and screenshots).
  QString badgeText() const;
  QString headingText() const;
  QString paragraphText() const;
  QString actionText() const;
  bool showsCheckButton() const;
  QPushButton* checkButton() const { return check_; }
  QPushButton* actionButton() const { return action_; }

 private:
  void rebuild();
  void setBusy(bool busy);
  RoundedBox* buildStatusBadge();
  QLabel* buildHeading();
  QWidget* infoCard(const QString& label, const QString& value, bool copyable);
  QWidget* buildActions();

  RegistrationPendingResult result_;
  std::optional<RegistrationStatus> latest_;
  std::optional<QString> error_;
  bool busy_ = false;
  QTimer poll_;
  QWidget* content_ = nullptr;
  QVBoxLayout* contentLayout_ = nullptr;
  QPushButton* check_ = nullptr;
  QPushButton* action_ = nullptr;
  CircularProgress* checkSpinner_ = nullptr;
};
