#pragma once

#include <QCoroTask>
#include <QPointer>

#include "base/task_scope.h"
#include "navigation/route_handle.h"
#include "screens/ports/shell_tab_screen.h"
#include "screens/sales/daily_sales_report_controller.h"

class BuildWhenShown;
class PageScaffold;
class QPushButton;
class QVBoxLayout;

// The "Laporan" tab: one day's sales of the outlet summed on the client, with
// a day picker and a payment-method filter. Everything it shows comes from
// its DailySalesReportController.
class DailySalesReportScreen : public ShellTabScreen {
  Q_OBJECT

 public:
  explicit DailySalesReportScreen(DailySalesReportController::Clock clock = {}, QWidget* parent = nullptr);

  void refreshData() override;
  void refreshAfterOutletSwitch() override;

  DailySalesReportController& controller() { return controller_; }
  [[nodiscard]] QCoro::Task<> pickReportDate();
  [[nodiscard]] QCoro::Task<> showPaymentMethodOptions();

  // Widest the column gets: 1240 from a window of 1850, 1160 from 1500, 1060
  // from 1080, the window's width below.
  static int contentMaxWidth(int windowWidth);

  // What is on screen, for tests.
  PageScaffold* scaffold() const { return scaffold_; }
  QPushButton* dayButton() const { return dayButton_; }
  QPushButton* methodButton() const { return methodButton_; }
  RouteHandle methodSheet() const { return sheet_; }
  RouteHandle datePicker() const { return picker_; }
  // The column of filter bar and report.
  QWidget* column() const { return column_; }

 protected:
  void startLoading() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The report is built when the tab is seen, from the sales already loaded.
  BuildWhenShown* build_ = nullptr;
  TaskScope scope_;
  void rebuild();
  QWidget* buildFilterBar();
  // The filter bar kept: its two boxes take the present day and method.
  void showFilterTexts();
  QString dayText() const;
  QWidget* buildReport();
  // From the day's sales under the filter and the completed ones of them.
  QWidget* buildSummary(const QList<SaleResponse>& filtered, const QList<SaleResponse>& counted);
  QWidget* buildBreakdown(const QList<SaleResponse>& counted);
  QWidget* buildTransactions(const QList<SaleResponse>& sales);

  DailySalesReportController controller_;
  PageScaffold* scaffold_ = nullptr;
  QWidget* body_ = nullptr;
  QPushButton* dayButton_ = nullptr;
  QPushButton* methodButton_ = nullptr;
  // Its cap follows the window both ways.
  QPointer<QWidget> column_;
  // What the column shows under the filter bar: loading, the failure or the report.
  QWidget* content_ = nullptr;
  RouteHandle sheet_;
  RouteHandle picker_;
  bool tablet_ = false;
};
