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
#include <QUrlQuery>

#include <ctime>

#include "models/formatters.h"
#include "pos_store.h"
#include "screens/sales/daily_sales_report_screen.h"
#include "screens/sales/sale_labels.h"
#include "services/catalogue/stock_service.h"
#include "support/list_pair.h"
#include "support/run_task.h"
#include "support/signed_in_stand_in.h"
#include "theme/app_theme.h"

using bench::Clock;
using bench::FirstPaint;
using bench::heapInUse;
using bench::reportRows;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 800;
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

void DailyReportList_subject(benchmark::State& state) {
  seedSales(static_cast<int>(state.range(0)));
  size_t heap = 0;
  qsizetype rows = 0;
  for (auto _ : state) {
    QWidget window;
    window.resize(kWidth, kHeight);
    window.show();
    QEventLoop loop;
    FirstPaint painted(&loop, QStringLiteral("transactions"));
    const size_t before = heapInUse();
    const Clock::time_point start = Clock::now();
    auto* screen = new DailySalesReportScreen({}, &window);
    screen->resize(window.size());
    screen->show();
    loop.exec();
    state.SetIterationTime(std::chrono::duration<double>(painted.at - start).count());
    heap = heapInUse() - before;
    rows = screen->state()._filteredSales().size();
    delete screen;
  }
  reportRows(state, rows, heap);
}

// The entries' four texts, painted by a delegate of a bare list view.
class TextsModel : public QAbstractListModel {
 public:
  explicit TextsModel(std::vector<std::array<QString, 4>> rows) : rows_(std::move(rows)) {}
  int rowCount(const QModelIndex&) const override { return static_cast<int>(rows_.size()); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (role < Qt::UserRole || role > Qt::UserRole + 3) return {};
    return rows_[index.row()][role - Qt::UserRole];
  }

 private:
  std::vector<std::array<QString, 4>> rows_;
};

class TextsDelegate : public QStyledItemDelegate {
 public:
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect top = option.rect.adjusted(0, 2, 0, -option.rect.height() / 2);
    const QRect bottom = option.rect.adjusted(0, option.rect.height() / 2, 0, -2);
    painter->drawText(top, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::UserRole).toString());
    painter->drawText(top, Qt::AlignRight | Qt::AlignVCenter, index.data(Qt::UserRole + 1).toString());
    painter->drawText(bottom, Qt::AlignLeft | Qt::AlignVCenter, index.data(Qt::UserRole + 2).toString());
    painter->drawText(bottom, Qt::AlignRight | Qt::AlignVCenter, index.data(Qt::UserRole + 3).toString());
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), 64};
  }
};

void DailyReportList_baseline(benchmark::State& state) {
  seedSales(static_cast<int>(state.range(0)));
  const QString day = today().toString(Qt::ISODate);
  QUrlQuery items;
  items.setQueryItems({{"page", "1"}, {"per_page", "500"}, {"sort_by", "created_at"}, {"order", "desc"},
                       {"start_date", day}, {"end_date", day},
                       {"outlet_id", QString::number(devserver::demo::kMainOutletId)}});
  const QString query = items.query();
  QNetworkAccessManager bare;
  size_t heap = 0;
  size_t rows = 0;
  for (auto _ : state) {
    QWidget window;
    window.resize(kWidth, kHeight);
    window.show();
    const size_t before = heapInUse();
    const Clock::time_point start = Clock::now();
    const QByteArray answer = bench::bareGet(bare, standIn().bareRequest(QStringLiteral("/sales")), query);
    const auto parsed = nlohmann::ordered_json::parse(answer.constBegin(), answer.constEnd());
    std::vector<std::array<QString, 4>> texts;
    for (const auto& sale : parsed["data"]) {
      texts.push_back({QString::fromStdString(sale["invoice_number"].get<std::string>()),
                       QString::fromStdString(sale["created_at"].get<std::string>().substr(11, 5)),
                       QString::fromStdString(sale["payment_method"].get<std::string>()),
                       formatRupiah(sale["grand_total"].get<double>())});
    }
    rows = texts.size();
    Clock::time_point painted;
    const std::unique_ptr<QListView> view =
        bench::showFloorList(&window, new TextsModel(std::move(texts)), new TextsDelegate, &painted);
    state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
    heap = heapInUse() - before;
  }
  reportRows(state, rows, heap);
}

void seedStock() {
  static bool seeded = false;
  if (seeded) return;
  seeded = true;
  standIn().server.state().write([](devserver::StoreData& d) {
    auto& pos = devserver::posTenant(d, standIn().slug);
    pos.stock.clear();
    for (int product = 1; product <= kStockRows; ++product) pos.stock[{devserver::demo::kMainOutletId, product, 0}] = product % 40;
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
      QNetworkRequest request = standIn().bareRequest(QStringLiteral("/stocks"));
      QUrl url = request.url();
      url.setQuery(QStringLiteral("outlet_id=%1&page=%2&per_page=100").arg(devserver::demo::kMainOutletId).arg(page));
      request.setUrl(url);
      QNetworkReply* reply = bare.get(request);
      QEventLoop loop;
      QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
      loop.exec();
      const QByteArray answer = reply->readAll();
      reply->deleteLater();
      rows += nlohmann::ordered_json::parse(answer.constBegin(), answer.constEnd())["data"].size();
    }
    if (rows != kStockRows) state.SkipWithError("wrong stock count");
  }
}

}  // namespace

BENCHMARK(DailyReportList_baseline)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(DailyReportList_subject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(StockLoad10000_baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(StockLoad10000_subject)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  // The stand-in files sales under Jakarta days; the report asks for the
  // local day.
  qputenv("TZ", QByteArray("Asia/Jakarta"));
  tzset();
  QApplication app(argc, argv);
  AppTheme::loadFonts();
  AppTheme::light().apply(app);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
