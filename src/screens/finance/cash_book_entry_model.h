#pragma once

#include <QAbstractListModel>
#include <QList>
#include <QString>

#include "models/finance_transaction.h"

// One tab's cash-book entries as list rows: the texts an entry card shows,
// in the cash book's own money and date forms, worked out once. The
// accessible text reads the whole card.
class CashBookEntryModel : public QAbstractListModel {
  Q_OBJECT

 public:
  enum Role {
    TitleRole = Qt::DisplayRole,
    DescriptionRole = Qt::UserRole + 1,
    DateRole,
    AmountRole,
    IncomeRole,
  };

  explicit CashBookEntryModel(const QList<FinanceTransaction>& entries, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  struct Row {
    QString title;
    QString description;
    QString date;
    QString amount;
    bool income = false;
  };
  QList<Row> rows_;
};
