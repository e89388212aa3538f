#pragma once

#include <QString>

#include <exception>
#include <optional>
#include <string>

#include "services/http/http_types.h"

// What the client says, in the cashier's language, when the network and not
// the server's answer is at fault; the message of an HttpError without a
// response, so every screen that shows the error's own text names the fault.
namespace HttpFault {
inline constexpr const char* kUntrustedCertificate = "Sambungan aman ke server gagal: sertifikat tidak sah.";
inline constexpr const char* kUnreadableAnswer = "Jawaban server tidak dapat dibaca.";
inline constexpr const char* kRefused = "Server menolak sambungan. Pastikan alamat server benar dan server berjalan.";
inline constexpr const char* kHostNotFound = "Alamat server tidak ditemukan. Periksa koneksi internet Anda.";
inline constexpr const char* kTimeout = "Koneksi timeout. Periksa koneksi internet Anda.";
inline constexpr const char* kNoConnection = "Tidak bisa terhubung ke server.";
}  // namespace HttpFault

// The one error the HTTP client raises and services let travel to screens.
class HttpError : public std::exception {
 public:
  enum class Kind { BadResponse, Timeout, Connection, Cancelled, Other };

  HttpError(Kind kind, HttpRequest request, std::optional<HttpResponse> response, QString message);

  // A bad-response error a service raises itself for a 2xx answer it cannot
  // use; it carries no response.
  static HttpError invalidResponse(const HttpRequest& request, const QString& message);
  static HttpError invalidResponse(const QString& path, const QString& message);

  Kind kind() const { return kind_; }
  const HttpRequest& request() const { return request_; }
  const QString& path() const { return request_.path; }
  const std::optional<HttpResponse>& response() const { return response_; }
  std::optional<int> status() const;
  const QString& message() const { return message_; }
  // The network layer's own words for a transport fault (English, with the
  // host name), for diagnostic lines only.
  const QString& detail() const { return detail_; }
  void setDetail(QString detail) { detail_ = std::move(detail); }

  // True when the request changes data on the server and it broke off after
  // it may have reached the server (the connection closed or the time-out ran
  // out while the answer was awaited): whether it took effect is unknown, and
  // only a repeat with the same "Idempotency-Key" is safe.
  bool outcomeUnknown() const { return outcomeUnknown_; }
  void setOutcomeUnknown(bool unknown) { outcomeUnknown_ = unknown; }

  // The server's "message" when the body is an object holding a text one.
  std::optional<QString> serverMessage() const;

  // What screens and the error log show: the status, the server's "message"
  // and the transport text; never headers or whole bodies.
  QString text() const;
  const char* what() const noexcept override;

 private:
  Kind kind_;
  HttpRequest request_;
  std::optional<HttpResponse> response_;
  QString message_;
  QString detail_;
  std::string what_;
  bool outcomeUnknown_ = false;
};
