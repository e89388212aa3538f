#pragma once

#include <QDateTime>
#include <QPushButton>

#include "models/open_bill.h"

class QLabel;

// One open bill on the open-bills page: a receipt icon, the bill's label in
// bold, the pieces and the time since it was opened, and its total at the
// right. The whole card is the button that continues the bill.
class OpenBillCard : public QPushButton {
  Q_OBJECT

 public:
  OpenBillCard(OpenBill bill, const QDateTime& now, QWidget* parent = nullptr);

  const OpenBill& bill() const { return bill_; }
  QString subtitleText() const;

 private:
  OpenBill bill_;
  QLabel* subtitle_ = nullptr;
};
