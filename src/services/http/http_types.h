#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <chrono>
#include <functional>
#include <optional>

#include "models/json_reader.h"

// Query parameters in the order they are sent.
using HttpQuery = QList<QPair<QString, QString>>;
using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One request as the interceptors see it. It is a value: the error hook can
// change a header and send the same request again.
struct HttpRequest {
  QByteArray method = "GET";
  QString path;  // joined to the client's base URL as text; an absolute URL is used as it is
  HttpQuery query;
  HttpHeaders headers;
  std::optional<Json> body;
  QVariantMap extra;       // markers such as "_retried_after_refresh"
  QString idempotencyKey;  // carried over on a resend so the server can spot a repeat
  // Called on this thread when the whole body has been handed to the network
  // (again for each resend: a token refresh's, a refused stream's); never for
  // a request that fails before that. Lets a screen do its own work while the
  // answer is awaited instead of before the request leaves: the network
  // thread needs this thread to hand the body over.
  std::function<void()> onSent;

  // POST, PUT, PATCH and DELETE change data on the server.
  bool isMutating() const;

  QByteArray header(const QByteArray& name) const;
  void setHeader(const QByteArray& name, const QByteArray& value);
  void removeHeader(const QByteArray& name);
};

struct HttpResponse {
  int status = 0;
  // The decoded body: absent when the body was empty, a JSON string when it
  // was not JSON.
  std::optional<Json> body;
  HttpHeaders headers;
  HttpRequest request;
  // Size of the body as it arrived, so the logger can summarise a large one
  // without walking it.
  qsizetype bodyBytes = 0;
};
