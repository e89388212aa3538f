/*
 * Turns a list of sales into rows of ready-made texts and a colour once per setSales, inside a
 * model reset so attached views drop the old rows. data only reads these stored values by role,
 * and its accessible text joins the four visible texts with commas.
 */
#include "screens/sales/report_transaction_model.h"

#include "models/formatters.h"
#include "screens/sales/sale_labels.h"

ReportTransactionModel::ReportTransactionModel(QObject* parent) : QAbstractListModel(parent) {}

void ReportTransactionModel::setSales(const QList<SaleResponse>& sales) {
  // The reset brackets the whole rebuild, so views see one change however many rows arrive.
  beginResetModel();
  rows_.clear();
  rows_.reserve(sales.size());
  for (const SaleResponse& sale : sales) {
    rows_.append(Row{sale.invoiceNumber, ReportLabels::formatTime(sale.createdAt),
                     ReportLabels::paymentLabel(sale.paymentMethod), ReportLabels::paymentColor(sale.paymentMethod),
                     formatRupiah(sale.grandTotal)});
  }
  endResetModel();
}

int ReportTransactionModel::rowCount(const QModelIndex& parent) const {
  // A flat list: any valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ReportTransactionModel::data(const QModelIndex& index, int role) const {
  // Rows outside the stored list answer with an empty value instead of indexing past the end.
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const Row& row = rows_[index.row()];
  switch (role) {
    case InvoiceRole: return row.invoice;
    case TimeRole: return row.time;
    case MethodLabelRole: return row.methodLabel;
    case MethodColourRole: return row.methodColour;
    case TotalRole: return row.total;
    case Qt::AccessibleTextRole:
      return QStringList{row.invoice, row.time, row.methodLabel, row.total}.join(QStringLiteral(", "));
    default: return {};
  }
}
