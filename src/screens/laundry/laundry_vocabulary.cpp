/*
 * Turns order status codes into labels, badge colours and next-step buttons through one table,
 * kStatuses, which every status function searches. A status outside the table falls back to itself
 * as the label, the muted colour, no next step, and still counts as cancellable. The filter chips
 * and payment methods are built once into function-local statics and returned by reference. The
 * number and date helpers print quantities without trailing zeros, read typed numbers through
 * PercentInput, and show creation times in local time.
 */
#include "screens/laundry/laundry_vocabulary.h"

#include <cmath>

#include "models/formatters.h"
#include "models/payment_vocabulary.h"
#include "models/percent_input.h"
#include "theme/app_palette.h"

namespace {

// One order status holds its badge label and colour, the button that advances it, and whether it
// may still be cancelled. On a final status nextLabel and nextStatus are both null.
struct StatusRow {
  const char* status;
  const char* label;
  const QColor* colour;
  const char* nextLabel;  // nullptr: no next step
  const char* nextStatus;
  bool cancellable;
};

// The rows follow the order an order moves in: received, washing, ready, delivered. Each row's
// nextStatus names the row after it, and cancelled stands outside that chain.
constexpr StatusRow kStatuses[] = {
    {"received", "Diterima", &AppPalette::warning, "Proses Cuci", "washing", true},
    {"washing", "Dicuci", &AppPalette::primary, "Tandai Siap", "ready", true},
    {"ready", "Siap", &AppPalette::successDark, "Tandai Diambil", "delivered", true},
    {"delivered", "Diambil", &AppPalette::muted, nullptr, nullptr, false},
    {"cancelled", "Dibatalkan", &AppPalette::dangerDark, nullptr, nullptr, false},
};

// Searches the table linearly for an exact text match. An unknown status gives null, which each
// caller turns into its own fallback.
const StatusRow* rowOf(const QString& status) {
  for (const StatusRow& row : kStatuses)
    if (status == QLatin1String(row.status)) return &row;
  return nullptr;
}

}  // namespace

QString laundryStatusLabel(const QString& status) {
  const StatusRow* row = rowOf(status);
  return row ? QString::fromUtf8(row->label) : status;
}

QColor laundryStatusColor(const QString& status) {
  const StatusRow* row = rowOf(status);
  return row ? *row->colour : AppPalette::muted;
}

std::optional<LaundryStatusAction> laundryNextAction(const QString& status) {
  const StatusRow* row = rowOf(status);
  if (!row || !row->nextLabel) return std::nullopt;
  return LaundryStatusAction{QString::fromUtf8(row->nextLabel), QString::fromUtf8(row->nextStatus)};
}

bool laundryCanCancel(const QString& status) {
  const StatusRow* row = rowOf(status);
  // An unknown status counts as cancellable, so its card still offers "Batalkan".
  return row ? row->cancellable : true;
}

// For example, "ready" and unpaid gives Tandai Diambil, Bayar, Batalkan, in that order.
// "delivered" and paid gives an empty list.
QList<LaundryCardButton> laundryCardButtons(const QString& status, bool paid) {
  QList<LaundryCardButton> buttons;
  if (auto next = laundryNextAction(status)) buttons.append({LaundryCardButton::Kind::Next, next->label, next->status});
  if (!paid) buttons.append({LaundryCardButton::Kind::Pay, QStringLiteral("Bayar"), QString()});
  if (laundryCanCancel(status))
    buttons.append({LaundryCardButton::Kind::Cancel, QStringLiteral("Batalkan"), QStringLiteral("cancelled")});
  return buttons;
}

const QList<LaundryFilterChip>& laundryFilterChips() {
  static const QList<LaundryFilterChip> chips{
      {QStringLiteral("Semua"), QString()},
      {QStringLiteral("Diterima"), QStringLiteral("received")},
      {QStringLiteral("Dicuci"), QStringLiteral("washing")},
      {QStringLiteral("Siap"), QStringLiteral("ready")},
      {QStringLiteral("Diambil"), QStringLiteral("delivered")},
      {QStringLiteral("Dibatalkan"), QStringLiteral("cancelled")},
  };
  return chips;
}

const QList<LaundryPaymentMethod>& laundryPaymentMethods() {
  // Built on the first call from PaymentVocabulary's kinds, keeping their order; later calls reuse
  // the same list.
  static const QList<LaundryPaymentMethod> methods = [] {
    QList<LaundryPaymentMethod> all;
    for (const PaymentKind& kind : PaymentVocabulary::kinds()) all.append({kind.code, kind.reportLabel});
    return all;
  }();
  return methods;
}

QString laundryPaymentLabel(const QString& methodId) {
  for (const LaundryPaymentMethod& method : laundryPaymentMethods())
    if (method.id == methodId) return method.label;
  // When no method matches, the id is shown as it is, or "-" when it is empty.
  return methodId.isEmpty() ? QStringLiteral("-") : methodId;
}

QString formatQty(double value) {
  if (!std::isfinite(value)) return QStringLiteral("0");
  // Whole values print with no decimals. Values of 1e15 or more take the two-decimal path below
  // instead. For example, 2.0 gives "2".
  if (value == std::trunc(value) && std::fabs(value) < 1e15) return QString::number(value, 'f', 0);
  // Rounds to two decimals, then drops trailing zeros and a bare point: 2.5 gives "2.50" then
  // "2.5", and 2.001 gives "2.00" then "2." then "2".
  QString text = QString::number(value, 'f', 2);
  while (text.endsWith(QLatin1Char('0'))) text.chop(1);
  if (text.endsWith(QLatin1Char('.'))) text.chop(1);
  return text;
}

// Text that PercentInput cannot parse counts as 0.
double parseNum(const QString& text) { return PercentInput::parse(text).value_or(0); }

QString formatLaundryDateTime(const std::optional<QDateTime>& time) {
  if (!time || !time->isValid()) return QStringLiteral("-");
  const QDateTime local = time->toLocalTime();
  return formatDayMonthYear(local) + QStringLiteral(", ") + local.toString(QStringLiteral("HH:mm"));
}
