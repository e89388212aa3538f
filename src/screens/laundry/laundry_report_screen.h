#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <optional>

#include "screens/laundry/laundry_report_controller.h"
#include "services/app/task_scope.h"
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

  LaundryReportController* controller() const { return _controller; }
  const LaundryReportRange& range() const { return _controller->range(); }
  const LaundryReport& report() const { return _controller->report(); }
  bool isLoading() const { return _controller->isLoading(); }
  const std::optional<QString>& error() const { return _controller->error(); }
  QPushButton* startField() const { return _startField; }
  QPushButton* endField() const { return _endField; }

  // Opens the picker for one end of the range (`start` true: "Dari").
  [[nodiscard]] QCoro::Task<> _pickDate(bool start);
  void _applyPick(bool start, const QDate& picked) { _controller->applyPick(start, picked); }

 signals:
  void fetchFinished();

 private:
  QWidget* _buildDateBar();
  QPushButton* _dateField(const QString& label, bool start);
  QWidget* _buildSummaryCards();
  QWidget* _summaryCard(const QColor& tint, const QColor& colour, const QString& icon, const QString& label,
                        const QString& value, const QString& name);
  QWidget* _buildServiceTable();
  void _tableRow(QGridLayout* grid, int row, const QStringList& cells, bool header);
  void _showState();
  void _refreshDateFields();

  LaundryReportController* _controller;
  QPushButton* _startField = nullptr;
  QPushButton* _endField = nullptr;
  TaskScope _scope{QStringLiteral("[LaundryReport]")};
};
