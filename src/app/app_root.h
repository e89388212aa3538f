#pragma once

#include <QCoroTask>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include "navigation/navigator.h"
#include "services/app/app_update_info.h"

// The application root: the one window with its navigator, the theme, the
// locale, and the life-cycle observer that rechecks the version on resume.
class AppRoot : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kTitle = "Kaveron POS";

  explicit AppRoot(QObject* parent = nullptr);
  ~AppRoot() override;

  // Builds the window with the splash as its first page and shows it.
  void start();

  QWidget* window() const { return window_.data(); }
  Navigator* navigator() const { return navigator_.data(); }

  // Indonesian or US English, whichever matches the system (language first);
  // Indonesian otherwise.
  static QLocale chooseLocale(const QLocale& system);

  // The update gate's way of showing its dialog: over the window's top
  // route, once no payment is on its way and its outcome has been seen.
  [[nodiscard]] static QCoro::Task<> presentUpdate(AppUpdateInfo info);

 private:
  void onResumed();

  QPointer<QWidget> window_;
  QPointer<Navigator> navigator_;
};
