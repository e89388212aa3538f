#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include "base/task_scope.h"
#include "models/laundry/laundry_report.h"
#include "screens/laundry/laundry_report_range.h"
#include "services/laundry/laundry_service.h"

// The laundry report without its widgets: the date range (starting on the
// clock's month), the report of the latest load, and its loading and error
// state. Only the answer of the load started last is applied.
class LaundryReportController : public QObject {
  Q_OBJECT

 public:
  using Clock = std::function<QDateTime()>;
  // `clock` gives "now" (the local time); the system clock when empty.
  explicit LaundryReportController(Clock clock = {}, QObject* parent = nullptr);

  static constexpr const char* kLoadError = "Gagal memuat laporan laundry";

  const LaundryReportRange& range() const { return range_; }
  const LaundryReport& report() const { return report_; }
  bool isLoading() const { return isLoading_; }
  const std::optional<QString>& error() const { return error_; }
  QDateTime now() const;

  [[nodiscard]] QCoro::Task<> fetch();
  // What a pick does to one end of the range (`start` true: "Dari"), then
  // the reload.
  void applyPick(bool start, const QDate& picked);

 signals:
  // The range, the loading state, the report or the error changed.
  void changed();
  // A load's answer was applied.
  void fetchFinished();

 private:
  Clock clock_;
  LaundryService service_;
  LaundryReportRange range_;
  LaundryReport report_;
  bool isLoading_ = true;
  std::optional<QString> error_;
  RequestGeneration loads_;
  TaskScope scope_{QStringLiteral("[LaundryReport]")};
};
