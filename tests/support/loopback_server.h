#pragma once

#include <httplib.h>

#include <functional>
#include <string>
#include <thread>

// A bare HTTP server on a free loopback port, for tests of the HTTP layer
// itself. Feature tests use the stand-in back office instead.
namespace kaveron::test {

class LoopbackServer {
 public:
  LoopbackServer();
  ~LoopbackServer();

  httplib::Server& server() { return server_; }
  // Binds 127.0.0.1 on a free port and serves on a thread.
  void start();
  int port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_); }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

// A loopback port on which nothing listens and nothing will for the rest of
// the process: connecting to it is refused.
int closedLoopbackPort();

}  // namespace kaveron::test
