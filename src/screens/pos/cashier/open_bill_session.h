#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include "models/checkout_totals.h"
#include "models/open_bill.h"
#include "models/sale_item_response.h"

class Cart;

// The open bill the cashier works on (bill mode) and the count of open bills:
// its id, the version as last seen, its total, label and the lines it already
// holds. The cashier's controller enters and leaves it and keeps the count;
// the bill flow takes each fresh answer about the bill in progress into it.
class OpenBillSession : public QObject {
  Q_OBJECT

 public:
  explicit OpenBillSession(QObject* parent = nullptr);

  bool isActive() const { return id_.has_value(); }
  const std::optional<qint64>& id() const { return id_; }
  qint64 version() const { return version_; }
  double total() const { return total_; }
  const std::optional<QString>& label() const { return label_; }
  const QList<SaleItemResponse>& sentItems() const { return sentItems_; }
  int openBillCount() const { return openBillCount_; }
  // Moves on whenever bill mode is entered or left, so an answer about an
  // earlier bill can be told from one about the bill in progress.
  quint64 session() const { return session_; }
  // Every total of the checkout of `cart`, with this bill while it is in progress.
  CheckoutTotals totalsWith(const Cart& cart) const;

  // Bill mode on `bill`: its id, version, total, lines and label.
  void enter(const OpenBill& bill);
  // Version, total and lines from a fresh answer about the bill in progress.
  void take(const OpenBill& bill);
  void exit();
  void setOpenBillCount(int count);

 signals:
  void changed();

 private:
  std::optional<qint64> id_;
  qint64 version_ = 0;
  double total_ = 0.0;
  std::optional<QString> label_;
  QList<SaleItemResponse> sentItems_;
  int openBillCount_ = 0;
  quint64 session_ = 0;
};
