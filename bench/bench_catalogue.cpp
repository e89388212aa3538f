// Reading a 5,000-product catalogue reply (variants with their options, and
// add-on groups as some servers embed them) into records, against a plain
// nlohmann::ordered_json parse of the same text (the JSON type our client
// decodes into); and the cart's totals over 200 lines
// against the same arithmetic on bare numbers.
#include <benchmark/benchmark.h>

#include <QByteArray>

#include <algorithm>
#include <string>
#include <vector>

#include "models/cart_item.h"
#include "services/http/http_client.h"
#include "services/http/json_nesting.h"
#include "services/catalogue/product_service.h"

namespace {

const QByteArray& catalogueReply() {
  static const QByteArray text = [] {
    std::string s = R"({"data":[)";
    for (int i = 1; i <= 5000; ++i) {
      if (i > 1) s += ",";
      const std::string n = std::to_string(i);
      // Odd ids write the price as a whole number and even ids add ".5" (id 1 gives 15001, id 2
      // gives 15002.5), so the reader meets both integer and fractional number text.
      s += R"({"id":)" + n + R"(,"category_id":)" + std::to_string(i % 12 + 1) + R"(,"name":"Kopi Susu )" + n +
           R"(","sku":"KS-)" + n + R"(","barcode":"899)" + n + R"(","sell_price":)" +
           (i % 2 ? std::to_string(15000 + i) : std::to_string(15000 + i) + ".5") +
           R"(,"base_price":9000,"unit":"cup","min_stock":0,"is_active":true,"image":"storage/p/)" + n +
           R"(.png","inventory_mode":"track_stock","category":{"id":1,"name":"Kopi","slug":"kopi"},"variants":[)";
      for (int v = 1; v <= 2; ++v) {
        if (v > 1) s += ",";
        const std::string vid = std::to_string(i * 10 + v);
        // Variant ids are the product id times ten plus 1 or 2 (product 3 has 31 and 32). Variant
        // 1 is priced 18000 with the "Regular" option, and variant 2 is priced 20000 with "Large".
        s += R"({"id":)" + vid + R"(,"product_id":)" + n + R"(,"sku":"KS-)" + n + "-" + std::to_string(v) +
             R"(","sell_price":)" + std::to_string(16000 + v * 2000) + R"(,"is_active":true,"options":[{"id":)" + vid +
             R"(,"product_variant_id":)" + vid + R"(,"variant_option_id":)" + std::to_string(v) +
             R"(,"variant_option":{"id":)" + std::to_string(v) + R"(,"variant_type_id":1,"value":")" +
             (v == 1 ? "Regular" : "Large") + R"(","variant_type":{"id":1,"name":"Ukuran"}}}]})";
      }
      // Each product gets one modifier group whose id equals the product's. Its second option is
      // written as 4000.0 and is inactive, so both number forms and both flag values are read.
      s += R"(],"modifier_groups":[{"id":)" + n +
           R"(,"name":"Topping","is_required":false,"min_select":0,)"
           R"("max_select":2,"is_active":true,"options":[{"id":1,"name":"Keju","price":3000,"is_active":true},)"
           R"({"id":2,"name":"Boba","price":4000.0,"is_active":false}]}]})";
    }
    s += R"(],"meta":{"total":5000}})";
    return QByteArray::fromStdString(s);
  }();
  return text;
}

void Catalogue5000Products_baseline(benchmark::State& state) {
  const QByteArray& text = catalogueReply();
  for (auto _ : state) {
    auto parsed = nlohmann::ordered_json::parse(text.constBegin(), text.constEnd());
    benchmark::DoNotOptimize(parsed);
  }
  // Throughput is counted over the reply's full text on each round, to match the subject's figure.
  state.SetBytesProcessed(state.iterations() * text.size());
}

void Catalogue5000Products_subject(benchmark::State& state) {
  const QByteArray& text = catalogueReply();
  // The service's diagnostic lines stay as the program has them (a release
  // build builds no debug text unless QT_LOGGING_RULES turns it on).
  for (auto _ : state) {
    // The reply is filled in by hand as a 200 answer to "/products". No request is sent, so only
    // the decoding and reading into records are timed.
    HttpResponse reply;
    reply.status = 200;
    reply.request.path = "/products";
    reply.body = JsonNesting::decode(text).body;
    QList<Product> products = ProductService::readProducts(reply);
    benchmark::DoNotOptimize(products);
    // Any other count marks the run as failed instead of reporting a time for a wrong result.
    if (products.size() != 5000) state.SkipWithError("wrong product count");
  }
  state.SetBytesProcessed(state.iterations() * text.size());
}

// Every third line (i % 3 == 0) has a variant priced 2000 above its product. Even lines carry two
// add-ons of 3000 and 2500.5. Quantities cycle 1 to 4. Lines with i % 5 == 0 take 10 percent off;
// otherwise lines with i % 7 == 0 take 1500 off, and the rest take nothing.
QList<CartItem> cart200() {
  QList<CartItem> cart;
  for (int i = 0; i < 200; ++i) {
    CartItem item;
    item.product.id = i + 1;
    item.product.name = QStringLiteral("Produk %1").arg(i);
    item.product.sellPrice = 10000 + i * 250;
    if (i % 3 == 0) {
      ProductVariant v;
      v.id = i;
      v.sellPrice = 12000 + i * 250;
      item.variant = v;
    }
    if (i % 2 == 0) item.modifiers = {{1, "Keju", 3000, 1}, {2, "Susu", 2500.5, 1}};
    item.quantity = 1 + i % 4;
    item.discountType = i % 5 == 0 ? DiscountType::percent : DiscountType::nominal;
    item.discountValue = i % 5 == 0 ? 10 : (i % 7 == 0 ? 1500 : 0);
    cart.append(item);
  }
  return cart;
}

// The same lines as bare numbers: what the arithmetic alone costs. Each
// round picks the variant's price or the product's and sums the add-ons
// itself, as the subject does; only the containers are plainer.
void CartTotals200Lines_baseline(benchmark::State& state) {
  struct Line {
    double productPrice;
    double variantPrice;
    bool hasVariant;
    std::vector<double> addOns;
    double value;
    int quantity;
    bool percent;
  };
  std::vector<Line> lines;
  // The lines are copied out of the cart before the loop, so the timed rounds touch only plain
  // vectors.
  for (const auto& c : cart200()) {
    Line line{c.product.sellPrice, c.variant ? c.variant->sellPrice : 0.0, c.variant.has_value(), {}, c.discountValue,
              c.quantity,          c.discountType == DiscountType::percent};
    for (const auto& m : c.modifiers) line.addOns.push_back(m.price);
    lines.push_back(std::move(line));
  }
  for (auto _ : state) {
    double total = 0;
    for (const auto& l : lines) {
      const double price = l.hasVariant ? l.variantPrice : l.productPrice;
      double addOns = 0;
      for (const double a : l.addOns) addOns += a;
      const double base = price * l.quantity;
      const double discount =
          !(l.value > 0) ? 0 : (l.percent ? base * std::min(l.value, 100.0) / 100 : std::min(l.value, base));
      total += std::max(0.0, base - discount + addOns * l.quantity);
    }
    benchmark::DoNotOptimize(total);
  }
}

void CartTotals200Lines_subject(benchmark::State& state) {
  const QList<CartItem> cart = cart200();
  for (auto _ : state) {
    double total = 0;
    // Each line's subtotal comes from the cart item itself; the baseline repeats that arithmetic
    // on bare numbers.
    for (const auto& item : cart) total += item.subtotal();
    benchmark::DoNotOptimize(total);
  }
}

}  // namespace

// The catalogue pair reports in milliseconds and the cart pair in microseconds, which fits the
// sizes of their rounds.
BENCHMARK(Catalogue5000Products_baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(Catalogue5000Products_subject)->Unit(benchmark::kMillisecond);
BENCHMARK(CartTotals200Lines_baseline)->Unit(benchmark::kMicrosecond);
BENCHMARK(CartTotals200Lines_subject)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
