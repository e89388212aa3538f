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
  bool isLoading() const { return controller_.isLoading(); }
  std::optional<QString> error() const { return controller_.error(); }
  const std::optional<Tenant>& tenant() const { return controller_.tenant(); }
  const std::optional<User>& profile() const { return controller_.profile(); }
  QToolButton* refreshButton() const { return refresh_; }
  // The failure's view while it shows, else null.
  ErrorView* errorView() const;
  // Answers that arrived after a newer load had started, and were dropped.
  int staleAnswers() const { return controller_.staleAnswers(); }
  NetworkLogo* logo() const { return logo_; }
  // The shown page's body (null while loading or on error).
  QWidget* content() const { return content_; }

 signals:
  // A load ended (shown or failed), for tests.
  void loadFinished();

 private:
  void showReportState();
  QWidget* buildPage();
  QWidget* buildStoreHeader();
  QWidget* buildInfoSection();
  QWidget* buildOwnerSection();
  QWidget* buildOutletsSection();

  PageScaffold* scaffold_ = nullptr;
  QWidget* content_ = nullptr;
  NetworkLogo* logo_ = nullptr;
  QToolButton* refresh_ = nullptr;
  // Last member: destroyed first, so no load outlives what it touches.
  StoreProfileController controller_;
};
