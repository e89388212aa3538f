#pragma once

#include <QCoroTask>
#include <QPointer>

#include "navigation/route_handle.h"
#include "screens/sales/daily_sales_report_screen_state.h"
#include "screens/shell/shell_tab_screen.h"
#include "services/app/task_scope.h"

class BuildWhenShown;
class PageScaffold;
class QPushButton;
class QVBoxLayout;

// The "Laporan" tab: one day's sales of the outlet summed on the client, with
// a day picker and a payment-method filter. Everything it shows comes from
// its DailySalesReportScreenState.
class DailySalesReportScreen : public ShellTabScreen {
  Q_OBJECT

 public:
  explicit DailySalesReportScreen(DailySalesReportScreenState::Clock clock = {}, QWidget* parent = nullptr);

  void refreshData() override;
  void refreshAfterOutletSwitch() override;

  DailySalesReportScreenState& state() { return _state; }
  [[nodiscard]] QCoro::Task<> _pickReportDate();
  [[nodiscard]] QCoro::Task<> _showPaymentMethodOptions();

  // Widest the column gets: 1240 from a window of 1850, 1160 from 1500, 1060
  // from 1080, the window's width below.
  static int _contentMaxWidth(int windowWidth);

  // What is on screen, for tests.
  PageScaffold* scaffold() const { return _scaffold; }
  QPushButton* dayButton() const { return _dayButton; }
  QPushButton* methodButton() const { return _methodButton; }
  RouteHandle methodSheet() const { return _sheet; }
  RouteHandle datePicker() const { return _picker; }
  // The column of filter bar and report.
  QWidget* column() const { return _column; }

 protected:
  void startLoading() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The report is built when the tab is seen, from the sales already loaded.
  BuildWhenShown* _build = nullptr;
  TaskScope _scope;
  void _rebuild();
  QWidget* _buildFilterBar();
  // The filter bar kept: its two boxes take the present day and method.
  void _showFilterTexts();
  QString _dayText() const;
  QWidget* _buildReport();
  // From the day's sales under the filter and the completed ones of them.
  QWidget* _buildSummary(const QList<SaleResponse>& filtered, const QList<SaleResponse>& counted);
  QWidget* _buildBreakdown(const QList<SaleResponse>& counted);
  QWidget* _buildTransactions(const QList<SaleResponse>& sales);

  DailySalesReportScreenState _state;
  PageScaffold* _scaffold = nullptr;
  QWidget* _body = nullptr;
  QPushButton* _dayButton = nullptr;
  QPushButton* _methodButton = nullptr;
  // Its cap follows the window both ways.
  QPointer<QWidget> _column;
  // What the column shows under the filter bar: loading, the failure or the report.
  QWidget* _content = nullptr;
  RouteHandle _sheet;
  RouteHandle _picker;
  bool _tablet = false;
};
