#pragma once

#include <QCoroTask>
#include <QEasingCurve>
#include <QPixmap>
#include <QTimer>
#include <QVariantAnimation>
#include <QWidget>

#include <chrono>
#include <functional>

#include "services/app/app_update_info.h"

// The first page of the run: an entrance animation while the session check,
// the version check and a 3-second minimum run side by side; then it gives
// its place to the main shell or the sign-in screen and lets the update gate
// offer an update over it.
class SplashScreen : public QWidget {
  Q_OBJECT

 public:
  // What the splash waits for and where it goes; tests replace them.
  struct Hooks {
    std::function<QCoro::Task<bool>()> sessionCheck;
    std::function<QCoro::Task<AppUpdateInfo>()> versionCheck;
    std::function<QCoro::Task<>(std::chrono::milliseconds)> delay;
    std::function<QWidget*()> mainScreen;
    std::function<QWidget*()> loginScreen;
    // Called after routing, without waiting.
    std::function<void(AppUpdateInfo)> presentUpdate;
  };
  static Hooks defaultHooks();

  static constexpr std::chrono::milliseconds kMinimumTime{3000};
  static constexpr std::chrono::milliseconds kRetryDelay{3000};
  static constexpr int kAnimationMs = 900;

  explicit SplashScreen(QWidget* parent = nullptr);
  explicit SplashScreen(Hooks hooks, QWidget* parent = nullptr);
  ~SplashScreen() override;

  // The four curves at the animation's current point.
  double fadeIn() const;
  double scale() const;
  double slideUp() const;
  double bottomFade() const;
  // Jumps the entrance animation to a point in [0, 1] (screenshots, tests).
  void setAnimationProgress(double progress);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  [[nodiscard]] static QCoro::Task<> checkAuth(QWidget* self, Hooks hooks);
  double curve(double from, double to, const QEasingCurve& easing) const;

  Hooks hooks_;
  QVariantAnimation controller_;
  double progress_ = 0;
  QTimer spinnerTimer_;
  int spinnerAngle_ = 0;
  QPixmap logoImage_;
};
