/*
 * Implements the relay with blocking POSIX sockets. The constructor listens on a loopback port the
 * kernel picks and starts an accept thread, which starts one worker thread per client connection.
 * Each worker reads one request, then, under the shared mutex, records it and uses up any script
 * it matches. It forwards the request on a fresh upstream connection and passes back all of the
 * answer, one byte of it or none. The list of open client sockets lets the destructor shut them
 * down, so blocked workers return and can be joined.
 */
#include "support/relay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace kaveron::test {

namespace {

// Loops because send may take only part of the buffer; MSG_NOSIGNAL makes a write to a closed peer
// fail with an error instead of raising SIGPIPE.
bool sendAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
    if (n <= 0) return false;
    data += n;
    size -= size_t(n);
  }
  return true;
}

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return s;
}

// Reads one request (head and a body framed by Content-Length) from `fd`,
// keeping what arrived beyond it in `buffer`. False when the client closed.
bool readRequest(int fd, std::string& buffer, std::string& head, std::string& body) {
  char chunk[16384];
  size_t end;
  // Gathers bytes until the blank line that ends the head; one recv may bring part of a head, or a
  // head with bytes past it.
  while ((end = buffer.find("\r\n\r\n")) == std::string::npos) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, size_t(n));
  }
  head = buffer.substr(0, end + 4);
  buffer.erase(0, end + 4);
  size_t length = 0;
  const std::string h = lower(head);
  const auto at = h.find("\r\ncontent-length:");
  // Matching on the lowercased head finds the header in any case; 17 is the length of
  // "\r\ncontent-length:", and stoul skips the spaces after the colon. Without the header the body
  // is empty.
  if (at != std::string::npos) length = std::stoul(h.substr(at + 17));
  while (buffer.size() < length) {
    const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buffer.append(chunk, size_t(n));
  }
  body = buffer.substr(0, length);
  buffer.erase(0, length);
  return true;
}

// The head with its "Connection" header replaced by "Connection: close".
std::string closingHead(const std::string& head) {
  std::string out;
  size_t pos = 0;
  while (pos < head.size()) {
    const size_t eol = head.find("\r\n", pos);
    const std::string line = head.substr(pos, eol - pos);
    pos = eol + 2;
    // Stops at the empty line that ends the head and drops every Connection header whatever its
    // case, so exactly one "Connection: close" follows.
    if (line.empty()) break;
    if (lower(line).rfind("connection:", 0) == 0) continue;
    out += line + "\r\n";
  }
  return out + "Connection: close\r\n\r\n";
}

int connectTo(int port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(uint16_t(port));
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

Relay::Relay(int upstreamPort) : upstreamPort_(upstreamPort) {
  listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
  const int yes = 1;
  ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = 0;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(listener_, 64) != 0)
    throw std::runtime_error("relay could not listen");
  socklen_t len = sizeof addr;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
  port_ = ntohs(addr.sin_port);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

Relay::~Relay() {
  // Set before the listener is closed, so the accept loop, woken by the failing accept, returns
  // instead of trying again.
  stopping_ = true;
  ::shutdown(listener_, SHUT_RDWR);
  ::close(listener_);
  if (acceptor_.joinable()) acceptor_.join();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Shutting down the open client sockets makes any worker blocked in recv return; each worker
    // removes and closes its own socket.
    for (int fd : open_) ::shutdown(fd, SHUT_RDWR);
  }
  for (auto& t : workers_)
    if (t.joinable()) t.join();
}

std::string Relay::url() const { return "http://127.0.0.1:" + std::to_string(port_); }

void Relay::cut(std::string method, std::string pathSuffix, Cut cut, int times) {
  std::lock_guard<std::mutex> lock(mutex_);
  scripts_.push_back(Script{std::move(method), std::move(pathSuffix), cut, times});
}

std::vector<std::string> Relay::seen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return seen_;
}

bool Relay::takeCut(const std::string& method, const std::string& path, Cut& out) {
  std::lock_guard<std::mutex> lock(mutex_);
  seen_.push_back(method + " " + path);
  // Scripts are tried in the order they were added, and only the first match is used; its count
  // drops by one, and at zero or below the script is removed. Every request is recorded in seen_,
  // cut or not.
  for (auto it = scripts_.begin(); it != scripts_.end(); ++it) {
    const bool suffix = path.size() >= it->suffix.size() &&
                        path.compare(path.size() - it->suffix.size(), it->suffix.size(), it->suffix) == 0;
    if (it->method != method || !suffix) continue;
    out = it->cut;
    if (--it->remaining <= 0) scripts_.erase(it);
    return true;
  }
  return false;
}

void Relay::acceptLoop() {
  while (!stopping_) {
    const int client = ::accept(listener_, nullptr, nullptr);
    if (client < 0) {
      if (stopping_) return;
      continue;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    open_.push_back(client);
    workers_.emplace_back([this, client] { serve(client); });
  }
}

void Relay::serve(int client) {
  std::string buffer, head, body;
  // One request per client connection: the answer says "Connection: close".
  if (!stopping_ && readRequest(client, buffer, head, body)) {
    const size_t firstSpace = head.find(' ');
    const size_t secondSpace = head.find(' ', firstSpace + 1);
    const std::string method = head.substr(0, firstSpace);
    std::string path = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    // The query is dropped so scripts match on the path alone: "POST /api/v1/sales?x=1" matches
    // the suffix "/sales".
    path = path.substr(0, path.find('?'));
    Cut cut{};
    const bool cutting = takeCut(method, path, cut);
    if (cutting) ++cutsDone_;
    // Only BeforeForward skips the server. BeforeAnswer and AfterFirstByte still forward the
    // request, so the server acts on it, and then the client gets nothing or a single byte.
    if (!(cutting && cut == Cut::BeforeForward)) {
      std::string answer;
      const int upstream = connectTo(upstreamPort_);
      if (upstream >= 0) {
        const std::string out = closingHead(head) + body;
        if (sendAll(upstream, out.data(), out.size())) {
          char chunk[16384];
          ssize_t n;
          while ((n = ::recv(upstream, chunk, sizeof chunk, 0)) > 0) answer.append(chunk, size_t(n));
        }
        ::close(upstream);
      }
      // When the upstream connection fails, the answer stays empty, so an uncut client gets no
      // bytes before its connection closes.
      if (!cutting) sendAll(client, answer.data(), answer.size());
      else if (cut == Cut::AfterFirstByte) sendAll(client, answer.data(), std::min<size_t>(1, answer.size()));
    }
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The socket leaves the open list before it is closed, so the destructor only shuts down
    // descriptors that are still open.
    open_.erase(std::remove(open_.begin(), open_.end(), client), open_.end());
  }
  ::shutdown(client, SHUT_RDWR);
  ::close(client);
}

}  // namespace kaveron::test
