#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <optional>

#include "models/applied_voucher.h"
#include "models/loyalty_settings.h"
#include "models/redemption.h"
#include "services/http/http_types.h"

// The loyalty programme: settings, voucher checks and reward claims.
class LoyaltyService {
 public:
  // Never fails: none when the settings could not be read, so that a flaky
  // network is never taken for "no programme" (which would drop the loyalty
  // type and voucher a checkout already holds).
  QCoro::Task<std::optional<QList<LoyaltySettings>>> getLoyaltySettings();
  // The code is sent trimmed and in capitals; a refusal travels as the
  // server's error answer, and a success answer whose "data" is no object
  // fails as a bad response without a response.
  QCoro::Task<AppliedVoucher> validateVoucher(QString code, qint64 customerId, double total);
  QCoro::Task<QList<Redemption>> getRedemptions(QString type = {});
  // Never fails: 0.
  QCoro::Task<qint64> getPendingRedemptionCount();
  QCoro::Task<> confirmRedemption(qint64 claimId);

  static QList<LoyaltySettings> readSettings(const HttpResponse& response);
  static QList<Redemption> readRedemptions(const HttpResponse& response);
  static qint64 readPendingCount(const HttpResponse& response);
};
