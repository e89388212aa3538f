/*
 * Builds the Reply values that route handlers answer: JSON bodies with a status, message and
 * validation-error forms, raw bytes with their own content type, and an empty 204.
 */
#include "reply.h"

namespace devserver {

Reply Reply::json(int status, const Json& body) {
  Reply reply;
  reply.status = status;
  reply.body = body.dump();
  return reply;
}

Reply Reply::message(int status, const std::string& text) { return json(status, Json{{"message", text}}); }

Reply Reply::validation(const Json& errors) {
  // The first field's first string becomes the message, so insertion order decides which one; any
  // other shape keeps this text.
  std::string first = "The given data was invalid.";
  if (errors.is_object() && !errors.empty()) {
    const auto& value = errors.begin().value();
    if (value.is_array() && !value.empty() && value.front().is_string()) first = value.front().get<std::string>();
  }
  return json(422, Json{{"message", first}, {"errors", errors}});
}

Reply Reply::raw(int status, std::string bytes, std::string contentType) {
  Reply reply;
  reply.status = status;
  reply.body = std::move(bytes);
  reply.contentType = std::move(contentType);
  return reply;
}

Reply Reply::noContent() {
  Reply reply;
  reply.status = 204;
  reply.contentType.clear();
  return reply;
}

}  // namespace devserver
