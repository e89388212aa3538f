// The cashier's product grid at 1280 px: building 50 product tiles (pictures
// already decoded), laying them out and drawing them once, against 50 plain
// labels of the same size in a grid layout, laid out and drawn the same way.
// Each label shows the same picture, converted once per round, scaled into
// its tile, so both sides turn 50 pictures into pixels; what the floor leaves out is the
// card's own texts, chips and shape.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include "screens/pos/cashier/pos_rules.h"
#include "screens/pos/product_card.h"
#include "screens/pos/product_grid.h"
#include "theme/app_theme.h"

namespace {

constexpr int kWindow = 1280;
constexpr int kCards = 50;

const QList<Product>& products() {
  static const QList<Product> list = [] {
    QList<Product> out;
    for (int i = 1; i <= kCards; ++i) {
      Product p;
      p.id = i;
      p.name = QStringLiteral("Kopi Susu Gula Aren Nomor %1").arg(i);
      p.sku = QStringLiteral("KS-%1").arg(i);
      p.sellPrice = 15000 + i * 500;
      p.image = QStringLiteral("storage/products/%1.png").arg(i);
      if (i % 5 == 0) {
        for (int v = 0; v < 2; ++v) {
          ProductVariant variant;
          variant.id = i * 10 + v;
          variant.sellPrice = 16000 + v * 2000;
          p.variants.append(variant);
        }
      }
      if (i % 7 == 0) p.inventoryMode = QStringLiteral("none");
      out.append(p);
    }
    return out;
  }();
  return list;
}

const QImage& picture() {
  static const QImage image = [] {
    QImage img(400, 400, QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(0xFD, 0xF6, 0xEC));
    QPainter p(&img);
    p.setBrush(QColor(0x8B, 0x5A, 0x3C));
    p.drawEllipse(80, 120, 240, 240);
    return img;
  }();
  return image;
}

const PosRules::GridMetrics& metrics() {
  static const PosRules::GridMetrics m = PosRules::gridMetrics(kWindow, kWindow);
  return m;
}

void PosGrid50Cards_subject(benchmark::State& state) {
  const auto& m = metrics();
  QImage canvas(kWindow, 3200, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    ProductGrid grid;
    grid.setMetrics(m, m.aspectRatio);
    QList<QWidget*> tiles;
    int n = 0;
    for (const Product& product : products()) {
      auto* card = new ProductCard(product, m.style);
      card->setImage(picture());
      if (product.variants.isEmpty() && product.tracksOwnStock()) card->setStockQty(n % 9);
      if (n++ % 6 == 0) card->setCartQuantity(2);
      tiles.append(card);
    }
    grid.setTiles(std::move(tiles));
    grid.resize(kWindow, grid.heightForWidth(kWindow));
    grid.render(&canvas);
    benchmark::DoNotOptimize(canvas.constBits());
  }
}

void PosGrid50Cards_baseline(benchmark::State& state) {
  const auto& m = metrics();
  ProductGrid sizing;
  sizing.setMetrics(m, m.aspectRatio);
  const QSize tile = sizing.tileSize(kWindow);
  QImage canvas(kWindow, 3200, QImage::Format_ARGB32_Premultiplied);
  for (auto _ : state) {
    QWidget host;
    auto* layout = new QGridLayout(&host);
    layout->setContentsMargins(m.padLeft, m.padTop, m.padRight, m.padBottom);
    layout->setSpacing(m.spacing);
    // One pixmap for every label, as the cards share one decoded image.
    const QPixmap shared = QPixmap::fromImage(picture());
    int n = 0;
    for (const Product& product : products()) {
      auto* label = new QLabel(&host);
      label->setPixmap(shared);
      label->setScaledContents(true);
      label->setAccessibleName(product.name);
      label->setFixedSize(tile);
      layout->addWidget(label, n / m.columns, n % m.columns);
      ++n;
    }
    host.resize(kWindow, layout->sizeHint().height());
    layout->activate();
    host.render(&canvas);
    benchmark::DoNotOptimize(canvas.constBits());
  }
}

}  // namespace

BENCHMARK(PosGrid50Cards_baseline)->Unit(benchmark::kMillisecond);
BENCHMARK(PosGrid50Cards_subject)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  AppTheme::loadFonts();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
