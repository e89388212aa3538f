/*
 * Default hooks pass the request and response on unchanged and rethrow the error, so a subclass
 * overrides only the stages it needs.
 */
#include "services/http/http_interceptor.h"

QCoro::Task<HttpRequest> HttpInterceptor::onRequest(HttpRequest request) { co_return request; }

QCoro::Task<HttpResponse> HttpInterceptor::onResponse(HttpResponse response) { co_return response; }

QCoro::Task<HttpResponse> HttpInterceptor::onError(HttpError error) {
  throw error;
  co_return HttpResponse{};
}
