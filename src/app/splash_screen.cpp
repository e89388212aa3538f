/*
 * Runs the start-up splash. A 900 ms animation drives progress_, and four eased curves read from
 * it set the centre block's opacity, slide and scale and the bottom block's fade, while a 16 ms
 * timer turns the spinner. A queued call then starts checkAuth, which waits for the session check,
 * the version check and the minimum delay. It then replaces the splash on its navigator with the
 * main or sign-in screen and hands the update info to presentUpdate. All outside work goes through
 * Hooks.
 */
#include "app/splash_screen.h"

#include <QDebug>
#include <QLinearGradient>
#include <QPainter>

#include "base/guarded_zone.h"
#include "base/log_categories.h"
#include "navigation/navigator.h"
#include "screens/ports/routes.h"
#include "services/app/update_gate.h"
#include "services/session/auth_service.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_logo.h"

#include <QCoroTimer>

namespace {

// The standard ease-out (0, 0, 0.58, 1) and ease-out cubic (0.215, 0.61, 0.355, 1).
QEasingCurve bezier(double x1, double y1, double x2, double y2) {
  // One cubic segment ending at (1, 1) with the two given control points; QEasingCurve supplies
  // the start at (0, 0).
  QEasingCurve c(QEasingCurve::BezierSpline);
  c.addCubicBezierSegment(QPointF(x1, y1), QPointF(x2, y2), QPointF(1, 1));
  return c;
}
const QEasingCurve& easeOut() {
  // Built once on first use and shared by every paint.
  static const QEasingCurve c = bezier(0.0, 0.0, 0.58, 1.0);
  return c;
}
const QEasingCurve& easeOutCubic() {
  static const QEasingCurve c = bezier(0.215, 0.61, 0.355, 1.0);
  return c;
}

// The same list goes to paintLogo and to BoxShadows::forget in the destructor, so both name the
// same cached shadows.
const QList<BoxShadow>& logoShadows() {
  static const QList<BoxShadow> shadows = {{QColor::fromRgba(0x266366F1u), {0, 16}, 36},
                                           {QColor::fromRgba(0x14000000u), {0, 4}, 10}};
  return shadows;
}

constexpr int kLogoSize = 104;
constexpr int kLogoRadius = 28;

[[nodiscard]] QCoro::Task<> sleep(std::chrono::milliseconds duration) { co_await QCoro::sleepFor(duration); }

// A service made for the check and kept on this frame.
[[nodiscard]] QCoro::Task<bool> storedSessionIsValid() {
  // The AuthService lives in the coroutine frame, so it lasts across the suspension until the
  // check answers.
  AuthService auth;
  co_return co_await auth.isLoggedIn();
}

}  // namespace

SplashScreen::Hooks SplashScreen::defaultHooks() {
  Hooks hooks;
  hooks.sessionCheck = [] { return storedSessionIsValid(); };
  hooks.versionCheck = [] { return UpdateGate::instance().checkOnStartup(); };
  hooks.delay = [](std::chrono::milliseconds d) { return sleep(d); };
  hooks.mainScreen = [] { return Routes::mainScreen(); };
  hooks.loginScreen = [] { return Routes::loginScreen(); };
  // The gate's presentation runs detached: routing does not wait for it, and its exceptions are
  // reported under the zone tag.
  hooks.presentUpdate = [](AppUpdateInfo info) { startDetached(UpdateGate::instance().present(std::move(info))); };
  return hooks;
}

SplashScreen::SplashScreen(QWidget* parent) : SplashScreen(defaultHooks(), parent) {}

// The splash shows once per run: its logo's blurred shadows go with it.
SplashScreen::~SplashScreen() {
  // Same size, radius, shadow list and pixel ratio as painting uses, so the images dropped are the
  // ones made for this logo.
  BoxShadows::forget(QSizeF(kLogoSize, kLogoSize), kLogoRadius, logoShadows(), devicePixelRatioF());
}

SplashScreen::SplashScreen(Hooks hooks, QWidget* parent)
    : QWidget(parent),
      hooks_(std::move(hooks)),
      logoImage_(AppLogo::loadImage(QString::fromLatin1(AppLogo::kImagePath), kLogoSize)) {
  // The background gradient covers every pixel, so Qt need not erase first.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The texts are painted, not labels: say them to assistive technology.
  setAccessibleName(QStringLiteral("Kaveron POS"));
  setAccessibleDescription(QStringLiteral("Solusi Bisnis Modern. Memuat…"));
  controller_.setStartValue(0.0);
  controller_.setEndValue(1.0);
  controller_.setDuration(kAnimationMs);
  connect(&controller_, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
    progress_ = v.toDouble();
    update();
  });
  // About 60 ticks a second at 8 degrees each: a full turn is 45 ticks, roughly 0.72 s.
  spinnerTimer_.setInterval(16);
  connect(&spinnerTimer_, &QTimer::timeout, this, [this] {
    spinnerAngle_ = (spinnerAngle_ + 8) % 360;
    // Only a strip around the spinner is repainted: 32 px wide, centred, from 120 px above the
    // bottom edge.
    update(QRect(width() / 2 - 16, height() - 120, 32, 60));
  });
  spinnerTimer_.start();
  controller_.start();
  // Once the splash stands on its navigator, without waiting for the result.
  QMetaObject::invokeMethod(
      this, [this] { startDetached(checkAuth(this, hooks_)); }, Qt::QueuedConnection);
}

QCoro::Task<> SplashScreen::checkAuth(QWidget* self, Hooks hooks) {
  // A static coroutine with its own copy of the hooks: the splash may be gone
  // by the time any of the three answers.
  AliveGuard alive(self);
  // All three tasks are created before any await, so they run side by side and the wait lasts as
  // long as the slowest, never less than kMinimumTime.
  auto session = hooks.sessionCheck();
  auto version = hooks.versionCheck();
  auto minimum = hooks.delay(kMinimumTime);
  // Each task is awaited even after an earlier one failed, and only the first failure is kept.
  std::exception_ptr failure;
  bool loggedIn = false;
  AppUpdateInfo update;
  try {
    loggedIn = co_await std::move(session);
  } catch (...) {
    failure = std::current_exception();
  }
  try {
    update = co_await std::move(version);
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }
  try {
    co_await std::move(minimum);
  } catch (...) {
    if (!failure) failure = std::current_exception();
  }

  if (failure) {
    qCDebug(lcScreens).noquote() << QStringLiteral("[Splash] Auth check error: %1").arg(GuardedZone::describe(failure));
    // After a failure the splash waits kRetryDelay more and then always goes to sign-in; no update
    // is offered.
    co_await hooks.delay(kRetryDelay);
    if (!alive) co_return;
    if (Navigator* navigator = Navigator::of(self)) navigator->replaceRoute(self, hooks.loginScreen());
    co_return;
  }
  // Checked after the last wait, since the splash may have been deleted while the tasks ran.
  if (!alive) co_return;
  Navigator* navigator = Navigator::of(self);
  if (!navigator) co_return;
  // A screen is built only once a navigator is known to take it.
  navigator->replaceRoute(self, loggedIn ? hooks.mainScreen() : hooks.loginScreen());
  // Called on every successful check, with whatever the version check returned.
  hooks.presentUpdate(std::move(update));
}

double SplashScreen::curve(double from, double to, const QEasingCurve& easing) const {
  // Maps overall progress into this curve's window, e.g. from 0.45 to 1.0 at progress 0.725 gives
  // (0.725 − 0.45) / 0.55 = 0.5; before `from` it stays 0, after `to` it stays 1.
  const double local = std::clamp((progress_ - from) / (to - from), 0.0, 1.0);
  return easing.valueForProgress(local);
}

double SplashScreen::fadeIn() const { return curve(0.0, 0.6, easeOut()); }
// Grows from 92 % to full size over the first 70 % of the animation.
double SplashScreen::scale() const { return 0.92 + 0.08 * curve(0.0, 0.7, easeOutCubic()); }
// Starts 18 px low and rises into place.
double SplashScreen::slideUp() const { return 18.0 * (1.0 - curve(0.0, 0.7, easeOut())); }
// The bottom block begins only after 45 % of the animation, 405 ms into 900.
double SplashScreen::bottomFade() const { return curve(0.45, 1.0, easeOut()); }

void SplashScreen::setAnimationProgress(double progress) {
  // Stopping the controller keeps its later valueChanged signals from overwriting the jumped
  // value.
  controller_.stop();
  progress_ = std::clamp(progress, 0.0, 1.0);
  update();
}

void SplashScreen::paintEvent(QPaintEvent*) {
  using namespace AppPalette;
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);

  // White down to 55 % of the height, then blending into the primary tint at the bottom.
  QLinearGradient background(0, 0, 0, height());
  background.setColorAt(0.0, white);
  background.setColorAt(0.55, white);
  background.setColorAt(1.0, primaryTint);
  painter.fillRect(rect(), background);

  // The centre block: logo, title, subtitle.
  const QFont titleFont = AppTheme::font(30, QFont::Bold, 0.5);
  const QFont lineFont = AppTheme::font(13.5, QFont::Normal, 2.0);
  const QFontMetricsF titleMetrics(titleFont);
  const QFontMetricsF lineMetrics(lineFont);
  constexpr double kLogoGap = 24;
  constexpr double kLineGap = 6;
  // The full block height, so the block can be centred on the window's middle.
  const double blockHeight = kLogoSize + kLogoGap + titleMetrics.height() + kLineGap + lineMetrics.height();
  const QPointF centre(width() / 2.0, height() / 2.0);

  painter.save();
  painter.setOpacity(fadeIn());
  // Scaling after this translation shrinks the block about its own centre.
  painter.translate(centre.x(), centre.y() + slideUp());
  painter.scale(scale(), scale());
  // y starts at the block's top, measured from the centre origin.
  double y = -blockHeight / 2;
  AppLogo::paintLogo(painter, QRectF(-kLogoSize / 2.0, y, kLogoSize, kLogoSize), kLogoRadius, logoShadows(), logoImage_);
  y += kLogoSize + kLogoGap;
  painter.setFont(titleFont);
  painter.setPen(ink);
  // The text box spans the window's width around the origin, so horizontal centring matches the
  // logo.
  painter.drawText(QRectF(-width() / 2.0, y, width(), titleMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("Kaveron POS"));
  y += titleMetrics.height() + kLineGap;
  painter.setFont(lineFont);
  painter.setPen(muted);
  painter.drawText(QRectF(-width() / 2.0, y, width(), lineMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("Solusi Bisnis Modern"));
  painter.restore();

  // The bottom block, its bottom 44 above the window's edge.
  const QFont loadingFont = AppTheme::font(12, QFont::Normal, 1.0);
  const QFontMetricsF loadingMetrics(loadingFont);
  constexpr double kSpinner = 22;
  constexpr double kSpinnerGap = 12;
  // Laid out upwards: the text's bottom 44 px above the edge, the spinner 12 px above the text.
  const double bottom = height() - 44.0;
  const double textTop = bottom - loadingMetrics.height();
  const double spinnerTop = textTop - kSpinnerGap - kSpinner;
  painter.save();
  painter.setOpacity(bottomFade());
  QPen pen(primary, 2.5);
  pen.setCapStyle(Qt::RoundCap);
  painter.setPen(pen);
  // Inset 1.5 px per side so the round-capped pen stays inside the 22 px box; Qt counts angles in
  // sixteenths of a degree, and the minus turns the 270-degree arc clockwise as spinnerAngle_
  // grows.
  painter.drawArc(QRectF(centre.x() - kSpinner / 2 + 1.5, spinnerTop + 1.5, kSpinner - 3, kSpinner - 3),
                  -spinnerAngle_ * 16, 270 * 16);
  painter.setFont(loadingFont);
  painter.setPen(faint);
  painter.drawText(QRectF(0, textTop, width(), loadingMetrics.height()), Qt::AlignHCenter | Qt::AlignVCenter,
                   QStringLiteral("Memuat…"));
  painter.restore();
}
