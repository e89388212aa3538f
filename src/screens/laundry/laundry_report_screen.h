#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

#include "base/task_scope.h"
#include "screens/laundry/laundry_report_controller.h"
#include "widgets/page_scaffold.h"

class QLabel;
class QPushButton;
class QGridLayout;

// The "Laporan Laundry" page: the orders taken in over a date range, their
// value, and one line per service. Starts on the current month; its state
// and rules are LaundryReportController's.
class LaundryReportScreen : public PageScaffold {
  Q_OBJECT

 public:
  using Clock = LaundryReportController::Clock;
  // `clock` gives "now" (the local time); the system clock when empty.
  explicit LaundryReportScreen(Clock clock = {}, QWidget* parent = nullptr);

  static constexpr const char* kLoadError = LaundryReportController::kLoadError;

  LaundryReportController* controller() const { return controller_; }
  const LaundryReportRange& range() const { return controller_->range(); }
  const LaundryReport& report() const { return controller_->report(); }
  bool isLoading() const { return controller_->isLoading(); }
  const std::optional<QString>& error() const { return controller_->error(); }
  QPushButton* startField() const { return startField_; }
  QPushButton* endField() const { return endField_; }

  // Opens the picker for one end of the range (`start` true: "Dari").
  [[nodiscard]] QCoro::Task<> pickDate(bool start);
  void applyPick(bool start, const QDate& picked) { controller_->applyPick(start, picked); }

 signals:
  void fetchFinished();

 private:
  QWidget* buildDateBar();
  QPushButton* dateField(const QString& label, bool start);
  QWidget* buildSummaryCards();
  QWidget* summaryCard(const QColor& tint, const QColor& colour, const QString& icon, const QString& label,
                       const QString& value, const QString& name);
  QWidget* buildServiceTable();
  void tableRow(QGridLayout* grid, int row, const QStringList& cells, bool header);
  void showReportState();
  void refreshDateFields();

  LaundryReportController* controller_;
  QPushButton* startField_ = nullptr;
  QPushButton* endField_ = nullptr;
  TaskScope scope_{QStringLiteral("[LaundryReport]")};
};
