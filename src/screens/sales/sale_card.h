#pragma once

#include <functional>

#include "models/sale_response.h"
#include "widgets/rounded_box.h"

// One sale of the history: invoice, time and status, the first three item
// lines, the payment method and the grand total. A click, Enter or Space
// anywhere on it calls `onTap`.
class SaleCard : public RoundedBox {
  Q_OBJECT

 public:
  SaleCard(const SaleResponse& sale, std::function<void()> onTap, QWidget* parent = nullptr);

  const SaleResponse& sale() const { return sale_; }
  void activate();

 protected:
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  SaleResponse sale_;
  std::function<void()> onTap_;
};
