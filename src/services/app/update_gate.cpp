/*
 * Runs the version check at startup and on resume and passes its answer to the installed presenter
 * through present. The shared flags enforce one dialog at a time and one optional prompt per run.
 * checkOnStartup only records the check time and returns the answer, so its caller decides whether
 * to call present.
 */
#include "services/app/update_gate.h"

#include "services/app/app_version_service.h"

UpdateGate& UpdateGate::instance() {
  static UpdateGate gate;
  return gate;
}

void UpdateGate::setPresenter(Presenter presenter) { presenter_ = std::move(presenter); }

QDateTime UpdateGate::now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

QCoro::Task<AppUpdateInfo> UpdateGate::checkOnStartup() {
  AppUpdateInfo info = co_await AppVersionService::instance().check();
  lastCheckAt_ = now();
  co_return info;
}

QCoro::Task<> UpdateGate::checkOnResume() {
  if (showing_) co_return;
  // With no recorded check the resume always checks. With a check at 10:00 and a resume at 10:10,
  // only 600 of the 900 seconds have passed, so nothing is sent.
  if (lastCheckAt_ && lastCheckAt_->secsTo(now()) < kResumeIntervalSeconds) co_return;
  AppUpdateInfo info = co_await AppVersionService::instance().check();
  lastCheckAt_ = now();
  co_await present(std::move(info));
}

QCoro::Task<> UpdateGate::present(AppUpdateInfo info) {
  if (showing_) co_return;
  if (!info.mustUpdate && !info.updateAvailable) co_return;
  if (!info.mustUpdate && optionalShownThisSession_) co_return;
  // Without a complete presenter or a page on screen the answer is dropped before anything is
  // marked shown, so a later call can still show an optional update.
  if (!presenter_.hasContext || !presenter_.show || !presenter_.hasContext()) co_return;
  showing_ = true;
  if (!info.mustUpdate) optionalShownThisSession_ = true;
  try {
    co_await presenter_.show(std::move(info));
  } catch (...) {
    showing_ = false;
    throw;
  }
  showing_ = false;
}

void UpdateGate::setClockForTesting(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

void UpdateGate::resetForTesting() {
  showing_ = false;
  optionalShownThisSession_ = false;
  lastCheckAt_.reset();
  presenter_ = {};
  clock_ = {};
}
