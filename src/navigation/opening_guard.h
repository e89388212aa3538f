#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

// The rest of a click (or key) that changed what the cashier is looking at
// never acts on what came in its place. Two rules, both judged by the
// events' own time stamps:
//
// - A route that has just come on top (opened, or uncovered by the one above
//   closing) ignores what is left of the input that put it there: a press
//   within the double-click interval of the press before (the second click
//   of a double click), a release whose press it never saw, and the repeats
//   of a key held down since before. The navigator arms it for every route,
//   so a double tap on "Bayar" never picks the customer row that appeared
//   under the pointer, and the second click never lands on the scrim of the
//   question or sheet the first one opened.
// - The second press of a double click is dropped wherever it lands on
//   another widget than the first (what lay under the pointer moved: a form
//   folded away), or on the same one when that one was disabled or hidden
//   in between (its press started work, as a busy button shows). A button
//   whose press started its work so takes no second press, while a stepper
//   tapped twice still counts twice.
//
// A guard lasts only as long as there is something left to drop: once the
// input goes past the double-click interval with no button and no such key
// down, it ends, so a route armed on every sale does not gather guards.
class OpeningGuard : public QObject {
  Q_OBJECT

 public:
  // From now on `route` (a route's frame) drops what is left of the input
  // that put it on top.
  static void arm(QWidget* route);

 private:
  class Record;
  friend void startOpeningRecord();
  explicit OpeningGuard(QWidget* page);
  bool inPage(QObject* watched) const;
  // True to drop `event` on its way to `watched`.
  bool drops(QObject* watched, QEvent* event);
  // Nothing of the input that opened the page can come any more.
  bool isSpent(const Record& record);

  QPointer<QWidget> page_;
  // The last press before the page opened (0: none seen).
  quint64 openedAfter_ = 0;
  QSet<int> keysDown_;
  bool pressSeen_ = false;
};
