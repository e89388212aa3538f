#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

#include "models/tenant.h"
#include "models/user.h"
#include "services/app/task_scope.h"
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

  bool isLoading() const { return _isLoading; }
  const std::optional<QString>& error() const { return _error; }
  const std::optional<Tenant>& tenant() const { return _tenant; }
  const std::optional<User>& profile() const { return _profile; }
  // Answers that arrived after a newer load had started, and were dropped.
  int staleAnswers() const { return _staleAnswers; }

 signals:
  // A load started or ended.
  void changed();
  // A load ended (shown or failed).
  void loadFinished();

 private:
  // Started only through _scope.
  [[nodiscard]] QCoro::Task<> _load();

  TenantService _tenantService;
  std::optional<Tenant> _tenant;
  std::optional<User> _profile;
  bool _isLoading = true;
  std::optional<QString> _error;
  RequestGeneration _loads;
  int _staleAnswers = 0;
  // Last member: destroyed first, so no load outlives what it touches.
  TaskScope _scope{QStringLiteral("StoreProfile")};
};
