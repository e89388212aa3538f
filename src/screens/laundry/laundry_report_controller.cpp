#include "screens/laundry/laundry_report_controller.h"

#include "models/formatters.h"
#include "services/http/http_error.h"

namespace {

QDateTime midnight(const QDate& date) { return QDateTime(date, QTime(0, 0)); }

}  // namespace

LaundryReportController::LaundryReportController(Clock clock, QObject* parent)
    : QObject(parent), _clock(std::move(clock)) {
  _range = LaundryReportRange::monthOf(now().date());
}

QDateTime LaundryReportController::now() const { return _clock ? _clock() : QDateTime::currentDateTime(); }

QCoro::Task<> LaundryReportController::fetch() {
  const TaskScope::Token alive = _scope.token();
  const quint64 request = _loads.next();
  _isLoading = true;
  _error.reset();
  emit changed();

  std::optional<LaundryReport> report;
  QString failure;
  try {
    QCoro::Task<LaundryReport> load = _service.report(toApiDate(midnight(_range.start)), toApiDate(midnight(_range.end)));
    report = co_await std::move(load);
  } catch (const HttpError& e) {
    failure = e.serverMessage().value_or(QString::fromUtf8(kLoadError));
  } catch (const std::exception&) {
    failure = QString::fromUtf8(kLoadError);
  }
  if (!alive || !_loads.isCurrent(request)) co_return;
  if (report) _report = std::move(*report);
  else _error = failure;
  _isLoading = false;
  emit changed();
  emit fetchFinished();
}

void LaundryReportController::applyPick(bool start, const QDate& picked) {
  if (start) _range.pickStart(picked);
  else _range.pickEnd(picked);
  emit changed();
  _scope.start(fetch());
}
