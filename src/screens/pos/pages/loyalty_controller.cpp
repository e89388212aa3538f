/*
 * Keeps the loyalty page's state apart from its widgets: `params_` from the page, `voucher_`
 * starting at the initial voucher, and `checking_`/`refusal_` for a voucher check. `applyVoucher`
 * asks `service_` to validate a code for the customer and total. Every change to this state is
 * announced by `changed`, which the page redraws on. `voucherChanged` carries a voucher the user
 * applied or removed, to be passed on to the cart.
 */
#include "screens/pos/pages/loyalty_controller.h"

#include <cmath>

#include "services/http/http_error.h"

LoyaltyController::LoyaltyController(Params params, QObject* parent)
    : QObject(parent), params_(std::move(params)), voucher_(params_.initialVoucher) {}

QString LoyaltyController::formatRupiah(double amount) {
  if (!std::isfinite(amount)) amount = 0;
  // The sign is dropped and halves round away from zero. For example, 1234567.5 becomes 1234568
  // and -2500 becomes 2500; NaN and infinity have already become 0.
  const qint64 whole = static_cast<qint64>(std::llround(std::abs(amount)));
  const QString digits = QString::number(whole);
  QString grouped;
  for (int i = 0; i < digits.size(); ++i) {
    // A dot goes before each position whose remaining digit count is a multiple of 3. For
    // "1234568" (7 digits) that is i = 1 and i = 4, giving "Rp1.234.568".
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += u'.';
    grouped += digits[i];
  }
  return QStringLiteral("Rp") + grouped;
}

bool LoyaltyController::isActive(const QString& type) const {
  // True if any settings entry of this type is active, so duplicate entries are harmless.
  for (const auto& s : params_.settings)
    if (s.loyaltyType == type && s.isActive) return true;
  return false;
}

QCoro::Task<> LoyaltyController::applyVoucher(QString code) {
  code = code.trimmed();
  // An empty code after trimming, or a check already running, returns without touching any state.
  if (code.isEmpty() || checking_) co_return;
  const TaskScope::Token alive = scope_.token();
  checking_ = true;
  refusal_.reset();
  // The old refusal is cleared and `changed` is emitted now, so the page shows the check as busy.
  emit changed();
  try {
    QCoro::Task<AppliedVoucher> task = service_.validateVoucher(code, params_.customer.id, params_.total);
    AppliedVoucher voucher = co_await std::move(task);
    if (!alive) co_return;
    voucher_ = voucher;
    checking_ = false;
    emit changed();
    emit voucherChanged(voucher_);
  } catch (const HttpError& error) {
    if (!alive) co_return;
    checking_ = false;
    // An HTTP error with no response attached, of kind BadResponse, is shown as "cannot check",
    // not as a refusal.
    if (error.kind() == HttpError::Kind::BadResponse && !error.response()) {
      // A success answer that could not be read: not a refusal.
      refusal_ = QString::fromUtf8(kUnreachableText);
    } else {
      const auto message = error.response() ? error.serverMessage() : std::nullopt;
      // The server's trimmed message is used when it is non-empty; otherwise the generic refusal
      // text.
      refusal_ = message && !message->trimmed().isEmpty() ? message->trimmed() : QString::fromUtf8(kRefusedText);
    }
    emit changed();
  } catch (const std::exception&) {
    if (!alive) co_return;
    checking_ = false;
    refusal_ = QString::fromUtf8(kUnreachableText);
    emit changed();
  }
  // Sent after success or a handled failure, but not when the controller went away during the
  // check.
  if (alive) emit voucherChecked();
}

void LoyaltyController::clearVoucher() {
  voucher_.reset();
  refusal_.reset();
  emit changed();
  // Unlike `showVoucher`, this reports the removal so it reaches the cart.
  emit voucherChanged(std::nullopt);
}

void LoyaltyController::showVoucher(std::optional<AppliedVoucher> voucher) {
  voucher_ = std::move(voucher);
  // Only `changed` is emitted, not `voucherChanged`, so the voucher the cart already holds is not
  // sent back to it.
  emit changed();
}
