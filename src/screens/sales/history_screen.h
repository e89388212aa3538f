#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include "base/task_scope.h"
#include "navigation/route_handle.h"
#include "screens/ports/shell_tab_screen.h"
#include "screens/sales/history_controller.h"

class PageScaffold;
class QLabel;
class QPushButton;
class QListView;
class PressableRowListView;
class QVBoxLayout;
class BuildWhenShown;

// The "Riwayat" tab: the outlet's sales for a chosen range, as a list on
// phone widths and as a grid of cards from tablet width on. Everything it
// shows comes from its HistoryController; a card opens the sale's detail.
// The cards are painted rows of one view, however many sales arrive.
class HistoryScreen : public ShellTabScreen {
  Q_OBJECT

 public:
  explicit HistoryScreen(HistoryController::Clock clock = {}, QWidget* parent = nullptr);

  void refreshData() override;
  void refreshAfterOutletSwitch() override;

  HistoryController& controller() { return controller_; }
  [[nodiscard]] QCoro::Task<> showFilterOptions();
  [[nodiscard]] QCoro::Task<> showDateRangePicker();
  void showDetail(const SaleResponse& sale);

  // What is on screen, for tests.
  // The sales as painted rows of one view (null while none are shown).
  QListView* salesList() const;
  QPushButton* filterButton() const { return filterButton_; }
  PageScaffold* scaffold() const { return scaffold_; }
  RouteHandle filterSheet() const { return sheet_; }
  RouteHandle rangePicker() const { return picker_; }
  int gridColumns() const { return columns_; }
  // The centred column from tablet width on (null below it).
  QWidget* column() const { return column_; }

 protected:
  void startLoading() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TaskScope scope_;
  void rebuild();
  QWidget* buildFilterBar(bool tablet);
  QWidget* buildHeaderCard();
  QWidget* buildContent(int contentWidth, bool tablet);

  HistoryController controller_;
  // The cards are built when the tab is seen, from the sales already loaded.
  BuildWhenShown* build_ = nullptr;
  PageScaffold* scaffold_ = nullptr;
  QWidget* body_ = nullptr;
  QPushButton* filterButton_ = nullptr;
  QPointer<PressableRowListView> list_;
  // The centred column from tablet width on; its cap follows the window.
  QPointer<QWidget> column_;
  RouteHandle sheet_;
  RouteHandle picker_;
  int columns_ = 0;
  bool tablet_ = false;
  bool desktop_ = false;
};
