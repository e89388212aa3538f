/*
 * Builds Fault values for DevServer::script, each factory setting the kind plus only the fields
 * that kind uses. The other fields keep the struct defaults: status 500, JSON content type and
 * zero wait. The applyThenReply and slowApply factories reuse reply and delay and then overwrite
 * the kind.
 */
#include "fault.h"

namespace devserver {

Fault Fault::reply(int status, const nlohmann::ordered_json& body) {
  Fault fault;
  fault.kind = Kind::Reply;
  fault.status = status;
  // The JSON is serialised once here, so a fault always carries plain body bytes, just as raw()
  // stores them.
  fault.body = body.dump();
  return fault;
}

Fault Fault::raw(int status, std::string bytes, std::string contentType) {
  Fault fault;
  fault.kind = Kind::Reply;
  fault.status = status;
  fault.body = std::move(bytes);
  fault.contentType = std::move(contentType);
  return fault;
}

Fault Fault::delay(std::chrono::milliseconds wait) {
  Fault fault;
  fault.kind = Kind::Delay;
  fault.wait = wait;
  return fault;
}

Fault Fault::slowApply(std::chrono::milliseconds wait) {
  Fault fault = delay(wait);
  fault.kind = Kind::SlowApply;
  return fault;
}

Fault Fault::drop() {
  Fault fault;
  fault.kind = Kind::Drop;
  return fault;
}

Fault Fault::applyThenStall(std::chrono::milliseconds wait) {
  Fault fault;
  fault.kind = Kind::ApplyThenStall;
  fault.wait = wait;
  return fault;
}

Fault Fault::applyThenReply(int status, const nlohmann::ordered_json& body) {
  Fault fault = reply(status, body);
  fault.kind = Kind::ApplyThenReply;
  return fault;
}

Fault Fault::applyThenDrop() {
  Fault fault;
  fault.kind = Kind::ApplyThenDrop;
  return fault;
}

}  // namespace devserver
