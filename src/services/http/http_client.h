#pragma once

#include <QCoroTask>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

#include "services/http/http_error.h"
#include "services/http/http_interceptor.h"
#include "services/http/http_types.h"

class QNetworkAccessManager;

struct HttpClientOptions {
  QString baseUrl;
  HttpHeaders headers;
  // Zero means no limit.
  std::chrono::milliseconds connectTimeout{0};
  std::chrono::milliseconds receiveTimeout{0};
  // A larger answer is unreadable; checked while it arrives.
  qint64 maxResponseBytes = 32 * 1024 * 1024;
  // A success answer that is no JSON object or list fails as unreadable for
  // every request, not only for reads (a client whose requests record
  // nothing, such as sign-in).
  bool readableAnswersOnly = false;
};

// Our HTTP client over QNetworkAccessManager. The base URL is joined to the
// request path as text, so an owner-scoped base keeps its "/owner/{slug}".
// Statuses 200-299 succeed; any other raises a bad-response HttpError that
// carries the response. An answer larger than `maxResponseBytes` or nested
// deeper than JsonNesting::kMaxDepth is unreadable: a 2xx fails without a
// response, any other status keeps its status and drops the body. So does a
// 2xx answer to a read that is no JSON object or list (empty, HTML, a bare
// text). Transport faults carry an Indonesian message (HttpFault).
//
// Requests that change data (POST, PUT, PATCH, DELETE) get an
// "Idempotency-Key" when the caller gave none, one per call and kept on every
// resend of that call, and their body can be sent only once: the network
// layer's own silent resend after a closed connection becomes a failure whose
// outcome is unknown (HttpError::outcomeUnknown). Besides the token refresh's
// resend, the client sends a request again by itself only when the server
// provably never processed it: its stream was refused by an HTTP/2 server
// (NeverProcessed). That holds for every method and goes out under the same
// key; callers see the answer to the resend, never the refusal. Held by
// shared pointer: a request in flight keeps the client that sent it alive
// even after a rebuild replaced it.
class HttpClient : public std::enable_shared_from_this<HttpClient> {
 public:
  static std::shared_ptr<HttpClient> create(HttpClientOptions options);
  ~HttpClient();

  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  void addInterceptor(std::shared_ptr<HttpInterceptor> interceptor);

  QCoro::Task<HttpResponse> get(QString path, HttpQuery query = {});
  QCoro::Task<HttpResponse> post(QString path, std::optional<Json> body = std::nullopt, HttpQuery query = {});
  QCoro::Task<HttpResponse> put(QString path, std::optional<Json> body = std::nullopt, HttpQuery query = {});
  QCoro::Task<HttpResponse> patch(QString path, std::optional<Json> body = std::nullopt, HttpQuery query = {});
  QCoro::Task<HttpResponse> del(QString path, std::optional<Json> body = std::nullopt, HttpQuery query = {});

  // The whole pipeline: request hooks, the transfer, response or error hooks.
  QCoro::Task<HttpResponse> send(HttpRequest request);

  // The full URL a request goes to (base URL + path + encoded query).
  QString urlFor(const HttpRequest& request) const;

  const HttpClientOptions& options() const { return options_; }
  const QString& baseUrl() const { return options_.baseUrl; }

  // How often a request whose stream an HTTP/2 server refused unprocessed
  // (NeverProcessed) is sent again before the refusal is the answer. Each
  // refusal is proof on its own, so each resend is as safe as the first; the
  // bound only ends the call with a server that refuses everything. A proxy
  // that ends each connection after n requests serves n of a burst per
  // connection and refuses the rest, which share the next connection.
  static constexpr int kRefusedStreamResends = 8;

  // Bodies at least this large are decoded on a worker thread.
  static constexpr qsizetype kBackgroundDecodeBytes = 64 * 1024;

 private:
  explicit HttpClient(HttpClientOptions options);
  QCoro::Task<HttpResponse> transfer(HttpRequest request);
  QCoro::Task<HttpResponse> transferOnce(HttpRequest request);
  static std::shared_ptr<QNetworkAccessManager> freshNetwork();

  HttpClientOptions options_;
  std::shared_ptr<QNetworkAccessManager> network_;
  std::vector<std::shared_ptr<HttpInterceptor>> interceptors_;
};
