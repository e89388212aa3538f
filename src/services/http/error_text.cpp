/*
 * Turns a failure into text: an HttpError gives its text(), other standard exceptions their
 * what(), and any other exception a fixed message.
 */
#include "services/http/error_text.h"

#include "services/http/http_error.h"

QString errorText(const std::exception& error) {
  if (const auto* http = dynamic_cast<const HttpError*>(&error)) return http->text();
  return QString::fromUtf8(error.what());
}

QString errorText(std::exception_ptr error) {
  // A null pointer gives an empty string.
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return errorText(e);
  } catch (...) {
  }
  return QStringLiteral("Kesalahan tidak dikenal");
}
