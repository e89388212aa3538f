/*
 * Builds each card's texts once in setOrders and serves them through roles. The busy set is kept
 * apart from the rows: a reset does not clear it, and setBusy repaints only the one row's buttons.
 * rowOf is a linear scan by order id, which setBusy uses to find the row to repaint.
 */
#include "screens/laundry/laundry_order_model.h"

#include "models/formatters.h"
#include "widgets/button_row_list_view.h"

LaundryOrderModel::LaundryOrderModel(QObject* parent) : QAbstractListModel(parent) {}

void LaundryOrderModel::setOrders(const QList<LaundryOrder>& orders) {
  beginResetModel();
  rows_.clear();
  rows_.reserve(orders.size());
  for (const LaundryOrder& order : orders) {
    // A missing customer name shows as "-". The items and the button labels start empty and are
    // filled by the two loops below.
    Row row{order,
            refOf(order),
            formatLaundryDateTime(order.createdAt),
            order.customerName.isEmpty() ? QStringLiteral("-") : order.customerName,
            {},
            laundryCardButtons(order.status, order.isPaid()),
            {}};
    for (const LaundryOrderItem& item : order.items)
      row.items.append(Item{item.serviceName, item.note, formatQty(item.quantity) + QLatin1Char(' ') + item.unit});
    for (const LaundryCardButton& button : row.buttons) row.buttonLabels << button.label;
    rows_.append(std::move(row));
  }
  endResetModel();
}

QString LaundryOrderModel::refOf(const LaundryOrder& order) {
  // An order with id 42 and no invoice number reads "#42".
  return order.invoiceNumber.isEmpty() ? QStringLiteral("#%1").arg(order.id) : order.invoiceNumber;
}

void LaundryOrderModel::setBusy(qint64 orderId, bool busy) {
  // Nothing happens when the set already agrees, so a repeated call sends no signal.
  if (busy == busy_.contains(orderId)) return;
  if (busy) busy_.insert(orderId);
  else busy_.remove(orderId);
  // Only the enabled role is reported. For an order that is not listed, the flag is just stored,
  // and data reads it once a later setOrders lists that order.
  if (const int row = rowOf(orderId); row >= 0)
    emit dataChanged(index(row), index(row), {ButtonRowListView::ButtonsEnabledRole});
}

int LaundryOrderModel::rowOf(qint64 orderId) const {
  for (int row = 0; row < rows_.size(); ++row)
    if (rows_[row].order.id == orderId) return row;
  return -1;
}

int LaundryOrderModel::rowCount(const QModelIndex& parent) const {
  // A flat list: only the invalid root has rows.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant LaundryOrderModel::data(const QModelIndex& index, int role) const {
  // An invalid index or a row past the end answers an empty variant.
  if (!index.isValid() || index.row() >= rows_.size()) return {};
  const Row& row = rows_[index.row()];
  switch (role) {
    case RefRole: return row.ref;
    case TimeRole: return row.time;
    case StatusLabelRole: return laundryStatusLabel(row.order.status);
    case StatusColourRole: return laundryStatusColor(row.order.status);
    case CustomerRole: return row.customer;
    case PhoneRole: return row.order.customerPhone;
    case TotalRole: return formatRupiah(row.order.total);
    case PaidRole: return row.order.isPaid();
    case ItemsRole: {
      QVariantList items;
      for (const Item& item : row.items)
        items << QVariantMap{{QStringLiteral("name"), item.name},
                             {QStringLiteral("note"), item.note},
                             {QStringLiteral("quantity"), item.quantity}};
      return items;
    }
    case ButtonRowListView::ButtonLabelsRole: return row.buttonLabels;
    case ButtonRowListView::ButtonsEnabledRole: return !busy_.contains(row.order.id);
    // The accessible text is one comma-joined string. The phone part is left out when empty, and
    // an item with a note reads "name (note) quantity".
    case Qt::AccessibleTextRole: {
      QStringList parts{row.ref, row.time, laundryStatusLabel(row.order.status),
                        QStringLiteral("Pelanggan ") + row.customer};
      if (!row.order.customerPhone.isEmpty()) parts << QStringLiteral("No. HP ") + row.order.customerPhone;
      parts << QStringLiteral("Total ") + formatRupiah(row.order.total);
      for (const Item& item : row.items)
        parts << (item.note.isEmpty() ? item.name : item.name + QStringLiteral(" (") + item.note + QLatin1Char(')')) +
                     QLatin1Char(' ') + item.quantity;
      parts << (row.order.isPaid() ? QStringLiteral("Lunas") : QStringLiteral("Belum"));
      return parts.join(QStringLiteral(", "));
    }
    default: return {};
  }
}
