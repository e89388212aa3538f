#pragma once

#include <QCoroTask>
#include <QList>
#include <QRect>

#include <optional>

#include "base/task_scope.h"
#include "models/laundry/laundry_order.h"
#include "screens/laundry/laundry_board_controller.h"
#include "screens/laundry/laundry_vocabulary.h"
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

  LaundryBoardController* controller() const { return controller_; }
  QLineEdit* searchField() const { return searchField_; }
  QPushButton* createButton() const { return createButton_; }
  QToolButton* reportButton() const { return reportButton_; }
  QList<QPushButton*> chips() const { return chips_; }
  // The orders' cards: painted rows of one list.
  ButtonRowListView* orderList() const { return list_; }
  LaundryOrderModel* orderRows() const { return rows_; }
  // Where the card of an order shows its button of `kind`, in the list's
  // viewport; empty when the card has none (or the order is not listed).
  QRect buttonArea(qint64 orderId, LaundryCardButton::Kind kind) const;

  [[nodiscard]] QCoro::Task<> cancelOrder(LaundryOrder order);
  [[nodiscard]] QCoro::Task<> payOrder(LaundryOrder order);
  [[nodiscard]] QCoro::Task<> openCreate();
  [[nodiscard]] QCoro::Task<> openReport();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  QWidget* buildFilterBar();
  void renderBoard();
  // A card's button `button` (in its order on the card) was pressed.
  void onButton(int row, int button);
  void restyleChips();
  void placeCreateButton();

  LaundryBoardController* controller_;
  QLineEdit* searchField_ = nullptr;
  QPushButton* createButton_ = nullptr;
  QToolButton* reportButton_ = nullptr;
  QList<QPushButton*> chips_;
  ButtonRowListView* list_ = nullptr;
  LaundryOrderModel* rows_ = nullptr;
  std::optional<State> shown_;
  TaskScope scope_{QStringLiteral("[LaundryBoard]")};
};
