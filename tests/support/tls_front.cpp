/*
 * Runs an httplib HTTPS server on a loopback port in its own thread and relays each request to the
 * plain server on upstreamPort_, copying back only the status, body and content type. Without a
 * certificate or a valid server the constructor returns early and server_ stays null.
 */
#include "support/tls_front.h"

namespace kaveron::test {

TlsFront::TlsFront(int upstreamPort) : upstreamPort_(upstreamPort) {
  if (!certificate_.ready()) return;
  const QString cert = certificate_.certificatePath();
  const QString key = certificate_.keyPath();
  auto server = std::make_unique<httplib::SSLServer>(cert.toLocal8Bit().constData(), key.toLocal8Bit().constData());
  if (!server->is_valid()) return;
  const auto forward = [this](const httplib::Request& req, httplib::Response& res) {
    // Counted on entry, so a request that fails upstream still counts.
    ++requests_;
    httplib::Client upstream("127.0.0.1", upstreamPort_);
    httplib::Headers headers = req.headers;
    // Dropped so the upstream client writes its own for the new connection and body.
    headers.erase("Host");
    headers.erase("Content-Length");
    // Any method other than GET, DELETE, PUT or PATCH goes upstream as POST.
    httplib::Result answer =
        req.method == "GET"      ? upstream.Get(req.target, headers)
        : req.method == "DELETE" ? upstream.Delete(req.target, headers, req.body, req.get_header_value("Content-Type"))
        : req.method == "PUT"    ? upstream.Put(req.target, headers, req.body, req.get_header_value("Content-Type"))
        : req.method == "PATCH"  ? upstream.Patch(req.target, headers, req.body, req.get_header_value("Content-Type"))
                                 : upstream.Post(req.target, headers, req.body, req.get_header_value("Content-Type"));
    if (!answer) {
      // No answer from upstream becomes 502.
      res.status = 502;
      return;
    }
    res.status = answer->status;
    res.set_content(answer->body, answer->get_header_value("Content-Type"));
  };
  server->Get(".*", forward);
  server->Post(".*", forward);
  server->Put(".*", forward);
  server->Patch(".*", forward);
  server->Delete(".*", forward);
  port_ = server->bind_to_any_port("127.0.0.1");
  server_ = std::move(server);
  // The constructor waits until the listener is running, so a request sent right after
  // construction finds it ready.
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TlsFront::~TlsFront() {
  // Stopping first makes listen_after_bind return, so the join does not wait forever.
  if (server_) server_->stop();
  if (thread_.joinable()) thread_.join();
}

std::string TlsFront::url() const { return "https://127.0.0.1:" + std::to_string(port_); }

}  // namespace kaveron::test
