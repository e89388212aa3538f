#include "dev_server.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "accepted_connections.h"
#include "reply_compression.h"
#include "route_files.h"

namespace devserver {

namespace {

// Enough workers that tests with dozens of concurrent requests, some of them
// held by scripted delays, never queue behind each other.
constexpr size_t kWorkerThreads = 64;

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Why binding failed, for the person who started the stand-in.
std::string bindFailure(int port, int reason) {
  std::string text = "cannot listen on 127.0.0.1:" + std::to_string(port);
  if (reason == EADDRINUSE) return text + ": another program already listens on that port";
  if (reason != 0) return text + ": " + std::strerror(reason);
  return text;
}

// The bearer token of an "Authorization" value, empty when it is no bearer.
std::string bearerOf(const std::string& authorization) {
  constexpr std::string_view kScheme = "bearer ";
  if (authorization.size() <= kScheme.size()) return {};
  for (size_t i = 0; i < kScheme.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(authorization[i])) != kScheme[i]) return {};
  }
  std::string token = authorization.substr(kScheme.size());
  while (!token.empty() && token.front() == ' ') token.erase(token.begin());
  while (!token.empty() && token.back() == ' ') token.pop_back();
  return token;
}

bool isMutating(const std::string& method) {
  return method == "POST" || method == "PUT" || method == "PATCH" || method == "DELETE";
}

// The body goes out through a provider of known length: the library would
// otherwise compress every answer its client accepts compressed, small ones
// included, at its own (slow) settings.
void writeReply(const Reply& reply, const std::string& acceptEncoding, httplib::Response& res) {
  res.status = reply.status;
  for (const auto& [name, value] : reply.headers) res.set_header(name, value);
  if (reply.status == 204 || reply.status == 304) return;
  const std::string contentType = reply.contentType.empty() ? "text/plain" : reply.contentType;
  if (reply.body.empty()) {
    res.set_content(reply.body, contentType);
    return;
  }
  auto compressed = reply_compression::compressFor(acceptEncoding, contentType, reply.body);
  if (compressed) res.set_header("Content-Encoding", "gzip");
  auto body = std::make_shared<const std::string>(compressed ? std::move(*compressed) : reply.body);
  res.set_content_provider(body->size(), contentType, [body](size_t offset, size_t length, httplib::DataSink& sink) {
    return sink.write(body->data() + offset, std::min(length, body->size() - offset));
  });
}

// Sends the headers of a 200 answer promising 64 bytes and closes the
// connection after four of them: the client sees the answer break off.
void writeDroppedConnection(httplib::Response& res) {
  res.status = 200;
  res.set_content_provider(64, "application/json", [](size_t offset, size_t, httplib::DataSink& sink) {
    if (offset == 0) sink.write("{\"da", 4);
    return false;
  });
}

}  // namespace

DevServer::DevServer(bool registerRoutes) : server_(std::make_unique<httplib::Server>()) {
  server_->new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
  server_->set_keep_alive_max_count(1000);
  // Nagle's algorithm held every small answer back by tens of milliseconds
  // waiting for the client's delayed acknowledgement.
  server_->set_tcp_nodelay(true);
  const auto handler = [this](const httplib::Request& req, httplib::Response& res) { handle(req, res); };
  const std::string any = ".*";
  server_->Get(any, handler);
  server_->Post(any, handler);
  server_->Put(any, handler);
  server_->Patch(any, handler);
  server_->Delete(any, handler);
  server_->Options(any, handler);
  if (registerRoutes) registerAllRoutes(*this);
}

DevServer::~DevServer() { stop(); }

int DevServer::start(int port) {
  if (thread_.joinable()) throw std::logic_error("DevServer already started");
  // cpp-httplib's default marks the socket SO_REUSEPORT, so a second stand-in
  // on a busy port would bind too and the kernel would split the requests
  // between two separate stores. Address reuse alone still lets a restart
  // take over a port whose old connections linger, but refuses a port that
  // another process listens on.
  server_->set_socket_options([](socket_t socket) {
    int yes = 1;
    ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof(yes));
  });
  errno = 0;
  const int bound = port == 0                                  ? server_->bind_to_any_port("127.0.0.1")
                    : server_->bind_to_port("127.0.0.1", port) ? port
                                                               : -1;
  if (bound <= 0) throw std::runtime_error(bindFailure(port, errno));
  port_ = bound;
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // stop() only works once the accept loop runs.
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return port_;
}

void DevServer::stop() {
  {
    std::lock_guard<std::mutex> lock(pauseMutex_);
    stopping_ = true;
  }
  pauseWake_.notify_all();
  if (thread_.joinable()) {
    server_->stop();
    shutDownAcceptedConnections(port_);
    thread_.join();
  }
}

std::string DevServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_) + "/api/v1"; }

std::string DevServer::ownerBaseUrl(const std::string& slug) const {
  return baseUrl() + "/owner/" + percentEncodeSegment(slug);
}

void DevServer::route(std::string method, std::string pattern, Scope scope, Handler handler, Access access) {
  std::unique_lock<std::shared_mutex> lock(routeMutex_);
  routes_.push_back(Route{upper(std::move(method)), std::move(pattern), scope, access, std::move(handler)});
}

void DevServer::script(std::string method, std::string pathPattern, Fault fault, int times) {
  std::lock_guard<std::mutex> lock(faultMutex_);
  faults_.insert(faults_.begin(),
                 ScriptedFault{upper(std::move(method)), std::move(pathPattern), std::move(fault), times});
}

void DevServer::clearFaults() {
  std::lock_guard<std::mutex> lock(faultMutex_);
  faults_.clear();
}

void DevServer::setAccessLog(std::function<void(const std::string&)> log) { accessLog_ = std::move(log); }

std::optional<Fault> DevServer::takeFault(const std::string& method, const std::vector<std::string>& segments) {
  std::lock_guard<std::mutex> lock(faultMutex_);
  for (auto it = faults_.begin(); it != faults_.end(); ++it) {
    if (it->method != method || !matchPathPattern(it->pattern, segments)) continue;
    Fault fault = it->fault;
    if (it->remaining > 0 && --it->remaining == 0) faults_.erase(it);
    return fault;
  }
  return std::nullopt;
}

void DevServer::pause(std::chrono::milliseconds wait) {
  std::unique_lock<std::mutex> lock(pauseMutex_);
  pauseWake_.wait_for(lock, wait, [this] { return stopping_; });
}

void DevServer::handle(const httplib::Request& raw, httplib::Response& res) {
  ++inFlight_;
  struct Leave {
    std::atomic<int>& count;
    ~Leave() { --count; }
  } leave{inFlight_};
  Request request;
  request.method = upper(raw.method);
  request.target = raw.target;
  const size_t question = raw.target.find('?');
  const std::string rawPath = raw.target.substr(0, question);
  if (question != std::string::npos) request.rawQuery = raw.target.substr(question + 1);
  request.query = parseQuery(request.rawQuery);
  request.headers = raw.headers;
  request.body = raw.body;
  if (!raw.body.empty()) {
    auto parsed = Json::parse(raw.body, nullptr, false);
    if (!parsed.is_discarded()) {
      request.json = std::move(parsed);
      request.bodyIsJson = true;
    }
  }

  auto segments = decodePathSegments(rawPath);
  const bool underApi = segments.size() >= 2 && segments[0] == "api" && segments[1] == "v1";
  if (underApi) {
    if (segments.size() >= 4 && segments[2] == "owner") {
      request.scope = Scope::Owner;
      request.slug = segments[3];
      request.segments.assign(segments.begin() + 4, segments.end());
    } else {
      request.segments.assign(segments.begin() + 2, segments.end());
    }
  } else {
    request.segments = segments;
  }
  request.path = joinSegments(request.segments);

  recorder_.add(RecordedRequest{request.method, request.target, request.path, request.segments, request.rawQuery,
                                request.query, request.scope, request.slug, request.headers, request.body,
                                std::chrono::system_clock::now()});

  Reply reply;
  const auto fault = underApi ? takeFault(request.method, request.segments) : std::nullopt;
  if (fault && fault->kind == Fault::Kind::Drop) {
    if (accessLog_) accessLog_(request.method + " " + rawPath + " -> dropped");
    writeDroppedConnection(res);
    return;
  }
  if (fault && fault->kind == Fault::Kind::Reply) {
    reply = Reply::raw(fault->status, fault->body, fault->contentType);
  } else {
    if (fault && fault->kind == Fault::Kind::Delay) pause(fault->wait);
    // Besides the API, a back office serves its uploaded files ("/storage/...") at the origin.
    const bool storage = !underApi && !segments.empty() && segments[0] == "storage";
    const auto working = fault && fault->kind == Fault::Kind::SlowApply ? fault->wait : std::chrono::milliseconds(0);
    reply = underApi || storage ? dispatch(request, working) : Reply::message(404, "Not found.");
    if (fault && fault->kind == Fault::Kind::ApplyThenStall) pause(fault->wait);
    if (fault && fault->kind == Fault::Kind::ApplyThenReply)
      reply = Reply::raw(fault->status, fault->body, fault->contentType);
    if (fault && fault->kind == Fault::Kind::ApplyThenDrop) {
      if (accessLog_) accessLog_(request.method + " " + rawPath + " -> applied, dropped");
      writeDroppedConnection(res);
      return;
    }
  }
  // With the query: the end-to-end tests read which filter a list was asked with.
  if (accessLog_) accessLog_(request.method + " " + raw.target + " -> " + std::to_string(reply.status));
  writeReply(reply, raw.get_header_value("Accept-Encoding"), res);
}

Reply DevServer::dispatch(Request& request, std::chrono::milliseconds working) {
  std::optional<Route> found;
  bool otherMethod = false;
  {
    std::shared_lock<std::shared_mutex> lock(routeMutex_);
    for (const auto& r : routes_) {
      if (r.scope != request.scope || !matchPathPattern(r.pattern, request.segments)) continue;
      if (r.method != request.method) {
        otherMethod = true;
        continue;
      }
      found = r;
      break;
    }
  }
  if (!found) return otherMethod ? Reply::message(405, "Method not allowed.") : Reply::message(404, "Not found.");
  matchPathPattern(found->pattern, request.segments, &request.params);
  request.routePattern = found->pattern;

  if (request.scope == Scope::Owner) {
    const bool known = state_.read([&](const StoreData& d) { return d.tenant(request.slug) != nullptr; });
    if (!known) return Reply::message(404, "Owner not found.");
  }

  const bool needsBearer = found->access == Access::Bearer ||
                           (found->access == Access::ScopeDefault && request.scope == Scope::Owner);
  request.bearerToken = bearerOf(request.header("Authorization"));
  if (needsBearer) {
    if (request.bearerToken.empty()) return Reply::message(401, "Unauthenticated.");
    const auto check = tokens_.checkAccess(request.bearerToken, request.slug);
    if (check.result == TokenStore::Check::Unknown) return Reply::message(401, "Unauthenticated.");
    if (check.result == TokenStore::Check::Expired) return Reply::message(401, "Token is expired");
    request.userId = check.userId;
  }

  try {
    // Every mutating route answers a repeat of its "Idempotency-Key" with
    // the first answer; a request refused above (no or stale token) is not
    // remembered, so its resend after a refresh still runs.
    const auto run = [&] {
      if (working.count() > 0) pause(working);
      return found->handler(request);
    };
    if (isMutating(request.method)) return idempotency_.once(request, run);
    return run();
  } catch (const std::exception& e) {
    std::cerr << "[devserver] " << request.method << ' ' << request.path << " failed: " << e.what() << '\n';
    return Reply::message(500, "Server Error");
  }
}

}  // namespace devserver
