/*
 * Turns each FinanceTransaction into a row of display strings once, at construction, so data()
 * only looks them up by role. The list is flat and its rows never change after they are built.
 */
#include "screens/finance/cash_book_entry_model.h"

#include "models/cash_book_format.h"

CashBookEntryModel::CashBookEntryModel(const QList<FinanceTransaction>& entries, QObject* parent)
    : QAbstractListModel(parent) {
  rows_.reserve(entries.size());
  for (const FinanceTransaction& entry : entries) {
    rows_.append(Row{entry.category, entry.description, CashBookFormat::date(entry.date),
                     CashBookFormat::money(entry.amount), entry.type == QLatin1String("income")});
  }
}

int CashBookEntryModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant CashBookEntryModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const Row& row = rows_[index.row()];
  switch (role) {
    case TitleRole: return row.title;
    case DescriptionRole: return row.description;
    case DateRole: return row.date;
    case AmountRole: return row.amount;
    case IncomeRole: return row.income;
    case Qt::AccessibleTextRole: {
      // The spoken text joins the kind, the category, the description only when present, the date
      // and the amount, with commas.
      QStringList parts{row.income ? QStringLiteral("Kas masuk") : QStringLiteral("Kas keluar"), row.title};
      if (!row.description.isEmpty()) parts << row.description;
      parts << row.date << row.amount;
      return parts.join(QStringLiteral(", "));
    }
    default: return {};
  }
}
