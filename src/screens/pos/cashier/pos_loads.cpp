/*
 * Wraps each server read of the cashier screen in a coroutine that catches the failure, writes a
 * debug line cut to 300 characters and answers an empty value, so the caller branches on the
 * result instead of catching. Products alone also carries a text for the grid, and its message
 * names the fault when no server response came back. Every function first holds the service's task
 * in a local and then awaits it, moving the task into the wait. An exception that does not derive
 * from std::exception is not caught here and reaches the caller.
 */
#include "screens/pos/cashier/pos_loads.h"

#include <exception>

#include "base/log_categories.h"
#include "models/open_bill.h"
#include "services/catalogue/category_service.h"
#include "services/catalogue/pos_settings_service.h"
#include "services/catalogue/product_service.h"
#include "services/catalogue/stock_service.h"
#include "services/http/http_error.h"
#include "services/sales/sale_service.h"

namespace {

// Error texts and response bodies can be long; each log line keeps only this many characters.
constexpr qsizetype kLoadLogCut = 300;

// left() returns the whole string when it is shorter, so short texts pass unchanged.
QString cutForLog(const QString& text) { return text.left(kLoadLogCut); }

}  // namespace

namespace PosLoads {

[[nodiscard]] QCoro::Task<Products> products(ProductService& service, std::optional<qint64> categoryId,
                                             std::optional<QString> search) {
  Products answer;
  try {
    QCoro::Task<QList<Product>> load = service.getProducts(categoryId, search);
    QList<Product> list = co_await std::move(load);
    answer.list = std::move(list);
  } catch (const HttpError& e) {
    // `list` stays empty here, so the caller can tell a failure from a catalogue that answered an
    // empty list.
    answer.failure = QStringLiteral("Gagal memuat produk");
    // No answer, or one that is not the server's: say which fault it was.
    if (!e.response() && !e.message().isEmpty()) {
      QString fault = e.message();
      // The trailing period is dropped before joining, e.g. a message "Connection refused." gives
      // "Gagal memuat produk: Connection refused".
      if (fault.endsWith(u'.')) fault.chop(1);
      answer.failure += QStringLiteral(": ") + fault;
    }
    qCDebug(lcScreens).noquote() << "[POS] Error loading products:" << cutForLog(e.text());
    // With a server response, its body (when present) and its status go to the log as well, but
    // not into the grid's text.
    if (const auto& response = e.response()) {
      if (response->body)
        qCDebug(lcScreens).noquote() << "[POS] Response:" << cutForLog(QString::fromStdString(response->body->dump()));
      qCDebug(lcScreens).noquote() << "[POS] Status:" << response->status;
    }
  } catch (const std::exception& e) {
    // Any other std::exception gets the same grid text without the fault appended.
    answer.failure = QStringLiteral("Gagal memuat produk");
    qCDebug(lcScreens).noquote() << "[POS] Error loading products:" << cutForLog(QString::fromUtf8(e.what()));
  }
  co_return answer;
}

// A failed stock load answers nullopt and carries no text, so the caller keeps the map it had.
[[nodiscard]] QCoro::Task<std::optional<StockMap>> stock(StockService& service) {
  std::optional<StockMap> answer;
  try {
    QCoro::Task<StockMap> load = service.loadStockMap();
    StockMap map = co_await std::move(load);
    answer = std::move(map);
  } catch (const HttpError& e) {
    qCDebug(lcScreens).noquote() << "[POS] Error loading stock:" << cutForLog(e.text());
  } catch (const std::exception& e) {
    qCDebug(lcScreens).noquote() << "[POS] Error loading stock:" << cutForLog(QString::fromUtf8(e.what()));
  }
  co_return answer;
}

[[nodiscard]] QCoro::Task<std::optional<QList<Category>>> categories(CategoryService& service) {
  std::optional<QList<Category>> answer;
  try {
    QCoro::Task<QList<Category>> load = service.getCategories();
    QList<Category> list = co_await std::move(load);
    answer = std::move(list);
  } catch (const std::exception& e) {
    qCDebug(lcScreens).noquote() << "[POS] Error loading categories:" << cutForLog(QString::fromUtf8(e.what()));
  }
  co_return answer;
}

[[nodiscard]] QCoro::Task<std::optional<PosSettings>> posSettings() {
  std::optional<PosSettings> answer;
  try {
    QCoro::Task<PosSettings> load = PosSettingsService::instance().getSettings();
    PosSettings settings = co_await std::move(load);
    answer = std::move(settings);
  } catch (const std::exception& e) {
    qCDebug(lcScreens).noquote() << "[POS] Error loading POS settings:" << cutForLog(QString::fromUtf8(e.what()));
  }
  co_return answer;
}

[[nodiscard]] QCoro::Task<std::optional<int>> openBillCount(SaleService& service) {
  std::optional<int> answer;
  try {
    QCoro::Task<QList<OpenBill>> load = service.listOpenBills();
    QList<OpenBill> bills = co_await std::move(load);
    // Only the count is kept; the bills themselves are dropped once counted.
    answer = int(bills.size());
  } catch (const std::exception& e) {
    qCDebug(lcScreens).noquote() << "[POS] Error loading open bills:" << cutForLog(QString::fromUtf8(e.what()));
  }
  co_return answer;
}

}  // namespace PosLoads
