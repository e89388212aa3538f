#include "services/http/http_client.h"

#include <QCoroNetworkReply>
#include <QFuture>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include "base/log_categories.h"
#include "services/http/json_nesting.h"
#include "services/http/never_processed.h"
#include "services/http/one_shot_body.h"

namespace {

struct ReplyDeleter {
  void operator()(QNetworkReply* reply) const {
    if (reply) reply->deleteLater();
  }
};
using ReplyPtr = std::unique_ptr<QNetworkReply, ReplyDeleter>;

bool isAbsolute(const QString& path) {
  return path.startsWith("http://", Qt::CaseInsensitive) || path.startsWith("https://", Qt::CaseInsensitive);
}

QString encodeQuery(const HttpQuery& query) {
  // Every reserved character is encoded, so a value such as "a&b=c+d" stays one
  // value and cannot add parameters.
  QStringList pairs;
  for (const auto& [key, value] : query)
    pairs << QString::fromLatin1(QUrl::toPercentEncoding(key)) + "=" +
                 QString::fromLatin1(QUrl::toPercentEncoding(value));
  return pairs.join('&');
}

HttpError::Kind kindOf(QNetworkReply::NetworkError error) {
  switch (error) {
    case QNetworkReply::TimeoutError: return HttpError::Kind::Timeout;
    case QNetworkReply::OperationCanceledError: return HttpError::Kind::Cancelled;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::SslHandshakeFailedError: return HttpError::Kind::Connection;
    default: return HttpError::Kind::Other;
  }
}

// The fault named for what it is; Qt's own text (English) stays for the log.
QString faultText(QNetworkReply::NetworkError error, const QString& qtText) {
  switch (error) {
    case QNetworkReply::SslHandshakeFailedError: return QString::fromUtf8(HttpFault::kUntrustedCertificate);
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::ProxyConnectionRefusedError: return QString::fromUtf8(HttpFault::kRefused);
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyNotFoundError: return QString::fromUtf8(HttpFault::kHostNotFound);
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError: return QString::fromUtf8(HttpFault::kTimeout);
    default: break;
  }
  if (kindOf(error) == HttpError::Kind::Connection) return QString::fromUtf8(HttpFault::kNoConnection);
  return qtText;
}

// A success answer a reader can use holds a JSON object or list. An empty
// body, a page of HTML (a captive portal's, a proxy's) or a bare text is not
// the server speaking, and must not read as "nothing there". Requests that
// change data keep their answer as it came unless the client asks otherwise:
// their services decide what an unreadable acceptance means.
bool unreadableSuccess(const HttpRequest& request, int status, const QByteArray& bytes, const std::optional<Json>& body,
                       bool readableAnswersOnly) {
  if (request.isMutating() && !readableAnswersOnly) return false;
  if (status == 204 && bytes.isEmpty()) return false;
  return !body || !(body->is_object() || body->is_array());
}

// Hands the document back by pointer: a QFuture result is copied out, and a
// deep copy of a large document would cost the UI thread what the worker saved.
std::shared_ptr<JsonNesting::Decoded> decodeOffThread(QByteArray bytes) {
  return std::make_shared<JsonNesting::Decoded>(JsonNesting::decode(bytes));
}

// A try whose stream an HTTP/2 server turned away unprocessed; `error` is
// what the caller gets when no try is left.
struct RefusedStream {
  HttpError error;
};

}  // namespace

std::shared_ptr<HttpClient> HttpClient::create(HttpClientOptions options) {
  return std::shared_ptr<HttpClient>(new HttpClient(std::move(options)));
}

HttpClient::HttpClient(HttpClientOptions options) : options_(std::move(options)), network_(freshNetwork()) {}

// The last owner can let go from inside one of the manager's own replies (an
// aborted request resumes its caller synchronously); the manager and its
// replies go from the event loop instead.
std::shared_ptr<QNetworkAccessManager> HttpClient::freshNetwork() {
  auto network = std::shared_ptr<QNetworkAccessManager>(new QNetworkAccessManager,
                                                        [](QNetworkAccessManager* m) { m->deleteLater(); });
  // The bearer token must never follow a redirect to another host.
  network->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
  return network;
}

HttpClient::~HttpClient() = default;

void HttpClient::addInterceptor(std::shared_ptr<HttpInterceptor> interceptor) {
  interceptors_.push_back(std::move(interceptor));
}

QString HttpClient::urlFor(const HttpRequest& request) const {
  QString url = isAbsolute(request.path) ? request.path : options_.baseUrl + request.path;
  if (!request.query.isEmpty()) url += (url.contains('?') ? "&" : "?") + encodeQuery(request.query);
  return url;
}

namespace {
HttpRequest makeRequest(QByteArray method, QString path, std::optional<Json> body, HttpQuery query) {
  HttpRequest r;
  r.method = std::move(method);
  r.path = std::move(path);
  r.body = std::move(body);
  r.query = std::move(query);
  return r;
}
}  // namespace

QCoro::Task<HttpResponse> HttpClient::get(QString path, HttpQuery query) {
  return send(makeRequest("GET", std::move(path), std::nullopt, std::move(query)));
}
QCoro::Task<HttpResponse> HttpClient::post(QString path, std::optional<Json> body, HttpQuery query) {
  return send(makeRequest("POST", std::move(path), std::move(body), std::move(query)));
}
QCoro::Task<HttpResponse> HttpClient::put(QString path, std::optional<Json> body, HttpQuery query) {
  return send(makeRequest("PUT", std::move(path), std::move(body), std::move(query)));
}
QCoro::Task<HttpResponse> HttpClient::patch(QString path, std::optional<Json> body, HttpQuery query) {
  return send(makeRequest("PATCH", std::move(path), std::move(body), std::move(query)));
}
QCoro::Task<HttpResponse> HttpClient::del(QString path, std::optional<Json> body, HttpQuery query) {
  return send(makeRequest("DELETE", std::move(path), std::move(body), std::move(query)));
}

QCoro::Task<HttpResponse> HttpClient::send(HttpRequest request) {
  // Keeps this client (and its network manager) alive until the request ends,
  // even when a rebuild has replaced it in the meantime.
  auto self = shared_from_this();
  const auto interceptors = interceptors_;

  // A request hook that throws fails the request without sending it; such a
  // rejection does not pass through the error hooks.
  // One key per logical call, chosen before the hooks so that every resend of
  // this request (the token refresh's included) carries the same one.
  if (request.isMutating() && request.idempotencyKey.isEmpty()) {
    const QByteArray given = request.header("Idempotency-Key");
    request.idempotencyKey = given.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces)
                                             : QString::fromUtf8(given);
  }

  for (const auto& i : interceptors) request = co_await i->onRequest(std::move(request));

  std::optional<HttpError> failure;
  try {
    HttpResponse response = co_await transfer(request);
    for (const auto& i : interceptors) response = co_await i->onResponse(std::move(response));
    co_return response;
  } catch (const HttpError& e) {
    failure = e;
  }

  for (const auto& i : interceptors) {
    std::optional<HttpResponse> resolved;
    try {
      resolved = co_await i->onError(*failure);
    } catch (const HttpError& e) {
      failure = e;
    }
    if (resolved) co_return std::move(*resolved);
  }
  throw *failure;
}

QCoro::Task<HttpResponse> HttpClient::transfer(HttpRequest request) {
  // A refused stream was never processed, so sending it again cannot repeat
  // a change: it goes out once more, under the same "Idempotency-Key", on a
  // new connection (the refusal retired the manager that held the old one).
  // Bounded, so a server that refuses everything still ends the call.
  for (int resends = 0;; ++resends) {
    std::optional<HttpError> refused;
    try {
      QCoro::Task<HttpResponse> once = transferOnce(request);
      co_return co_await std::move(once);
    } catch (const RefusedStream& r) {
      refused = r.error;
    }
    if (resends >= kRefusedStreamResends) throw *refused;
    qCDebug(lcHttp).noquote() << QStringLiteral("[HTTP] %1 %2 sent again: the server refused its stream (%3)")
                                     .arg(QString::fromLatin1(request.method), request.path, refused->detail());
  }
}

QCoro::Task<HttpResponse> HttpClient::transferOnce(HttpRequest request) {
  auto self = shared_from_this();
  // Held until the reply is done, even when a failure retired it meanwhile.
  const std::shared_ptr<QNetworkAccessManager> network = network_;
  QNetworkRequest net(QUrl::fromEncoded(urlFor(request).toUtf8()));
  net.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
  HttpHeaders headers = options_.headers;
  for (const auto& h : request.headers) {
    headers.removeIf([&](const auto& d) { return d.first.compare(h.first, Qt::CaseInsensitive) == 0; });
    headers.append(h);
  }
  if (!request.idempotencyKey.isEmpty() && request.header("Idempotency-Key").isEmpty())
    headers.append({"Idempotency-Key", request.idempotencyKey.toUtf8()});
  for (const auto& [k, v] : headers) net.setRawHeader(k, v);

  QByteArray payload;
  if (request.body) payload = QByteArray::fromStdString(request.body->dump());

  QNetworkReply* raw = nullptr;
  if (request.isMutating()) {
    // Not buffered by the manager and not rewindable: a resend by the network
    // layer fails instead of repeating a change.
    net.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    net.setHeader(QNetworkRequest::ContentLengthHeader, payload.size());
    auto* body = new OneShotBody(payload);
    raw = network->sendCustomRequest(net, request.method, body);
    body->setParent(raw);
  } else if (request.body || request.method != "GET") {
    raw = network->sendCustomRequest(net, request.method, payload);
  } else {
    raw = network->get(net);
  }
  ReplyPtr reply(raw);
  if (request.onSent) {
    QObject::connect(reply.get(), &QNetworkReply::uploadProgress, reply.get(),
                     [onSent = request.onSent, total = qint64(payload.size()), done = false](qint64 sent, qint64) mutable {
                       if (done || sent < total) return;
                       done = true;
                       onSent();
                     });
  }

  // Dio-style limits: the connect time-out runs until the first byte arrives,
  // the receive time-out between bytes after that.
  bool timedOut = false;
  QTimer timer;
  timer.setSingleShot(true);
  const auto connectLimit = options_.connectTimeout;
  const auto receiveLimit = options_.receiveTimeout;
  QPointer<QNetworkReply> guarded(reply.get());
  QObject::connect(&timer, &QTimer::timeout, reply.get(), [&timedOut, guarded] {
    timedOut = true;
    if (guarded) guarded->abort();
  });
  auto restart = [&timer, receiveLimit] {
    if (receiveLimit.count() > 0) timer.start(receiveLimit);
    else timer.stop();
  };
  // The size limit is checked as the answer arrives, so a huge one is never
  // held in full: the announced length first, then the bytes so far.
  const qint64 maxBytes = options_.maxResponseBytes;
  qint64 tooLarge = 0;
  auto checkSize = [&tooLarge, guarded, maxBytes](qint64 size) {
    if (maxBytes <= 0 || size <= maxBytes || tooLarge) return;
    tooLarge = size;
    if (guarded) guarded->abort();
  };
  QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, &timer, [&, guarded] {
    restart();
    if (!guarded) return;
    const QVariant length = guarded->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid()) checkSize(length.toLongLong());
  });
  QObject::connect(reply.get(), &QNetworkReply::downloadProgress, &timer, [&](qint64 received, qint64) {
    restart();
    checkSize(received);
  });
  const auto first = connectLimit.count() > 0 ? connectLimit : receiveLimit;
  if (first.count() > 0) timer.start(first);

  co_await reply.get();
  timer.stop();

  const QVariant statusAttr = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
  // A status line alone is no answer: when the connection broke or the
  // framing failed after the headers, the body is cut short and must not be
  // taken for the server's reply. (QNetworkReply also reports 4xx/5xx as
  // errors; those are answers and go through the status check below.)
  const auto netError = reply->error();
  const bool brokenTransfer = (netError > QNetworkReply::NoError && netError < QNetworkReply::ContentAccessDenied) ||
                              netError == QNetworkReply::ProtocolFailure;
  if (tooLarge) {
    throw HttpError(HttpError::Kind::BadResponse, request, std::nullopt,
                    QStringLiteral("Unreadable answer: %1 bytes, more than the limit of %2").arg(tooLarge).arg(maxBytes));
  }
  if (timedOut || !statusAttr.isValid() || brokenTransfer) {
    const NeverProcessed::Reason never =
        timedOut
            ? NeverProcessed::Reason::NotProven
            : NeverProcessed::of(netError, reply->errorString(), reply->sslConfiguration().nextNegotiatedProtocol());
    // Qt 6.4 leaves requests started while an HTTP/2 connection goes away
    // (after a GOAWAY, or closed under its streams) waiting on that
    // connection until their time-out: the manager is retired, so the
    // resend and every later request open a connection of their own while
    // the requests still on the old one finish there.
    const bool http2 = reply->sslConfiguration().nextNegotiatedProtocol() == "h2";
    if (http2 && !timedOut &&
        (never == NeverProcessed::Reason::RefusedStream || kindOf(netError) == HttpError::Kind::Connection)) {
      if (network_ == network) network_ = freshNetwork();
    }
    std::optional<HttpError> failure;
    if (timedOut) {
      failure.emplace(HttpError::Kind::Timeout, request, std::nullopt, QString::fromUtf8(HttpFault::kTimeout));
      failure->setDetail(QStringLiteral("Request timed out"));
    } else if (never == NeverProcessed::Reason::RefusedStream) {
      failure.emplace(HttpError::Kind::Connection, request, std::nullopt, QString::fromUtf8(HttpFault::kNoConnection));
      failure->setDetail(reply->errorString());
      throw RefusedStream{*failure};
    } else {
      failure.emplace(kindOf(netError), request, std::nullopt, faultText(netError, reply->errorString()));
      failure->setDetail(reply->errorString());
    }
    failure->setOutcomeUnknown(request.isMutating() && never == NeverProcessed::Reason::NotProven);
    throw *failure;
  }

  HttpResponse response;
  response.status = statusAttr.toInt();
  response.request = request;
  for (const auto& pair : reply->rawHeaderPairs()) response.headers.append(pair);
  const QByteArray bytes = reply->readAll();
  response.bodyBytes = bytes.size();
  reply.reset();

  const bool success = response.status >= 200 && response.status <= 299;
  JsonNesting::Decoded decoded;
  if (bytes.size() >= kBackgroundDecodeBytes) {
    QFuture<std::shared_ptr<JsonNesting::Decoded>> decoding = QtConcurrent::run(decodeOffThread, bytes);
    const std::shared_ptr<JsonNesting::Decoded> offThread = co_await std::move(decoding);
    decoded = std::move(*offThread);
  } else {
    decoded = JsonNesting::decode(bytes);
  }
  if (decoded.tooDeep) {
    // Nothing may walk such a body; an error answer keeps its status and
    // its text falls back to it.
    if (success) {
      throw HttpError(HttpError::Kind::BadResponse, request, std::nullopt,
                      QStringLiteral("Unreadable answer: nested deeper than %1 levels").arg(JsonNesting::kMaxDepth));
    }
    throw HttpError(HttpError::Kind::BadResponse, request, std::move(response), QString());
  }
  response.body = std::move(decoded.body);

  if (success && unreadableSuccess(request, response.status, bytes, response.body, options_.readableAnswersOnly)) {
    HttpError unreadable(HttpError::Kind::BadResponse, request, std::nullopt,
                         QString::fromUtf8(HttpFault::kUnreadableAnswer));
    unreadable.setDetail(
        QStringLiteral("HTTP %1, %2 bytes that are no JSON object or list").arg(response.status).arg(bytes.size()));
    throw unreadable;
  }
  if (!success) throw HttpError(HttpError::Kind::BadResponse, request, std::move(response), QString());
  co_return response;
}
