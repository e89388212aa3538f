#include "signed_in_stand_in.h"

#include <QDir>
#include <QUrl>

#include "config/api_config.h"
#include "services/api/api_service.h"
#include "services/session/memory_token_store.h"
#include "services/session/preferences.h"
#include "services/session/session_tokens.h"
#include "support/run_task.h"

SignedInStandIn::SignedInStandIn(int userId, const char* ownerSlug, int outletId) : slug(ownerSlug) {
  // The preferences file is chosen and emptied before anything is written to it, so no slug or
  // outlet from an earlier run survives.
  Preferences::useFileForTesting(QDir::temp().filePath(QStringLiteral("kaveron-bench-preferences.ini")));
  Preferences::clearForTesting();
  server.start();
  ApiConfig::setBaseUrlForTesting(QString::fromStdString(server.baseUrl()));
  ApiService::instance().resetForTesting();
  const auto tokens = server.issueTokens(userId, slug);
  accessToken = QByteArray::fromStdString(tokens.accessToken);
  // The memory store is installed before replaceSession, so the issued tokens go into it and not
  // into any store set earlier.
  SessionTokens::instance().useStore(std::make_shared<MemoryTokenStore>());
  kaveron::test::runTask(SessionTokens::instance().replaceSession(QString::fromStdString(tokens.accessToken),
                                                                  QString::fromStdString(tokens.refreshToken)));
  Preferences::setString(QStringLiteral("owner_slug"), QString::fromStdString(slug));
  Preferences::setInt(QStringLiteral("outlet_id"), outletId);
  // The shared client is built for the tenant last, once the base URL, the tokens and the
  // preferences are in place.
  kaveron::test::runTask(ApiService::instance().initWithSlug(QString::fromStdString(slug)));
}

SignedInStandIn::~SignedInStandIn() {
  ApiService::instance().resetForTesting();
  ApiConfig::setBaseUrlForTesting(std::nullopt);
  server.stop();
}

QNetworkRequest SignedInStandIn::bareRequest(const QString& path) const {
  // The path is joined to the tenant's base URL by plain string concatenation, with no separator
  // added.
  QNetworkRequest request(QUrl(QString::fromStdString(server.ownerBaseUrl(slug)) + path));
  request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
  request.setRawHeader("Accept", "application/json");
  request.setRawHeader("Authorization", "Bearer " + accessToken);
  return request;
}
