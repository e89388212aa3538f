/*
 * Turns a list of sales into display rows once, at construction, working out dates, status labels
 * and colours, payment labels, Rupiah totals and up to three item lines, so data only looks values
 * up. It keeps its own list of the sales for the invoice numbers. Each custom role feeds one part
 * of the card that HistorySaleDelegate paints, and the accessible text joins all of them into one
 * sentence for the row.
 */
#include "screens/sales/history_sale_model.h"

#include "models/formatters.h"
#include "screens/sales/history_controller.h"
#include "screens/sales/sale_labels.h"

HistorySaleModel::HistorySaleModel(const QList<SaleResponse>& sales, QObject* parent)
    : QAbstractListModel(parent), sales_(sales) {
  rows_.reserve(sales.size());
  for (const SaleResponse& sale : sales) {
    Row row;
    row.date = HistoryLabels::formatDate(sale.createdAt);
    row.statusLabel = HistoryLabels::statusLabel(sale.status);
    row.statusColour = HistoryLabels::statusColor(sale.status);
    row.payment = HistoryLabels::paymentLabel(sale.paymentMethod);
    row.total = formatRupiah(sale.grandTotal);
    const int count = int(sale.items.size());
    // Example: five items give three lines and "+2 item lainnya"; two items give two lines and no
    // extra text.
    for (int i = 0; i < HistoryController::shownItemLines(count); ++i) {
      const SaleItemResponse& item = sale.items[i];
      row.itemLines << item.productName + QStringLiteral(" x") + QString::number(item.quantity);
      row.itemTotals << formatRupiah(item.subtotal);
    }
    if (const int further = HistoryController::furtherItemLines(count); further > 0)
      row.moreItems = QStringLiteral("+%1 item lainnya").arg(further);
    rows_.append(std::move(row));
  }
}

int HistorySaleModel::rowCount(const QModelIndex& parent) const {
  // A flat list: a valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant HistorySaleModel::data(const QModelIndex& index, int role) const {
  // An invalid or out-of-range index gives an empty variant for every role.
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const Row& row = rows_[index.row()];
  switch (role) {
    // The invoice is not copied into Row, so it is read from the stored sales.
    case InvoiceRole: return sales_[index.row()].invoiceNumber;
    case DateRole: return row.date;
    case StatusLabelRole: return row.statusLabel;
    case StatusColourRole: return row.statusColour;
    case ItemLinesRole: return row.itemLines;
    case ItemTotalsRole: return row.itemTotals;
    case MoreItemsRole: return row.moreItems;
    case PaymentRole: return row.payment;
    case TotalRole: return row.total;
    case Qt::AccessibleTextRole: {
      QStringList parts{sales_[index.row()].invoiceNumber, row.date, row.statusLabel};
      // itemLines and itemTotals are always filled together in the constructor, so both have the
      // same length.
      for (int i = 0; i < row.itemLines.size(); ++i) parts << row.itemLines[i] + QLatin1Char(' ') + row.itemTotals[i];
      if (!row.moreItems.isEmpty()) parts << row.moreItems;
      parts << row.payment << row.total;
      return parts.join(QStringLiteral(", "));
    }
    default: return {};
  }
}
