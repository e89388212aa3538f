/*
 * Bounds a window's first and minimum sizes by the screen's available area, less the room the
 * frame takes, then resizes the window and centres it. With no screen at all it falls back to the
 * fixed sizes and does not move the window.
 */
#include "app/window_fit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace WindowFit {

namespace {

QSize room(const QSize& available) {
  // Never below 1 px, so a tiny area cannot give a zero or negative bound; 640x400 available
  // leaves 624x352.
  return QSize(std::max(1, available.width() - kFrameRoom.width()),
               std::max(1, available.height() - kFrameRoom.height()));
}

}  // namespace

QSize firstSize(const QSize& available) { return kPreferred.boundedTo(room(available)); }

QSize minimumSize(const QSize& available) { return kMinimum.boundedTo(room(available)); }

void apply(QWidget* window) {
  QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
  if (!screen) {
    window->setMinimumSize(kMinimum);
    window->resize(kPreferred);
    return;
  }
  const QRect available = screen->availableGeometry();
  const QSize size = firstSize(available.size());
  window->setMinimumSize(minimumSize(available.size()));
  window->resize(size);
  // The frame's top-left corner, so that the decorated window is centred.
  const int x = available.x() + std::max(0, (available.width() - size.width() - kFrameRoom.width()) / 2);
  const int y = available.y() + std::max(0, (available.height() - size.height() - kFrameRoom.height()) / 2);
  window->move(x, y);
}

}  // namespace WindowFit
