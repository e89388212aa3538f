#include "services/http/never_processed.h"

NeverProcessed::Reason NeverProcessed::of(QNetworkReply::NetworkError error, const QString& qtText,
                                          const QByteArray& protocol) {
  switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::SslHandshakeFailedError: return Reason::NeverSent;
    default: break;
  }
  if (protocol != "h2") {
    // No connection carried a request of an unknown protocol (scheme).
    return error == QNetworkReply::ProtocolUnknownError ? Reason::NeverSent : Reason::NotProven;
  }
  switch (error) {
    case QNetworkReply::ContentReSendError:
    case QNetworkReply::ProtocolUnknownError: return Reason::RefusedStream;
    // A stream reset for any other reason (CANCEL, INTERNAL_ERROR, ...) can
    // come after the server acted on it; only REFUSED_STREAM says it did not,
    // and Qt tells that code by its text alone.
    case QNetworkReply::ProtocolFailure:
      return qtText.contains(QLatin1String("refused a stream"), Qt::CaseInsensitive) ? Reason::RefusedStream
                                                                                     : Reason::NotProven;
    default: return Reason::NotProven;
  }
}
