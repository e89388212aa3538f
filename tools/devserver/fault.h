#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <string>

namespace devserver {

// A scripted misbehaviour of one route, for fault tests (DevServer::script).
struct Fault {
  enum class Kind {
    Reply,           // answer `status` with `body` instead of the route (before any token check)
    Delay,           // wait `wait`, then handle the request normally
    SlowApply,       // take the request's key, work `wait` on it (a repeat meanwhile gets 409), then handle it
    Drop,            // close the connection without a complete response
    ApplyThenStall,  // run the real handler (its effects stay), then wait `wait` before answering
    ApplyThenReply,  // run the real handler (its effects stay), then answer `status` with `body` instead
    ApplyThenDrop,   // run the real handler (its effects stay), then close without a complete response
  };

  Kind kind = Kind::Reply;
  int status = 500;
  std::string body;
  std::string contentType = "application/json";
  std::chrono::milliseconds wait{0};

  static Fault reply(int status, const nlohmann::ordered_json& body);
  // Any bytes: malformed JSON, an HTML error page, an empty body.
  static Fault raw(int status, std::string bytes, std::string contentType);
  static Fault delay(std::chrono::milliseconds wait);
  // A server still busy with the request: a resend under the same
  // "Idempotency-Key" during `wait` is refused with 409, and the request
  // lands afterwards all the same.
  static Fault slowApply(std::chrono::milliseconds wait);
  static Fault drop();
  static Fault applyThenStall(std::chrono::milliseconds wait);
  // What a gateway answers when the server committed and then died or
  // stalled (502, 503, 504), or a server that failed after its commit.
  static Fault applyThenReply(int status, const nlohmann::ordered_json& body);
  static Fault applyThenDrop();
};

}  // namespace devserver
