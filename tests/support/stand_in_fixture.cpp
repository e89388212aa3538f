#include "support/stand_in_fixture.h"

#include <QMutex>
#include <QtGlobal>

#include "config/api_config.h"
#include "services/api/api_service.h"
#include "services/session/preferences.h"
#include "services/session/session_tokens.h"
#include "support/run_task.h"

namespace {

QMutex logMutex;
QStringList capturedLines;
// The handler that was active before SetUp; capture still passes each line on to it, and TearDown
// puts it back.
QtMessageHandler previousHandler = nullptr;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  {
    QMutexLocker lock(&logMutex);
    capturedLines << text;
  }
  if (previousHandler) previousHandler(type, context, text);
}

}  // namespace

void StandInFixture::SetUp() {
  Preferences::clearForTesting();
  clearLog();
  previousHandler = qInstallMessageHandler(capture);
  server.start();
  ApiConfig::setBaseUrlForTesting(QString::fromStdString(server.baseUrl()));
  ApiService::instance().resetForTesting();
  signInAs();
}

void StandInFixture::TearDown() {
  qInstallMessageHandler(previousHandler);
  previousHandler = nullptr;
  // The stored session is cleared, so the next test stays signed out until its own SetUp signs in.
  kaveron::test::runTask(SessionTokens::instance().clear());
  ApiService::instance().resetForTesting();
  ApiConfig::setBaseUrlForTesting(std::nullopt);
  ApiConfig::setTimeoutForTesting(std::nullopt);
  server.stop();
}

void StandInFixture::signInAs(int userId, const char* ownerSlug, std::optional<int> outletId) {
  slug = ownerSlug;
  const auto tokens = server.issueTokens(userId, slug);
  kaveron::test::runTask(SessionTokens::instance().replaceSession(QString::fromStdString(tokens.accessToken),
                                                                  QString::fromStdString(tokens.refreshToken)));
  Preferences::setString("owner_slug", QString::fromStdString(slug));
  // With no outlet the key is removed, so an outlet from an earlier sign-in does not carry over.
  if (outletId) Preferences::setInt("outlet_id", *outletId);
  else Preferences::remove("outlet_id");
  kaveron::test::runTask(ApiService::instance().initWithSlug(QString::fromStdString(slug)));
}

void StandInFixture::useClientTimeout(std::chrono::milliseconds timeout) {
  ApiConfig::setTimeoutForTesting(timeout);
  // The time-out reaches requests only through this rebuild; TearDown sets it back to none.
  kaveron::test::runTask(ApiService::instance().initWithSlug(QString::fromStdString(slug)));
}

QStringList StandInFixture::log() const {
  QMutexLocker lock(&logMutex);
  return capturedLines;
}

void StandInFixture::clearLog() {
  QMutexLocker lock(&logMutex);
  capturedLines.clear();
}
