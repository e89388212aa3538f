#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

#include "models/laundry/laundry_report.h"
#include "screens/laundry/laundry_report_range.h"
#include "services/app/task_scope.h"
#include "services/laundry/laundry_service.h"
#include "widgets/page_scaffold.h"

class QLabel;
class QPushButton;
class QGridLayout;

// The "Laporan Laundry" page: the orders taken in over a date range, their
// value, and one line per service. Starts on the current month.
class LaundryReportScreen : public PageScaffold {
  Q_OBJECT

 public:
  using Clock = std::function<QDateTime()>;
  // `clock` gives "now" (the local time); the system clock when empty.
  explicit LaundryReportScreen(Clock clock = {}, QWidget* parent = nullptr);

  static constexpr const char* kLoadError = "Gagal memuat laporan laundry";

  const LaundryReportRange& range() const { return _range; }
  const LaundryReport& report() const { return _report; }
  bool isLoading() const { return _isLoading; }
  const std::optional<QString>& error() const { return _error; }
  QPushButton* startField() const { return _startField; }
  QPushButton* endField() const { return _endField; }

  [[nodiscard]] QCoro::Task<> _fetch();
  // Opens the picker for one end of the range (`start` true: "Dari").
  [[nodiscard]] QCoro::Task<> _pickDate(bool start);
  // What a pick does to the range, then the reload.
  void _applyPick(bool start, const QDate& picked);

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
  QDateTime _now() const;

  Clock _clock;
  LaundryService _service;
  LaundryReportRange _range;
  LaundryReport _report;
  bool _isLoading = true;
  std::optional<QString> _error;
  RequestGeneration _loads;
  QPushButton* _startField = nullptr;
  QPushButton* _endField = nullptr;
  TaskScope _scope{QStringLiteral("[LaundryReport]")};
};
