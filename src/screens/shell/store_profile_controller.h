#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

#include "base/task_scope.h"
#include "models/tenant.h"
#include "models/user.h"
#include "services/session/tenant_service.h"

// The store profile without its widgets: the tenant and the signed-in user,
// loaded together. Either failing sets the error and keeps what loaded
// before; a reload supersedes the one in flight.
class StoreProfileController : public QObject {
  Q_OBJECT

 public:
  explicit StoreProfileController(QObject* parent = nullptr);

  static constexpr const char* kLoadError = "Gagal memuat data toko";

  void reload();

  bool isLoading() const { return isLoading_; }
  const std::optional<QString>& error() const { return error_; }
  const std::optional<Tenant>& tenant() const { return tenant_; }
  const std::optional<User>& profile() const { return profile_; }
  // Answers that arrived after a newer load had started, and were dropped.
  int staleAnswers() const { return staleAnswers_; }

 signals:
  // A load started or ended.
  void changed();
  // A load ended (shown or failed).
  void loadFinished();

 private:
  // Started only through scope_.
  [[nodiscard]] QCoro::Task<> load();

  TenantService tenantService_;
  std::optional<Tenant> tenant_;
  std::optional<User> profile_;
  bool isLoading_ = true;
  std::optional<QString> error_;
  RequestGeneration loads_;
  int staleAnswers_ = 0;
  // Last member: destroyed first, so no load outlives what it touches.
  TaskScope scope_{QStringLiteral("StoreProfile")};
};
