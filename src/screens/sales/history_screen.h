#pragma once

#include <QCoroTask>
#include <QList>
#include <QPointer>

#include "navigation/route_handle.h"
#include "screens/sales/history_screen_state.h"
#include "screens/shell/shell_tab_screen.h"
#include "services/app/task_scope.h"

class PageScaffold;
class QLabel;
class QPushButton;
class QListView;
class PressableRowListView;
class QVBoxLayout;
class BuildWhenShown;

// The "Riwayat" tab: the outlet's sales for a chosen range, as a list on
// phone widths and as a grid of cards from tablet width on. Everything it
// shows comes from its HistoryScreenState; a card opens the sale's detail.
// The cards are painted rows of one view, however many sales arrive.
class HistoryScreen : public ShellTabScreen {
  Q_OBJECT

 public:
  explicit HistoryScreen(HistoryScreenState::Clock clock = {}, QWidget* parent = nullptr);

  void refreshData() override;
  void refreshAfterOutletSwitch() override;

  HistoryScreenState& state() { return _state; }
  [[nodiscard]] QCoro::Task<> _showFilterOptions();
  [[nodiscard]] QCoro::Task<> _showDateRangePicker();
  void _showDetail(const SaleResponse& sale);

  // What is on screen, for tests.
  // The sales as painted rows of one view (null while none are shown).
  QListView* salesList() const;
  QPushButton* filterButton() const { return _filterButton; }
  PageScaffold* scaffold() const { return _scaffold; }
  RouteHandle filterSheet() const { return _sheet; }
  RouteHandle rangePicker() const { return _picker; }
  int gridColumns() const { return _columns; }
  // The centred column from tablet width on (null below it).
  QWidget* column() const { return _column; }

 protected:
  void startLoading() override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TaskScope _scope;
  void _rebuild();
  QWidget* _buildFilterBar(bool tablet);
  QWidget* _buildHeaderCard();
  QWidget* _buildContent(int contentWidth, bool tablet);

  HistoryScreenState _state;
  // The cards are built when the tab is seen, from the sales already loaded.
  BuildWhenShown* _build = nullptr;
  PageScaffold* _scaffold = nullptr;
  QWidget* _body = nullptr;
  QPushButton* _filterButton = nullptr;
  QPointer<PressableRowListView> _list;
  // The centred column from tablet width on; its cap follows the window.
  QPointer<QWidget> _column;
  RouteHandle _sheet;
  RouteHandle _picker;
  int _columns = 0;
  bool _tablet = false;
  bool _desktop = false;
};
