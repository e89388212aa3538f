/*
 * Holds the claim page's data and runs its two LoyaltyService calls. load() fetches the claims for
 * the current filter. confirm() marks one claim handed over and then reloads. Every state change
 * emits changed(), so a view rebuilds itself from the getters. The loads_ generation lets only the
 * most recently started load write its result, and the scope_ token stops a call early once the
 * controller is gone.
 */
#include "screens/finance/redemption_controller.h"

#include "services/sales/loyalty_service.h"
#include "theme/app_palette.h"

RedemptionController::RedemptionController(QObject* parent) : QObject(parent) {}

// pending() and done() both filter a copy of items_ and keep the server's order, so every claim
// ends up in exactly one of the two lists.
QList<Redemption> RedemptionController::pending() const {
  QList<Redemption> out;
  for (const Redemption& r : items_)
    if (r.isPending()) out.append(r);
  return out;
}

QList<Redemption> RedemptionController::done() const {
  QList<Redemption> out;
  for (const Redemption& r : items_)
    if (!r.isPending()) out.append(r);
  return out;
}

bool RedemptionController::selectFilter(const QString& value) {
  if (value == filter_) return false;
  filter_ = value;
  return true;
}

QCoro::Task<> RedemptionController::load() {
  const TaskScope::Token alive = scope_.token();
  const quint64 request = loads_.next();
  isLoading_ = true;
  error_.reset();
  emit changed();
  bool failed = false;
  QList<Redemption> items;
  try {
    LoyaltyService service;
    QCoro::Task<QList<Redemption>> task = service.getRedemptions(filter_);
    items = co_await std::move(task);
  } catch (const std::exception&) {
    failed = true;
  }
  // A load overtaken by a newer one, or whose controller is gone, leaves isLoading_ and items_
  // untouched. Without this check, a slow older answer could overwrite newer claims.
  if (!alive || !loads_.isCurrent(request)) co_return;
  isLoading_ = false;
  if (failed) {
    // The earlier claims stay but are not shown while the error is.
    error_ = QStringLiteral("Gagal memuat data klaim. Periksa koneksi lalu coba lagi.");
  } else {
    items_ = std::move(items);
  }
  emit changed();
}

QCoro::Task<> RedemptionController::confirm(Redemption claim) {
  const TaskScope::Token alive = scope_.token();
  if (processing_.contains(claim.id)) co_return;
  processing_.insert(claim.id);
  emit changed();
  bool ok = true;
  try {
    LoyaltyService service;
    QCoro::Task<> task = service.confirmRedemption(claim.id);
    co_await std::move(task);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!alive) co_return;
  if (ok) {
    emit confirmed(claim);
    QCoro::Task<> reload = load();
    co_await std::move(reload);
    if (!alive) co_return;
  } else {
    emit confirmFailed(claim);
  }
  // After a success the busy mark is dropped only once the reload has ended, so the card's button
  // stays off until the refreshed list is in.
  processing_.remove(claim.id);
  emit changed();
}

std::optional<RedemptionController::StockLine> RedemptionController::stockLine(const std::optional<qint64>& stock) {
  if (!stock) return std::nullopt;
  const QString text = *stock > 0 ? QStringLiteral("Sisa kuota %1").arg(*stock)
                                  : QStringLiteral("Kuota habis setelah ini");
  // A stock of 3 shows "Sisa kuota 3" in the warning colour. A stock of 0 or less shows the
  // quota-gone text in dangerDark, and a stock above 5 is muted.
  const QColor colour = *stock <= 0 ? AppPalette::dangerDark : *stock <= 5 ? AppPalette::warning : AppPalette::muted;
  return StockLine{text, colour};
}

std::optional<QString> RedemptionController::dateLine(const Redemption& claim) {
  const std::optional<QDateTime>& when = claim.redeemedAt ? claim.redeemedAt : claim.createdAt;
  if (!when) return std::nullopt;
  return (claim.isPending() ? QStringLiteral("Diajukan ") : QStringLiteral("Diserahkan ")) +
         when->toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
}

QString RedemptionController::confirmText(const Redemption& claim) {
  return QStringLiteral(
             "Serahkan \"%1\" ke %2?\n\n%3 %4 sudah dipotong saat pelanggan mengajukan. "
             "Konfirmasi ini menandai barangnya sudah diterima.")
      .arg(claim.rewardName, claim.customerName, QString::number(claim.pointsUsed),
           claim.isStamp() ? QStringLiteral("stamp") : QStringLiteral("poin"));
}
