// The back-office lists from construction to shown, against the stand-in
// seeded with N sales for the day (N = 100, 1,000 and 10,000), and the
// cashier's stock load at 10,000 products.
//
// The daily report: from the screen's construction to the first paint of its
// "Daftar Transaksi" section (the sales loaded, the report built), against a floor of
// the same request through a bare QNetworkAccessManager, the answer parsed,
// and a bare QListView whose delegate paints the same entries' four texts,
// constructed and shown in a window of the same size until its first paint.
// The report asks for at most 500 sales, so from N = 1,000 on both sides get
// 500. Each side also reports the heap it holds while shown, per row.
//
// The sales history: the same, to the first paint of its list of sales; it
// asks for the day's 100 newest sales, so every N shows 100.
//
// The stock load: StockService::getStockMap at 10,000 stock rows (100 pages),
// against the same pages fetched one after another through a bare network
// manager and parsed.
#include <benchmark/benchmark.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QEventLoop>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTest>
#include <QUrlQuery>

#include <ctime>
#include <functional>

#include "models/formatters.h"
#include "pos_store.h"
#include "screens/sales/daily_sales_report_screen.h"
#include "screens/sales/history_screen.h"
#include "screens/sales/sale_labels.h"
#include "services/catalogue/stock_service.h"
#include "support/list_pair.h"
#include "support/run_task.h"
#include "support/signed_in_stand_in.h"
#include "support/themed_benchmarks.h"

using bench::Clock;
using bench::FirstPaint;
using bench::heapInUse;
using bench::reportRows;
using bench::TextsModel;

namespace {

constexpr int kStockRows = 10000;

SignedInStandIn& standIn() {
  static SignedInStandIn* s = new SignedInStandIn;
  return *s;
}

const QDate& today() {
  static const QDate day = QDate::currentDate();
  return day;
}

// The demo tenant's sales: `count` for today, spread over the day, methods
// and states mixed as a busy outlet has them.
void seedSales(int count) {
  static int seeded = -1;
  if (seeded == count) return;
  seeded = count;
  static const char* methods[] = {"cash", "qris", "debit", "e-wallet", "transfer", "Credit_Card"};
  static const char* states[] = {"completed", "completed", "completed", "voided", "pending"};
  const std::string day = today().toString(Qt::ISODate).toStdString();
  standIn().server.state().write([&](devserver::StoreData& d) {
    auto& pos = devserver::posTenant(d, standIn().slug);
    pos.sales.clear();
    for (int i = 0; i < count; ++i) {
      const int second = (i * 86399LL / std::max(1, count - 1)) % 86400;
      char at[32];
      std::snprintf(at, sizeof at, "%sT%02d:%02d:%02d+07:00", day.c_str(), second / 3600, second / 60 % 60, second % 60);
      const double total = 25000.0 + i;
      devserver::Json line = devserver::Json::object();
      line["id"] = i * 10 + 1;
      line["product_id"] = 2;
      line["product_name"] = "Americano";
      line["quantity"] = 1;
      line["unit_price"] = total;
      line["subtotal"] = total;
      line["modifiers"] = devserver::Json::array();
      devserver::Json sale = devserver::Json::object();
      sale["id"] = i + 1;
      sale["invoice_number"] = "INV-" + day + "-" + std::to_string(i + 1);
      sale["outlet_id"] = devserver::demo::kMainOutletId;
      sale["status"] = states[i % 5];
      sale["subtotal"] = total;
      sale["discount_amount"] = 0;
      sale["tax_amount"] = 0;
      sale["grand_total"] = total;
      sale["payment_method"] = methods[i % 6];
      sale["amount_paid"] = 50000.0;
      sale["change_amount"] = 50000.0 - total;
      sale["points_earned"] = 0;
      sale["created_at"] = std::string(at);
      sale["items"] = devserver::Json::array({line});
      pos.sales.push_back(std::move(sale));
    }
  });
}

// Constructs a screen in a window of the bench's size and times it to the
// first paint of the widget named `painted`, with the heap it holds then per
// row of `rows`.
template <typename Screen>
void timeScreen(benchmark::State& state, const QString& painted, const std::function<qsizetype(Screen&)>& rows) {
  size_t heap = 0;
  qsizetype shown = 0;
  for (auto _ : state) {
    QWidget window;
    window.resize(bench::kWindowSize);
    bench::showPainted(window);
    QEventLoop loop;
    FirstPaint paint(&loop, painted);
    const size_t before = heapInUse();
    const Clock::time_point start = Clock::now();
    auto* screen = new Screen({}, &window);
    screen->resize(window.size());
    screen->show();
    // As the shell does once the tab's screen stands.
    screen->start();
    loop.exec();
    state.SetIterationTime(std::chrono::duration<double>(paint.at - start).count());
    heap = heapInUse() - before;
    shown = rows(*screen);
    delete screen;
  }
  reportRows(state, static_cast<size_t>(shown), heap);
}

void DailyReportList_subject(benchmark::State& state) {
  seedSales(static_cast<int>(state.range(0)));
  timeScreen<DailySalesReportScreen>(state, QStringLiteral("transactions"), [](DailySalesReportScreen& screen) {
    return screen.controller().filteredSales().size();
  });
}

// The floor: the screen's request through a bare network manager, the answer
// parsed into each row's texts, and a bare list view painting them, shown in
// a window of the same size until its first paint.
void timeFloor(benchmark::State& state, int perPage, int rowHeight,
               const std::function<QStringList(const nlohmann::ordered_json&)>& textsOf) {
  const QString day = today().toString(Qt::ISODate);
  QUrlQuery items;
  items.setQueryItems({{"page", "1"},
                       {"per_page", QString::number(perPage)},
                       {"sort_by", "created_at"},
                       {"order", "desc"},
                       {"start_date", day},
                       {"end_date", day},
                       {"outlet_id", QString::number(devserver::demo::kMainOutletId)}});
  const QString query = items.query();
  QNetworkAccessManager bare;
  bench::timeFloorList(
      state, bench::kWindowSize,
      [&](size_t& rows) {
        const QByteArray answer = bench::bareGet(bare, standIn().bareRequest(QStringLiteral("/sales")), query);
        const auto parsed = nlohmann::ordered_json::parse(answer.constBegin(), answer.constEnd());
        std::vector<QStringList> texts;
        for (const auto& sale : parsed["data"]) texts.push_back(textsOf(sale));
        rows = texts.size();
        return texts;
      },
      [rowHeight] { return new bench::TwoColumnDelegate(rowHeight); });
}

QString text(const nlohmann::ordered_json& value) { return QString::fromStdString(value.get<std::string>()); }

void DailyReportList_baseline(benchmark::State& state) {
  seedSales(static_cast<int>(state.range(0)));
  timeFloor(state, 500, 64, [](const nlohmann::ordered_json& sale) {
    return QStringList{text(sale["invoice_number"]), text(sale["created_at"]).mid(11, 5), text(sale["payment_method"]),
                       formatRupiah(sale["grand_total"].get<double>())};
  });
}

// The sales history: from the screen's construction to the first paint of
// its list of sales, against the floor painting each sale's texts (invoice,
// date, status, the item line and its subtotal, method, total). The history
// asks for the 100 newest sales of the day, so every N shows 100.
void SalesHistory_subject(benchmark::State& state) {
  seedSales(static_cast<int>(state.range(0)));
  timeScreen<HistoryScreen>(state, QStringLiteral("salesList"),
                            [](HistoryScreen& screen) { return screen.controller().filteredSales().size(); });
}

void SalesHistory_baseline(benchmark::State& state) {
  seedSales(static_cast<int>(state.range(0)));
  timeFloor(state, HistoryController::kPerPage, 150, [](const nlohmann::ordered_json& sale) {
    const auto& line = sale["items"][0];
    return QStringList{text(sale["invoice_number"]),
                       text(sale["created_at"]).left(16),
                       text(sale["status"]),
                       text(line["product_name"]) + QStringLiteral(" x") + QString::number(line["quantity"].get<int>()),
                       formatRupiah(line["subtotal"].get<double>()),
                       text(sale["payment_method"]),
                       formatRupiah(sale["grand_total"].get<double>())};
  });
}

void seedStock() {
  static bool seeded = false;
  if (seeded) return;
  seeded = true;
  standIn().server.state().write([](devserver::StoreData& d) {
    auto& pos = devserver::posTenant(d, standIn().slug);
    pos.stock.clear();
    for (int product = 1; product <= kStockRows; ++product)
      pos.stock[{devserver::demo::kMainOutletId, product, 0}] = product % 40;
  });
}

void StockLoad10000_subject(benchmark::State& state) {
  seedStock();
  for (auto _ : state) {
    StockMap map = kaveron::test::runTask(StockService().getStockMap());
    if (map.size() != kStockRows) state.SkipWithError("wrong stock count");
    benchmark::DoNotOptimize(map);
  }
}

void StockLoad10000_baseline(benchmark::State& state) {
  seedStock();
  QNetworkAccessManager bare;
  for (auto _ : state) {
    size_t rows = 0;
    for (int page = 1; page <= kStockRows / 100; ++page) {
      const QByteArray answer = bench::bareGet(
          bare, standIn().bareRequest(QStringLiteral("/stocks")),
          QStringLiteral("outlet_id=%1&page=%2&per_page=100").arg(devserver::demo::kMainOutletId).arg(page));
      rows += nlohmann::ordered_json::parse(answer.constBegin(), answer.constEnd())["data"].size();
    }
    if (rows != kStockRows) state.SkipWithError("wrong stock count");
  }
}

}  // namespace

BENCHMARK(DailyReportList_baseline)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(DailyReportList_subject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(SalesHistory_baseline)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(SalesHistory_subject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(StockLoad10000_baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(StockLoad10000_subject)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The stand-in files sales under Jakarta days; the report asks for the
  // local day.
  qputenv("TZ", QByteArray("Asia/Jakarta"));
  tzset();
  return bench::runThemedBenchmarks(argc, argv);
}
