#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <optional>

#include "models/tenant.h"
#include "models/user.h"
#include "services/session/tenant_service.h"

class ErrorView;
class NetworkLogo;
class QScrollArea;
class QStackedWidget;
class QToolButton;

// The read-only "Informasi Toko" page: the tenant's identity and contacts,
// the signed-in user with the role, and the tenant's outlets. The tenant and
// the profile load together; either failing shows the error view.
class StoreProfileScreen : public QWidget {
  Q_OBJECT

 public:
  explicit StoreProfileScreen(QWidget* parent = nullptr);

  static constexpr const char* kLoadError = "Gagal memuat data toko";

  QCoro::Task<> _loadData();

  // What is on screen, for tests.
  bool isLoading() const { return _isLoading; }
  std::optional<QString> error() const { return _error; }
  const std::optional<Tenant>& tenant() const { return _tenant; }
  const std::optional<User>& profile() const { return _profile; }
  QToolButton* refreshButton() const { return _refresh; }
  ErrorView* errorView() const { return _errorView; }
  NetworkLogo* logo() const { return _logo; }
  // The shown page's body (null while loading or on error).
  QWidget* content() const { return _content; }

 signals:
  // A load ended (shown or failed), for tests.
  void loadFinished();

 private:
  void _showState();
  QWidget* _buildPage();
  QWidget* _buildStoreHeader();
  QWidget* _buildInfoSection();
  QWidget* _buildOwnerSection();
  QWidget* _buildOutletsSection();

  TenantService _tenantService;
  std::optional<Tenant> _tenant;
  std::optional<User> _profile;
  bool _isLoading = true;
  std::optional<QString> _error;

  QStackedWidget* _body = nullptr;
  QWidget* _loading = nullptr;
  ErrorView* _errorView = nullptr;
  QScrollArea* _scroll = nullptr;
  QWidget* _content = nullptr;
  NetworkLogo* _logo = nullptr;
  QToolButton* _refresh = nullptr;
};
