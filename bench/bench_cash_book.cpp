// The cash book from construction to shown, against the stand-in's demo
// tenant seeded with N entries of both kinds (N = 100, 1,000 and 10,000; the
// book asks for at most 100 of each kind).
//
// The book: from the screen's construction to the first paint of its
// "Kas Keluar" list, against a floor of the same three requests through a
// bare network manager, the answers parsed, and a bare QListView painting the
// shown entries' four texts. Both sides report the heap held while shown, per
// entry loaded.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QListView>
#include <QNetworkAccessManager>

#include "finance_store.h"
#include "models/cash_book_format.h"
#include "screens/finance/cash_book_controller.h"
#include "screens/finance/finance_screen.h"
#include "support/list_pair.h"
#include "support/signed_in_stand_in.h"
#include "support/themed_benchmarks.h"

using bench::Clock;
using bench::FirstPaint;
using bench::heapInUse;
using bench::reportRows;

namespace {

SignedInStandIn& standIn() {
  static SignedInStandIn* s = new SignedInStandIn;
  return *s;
}

// The demo tenant's main outlet holds `count` entries, expense and income
// alternating, dated over the year, under the demo categories of their kind.
void seedCashBook(int count) {
  static int seeded = -1;
  if (seeded == count) return;
  seeded = count;
  static const char* descriptions[] = {"Beli gas dan sabun cuci",
                                       "Token listrik bulan Desember",
                                       "Sewa ruko bulan Desember dibayar di muka untuk tiga bulan ke depan",
                                       "Tambahan modal kas kecil",
                                       "Penjualan titipan kue",
                                       ""};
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
  size_t heap = 0;
  size_t rows = 0;
  for (auto _ : state) {
    QWidget window;
    window.resize(bench::kWindowSize);
    bench::showPainted(window);
    QEventLoop loop;
    FirstPaint paint(&loop, QStringLiteral("financeList"));
    const size_t before = heapInUse();
    const Clock::time_point start = Clock::now();
    auto* screen = new FinanceScreen(&window);
    screen->resize(window.size());
    screen->show();
    // As the shell does once the tab's screen stands.
    screen->start();
    loop.exec();
    state.SetIterationTime(std::chrono::duration<double>(paint.at - start).count());
    heap = heapInUse() - before;
    const CashBookController* book = screen->controller();
    rows = static_cast<size_t>(book->expenseTransactions().size() + book->incomeTransactions().size());
    delete screen;
  }
  reportRows(state, rows, heap);
}

QString text(const nlohmann::ordered_json& value) { return QString::fromStdString(value.get<std::string>()); }

void CashBookList_baseline(benchmark::State& state) {
  seedCashBook(static_cast<int>(state.range(0)));
  const QString outlet = QString::number(devserver::demo::kMainOutletId);
  QNetworkAccessManager bare;
  const auto answer = [&](const QString& path, const QString& query) {
    const QByteArray body = bench::bareGet(bare, standIn().bareRequest(path), query);
    return nlohmann::ordered_json::parse(body.constBegin(), body.constEnd());
  };
  bench::timeFloorList(
      state, bench::kWindowSize,
      [&](size_t& rows) {
        std::vector<QStringList> kinds[2];
        for (int kind = 0; kind < 2; ++kind) {
          const QString type = kind == 0 ? QStringLiteral("expense") : QStringLiteral("income");
          const auto parsed = answer(QStringLiteral("/finances"),
                                     QStringLiteral("page=1&per_page=100&outlet_id=%1&type=%2").arg(outlet, type));
          for (const auto& entry : parsed["data"]) {
            const QDate day = QDate::fromString(text(entry["transaction_date"]), Qt::ISODate);
            kinds[kind].push_back({text(entry["finance_category"]["name"]),
                                   CashBookFormat::money(entry["amount"].get<double>()), text(entry["description"]),
                                   CashBookFormat::date(QDateTime(day, QTime(0, 0)))});
          }
        }
        const auto summary = answer(QStringLiteral("/finances/summary"), QStringLiteral("outlet_id=") + outlet);
        benchmark::DoNotOptimize(summary["data"]["total_income"].get<double>());
        rows = kinds[0].size() + kinds[1].size();
        // The first tab's entries are the ones in sight.
        return std::move(kinds[0]);
      },
      [] { return new bench::TwoColumnDelegate(64); });
}

}  // namespace

BENCHMARK(CashBookList_baseline)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(CashBookList_subject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv) { return bench::runThemedBenchmarks(argc, argv); }
