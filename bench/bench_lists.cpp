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
// The cash book: from the screen's construction to the first paint of its
// "Kas Keluar" list, against the stand-in seeded with N entries of both kinds
// (N = 100, 1,000 and 10,000; the book asks for at most 100 of each kind),
// against a floor of the same three requests through a bare network manager,
// the answers parsed, and a bare QListView painting the shown entries' four
// texts. Both sides report the heap held while shown, per entry loaded.
//
// The stock load: StockService::getStockMap at 10,000 stock rows (100 pages),
// against the same pages fetched one after another through a bare network
// manager and parsed.
#include <benchmark/benchmark.h>

#include <malloc.h>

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

#include "models/cash_book_format.h"
#include "models/formatters.h"
#include "finance_store.h"
#include "pos_store.h"
#include "screens/finance/cash_book_controller.h"
#include "screens/finance/finance_screen.h"
#include "screens/sales/daily_sales_report_screen.h"
#include "screens/sales/sale_labels.h"
#include "services/catalogue/stock_service.h"
#include "support/run_task.h"
#include "support/signed_in_stand_in.h"
#include "theme/app_theme.h"

using Clock = std::chrono::steady_clock;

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

size_t heapInUse() { return mallinfo2().uordblks; }

// Ends `loop` at the first paint of a widget named `name`, or of a child of one.
class FirstPaint : public QObject {
 public:
  FirstPaint(QEventLoop* loop, QString name) : loop_(loop), name_(std::move(name)) { qApp->installEventFilter(this); }
  ~FirstPaint() override { qApp->removeEventFilter(this); }
  Clock::time_point at;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && at == Clock::time_point{} &&
        (watched->objectName() == name_ || (watched->parent() && watched->parent()->objectName() == name_))) {
      at = Clock::now();
      loop_->quit();
    }
    return false;
  }

 private:
  QEventLoop* loop_;
  QString name_;
};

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

// One side of a list pair, from `make` (which starts the work in `window`
// and returns what to delete afterwards) to the first paint of a widget
// named `painted`, with the heap then held per row (`rowsOf` what was made).
template <typename Make, typename Rows>
void timeUntilPainted(benchmark::State& state, const QString& painted, Make make, Rows rowsOf) {
  size_t heap = 0;
  size_t rows = 0;
  for (auto _ : state) {
    QWidget window;
    window.resize(kWidth, kHeight);
    window.show();
    QEventLoop loop;
    FirstPaint paint(&loop, painted);
    const size_t before = heapInUse();
    const Clock::time_point start = Clock::now();
    QWidget* made = make(window);
    loop.exec();
    state.SetIterationTime(std::chrono::duration<double>(paint.at - start).count());
    heap = heapInUse() - before;
    rows = static_cast<size_t>(rowsOf(made));
    delete made;
  }
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["heap_per_row_KiB"] = rows ? static_cast<double>(heap) / rows / 1024 : 0;
}

// The floor's bare list view, named "floorList", painting `texts`.
QListView* floorList(QWidget& window, std::vector<std::array<QString, 4>> texts) {
  auto* view = new QListView(&window);
  view->setObjectName(QStringLiteral("floorList"));
  view->viewport()->setObjectName(QStringLiteral("floorList"));
  auto* delegate = new TextsDelegate;
  delegate->setParent(view);
  view->setItemDelegate(delegate);
  auto* model = new TextsModel(std::move(texts));
  model->setParent(view);
  view->setModel(model);
  view->resize(window.size());
  view->show();
  return view;
}

// One answer of the stand-in through `bare`, parsed.
nlohmann::ordered_json bareAnswer(QNetworkAccessManager& bare, const QString& path, const QString& query) {
  QNetworkRequest request = standIn().bareRequest(path);
  QUrl url = request.url();
  url.setQuery(query);
  request.setUrl(url);
  QNetworkReply* reply = bare.get(request);
  QEventLoop fetched;
  QObject::connect(reply, &QNetworkReply::finished, &fetched, &QEventLoop::quit);
  fetched.exec();
  const QByteArray answer = reply->readAll();
  reply->deleteLater();
  return nlohmann::ordered_json::parse(answer.constBegin(), answer.constEnd());
}

void DailyReportList_subject(benchmark::State& state) {
  seedSales(static_cast<int>(state.range(0)));
  timeUntilPainted(
      state, QStringLiteral("transactions"),
      [](QWidget& window) {
        auto* screen = new DailySalesReportScreen({}, &window);
        screen->resize(window.size());
        screen->show();
        // The shell starts a tab once the outlet is known.
        screen->start();
        return screen;
      },
      [](QWidget* screen) { return static_cast<DailySalesReportScreen*>(screen)->state()._filteredSales().size(); });
}

void DailyReportList_baseline(benchmark::State& state) {
  seedSales(static_cast<int>(state.range(0)));
  const QString day = today().toString(Qt::ISODate);
  QUrlQuery query;
  query.setQueryItems({{"page", "1"}, {"per_page", "500"}, {"sort_by", "created_at"}, {"order", "desc"},
                       {"start_date", day}, {"end_date", day},
                       {"outlet_id", QString::number(devserver::demo::kMainOutletId)}});
  QNetworkAccessManager bare;
  timeUntilPainted(
      state, QStringLiteral("floorList"),
      [&](QWidget& window) {
        const auto parsed = bareAnswer(bare, QStringLiteral("/sales"), query.query());
        std::vector<std::array<QString, 4>> texts;
        for (const auto& sale : parsed["data"]) {
          texts.push_back({QString::fromStdString(sale["invoice_number"].get<std::string>()),
                           QString::fromStdString(sale["created_at"].get<std::string>().substr(11, 5)),
                           QString::fromStdString(sale["payment_method"].get<std::string>()),
                           formatRupiah(sale["grand_total"].get<double>())});
        }
        return floorList(window, std::move(texts));
      },
      [](QWidget* view) { return static_cast<QListView*>(view)->model()->rowCount(); });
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
      const QString query =
          QStringLiteral("outlet_id=%1&page=%2&per_page=100").arg(devserver::demo::kMainOutletId).arg(page);
      rows += bareAnswer(bare, QStringLiteral("/stocks"), query)["data"].size();
    }
    if (rows != kStockRows) state.SkipWithError("wrong stock count");
  }
}

// ---- The cash book ----

// The demo tenant's main outlet holds `count` entries, expense and income
// alternating, dated over the year, under the demo categories of their kind.
void seedCashBook(int count) {
  static int seeded = -1;
  if (seeded == count) return;
  seeded = count;
  static const char* descriptions[] = {"Beli gas dan sabun cuci", "Token listrik bulan Desember",
                                       "Sewa ruko bulan Desember dibayar di muka untuk tiga bulan ke depan",
                                       "Tambahan modal kas kecil", "Penjualan titipan kue", ""};
  standIn().server.state().write([&](devserver::StoreData& d) {
    devserver::FinanceTenant& book = devserver::financeTenant(d, standIn().slug);
    std::vector<int> expense, income;
    for (const auto& c : book.categories) (c.type == "income" ? income : expense).push_back(c.id);
    book.entries.clear();
    for (int i = 0; i < count; ++i) {
      const bool isIncome = i % 2 == 1;
      const std::vector<int>& categories = isIncome ? income : expense;
      char date[16];
      std::snprintf(date, sizeof date, "2026-%02d-%02d", 1 + i / 28 % 12, 1 + i % 28);
      book.entries.push_back({book.nextEntryId++, devserver::demo::kMainOutletId,
                              categories[static_cast<std::size_t>(i / 2) % categories.size()],
                              isIncome ? "income" : "expense", 10000.0 + 250.0 * i, descriptions[i % 6], date,
                              std::string(date) + "T03:00:00.000000Z"});
    }
  });
}

void CashBookList_subject(benchmark::State& state) {
  seedCashBook(static_cast<int>(state.range(0)));
  timeUntilPainted(
      state, QStringLiteral("financeList"),
      [](QWidget& window) {
        auto* screen = new FinanceScreen(&window);
        screen->resize(window.size());
        screen->show();
        screen->start();
        return screen;
      },
      [](QWidget* screen) {
        const CashBookController* book = static_cast<FinanceScreen*>(screen)->controller();
        return book->expenseTransactions().size() + book->incomeTransactions().size();
      });
}

void CashBookList_baseline(benchmark::State& state) {
  seedCashBook(static_cast<int>(state.range(0)));
  const QString outlet = QString::number(devserver::demo::kMainOutletId);
  QNetworkAccessManager bare;
  size_t rows = 0;
  timeUntilPainted(
      state, QStringLiteral("floorList"),
      [&](QWidget& window) {
        std::vector<std::array<QString, 4>> kinds[2];
        for (int kind = 0; kind < 2; ++kind) {
          const QString type = kind == 0 ? QStringLiteral("expense") : QStringLiteral("income");
          const auto parsed = bareAnswer(bare, QStringLiteral("/finances"),
                                         QStringLiteral("page=1&per_page=100&outlet_id=%1&type=%2").arg(outlet, type));
          for (const auto& entry : parsed["data"]) {
            const QDate day =
                QDate::fromString(QString::fromStdString(entry["transaction_date"].get<std::string>()), Qt::ISODate);
            kinds[kind].push_back({QString::fromStdString(entry["finance_category"]["name"].get<std::string>()),
                                   QString::fromStdString(entry["description"].get<std::string>()),
                                   CashBookFormat::date(QDateTime(day, QTime(0, 0))),
                                   CashBookFormat::money(entry["amount"].get<double>())});
          }
        }
        const auto summary = bareAnswer(bare, QStringLiteral("/finances/summary"), QStringLiteral("outlet_id=") + outlet);
        benchmark::DoNotOptimize(summary["data"]["total_income"].get<double>());
        rows = kinds[0].size() + kinds[1].size();
        // The first tab's entries are the ones in sight.
        return floorList(window, std::move(kinds[0]));
      },
      [&](QWidget*) { return rows; });
}

// ---- end of the cash book ----

}  // namespace

BENCHMARK(DailyReportList_baseline)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(DailyReportList_subject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(CashBookList_baseline)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(CashBookList_subject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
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
