/*
 * Marks each request with the session number that is current when it is stamped, and compares that
 * number with SessionTokens' epoch when the answer arrives. require throws the error built by
 * endedError, and isEnded later recognises that error by its stale stamp. The guarded zone
 * receives isEnded during static initialisation.
 */
#include "services/session/session_epoch.h"

#include <QDebug>
#include <QVariant>

#include "base/guarded_zone.h"
#include "base/log_categories.h"
#include "services/session/session_tokens.h"

namespace {

constexpr const char* kMarker = "_session_epoch";

}  // namespace

namespace SessionEpoch {

void stamp(HttpRequest& request) {
  if (request.extra.contains(kMarker)) return;
  request.extra[kMarker] = QVariant::fromValue(SessionTokens::instance().epoch());
}

bool isCurrent(const HttpRequest& request) {
  const QVariant stamped = request.extra.value(kMarker);
  // A request stamped with epoch 4 is stale once a sign-out moves the epoch to 5.
  return !stamped.isValid() || stamped.value<quint64>() == SessionTokens::instance().epoch();
}

void require(const HttpRequest& request) {
  if (isCurrent(request)) return;
  qCDebug(lcSession).noquote() << QStringLiteral("[Session] Answer of an ended session dropped: %1 %2")
                                      .arg(QString::fromLatin1(request.method), request.path.left(120));
  throw endedError(request);
}

HttpError endedError(const HttpRequest& request) {
  return HttpError(HttpError::Kind::Cancelled, request, std::nullopt, QStringLiteral("Sesi telah berakhir"));
}

HttpError endedError(quint64 epoch) {
  HttpRequest request;
  // The stamp alone lets isEnded see this error as stale once the epoch has moved past it; while
  // the epoch passed in is still current, isEnded returns false.
  request.extra[kMarker] = QVariant::fromValue(epoch);
  return endedError(request);
}

bool isEnded(const std::exception& error) {
  const auto* http = dynamic_cast<const HttpError*>(&error);
  return http && !isCurrent(http->request());
}

bool isEnded(const std::exception_ptr& error) {
  if (!error) return false;
  // Rethrowing is the only way to inspect the stored exception; an exception not derived from
  // std::exception reads as not ended.
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return isEnded(e);
  } catch (...) {
  }
  return false;
}

}  // namespace SessionEpoch

namespace {

// Every program that can end a request's session links this file, so the
// guarded zone knows such failures before the first task starts.
[[maybe_unused]] const bool kDroppedTestInstalled =
    (GuardedZone::setDroppedOnPurpose([](const std::exception_ptr& error) { return SessionEpoch::isEnded(error); }),
     true);

}  // namespace
