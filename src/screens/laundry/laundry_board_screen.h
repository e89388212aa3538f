#pragma once

#include <QCoroTask>
#include <QList>
#include <QRect>

#include <optional>

#include "models/laundry/laundry_order.h"
#include "screens/laundry/laundry_board_controller.h"
#include "screens/laundry/laundry_vocabulary.h"
#include "services/app/task_scope.h"
#include "widgets/page_scaffold.h"

class ButtonRowListView;
class LaundryOrderModel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// The "Laundry" page: orders filtered by status and searched, each card
// moving its order one step on, taking its payment or cancelling it; the
// "Kain Masuk" button opens the new-order form and the bar opens the report.
class LaundryBoardScreen : public PageScaffold {
  Q_OBJECT

 public:
  explicit LaundryBoardScreen(QWidget* parent = nullptr);

  LaundryBoardController* controller() const { return _controller; }
  QLineEdit* searchField() const { return _searchField; }
  QPushButton* createButton() const { return _createButton; }
  QToolButton* reportButton() const { return _reportButton; }
  QList<QPushButton*> chips() const { return _chips; }
  // The orders' cards: painted rows of one list.
  ButtonRowListView* orderList() const { return _list; }
  LaundryOrderModel* orderRows() const { return _rows; }
  // Where the card of an order shows its button of `kind`, in the list's
  // viewport; empty when the card has none (or the order is not listed).
  QRect buttonArea(qint64 orderId, LaundryCardButton::Kind kind) const;

  [[nodiscard]] QCoro::Task<> _cancelOrder(LaundryOrder order);
  [[nodiscard]] QCoro::Task<> _payOrder(LaundryOrder order);
  [[nodiscard]] QCoro::Task<> _openCreate();
  [[nodiscard]] QCoro::Task<> _openReport();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* _buildFilterBar();
  void _render();
  // A card's button `button` (in its order on the card) was pressed.
  void _onButton(int row, int button);
  void _restyleChips();
  void _placeCreateButton();

  LaundryBoardController* _controller;
  QLineEdit* _searchField = nullptr;
  QPushButton* _createButton = nullptr;
  QToolButton* _reportButton = nullptr;
  QList<QPushButton*> _chips;
  ButtonRowListView* _list = nullptr;
  LaundryOrderModel* _rows = nullptr;
  std::optional<State> _shown;
  TaskScope _scope{QStringLiteral("[LaundryBoard]")};
};
