#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <set>

#include "screens/pos/cashier/pos_rules.h"
#include "screens/pos/product_grid.h"

namespace {

// A phone-width grid of 50 tiles in a scroll area that shows a few rows.
class LazyGrid : public ::testing::Test {
 protected:
  void SetUp() override {
    grid = new ProductGrid;
    scroll.setWidgetResizable(true);
    scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll.setWidget(grid);
    scroll.resize(400, 600);
    const PosRules::GridMetrics m = PosRules::gridMetrics(400, 400);
    grid->setMetrics(m, m.aspectRatio);
    grid->setLazyTiles(kTiles, [this](int index) {
      builds.push_back(index);
      auto* tile = new QWidget;
      tile->setObjectName(QString::number(index));
      return tile;
    });
    scroll.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll));
  }

  int built() const {
    int n = 0;
    for (QWidget* tile : grid->tiles()) n += tile != nullptr;
    return n;
  }

  static constexpr int kTiles = 50;
  QScrollArea scroll;
  ProductGrid* grid = nullptr;
  std::vector<int> builds;
};

}  // namespace

TEST_F(LazyGrid, OnlyTilesNearTheViewAreBuiltAndScrollingBuildsTheRest) {
  ASSERT_EQ(grid->tileCount(), kTiles);
  // The grid is as tall as all its rows, built or not.
  const int rows = (kTiles + grid->metrics().columns - 1) / grid->metrics().columns;
  EXPECT_TRUE(QTest::qWaitFor([&] { return grid->height() == grid->heightForWidth(grid->width()); }, 2000));
  EXPECT_GT(grid->height(), rows * grid->tileSize(grid->width()).height());

  // Built: the shown rows and one view height below, a prefix of the list.
  const int first = built();
  EXPECT_GT(first, 0);
  EXPECT_LT(first, kTiles);
  for (int i = 0; i < kTiles; ++i) EXPECT_EQ(grid->tiles()[i] != nullptr, i < first) << i;
  const int reach = 2 * scroll.viewport()->height();
  EXPECT_LT(grid->tileRect(first - 1).top(), reach);
  EXPECT_GE(grid->tileRect(first).top(), reach);

  // A jump to the end builds the tiles there and leaves those it passed over.
  QScrollBar* bar = scroll.verticalScrollBar();
  bar->setValue(bar->maximum());
  EXPECT_TRUE(QTest::qWaitFor([&] { return grid->tiles().back() != nullptr; }, 2000));
  EXPECT_EQ(grid->tiles()[first], nullptr) << "a tile far from both views";
  EXPECT_LT(built(), kTiles);
  // Scrolling back up a view at a time builds every one of them.
  for (int y = bar->maximum(); y >= 0; y -= scroll.viewport()->height()) bar->setValue(y);
  bar->setValue(0);
  EXPECT_TRUE(QTest::qWaitFor([&] { return built() == kTiles; }, 2000)) << built();

  // Each tile built once, in the place and order of its index.
  EXPECT_EQ(std::set<int>(builds.begin(), builds.end()).size(), builds.size());
  const int columns = grid->metrics().columns;
  for (int i = 0; i < kTiles; ++i) {
    QWidget* tile = grid->tiles()[i];
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->objectName(), QString::number(i));
    EXPECT_EQ(tile->geometry(), grid->tileRect(i)) << i;
    EXPECT_EQ(tile->parentWidget(), grid);
    if (i % columns) {
      EXPECT_GT(tile->x(), grid->tiles()[i - 1]->x());
    }
  }
}

TEST_F(LazyGrid, AWiderWindowPlacesBuiltTilesAnewAndBuildsWhatNowComesIntoView) {
  const int before = built();
  // Desktop width: more columns, so more tiles stand in the same height.
  scroll.resize(1280, 600);
  const PosRules::GridMetrics m = PosRules::gridMetrics(1280, 1280);
  grid->setMetrics(m, m.aspectRatio);
  EXPECT_TRUE(QTest::qWaitFor([&] { return grid->width() == scroll.viewport()->width(); }, 2000));
  EXPECT_GT(built(), before);
  for (int i = 0; i < kTiles; ++i) {
    if (QWidget* tile = grid->tiles()[i]) {
      EXPECT_EQ(tile->geometry(), grid->tileRect(i)) << i;
    }
  }
}

// Only taller: the grid keeps its size and place, but the view shows more.
TEST_F(LazyGrid, ATallerViewBuildsWhatNowComesIntoView) {
  const int before = built();
  scroll.resize(400, 2000);
  EXPECT_TRUE(QTest::qWaitFor([&] { return scroll.viewport()->height() > 1900; }, 2000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return built() > before; }, 2000)) << built();
  const int reach = 2 * scroll.viewport()->height();
  for (int i = 0; i < kTiles; ++i) {
    if (grid->tileRect(i).top() < std::min(reach, grid->height())) {
      EXPECT_NE(grid->tiles()[i], nullptr) << i;
    }
  }
}

TEST_F(LazyGrid, ReplacingTheTilesDropsTheOldOnesAndStartsAgain) {
  QPointer<QWidget> old = grid->tiles().front();
  scroll.verticalScrollBar()->setValue(scroll.verticalScrollBar()->maximum());
  EXPECT_TRUE(QTest::qWaitFor([&] { return grid->tiles().back() != nullptr; }, 2000));
  scroll.verticalScrollBar()->setValue(0);

  builds.clear();
  grid->setLazyTiles(3, [this](int index) {
    builds.push_back(index);
    return new QWidget;
  });
  EXPECT_TRUE(old.isNull());
  EXPECT_EQ(grid->tileCount(), 3);
  EXPECT_EQ(builds, (std::vector<int>{0, 1, 2}));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(grid->tiles()[i]->geometry(), grid->tileRect(i));
}
