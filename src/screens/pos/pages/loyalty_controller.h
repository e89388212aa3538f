#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

#include "base/task_scope.h"
#include "models/applied_voucher.h"
#include "models/customer.h"
#include "models/loyalty_settings.h"
#include "services/sales/loyalty_service.h"

// The loyalty page without its widgets: which options the outlet's settings
// offer, and the voucher check with the voucher it applied or the reason it
// applied none.
class LoyaltyController : public QObject {
  Q_OBJECT

 public:
  struct Params {
    Customer customer;
    QList<LoyaltySettings> settings;
    // What a voucher is checked against.
    double total = 0.0;
    std::optional<AppliedVoucher> initialVoucher;
  };

  explicit LoyaltyController(Params params, QObject* parent = nullptr);

  static constexpr const char* kRefusedText = "Voucher tidak bisa dipakai";
  static constexpr const char* kUnreachableText = "Tidak dapat memeriksa voucher. Periksa koneksi Anda.";

  // This page's own money text: whole rupiah (halves away from zero), no
  // sign, "." between thousands.
  static QString formatRupiah(double amount);

  const Customer& customer() const { return params_.customer; }
  bool isPointActive() const { return isActive(QStringLiteral("point")); }
  bool isStampActive() const { return isActive(QStringLiteral("stamp")); }
  bool isChecking() const { return checking_; }
  const std::optional<AppliedVoucher>& appliedVoucher() const { return voucher_; }
  const std::optional<QString>& refusal() const { return refusal_; }

  // Checks `code` (trimmed); nothing happens for an empty code or while a
  // check runs.
  [[nodiscard]] QCoro::Task<> applyVoucher(QString code);
  void clearVoucher();
  // The cart refused the voucher chosen here (held, or the cashier kept the
  // payment in doubt): the page shows the one the cart holds.
  void showVoucher(std::optional<AppliedVoucher> voucher);

 signals:
  // The voucher, the check or the refusal changed.
  void changed();
  // The voucher applied or removed.
  void voucherChanged(const std::optional<AppliedVoucher>& voucher);
  // A check ended, however it went.
  void voucherChecked();

 private:
  bool isActive(const QString& type) const;

  Params params_;
  LoyaltyService service_;
  std::optional<AppliedVoucher> voucher_;
  bool checking_ = false;
  std::optional<QString> refusal_;
  TaskScope scope_{QStringLiteral("[LoyaltyPage]")};
};
