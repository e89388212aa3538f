#pragma once

#include <QCoroTask>
#include <QDateTime>

#include <functional>
#include <optional>

#include "services/app/app_update_info.h"

// Decides when the version check's answer is shown: a mandatory update every
// time it is due, an optional one once per run, never two dialogs at once,
// and on resume a new check only when the last one is 15 minutes old.
class UpdateGate {
 public:
  // How the UI shows the dialog; installed by the application root. core
  // knows no windows.
  struct Presenter {
    // A page is on screen to put the dialog over.
    std::function<bool()> hasContext;
    // Opens the dialog and finishes when it is closed.
    std::function<QCoro::Task<>(AppUpdateInfo)> show;
  };

  static UpdateGate& instance();

  QCoro::Task<AppUpdateInfo> checkOnStartup();
  QCoro::Task<> checkOnResume();
  QCoro::Task<> present(AppUpdateInfo info);

  void setPresenter(Presenter presenter);

  static constexpr qint64 kResumeIntervalSeconds = 900;

  bool isShowing() const { return showing_; }
  bool optionalShownThisSession() const { return optionalShownThisSession_; }
  std::optional<QDateTime> lastCheckAt() const { return lastCheckAt_; }

  // Tests: a clock of their own and a fresh run.
  void setClockForTesting(std::function<QDateTime()> clock);
  void resetForTesting();

 private:
  UpdateGate() = default;
  QDateTime now() const;

  bool showing_ = false;
  bool optionalShownThisSession_ = false;
  std::optional<QDateTime> lastCheckAt_;
  Presenter presenter_;
  std::function<QDateTime()> clock_;
};
