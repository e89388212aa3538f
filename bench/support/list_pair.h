#pragma once

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QAbstractItemDelegate>
#include <QAbstractItemModel>
#include <QAbstractListModel>
#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QListView>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QSize>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QStringList>
#include <QTest>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

// What the list pairs share: the moment a screen (or its floor) first paints
// what it was built to show, the heap the process holds, and the floor's
// bare fetch and bare list view.
namespace bench {

using Clock = std::chrono::steady_clock;

// The window every list pair draws in, a desktop cashier's.
inline constexpr QSize kWindowSize{1280, 800};

inline size_t heapInUse() { return mallinfo2().uordblks; }

// The window on screen with its backing store, so that the heap a side
// holds is its own and not the window's picture (4 MiB at this size).
inline void showPainted(QWidget& window) {
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) qFatal("the bench's window was never shown");
  window.repaint();
}

// Ends `loop` at the first paint of a widget that `matches`.
class FirstPaint : public QObject {
 public:
  FirstPaint(QEventLoop* loop, std::function<bool(QObject*)> matches) : loop_(loop), matches_(std::move(matches)) {
    qApp->installEventFilter(this);
  }
  // The first paint of a widget named `name`, or of a child of one.
  FirstPaint(QEventLoop* loop, const QString& name)
      : FirstPaint(loop, [name](QObject* watched) {
          return watched->objectName() == name || (watched->parent() && watched->parent()->objectName() == name);
        }) {}
  ~FirstPaint() override { qApp->removeEventFilter(this); }
  Clock::time_point at;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && at == Clock::time_point{} && matches_(watched)) {
      at = Clock::now();
      loop_->quit();
    }
    return false;
  }

 private:
  QEventLoop* loop_;
  std::function<bool(QObject*)> matches_;
};

// Each row's texts, for a floor's delegate to paint.
class TextsModel : public QAbstractListModel {
 public:
  explicit TextsModel(std::vector<QStringList> rows) : rows_(std::move(rows)) {}
  int rowCount(const QModelIndex&) const override { return static_cast<int>(rows_.size()); }
  QVariant data(const QModelIndex& index, int role) const override {
    return role == Qt::UserRole ? QVariant(rows_[index.row()]) : QVariant();
  }

 private:
  std::vector<QStringList> rows_;
};

// A floor row's texts two to a line, one at the left and one at the right.
class TwoColumnDelegate : public QStyledItemDelegate {
 public:
  explicit TwoColumnDelegate(int rowHeight) : rowHeight_(rowHeight) {}
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QStringList texts = index.data(Qt::UserRole).toStringList();
    const int lines = static_cast<int>((texts.size() + 1) / 2);
    const int lineHeight = (option.rect.height() - 4) / (lines > 0 ? lines : 1);
    for (int i = 0; i < texts.size(); ++i) {
      const QRect line(option.rect.left(), option.rect.top() + 2 + i / 2 * lineHeight, option.rect.width(), lineHeight);
      painter->drawText(line, (i % 2 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter, texts[i]);
    }
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
    return {option.rect.width(), rowHeight_};
  }

 private:
  int rowHeight_;
};

// The answer to `request` with `query`, through a bare network manager.
inline QByteArray bareGet(QNetworkAccessManager& manager, QNetworkRequest request, const QString& query) {
  QUrl url = request.url();
  url.setQuery(query);
  request.setUrl(url);
  QNetworkReply* reply = manager.get(request);
  QEventLoop fetched;
  QObject::connect(reply, &QNetworkReply::finished, &fetched, &QEventLoop::quit);
  fetched.exec();
  const QByteArray answer = reply->readAll();
  reply->deleteLater();
  return answer;
}

// A bare list view of `model` painted by `delegate` (it takes both), shown
// in `window` until its first paint, whose moment goes to `painted`.
inline std::unique_ptr<QListView> showFloorList(QWidget* window, QAbstractItemModel* model,
                                                QAbstractItemDelegate* delegate, Clock::time_point* painted) {
  QEventLoop loop;
  FirstPaint paint(&loop, QStringLiteral("floorList"));
  auto view = std::make_unique<QListView>(window);
  view->setObjectName(QStringLiteral("floorList"));
  view->viewport()->setObjectName(QStringLiteral("floorList"));
  delegate->setParent(view.get());
  view->setItemDelegate(delegate);
  model->setParent(view.get());
  view->setModel(model);
  view->resize(window->size());
  view->show();
  loop.exec();
  *painted = paint.at;
  return view;
}

inline void reportRows(benchmark::State& state, size_t rows, size_t heap) {
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["heap_per_row_KiB"] = rows ? static_cast<double>(heap) / static_cast<double>(rows) / 1024 : 0;
}

// A floor side of a list pair: in a window of `size`, painted beforehand,
// `fetch(rows)` makes the screen's requests through bare means and returns
// the texts in sight (setting `rows` to the rows it loaded); a bare list view
// shows them through `makeDelegate()` until its first paint.
template <typename Fetch, typename MakeDelegate>
void timeFloorList(benchmark::State& state, QSize size, Fetch fetch, MakeDelegate makeDelegate) {
  size_t heap = 0;
  size_t rows = 0;
  for (auto _ : state) {
    QWidget window;
    window.resize(size);
    showPainted(window);
    const size_t before = heapInUse();
    const Clock::time_point start = Clock::now();
    std::vector<QStringList> texts = fetch(rows);
    Clock::time_point painted;
    const std::unique_ptr<QListView> view =
        showFloorList(&window, new TextsModel(std::move(texts)), makeDelegate(), &painted);
    state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
    heap = heapInUse() - before;
  }
  reportRows(state, rows, heap);
}

}  // namespace bench
