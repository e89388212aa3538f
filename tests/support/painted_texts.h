#pragma once

#include <QFontMetricsF>
#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QStringList>
#include <QTextItem>

#include <algorithm>
#include <cmath>

namespace kaveron::test {

// A paint device that keeps the texts painted on it, as the painter hands
// them to its engine: what a delegate or a widget really drew (an elided
// text with its ellipsis, a fitted one in its smaller font), not what it was
// given. Paint onto it (QWidget::render, or a delegate's paint with a
// painter on it); it measures like the screen, so texts are shaped and
// elided as they are there.
class PaintedTexts : public QPaintDevice {
 public:
  struct Text {
    QString text;
    QPointF at;  // the baseline's start, in device coordinates
    QFont font;
    double width = 0;
  };

  explicit PaintedTexts(QSize size) : size_(size), engine_(*this) {}

  QPaintEngine* paintEngine() const override { return &engine_; }
  const QList<Text>& items() const { return items_; }
  void clear() { items_.clear(); }

  // The painted runs: pieces that stand on one baseline and touch one
  // another (one drawText may reach the engine in several pieces) joined,
  // in the order they stand; anything painted apart is a run of its own.
  QStringList runs() const {
    QList<Text> sorted = items_;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Text& a, const Text& b) {
      if (std::abs(a.at.y() - b.at.y()) > 0.5) return a.at.y() < b.at.y();
      return a.at.x() < b.at.x();
    });
    QStringList out;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
      QString run = sorted[i].text;
      double end = sorted[i].at.x() + sorted[i].width;
      while (i + 1 < sorted.size() && std::abs(sorted[i + 1].at.y() - sorted[i].at.y()) <= 0.5 &&
             std::abs(sorted[i + 1].at.x() - end) < 0.75) {
        ++i;
        run += sorted[i].text;
        end = sorted[i].at.x() + sorted[i].width;
      }
      out << run;
    }
    return out;
  }

 protected:
  int metric(PaintDeviceMetric metric) const override {
    static const QImage screenLike(1, 1, QImage::Format_ARGB32);
    switch (metric) {
      case PdmWidth: return size_.width();
      case PdmHeight: return size_.height();
      case PdmWidthMM: return qRound(size_.width() * 25.4 / screenLike.logicalDpiX());
      case PdmHeightMM: return qRound(size_.height() * 25.4 / screenLike.logicalDpiY());
      case PdmNumColors: return 0;
      case PdmDepth: return 32;
      case PdmDpiX:
      case PdmPhysicalDpiX: return screenLike.logicalDpiX();
      case PdmDpiY:
      case PdmPhysicalDpiY: return screenLike.logicalDpiY();
      case PdmDevicePixelRatio: return 1;
      case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
    }
    return 0;
  }

 private:
  class Engine : public QPaintEngine {
   public:
    explicit Engine(PaintedTexts& owner) : QPaintEngine(QPaintEngine::AllFeatures), owner_(owner) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF& p, const QTextItem& item) override {
      const QTransform transform = painter()->combinedTransform();
      owner_.items_.append({item.text(), transform.map(p), item.font(),
                            QFontMetricsF(item.font(), &owner_).horizontalAdvance(item.text()) * transform.m11()});
    }
    Type type() const override { return QPaintEngine::User; }

   private:
    PaintedTexts& owner_;
  };

  QSize size_;
  mutable Engine engine_;
  QList<Text> items_;
};

}  // namespace kaveron::test
