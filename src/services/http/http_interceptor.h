#pragma once

#include <QCoroTask>

#include "services/http/http_error.h"
#include "services/http/http_types.h"

class HttpClient;

// A stage of the client's pipeline. Request hooks run in the order they were
// added; throwing an HttpError from a request hook fails the request without
// sending it and without running any error hook. Error hooks either resolve
// the request with a response or throw to pass the error on.
class HttpInterceptor {
 public:
  virtual ~HttpInterceptor() = default;
  virtual QCoro::Task<HttpRequest> onRequest(HttpRequest request);
  virtual QCoro::Task<HttpResponse> onResponse(HttpResponse response);
  virtual QCoro::Task<HttpResponse> onError(HttpError error);
};
