#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A TCP relay between the client under test and an HTTP server on loopback,
// for tests of what the network layer does when a connection closes at the
// worst moment. It reads each request whole, then (for the next requests that
// match a scripted cut) closes the client's connection:
//   BeforeForward      - the request never reaches the server;
//   BeforeAnswer       - the server has answered (its effects stand), no byte
//                        of the answer reaches the client;
//   AfterFirstByte     - one byte of the answer reaches the client.
// Every other request is forwarded and its answer passed back. Each request
// goes to the server on a connection of its own that closes after the answer,
// so the answers arrive with "Connection: close".
namespace kaveron::test {

class Relay {
 public:
  enum class Cut { BeforeForward, BeforeAnswer, AfterFirstByte };

  explicit Relay(int upstreamPort);
  ~Relay();
  Relay(const Relay&) = delete;
  Relay& operator=(const Relay&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>"
  std::string url() const;

  // The next `times` requests whose method matches and whose path (without
  // query) ends with `pathSuffix` are cut at `cut`.
  void cut(std::string method, std::string pathSuffix, Cut cut, int times = 1);
  // Requests the relay has read from clients, in order ("POST /api/v1/...").
  std::vector<std::string> seen() const;
  // Connections it has closed on a cut.
  int cuts() const { return cutsDone_; }

 private:
  struct Script {
    std::string method;
    std::string suffix;
    Cut cut;
    int remaining;
  };

  void acceptLoop();
  void serve(int client);
  bool takeCut(const std::string& method, const std::string& path, Cut& out);

  int upstreamPort_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  std::atomic<int> cutsDone_{0};
  std::thread acceptor_;
  mutable std::mutex mutex_;
  std::vector<Script> scripts_;
  std::vector<std::string> seen_;
  std::vector<int> open_;
  std::vector<std::thread> workers_;
};

}  // namespace kaveron::test
