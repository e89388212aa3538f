#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QSet>
#include <QString>

#include "models/laundry/laundry_order.h"
#include "screens/laundry/laundry_vocabulary.h"

// The board's orders as list rows: the texts, colours and buttons each card
// shows, worked out once when the orders are set, and which orders have an
// action running (their buttons are off). The accessible text reads the
// whole card but its buttons, which are the row's own.
class LaundryOrderModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    RefRole = Qt::DisplayRole,
    TimeRole = Qt::UserRole + 1,
    StatusLabelRole,
    StatusColourRole,
    CustomerRole,
    PhoneRole,  // "" when the order has none: no line
    TotalRole,
    ItemsRole,  // QVariantList of {name, note, quantity} maps
    PaidRole,
    // The button labels and whether they take input: ButtonRowListView's roles.
  };

  struct Item {
    QString name;
    QString note;
    QString quantity;  // "2.5 kg"
  };

  explicit LaundryOrderModel(QObject* parent = nullptr);

  void setOrders(const QList<LaundryOrder>& orders);
  void setBusy(qint64 orderId, bool busy);

  const LaundryOrder& orderAt(int row) const { return rows_[row].order; }
  const QList<Item>& itemsAt(int row) const { return rows_[row].items; }
  const QList<LaundryCardButton>& buttonsAt(int row) const { return rows_[row].buttons; }
  // The invoice number, or "#" and the id when it has none.
  static QString refOf(const LaundryOrder& order);
  // The row of an order, -1 when it is not listed.
  int rowOf(qint64 orderId) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Row {
    LaundryOrder order;
    QString ref;
    QString time;
    QString customer;
    QList<Item> items;
    QList<LaundryCardButton> buttons;
    QStringList buttonLabels;
  };
  QList<Row> rows_;
  QSet<qint64> busy_;
};
