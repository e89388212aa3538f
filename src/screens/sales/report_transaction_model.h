#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QList>
#include <QString>

#include "models/sale_response.h"

// The daily report's "Daftar Transaksi": one row per sale with the texts
// and the method's colour its entry shows, worked out once when the list is
// set. The accessible text reads the whole entry.
class ReportTransactionModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    InvoiceRole = Qt::DisplayRole,
    TimeRole = Qt::UserRole + 1,
    MethodLabelRole,
    MethodColourRole,
    TotalRole,
  };

  explicit ReportTransactionModel(QObject* parent = nullptr);

  void setSales(const QList<SaleResponse>& sales);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Row {
    QString invoice;
    QString time;
    QString methodLabel;
    QColor methodColour;
    QString total;
  };
  QList<Row> rows_;
};
