// The laundry order board from construction to shown, against the stand-in's
// laundry tenant seeded with N orders (N = 100, 1,000 and 10,000).
//
// The board: from the screen's construction to the first paint of its order
// list once the orders have loaded, against a floor of the same request
// through a bare QNetworkAccessManager, the answer parsed, and a bare
// QListView whose delegate paints the same cards' texts (reference, time,
// status, customer, phone, total, the item lines, payment badge and button
// labels), constructed and shown in a window of the same size until its
// first paint. The board asks for the first 50 orders, so both sides get 50
// at every N. Each side also reports the heap it holds while shown, per row.
#include <benchmark/benchmark.h>

#include <QAbstractListModel>
#include <QApplication>
#include <QEventLoop>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QStyledItemDelegate>

#include "laundry_store.h"
#include "models/formatters.h"
#include "screens/laundry/laundry_board_screen.h"
#include "support/list_pair.h"
#include "support/signed_in_stand_in.h"
#include "support/themed_benchmarks.h"
#include "widgets/centered_scroll_area.h"

using bench::Clock;
using bench::FirstPaint;
using bench::heapInUse;
using bench::reportRows;
using bench::TextsModel;

namespace {

constexpr int kLineHeight = 20;

SignedInStandIn& standIn() {
  static SignedInStandIn* s = new SignedInStandIn(devserver::demo::kLaundryOwnerUserId, devserver::demo::kLaundrySlug,
                                                  devserver::demo::kMainOutletId);
  return *s;
}

// `count` orders, statuses, payments, phones and notes mixed as a busy
// laundry has them, one or two items each.
void seedOrders(int count) {
  static int seeded = -1;
  if (seeded == count) return;
  seeded = count;
  static const char* statuses[] = {"received", "washing", "ready", "delivered", "cancelled"};
  static const char* services[] = {"Cuci Kering", "Cuci Setrika", "Setrika Saja", "Bed Cover", "Sepatu"};
  standIn().server.state().write([&](devserver::StoreData& d) {
    auto& t = devserver::laundryTenant(d, standIn().slug);
    t.orders.clear();
    for (int i = 0; i < count; ++i) {
      devserver::Json items = devserver::Json::array();
      for (int k = 0; k <= i % 2; ++k) {
        items.push_back({{"service_id", 1 + (i + k) % 5},
                         {"service_name", services[(i + k) % 5]},
                         {"unit", "kg"},
                         {"quantity", 2.5 + k},
                         {"unit_price", 7000},
                         {"subtotal", 7000 * (2.5 + k)},
                         {"note", i % 3 == 0 ? "Pisahkan baju putih" : ""}});
      }
      char invoice[32];
      std::snprintf(invoice, sizeof invoice, "LDR-%05d", i + 1);
      const bool paid = i % 2 == 0;
      t.orders.push_back({{"id", i + 1},
                          {"invoice_number", invoice},
                          {"customer_name", "Pelanggan " + std::to_string(i + 1)},
                          {"customer_phone", i % 4 == 0 ? "" : "0812345" + std::to_string(10000 + i)},
                          {"status", statuses[i % 5]},
                          {"total", 17500 + i},
                          {"payment_status", paid ? "paid" : "unpaid"},
                          {"payment_method", paid ? devserver::Json("cash") : devserver::Json(nullptr)},
                          {"amount_paid", paid ? 17500.0 + i : 0.0},
                          {"created_at", devserver::laundryIsoAgo(3600LL * (count - i))},
                          {"items", items}});
    }
    t.nextOrderId = count + 1;
  });
}

bool inside(QObject* object, const QObject* ancestor) {
  for (; object; object = object->parent())
    if (object == ancestor) return true;
  return false;
}

void LaundryBoard_subject(benchmark::State& state) {
  seedOrders(static_cast<int>(state.range(0)));
  size_t heap = 0;
  qsizetype rows = 0;
  for (auto _ : state) {
    QWidget window;
    window.resize(bench::kWindowSize);
    bench::showPainted(window);
    QEventLoop loop;
    LaundryBoardScreen* screen = nullptr;
    // The list's first paint with the orders in it.
    FirstPaint painted(&loop, [&screen](QObject* watched) {
      return screen && !screen->controller()->isLoading() && inside(watched, screen->scrollArea());
    });
    const size_t before = heapInUse();
    const Clock::time_point start = Clock::now();
    screen = new LaundryBoardScreen(&window);
    screen->resize(window.size());
    screen->show();
    loop.exec();
    state.SetIterationTime(std::chrono::duration<double>(painted.at - start).count());
    heap = heapInUse() - before;
    rows = screen->controller()->orders().size();
    delete screen;
  }
  reportRows(state, rows, heap);
}

class TextsDelegate : public QStyledItemDelegate {
 public:
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    QRect line(option.rect.left(), option.rect.top(), option.rect.width(), kLineHeight);
    for (const QString& text : index.data(Qt::UserRole).toStringList()) {
      painter->drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text);
      line.translate(0, kLineHeight);
    }
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {option.rect.width(), kLineHeight * static_cast<int>(index.data(Qt::UserRole).toStringList().size())};
  }
};

QString text(const nlohmann::ordered_json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? QString::fromStdString(found->get<std::string>()) : QString();
}

void LaundryBoard_baseline(benchmark::State& state) {
  seedOrders(static_cast<int>(state.range(0)));
  QNetworkAccessManager bare;
  bench::timeFloorList(
      state, bench::kWindowSize,
      [&](size_t& rows) {
        const QByteArray answer = bench::bareGet(bare, standIn().bareRequest(QStringLiteral("/laundry/orders")),
                                                 QStringLiteral("page=1&per_page=50"));
        const auto parsed = nlohmann::ordered_json::parse(answer.constBegin(), answer.constEnd());
        std::vector<QStringList> texts;
        for (const auto& order : parsed["data"]["items"]) {
          QStringList lines{text(order, "invoice_number"), text(order, "created_at"),
                            text(order, "status"),         text(order, "customer_name"),
                            text(order, "customer_phone"), formatRupiah(order["total"].get<double>())};
          for (const auto& item : order["items"]) {
            lines << text(item, "service_name") << text(item, "note")
                  << QString::number(item["quantity"].get<double>()) + QLatin1Char(' ') + text(item, "unit");
          }
          lines << text(order, "payment_status") << QStringLiteral("Proses Cuci") << QStringLiteral("Bayar")
                << QStringLiteral("Batalkan");
          texts.push_back(std::move(lines));
        }
        rows = texts.size();
        return texts;
      },
      [] { return new TextsDelegate; });
}

}  // namespace

BENCHMARK(LaundryBoard_baseline)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(LaundryBoard_subject)->Arg(100)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

int main(int argc, char** argv) { return bench::runThemedBenchmarks(argc, argv); }
