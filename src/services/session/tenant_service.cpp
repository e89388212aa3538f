/*
 * Fetches the tenant record and the signed-in user's profile over the shared API client and turns
 * each reply into a model. send issues the GET and lets the client's HttpErrors pass unchanged,
 * while any other exception becomes a parse failure. readTenant and readProfile then check the
 * envelope level by level (body, then "data", and for the profile "data.user"), throwing a
 * bad-response error that keeps the reply when a level is missing or null. Exceptions from the
 * model parsers become parse failures that name the call and the endpoint. readProfile also writes
 * the permissions to SessionStore before it builds the user.
 */
#include "services/session/tenant_service.h"

#include "services/api/service_log.h"

#include <QDebug>

#include "base/log_categories.h"
#include "models/auth_response.h"
#include "services/api/api_service.h"
#include "services/api/service_log.h"
#include "services/session/session_store.h"
#include "services/http/http_error.h"

namespace {

constexpr const char* kTenantPath = "/tenant";
constexpr const char* kProfilePath = "/auth/me";

// Debug lines go to the session category with a fixed prefix; noquote keeps the text free of added
// quotes.
void tenantDiag(const QString& text) { qCDebug(lcSession).noquote() << "[TenantService] " + text; }

// The envelope errors keep the reply, so a screen or the log can still see
// the status the server gave.
HttpError envelopeError(const HttpResponse& reply, const QString& text) {
  return HttpError(HttpError::Kind::BadResponse, reply.request, reply, text);
}

// Logs the reason under the call's name, then builds an invalid-response error. A reply that never
// arrived (the empty HttpResponse from send) has no request path, so the endpoint constant fills
// it in; the text reads "Failed to parse tenant: <reason>".
HttpError parseFailure(const HttpResponse& reply, const char* path, const char* call, const char* what,
                       const QString& reason) {
  tenantDiag(QStringLiteral("Unexpected error in %1: %2").arg(QLatin1String(call), reason));
  HttpRequest request = reply.request;
  if (request.path.isEmpty()) request.path = QLatin1String(path);
  return HttpError::invalidResponse(request, QStringLiteral("Failed to parse %1: %2").arg(QLatin1String(what), reason));
}

// Returns a pointer only when the object holds the key with a non-null value, so callers treat
// absent and JSON null alike; a non-object yields nullptr instead of throwing.
const Json* member(const Json& object, const char* key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return nullptr;
  return &*it;
}

// Even a failure before anything was sent reaches the caller as an HttpError,
// so every screen needs only one catch.
QCoro::Task<HttpResponse> send(const char* path, const char* call, const char* what) {
  QString failure;
  try {
    co_return co_await ApiService::instance().client()->get(QLatin1String(path));
  } catch (const HttpError&) {
    // The client's errors already carry the request and the reply, so they are rethrown as they
    // are.
    throw;
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  throw parseFailure(HttpResponse{}, path, call, what, failure);
}

}  // namespace

Tenant TenantService::readTenant(const HttpResponse& reply) {
  try {
    // A missing or null body is an envelope error, not a parse failure, so the status the server
    // gave stays readable.
    if (!reply.body || reply.body->is_null()) throw envelopeError(reply, "Response is null");
    JsonRead::requireObject(*reply.body, "body");
    const Json* data = member(*reply.body, "data");
    if (!data) throw envelopeError(reply, "Tenant data is null from server");
    return Tenant::fromJson(*data);
  } catch (const HttpError&) {
    throw;
  } catch (const std::exception& e) {
    // Anything else thrown while reading, from requireObject or Tenant::fromJson, becomes "Failed
    // to parse tenant: …" with the /tenant path.
    throw parseFailure(reply, kTenantPath, "getTenant", "tenant", QString::fromUtf8(e.what()));
  }
}

QCoro::Task<Tenant> TenantService::getTenant() {
  HttpResponse reply = co_await send(kTenantPath, "getTenant", "tenant");
  // The whole body is logged before parsing, so a reply that fails to parse can still be seen in
  // the log.
  qCDebug(lcSession).noquote() << "[TenantService] getTenant response:" << ServiceLog::body(reply.body, reply.bodyBytes);
  co_return readTenant(reply);
}

// The reply is taken by value, so it lives in the coroutine frame for as long as the body is read.
QCoro::Task<User> TenantService::readProfile(HttpResponse reply) {
  QString failure;
  try {
    if (!reply.body || reply.body->is_null()) throw envelopeError(reply, "Response is null");
    JsonRead::requireObject(*reply.body, "body");
    const Json* data = member(*reply.body, "data");
    if (!data) throw envelopeError(reply, "Response data is null from server");
    JsonRead::requireObject(*data, "data");
    const Json* user = member(*data, "user");
    if (!user) throw envelopeError(reply, "User object is null from server");
    // The permissions are stored before the user is read, also when the list
    // is empty: an empty list then counts as "no stored permissions".
    if (const Json* permissions = member(*data, "permissions"); permissions && permissions->is_array())
      SessionStore::updatePermissions(AuthResponse::parseStringList(*data, "permissions"));
    co_return User::fromJson(*user);
  } catch (const HttpError&) {
    throw;
  } catch (const std::exception& e) {
    failure = QString::fromUtf8(e.what());
  }
  throw parseFailure(reply, kProfilePath, "getProfile", "profile", failure);
}

QCoro::Task<User> TenantService::getProfile() {
  HttpResponse reply = co_await send(kProfilePath, "getProfile", "profile");
  qCDebug(lcSession).noquote() << "[TenantService] getProfile response:" << ServiceLog::body(reply.body, reply.bodyBytes);
  // The reply is moved into readProfile, and awaiting it makes its errors surface from this call.
  co_return co_await readProfile(std::move(reply));
}
