/*
 * Loads the report for the current range and applies only the newest answer. Each fetch takes a
 * generation number and a scope token before it awaits the service. applyPick changes the range,
 * announces it, then starts a fetch in the controller's own scope.
 */
#include "screens/laundry/laundry_report_controller.h"

#include "models/formatters.h"
#include "services/http/http_error.h"

namespace {

QDateTime midnight(const QDate& date) { return QDateTime(date, QTime(0, 0)); }

}  // namespace

LaundryReportController::LaundryReportController(Clock clock, QObject* parent)
    : QObject(parent), clock_(std::move(clock)) {
  // The first range is the month of the clock's today.
  range_ = LaundryReportRange::monthOf(now().date());
}

QDateTime LaundryReportController::now() const { return clock_ ? clock_() : QDateTime::currentDateTime(); }

QCoro::Task<> LaundryReportController::fetch() {
  const TaskScope::Token alive = scope_.token();
  const quint64 request = loads_.next();
  // The loading state and the cleared error are announced before the request goes out.
  isLoading_ = true;
  error_.reset();
  emit changed();

  std::optional<LaundryReport> report;
  QString failure;
  try {
    QCoro::Task<LaundryReport> load = service_.report(toApiDate(midnight(range_.start)), toApiDate(midnight(range_.end)));
    report = co_await std::move(load);
  } catch (const HttpError& e) {
    // The server's own message is preferred. The fixed text covers a missing message and any other
    // exception.
    failure = e.serverMessage().value_or(QString::fromUtf8(kLoadError));
  } catch (const std::exception&) {
    failure = QString::fromUtf8(kLoadError);
  }
  // A controller whose scope ended, or a load overtaken by a newer one, drops its answer without
  // any signal.
  if (!alive || !loads_.isCurrent(request)) co_return;
  // A failure keeps the previous report and only sets the error.
  if (report) report_ = std::move(*report);
  else error_ = failure;
  isLoading_ = false;
  emit changed();
  emit fetchFinished();
}

void LaundryReportController::applyPick(bool start, const QDate& picked) {
  if (start) range_.pickStart(picked);
  else range_.pickEnd(picked);
  emit changed();
  scope_.start(fetch());
}
