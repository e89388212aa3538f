// A 1 MiB GET through the shared client, signed in (logger and auth hooks
// included: the bearer, the expiry check, the activity stamp) against a bare
// QNetworkAccessManager GET of the same URL with the same bearer plus the JSON
// parse the client has to do anyway.
#include <benchmark/benchmark.h>

#include <httplib.h>

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <thread>

#include "config/api_config.h"
#include "services/api/api_service.h"
#include "services/session/memory_token_store.h"
#include "services/session/preferences.h"
#include "services/session/session_clock.h"
#include "services/session/session_tokens.h"

namespace {

struct Server {
  httplib::Server http;
  std::thread thread;
  int port = 0;
  std::string body;

  Server() {
    body = R"({"data":[)";
    for (int i = 0; body.size() < 1024 * 1024; ++i) {
      if (i > 0) body += ',';
      const std::string n = std::to_string(i);
      body.append(R"({"id":)").append(n).append(R"(,"name":"Produk nomor )").append(n).append(R"(","price":15000.5})");
    }
    body += "]}";
    http.Get("/api/v1/owner/bench/big", [this](const httplib::Request&, httplib::Response& res) {
      // Served as opaque bytes so the stand-in does not spend the run
      // compressing: both sides download and parse the same plain text.
      res.set_content(body, "application/octet-stream");
    });
    port = http.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { http.listen_after_bind(); });
    while (!http.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~Server() {
    http.stop();
    thread.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port); }
};

Server& server() {
  static Server s;
  return s;
}

// An access token valid for a day; the bench server does not check it.
QString accessToken() {
  static const QString token = [] {
    const QByteArray header = QByteArray(R"({"alg":"HS256","typ":"JWT"})")
                                  .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    const QByteArray payload =
        QByteArray(R"({"sub":1,"exp":)" + QByteArray::number(SessionClock::nowSeconds() + 86400) + "}")
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QString::fromLatin1(header + "." + payload + ".c2lnbmF0dXJl");
  }();
  return token;
}

// The session a sign-in leaves: the tokens in memory, the stamp in a
// throw-away preferences file.
void signIn() {
  Preferences::useFileForTesting(QDir::temp().filePath(QStringLiteral("kaveron-bench-preferences.ini")));
  Preferences::clearForTesting();
  SessionTokens::instance().useStore(std::make_shared<MemoryTokenStore>());
  auto replaced = SessionTokens::instance().replaceSession(accessToken(), QStringLiteral("bench-refresh"));
  Preferences::setString(QStringLiteral("owner_slug"), QStringLiteral("bench"));
  Preferences::setInt(QStringLiteral("session_last_active_at"), SessionClock::nowMs());
}

QCoro::Task<> sharedGet(QEventLoop* loop) {
  auto r = co_await ApiService::instance().client()->get("/big");
  benchmark::DoNotOptimize(r.body);
  loop->quit();
}

void HttpGet1MiB_subject(benchmark::State& state) {
  ApiConfig::setBaseUrlForTesting(QString::fromStdString(server().url()) + "/api/v1");
  signIn();
  auto init = ApiService::instance().initWithSlug("bench");  // completes without suspending
  for (auto _ : state) {
    QEventLoop loop;
    auto task = sharedGet(&loop);
    loop.exec();
  }
}

void HttpGet1MiB_baseline(benchmark::State& state) {
  QNetworkAccessManager network;
  const QUrl url(QString::fromStdString(server().url()) + "/api/v1/owner/bench/big");
  for (auto _ : state) {
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Authorization", "Bearer " + accessToken().toLatin1());
    QNetworkReply* reply = network.get(request);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray bytes = reply->readAll();
    auto parsed = nlohmann::ordered_json::parse(bytes.constBegin(), bytes.constEnd());
    benchmark::DoNotOptimize(parsed);
    reply->deleteLater();
  }
}

}  // namespace

BENCHMARK(HttpGet1MiB_baseline)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(HttpGet1MiB_subject)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
