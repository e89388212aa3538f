#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

#include "support/throwaway_certificate.h"

// An HTTPS listener on loopback in front of a plain HTTP server (the
// stand-in), with a self-signed certificate made for this run only: a client
// that trusts it would reach the stand-in's answers, one that does not must
// not send it anything.
namespace kaveron::test {

class TlsFront {
 public:
  explicit TlsFront(int upstreamPort);
  ~TlsFront();
  TlsFront(const TlsFront&) = delete;
  TlsFront& operator=(const TlsFront&) = delete;

  // False when no certificate could be made (no openssl program).
  bool ready() const { return server_ != nullptr; }
  // "https://127.0.0.1:<port>"
  std::string url() const;
  // Requests that got past the handshake.
  int requests() const { return requests_; }

 private:
  int upstreamPort_;
  ThrowawayCertificate certificate_;
  std::unique_ptr<httplib::SSLServer> server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> requests_{0};
};

}  // namespace kaveron::test
