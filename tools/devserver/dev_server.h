#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "fault.h"
#include "idempotency_cache.h"
#include "path_match.h"
#include "reply.h"
#include "request.h"
#include "request_recorder.h"
#include "store_state.h"
#include "token_store.h"

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

// Local stand-in for the back-office REST server, used in-process by tests
// and by the demo executable.
//
//   devserver::DevServer server;            // every route file registered, demo data seeded
//   int port = server.start();              // 127.0.0.1, free port, own thread
//   server.baseUrl();                       // "http://127.0.0.1:<port>/api/v1"
//   server.ownerBaseUrl("kopi-senja");      // ".../api/v1/owner/kopi-senja"
//
// Adding routes: a route file is a plain function `void registerXxxRoutes(DevServer&)`
// listed in route_files.h / route_files.cpp, calling
//   server.route("GET", "/products/{id}", Scope::Owner, [&server](const Request& req) {
//     return server.state().read([&](const StoreData& d) { ... return Reply::json(200, ...); });
//   });
// Owner routes get the token check for free (req.userId is the token's user).
//
// Faults:    server.script("POST", "/sales", Fault::drop(), 1);
//            server.script("POST", "/sales", Fault::applyThenReply(502, {}), 1);  // committed, then a gateway error
// Recorder:  server.count("POST", "/auth/refresh"), server.requestsTo("GET", "/products")
// Tokens:    server.setAccessTokenLifetime(-5); server.issueTokens(userId, slug);
namespace devserver {

using Handler = std::function<Reply(const Request&)>;

class DevServer {
 public:
  // With `registerRoutes` every route file of route_files.h is registered.
  explicit DevServer(bool registerRoutes = true);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Binds 127.0.0.1 (port 0 picks a free one), serves on its own thread and
  // returns the bound port; throws std::runtime_error when binding fails.
  int start(int port = 0);
  void stop();
  int port() const { return port_; }
  std::string baseUrl() const;                              // "http://127.0.0.1:<port>/api/v1"
  std::string ownerBaseUrl(const std::string& slug) const;  // slug percent-encoded as one segment

  // Routes. `pattern` is the path after the scope prefix; "{name}" takes one
  // segment, a trailing "*" the rest. Routes are tried in registration order;
  // a test may add routes while the server runs.
  void route(std::string method, std::string pattern, Scope scope, Handler handler, Access access = Access::ScopeDefault);

  // Scripted faults: the next `times` requests (every one when kAlways)
  // whose method and scoped path match get `fault`, then the route behaves
  // normally again. The pattern is matched against the path after the scope
  // prefix in either scope. A later script for the same route is tried first.
  static constexpr int kAlways = -1;
  void script(std::string method, std::string pathPattern, Fault fault, int times = kAlways);
  void clearFaults();

  // Recorder: every request in arrival order, faulted ones included.
  std::vector<RecordedRequest> requests() const { return recorder_.all(); }
  std::vector<RecordedRequest> requestsTo(std::string_view method, std::string_view pathPattern) const {
    return recorder_.matching(method, pathPattern);
  }
  int count(std::string_view method, std::string_view pathPattern) const {
    return recorder_.count(method, pathPattern);
  }
  void clearRecorded() { recorder_.clear(); }
  // Requests being handled right now (screenshot tests wait for none).
  int inFlight() const { return inFlight_.load(); }

  // Tokens.
  void setAccessTokenLifetime(long long seconds) { tokens_.setAccessTokenLifetime(seconds); }
  void setRefreshTokenLifetime(long long seconds) { tokens_.setRefreshTokenLifetime(seconds); }
  void revokeRefreshTokens() { tokens_.revokeRefreshTokens(); }
  void revokeAccessTokens() { tokens_.revokeAccessTokens(); }
  // Every new access token revokes the user's earlier ones.
  void keepOnlyNewestAccessToken(bool on) { tokens_.setOnlyNewestAccessValid(on); }
  // A fresh token pair for a seeded user, as a sign-in would give it.
  TokenPair issueTokens(int userId, const std::string& slug) { return tokens_.issue(userId, slug); }
  TokenStore& tokens() { return tokens_; }

  StoreState& state() { return state_; }
  const StoreState& state() const { return state_; }
  IdempotencyCache& idempotency() { return idempotency_; }

  // One line per answered request ("GET /api/v1/tenant -> 200"): method,
  // path without query and status only, so no token ever reaches it.
  void setAccessLog(std::function<void(const std::string&)> log);

 private:
  struct Route {
    std::string method;
    std::string pattern;
    Scope scope;
    Access access;
    Handler handler;
  };
  struct ScriptedFault {
    std::string method;
    std::string pattern;
    Fault fault;
    int remaining;
  };

  void handle(const httplib::Request& raw, httplib::Response& res);
  // `working`: how long the route takes once the request holds its key.
  Reply dispatch(Request& request, std::chrono::milliseconds working);
  std::optional<Fault> takeFault(const std::string& method, const std::vector<std::string>& segments);
  // Sleeps up to `wait`; returns early when the server stops.
  void pause(std::chrono::milliseconds wait);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;

  mutable std::shared_mutex routeMutex_;
  std::vector<Route> routes_;
  mutable std::mutex faultMutex_;
  std::vector<ScriptedFault> faults_;

  std::mutex pauseMutex_;
  std::condition_variable pauseWake_;
  bool stopping_ = false;

  std::function<void(const std::string&)> accessLog_;
  RequestRecorder recorder_;
  std::atomic<int> inFlight_{0};
  TokenStore tokens_;
  StoreState state_;
  IdempotencyCache idempotency_;
};

}  // namespace devserver
