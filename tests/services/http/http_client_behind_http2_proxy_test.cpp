// Behind Debian's nginx speaking HTTP/2 over TLS, as a till behind a real
// reverse proxy is: the proxy ends a connection after a few requests and an
// idle one after a second, with a GOAWAY that names the last stream it took.
// The streams it refused never reached the server; the client sends them
// again, so every read loads and every sale is recorded once, none of them
// failed or left uncertain.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <set>
#include <string>
#include <vector>

#include "config/api_config.h"
#include "pos_store.h"
#include "services/api/api_service.h"
#include "services/catalogue/category_service.h"
#include "services/catalogue/product_service.h"
#include "services/catalogue/stock_service.h"
#include "services/http/http_client.h"
#include "services/http/http_error.h"
#include "services/http/request_fate.h"
#include "services/sales/payment_method_service.h"
#include "services/sales/sale_service.h"
#include "support/log_categories_on.h"
#include "support/nginx_front.h"
#include "support/run_task.h"
#include "support/sale_requests.h"
#include "support/stand_in_fixture.h"
#include "support/throwaway_certificate.h"

using kaveron::test::NginxFront;
using kaveron::test::runTask;
using kaveron::test::ThrowawayCertificate;

using kaveron::test::cashSale;

namespace {

// What one read or sale of a burst ended with: empty when it succeeded.
QCoro::Task<QString> outcomeOf(QCoro::Task<> call) {
  try {
    co_await std::move(call);
  } catch (const HttpError& e) {
    co_return QStringLiteral("%1 (%2, outcome %3)")
        .arg(e.text(), e.detail(), e.outcomeUnknown() ? QStringLiteral("unknown") : QStringLiteral("known"));
  } catch (const std::exception& e) {
    co_return QString::fromUtf8(e.what());
  }
  co_return QString();
}

QCoro::Task<> loadProducts(int* loaded) {
  QCoro::Task<QList<Product>> t = ProductService().getProducts();
  *loaded = int((co_await std::move(t)).size());
}
QCoro::Task<> loadCategories() {
  QCoro::Task<QList<Category>> t = CategoryService().getCategories();
  co_await std::move(t);
}
QCoro::Task<> loadStock() {
  QCoro::Task<StockMap> t = StockService().loadStockMap();
  co_await std::move(t);
}
QCoro::Task<> loadPaymentMethods() {
  QCoro::Task<QList<PaymentMethod>> t = PaymentMethodService().getActive();
  co_await std::move(t);
}
QCoro::Task<> loadOpenBills() {
  QCoro::Task<QList<OpenBill>> t = SaleService().listOpenBills();
  co_await std::move(t);
}
QCoro::Task<> recordSale() {
  QCoro::Task<SaleResponse> t = SaleService().createSale(cashSale());
  co_await std::move(t);
}

class BehindHttp2ProxyTest : public StandInFixture {
 protected:
  void SetUp() override {
    StandInFixture::SetUp();
    if (NginxFront::program().isEmpty())
      GTEST_SKIP() << "nginx is not installed (scripts/install-deps installs it): no HTTP/2 proxy to test behind";
    if (!trusted.ready() || !untrusted.ready()) GTEST_SKIP() << "no openssl program to make a certificate with";
    trusted.trustInThisProcess();
  }
  void TearDown() override {
    if (front) front->stop();
    StandInFixture::TearDown();
  }

  void startFront(NginxFront::Limits limits) {
    front = std::make_unique<NginxFront>(server.port(), limits);
    ASSERT_TRUE(front->start(trusted.certificatePath(), trusted.keyPath())) << front->why().toStdString();
    ApiConfig::setBaseUrlForTesting(front->url() + "/api/v1");
    signInAs();
    server.clearRecorded();
    clearLog();
  }

  int sales() {
    return server.state().write([&](devserver::StoreData& d) { return devserver::saleCount(d, slug); });
  }

  // The proxy ended every connection the client held (its idle time-out).
  bool proxyClosedIdleConnections() {
    const QDeadlineTimer deadline(std::chrono::seconds(15));
    while (!deadline.hasExpired()) {
      if (front->openConnections() == 0) return true;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
      QThread::msleep(20);
    }
    return false;
  }

  int resends() const { return int(log().filter(QStringLiteral("sent again: the server refused its stream")).size()); }

  ThrowawayCertificate trusted;
  ThrowawayCertificate untrusted;
  std::unique_ptr<NginxFront> front;
};

// What the cashier tab starts at once after sign-in and after each sale,
// with sales among them, in rounds that each begin on a connection the proxy
// has just closed for idling: at two requests per connection most streams of
// a burst are refused.
TEST_F(BehindHttp2ProxyTest, EveryReadLoadsAndEverySaleIsRecordedOnceAtTwoRequestsPerConnection) {
  startFront({2, std::chrono::seconds(1)});
  const kaveron::test::LogCategoriesOn logging{"kaveron.http"};
  const int salesBefore = sales();
  constexpr int kRounds = 3;
  constexpr int kSalesPerRound = 3;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int products = 0;
    std::vector<QCoro::Task<QString>> burst;
    burst.push_back(outcomeOf(loadProducts(&products)));
    burst.push_back(outcomeOf(loadCategories()));
    burst.push_back(outcomeOf(loadStock()));
    burst.push_back(outcomeOf(loadPaymentMethods()));
    burst.push_back(outcomeOf(loadOpenBills()));
    for (int i = 0; i < kSalesPerRound; ++i) burst.push_back(outcomeOf(recordSale()));
    for (auto& call : burst) EXPECT_EQ(runTask(std::move(call)), QString()) << "every call of the burst succeeds";
    EXPECT_GT(products, 0) << "the catalogue loaded";
    ASSERT_TRUE(proxyClosedIdleConnections()) << "the proxy keeps an idle connection for one second";
  }
  EXPECT_GT(resends(), 0) << "the proxy refused streams, so the test saw what it is about";

  const auto posted = server.requestsTo("POST", "/sales");
  EXPECT_EQ(int(posted.size()), kRounds * kSalesPerRound) << "a refused stream never reached the server";
  std::set<std::string> keys;
  for (const auto& r : posted) keys.insert(r.header("Idempotency-Key"));
  EXPECT_EQ(int(keys.size()), kRounds * kSalesPerRound);
  EXPECT_EQ(sales(), salesBefore + kRounds * kSalesPerRound) << "every sale recorded once";
}

// One request after another, each just as the proxy's idle second runs out
// or right after it closed: the request that meets the closing connection is
// refused and sent again, never failed.
TEST_F(BehindHttp2ProxyTest, RequestsAtTheIdleTimeOutAreSentAgainNotFailed) {
  startFront({1000, std::chrono::seconds(1)});
  const int salesBefore = sales();
  constexpr int kSales = 4;
  for (int i = 0; i < kSales; ++i) {
    SCOPED_TRACE("sale " + std::to_string(i));
    EXPECT_EQ(runTask(outcomeOf(recordSale())), QString());
    ASSERT_TRUE(proxyClosedIdleConnections());
  }
  EXPECT_EQ(server.count("POST", "/sales"), kSales);
  EXPECT_EQ(sales(), salesBefore + kSales);
}

// The proxy's certificate is replaced by one the till does not trust: every
// method fails with the named fault, provably unsent, and nothing reaches the
// server; the payment road gets the same error.
TEST_F(BehindHttp2ProxyTest, ACertificateTheTillDoesNotTrustIsNamedForEveryMethod) {
  startFront({2, std::chrono::seconds(1)});
  EXPECT_EQ(runTask(outcomeOf(loadCategories())), QString()) << "the trusted certificate serves";
  ASSERT_TRUE(front->start(untrusted.certificatePath(), untrusted.keyPath())) << front->why().toStdString();
  server.clearRecorded();

  const QString named = QString::fromUtf8(HttpFault::kUntrustedCertificate);
  for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) {
    SCOPED_TRACE(method);
    HttpRequest request;
    request.method = method;
    request.path = QStringLiteral("/sales");
    if (request.method != "GET") request.body = Json{{"payment_method", "cash"}};
    try {
      runTask(ApiService::instance().client()->send(request));
      ADD_FAILURE() << "answered past a certificate the till does not trust";
    } catch (const HttpError& e) {
      EXPECT_EQ(e.message(), named) << e.detail().toStdString();
      EXPECT_EQ(e.kind(), HttpError::Kind::Connection);
      EXPECT_FALSE(e.outcomeUnknown()) << "nothing left the till";
      EXPECT_EQ(RequestFate::of(e), RequestFate::Kind::NotApplied);
    }
  }
  try {
    runTask(recordSale());
    ADD_FAILURE() << "a sale went past a certificate the till does not trust";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.message(), named);
    EXPECT_EQ(RequestFate::of(e), RequestFate::Kind::NotApplied);
  }
  EXPECT_EQ(server.requestsTo("POST", "/sales").size(), 0u);
  EXPECT_EQ(server.requestsTo("GET", "/sales").size(), 0u);
}

}  // namespace
