#pragma once

#include <mutex>
#include <string>

#include "support/loopback_server.h"

namespace kaveron::test {

// The version-check endpoint on a loopback server, with an answer the test
// sets. Points the program's base URL at it for its lifetime.
class VersionEndpoint {
 public:
  VersionEndpoint();
  ~VersionEndpoint();

  void answer(int status, std::string body);
  int requests();
  std::string lastTarget();

 private:
  LoopbackServer server_;
  std::mutex mutex_;
  int status_ = 200;
  std::string body_ = "{}";
  int requests_ = 0;
  std::string lastTarget_;
};

}  // namespace kaveron::test
