#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include "models/sale_response.h"

// The history's sales as list rows, in the order given: the texts and the
// status colour each card shows, worked out once when the sales are set.
// The accessible text reads the whole card.
class HistorySaleModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    InvoiceRole = Qt::DisplayRole,
    DateRole = Qt::UserRole + 1,
    StatusLabelRole,
    StatusColourRole,
    // The first three item lines: "name xquantity" and the line's subtotal.
    ItemLinesRole,
    ItemTotalsRole,
    // "+N item lainnya" when more lines follow, else empty.
    MoreItemsRole,
    PaymentRole,
    TotalRole,
  };

  explicit HistorySaleModel(const QList<SaleResponse>& sales, QObject* parent = nullptr);

  const SaleResponse& sale(int row) const { return sales_[row]; }

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Row {
    QString date;
    QString statusLabel;
    QColor statusColour;
    QStringList itemLines;
    QStringList itemTotals;
    QString moreItems;
    QString payment;
    QString total;
  };
  QList<SaleResponse> sales_;
  QList<Row> rows_;
};
