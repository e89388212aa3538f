#pragma once

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>

#include <optional>

#include "models/laundry/laundry_order.h"
#include "screens/laundry/laundry_board_controller.h"
#include "services/app/task_scope.h"
#include "widgets/page_scaffold.h"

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
  // The card of an order (null when not shown).
  QWidget* cardOf(qint64 orderId) const { return _cards.value(orderId); }

  [[nodiscard]] QCoro::Task<> _cancelOrder(LaundryOrder order);
  QCoro::Task<> _payOrder(LaundryOrder order);
  [[nodiscard]] QCoro::Task<> _openCreate();
  QCoro::Task<> _openReport();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* _buildFilterBar();
  QWidget* _buildOrderCard(const LaundryOrder& order);
  void _render();
  void _renderBusy(qint64 orderId);
  void _restyleChips();
  void _placeCreateButton();

  LaundryBoardController* _controller;
  QLineEdit* _searchField = nullptr;
  QPushButton* _createButton = nullptr;
  QToolButton* _reportButton = nullptr;
  QList<QPushButton*> _chips;
  QWidget* _list = nullptr;
  QHash<qint64, QPointer<QWidget>> _cards;
  QHash<qint64, QList<QPointer<QPushButton>>> _actions;
  std::optional<State> _shown;
  TaskScope _scope{QStringLiteral("[LaundryBoard]")};
};
