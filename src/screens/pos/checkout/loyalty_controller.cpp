/*
 * Holds the loyalty page's state: which loyalty kinds the settings turn on, the applied voucher,
 * whether a check is running and the last refusal text. applyVoucher asks the service to validate
 * a code against the customer and the total, then stores either the voucher or a refusal. Each
 * change of state is signalled with changed(), and a change of voucher also with voucherChanged().
 */
#include "screens/pos/checkout/loyalty_controller.h"

#include <cmath>

#include "services/http/http_error.h"

LoyaltyController::LoyaltyController(Params params, QObject* parent)
    : QObject(parent), _params(std::move(params)), _voucher(_params.initialVoucher) {}

// A non-finite amount shows as Rp0. The sign is dropped and the amount rounded half away from
// zero, then grouped by threes with dots: 1234567.4 gives digits "1234567", with a dot before
// index 1 and index 4, so "Rp1.234.567".
QString LoyaltyController::formatRupiah(double amount) {
  if (!std::isfinite(amount)) amount = 0;
  const qint64 whole = static_cast<qint64>(std::llround(std::abs(amount)));
  const QString digits = QString::number(whole);
  QString grouped;
  for (int i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += u'.';
    grouped += digits[i];
  }
  return QStringLiteral("Rp") + grouped;
}

bool LoyaltyController::isActive(const QString& type) const {
  for (const auto& s : _params.settings)
    if (s.loyaltyType == type && s.isActive) return true;
  return false;
}

QCoro::Task<> LoyaltyController::applyVoucher(QString code) {
  code = code.trimmed();
  // An empty code, or a second start while a check runs, is ignored, so only one request is in
  // flight at a time.
  if (code.isEmpty() || _checking) co_return;
  const TaskScope::Token alive = _scope.token();
  _checking = true;
  _refusal.reset();
  emit changed();
  try {
    QCoro::Task<AppliedVoucher> task = _service.validateVoucher(code, _params.customer.id, _params.total);
    AppliedVoucher voucher = co_await std::move(task);
    // The token is false once its scope has ended; the controller's state is then left untouched.
    if (!alive) co_return;
    _voucher = voucher;
    _checking = false;
    emit changed();
    emit voucherChanged(_voucher);
  } catch (const HttpError& error) {
    if (!alive) co_return;
    _checking = false;
    if (error.kind() == HttpError::Kind::BadResponse && !error.response()) {
      // A success answer that could not be read: not a refusal.
      _refusal = QString::fromUtf8(kUnreachableText);
    } else {
      // Otherwise the server's own message, trimmed, is shown when it is not blank; the generic
      // refused text is shown in every other case.
      const auto message = error.response() ? error.serverMessage() : std::nullopt;
      _refusal = message && !message->trimmed().isEmpty() ? message->trimmed() : QString::fromUtf8(kRefusedText);
    }
    emit changed();
  } catch (const std::exception&) {
    if (!alive) co_return;
    _checking = false;
    _refusal = QString::fromUtf8(kUnreachableText);
    emit changed();
  }
  // Fires after each finished check, whether it succeeded or failed, but not when the scope ended
  // meanwhile.
  if (alive) emit voucherChecked();
}

void LoyaltyController::clearVoucher() {
  _voucher.reset();
  _refusal.reset();
  emit changed();
  emit voucherChanged(std::nullopt);
}
