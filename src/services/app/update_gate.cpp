#include "services/app/update_gate.h"

#include "services/app/app_version_service.h"

UpdateGate& UpdateGate::instance() {
  static UpdateGate gate;
  return gate;
}

void UpdateGate::setPresenter(Presenter presenter) { _presenter = std::move(presenter); }

QDateTime UpdateGate::now() const { return _clock ? _clock() : QDateTime::currentDateTime(); }

QCoro::Task<AppUpdateInfo> UpdateGate::checkOnStartup() {
  AppUpdateInfo info = co_await AppVersionService::instance().check();
  _lastCheckAt = now();
  co_return info;
}

QCoro::Task<> UpdateGate::checkOnResume() {
  if (_showing) co_return;
  if (_lastCheckAt && _lastCheckAt->secsTo(now()) < kResumeIntervalSeconds) co_return;
  AppUpdateInfo info = co_await AppVersionService::instance().check();
  _lastCheckAt = now();
  co_await present(std::move(info));
}

QCoro::Task<> UpdateGate::present(AppUpdateInfo info) {
  if (_showing) co_return;
  if (!info.mustUpdate && !info.updateAvailable) co_return;
  if (!info.mustUpdate && _optionalShownThisSession) co_return;
  if (!_presenter.hasContext || !_presenter.show || !_presenter.hasContext()) co_return;
  _showing = true;
  if (!info.mustUpdate) _optionalShownThisSession = true;
  try {
    co_await _presenter.show(std::move(info));
  } catch (...) {
    _showing = false;
    throw;
  }
  _showing = false;
}

void UpdateGate::setClockForTesting(std::function<QDateTime()> clock) { _clock = std::move(clock); }

void UpdateGate::resetForTesting() {
  _showing = false;
  _optionalShownThisSession = false;
  _lastCheckAt.reset();
  _presenter = {};
  _clock = {};
}
