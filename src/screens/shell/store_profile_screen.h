#pragma once

#include <QString>
#include <QWidget>

#include <optional>

#include "screens/shell/store_profile_controller.h"

class ErrorView;
class NetworkLogo;
class PageScaffold;
class QToolButton;

// The read-only "Informasi Toko" page: the tenant's identity and contacts,
// the signed-in user with the role, and the tenant's outlets. The tenant and
// the profile load together; either failing shows the error view.
class StoreProfileScreen : public QWidget {
  Q_OBJECT

 public:
  explicit StoreProfileScreen(QWidget* parent = nullptr);

  static constexpr const char* kLoadError = StoreProfileController::kLoadError;

  // Starts a load; one already in flight is superseded (its answer dropped).
  void reload();

  // What is on screen, for tests.
  bool isLoading() const { return _controller.isLoading(); }
  std::optional<QString> error() const { return _controller.error(); }
  const std::optional<Tenant>& tenant() const { return _controller.tenant(); }
  const std::optional<User>& profile() const { return _controller.profile(); }
  QToolButton* refreshButton() const { return _refresh; }
  // The failure's view while it shows, else null.
  ErrorView* errorView() const;
  // Answers that arrived after a newer load had started, and were dropped.
  int staleAnswers() const { return _controller.staleAnswers(); }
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

  PageScaffold* _scaffold = nullptr;
  QWidget* _content = nullptr;
  NetworkLogo* _logo = nullptr;
  QToolButton* _refresh = nullptr;
  // Last member: destroyed first, so no load outlives what it touches.
  StoreProfileController _controller;
};
