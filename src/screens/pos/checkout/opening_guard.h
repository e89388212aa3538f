#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

// A page that has just opened ignores the rest of the click or key that
// opened it: a press that comes within the double-click interval of the
// press before the page opened (the second click of a double-click), a
// release whose press it never saw, and the repeats of a key held down since
// before it opened. So a double tap on "Bayar" never picks the customer row
// that appeared under the pointer, and a double tap on "Transaksi Baru" never
// opens the tile under it. Judged by the events' own time stamps.
//
// A guard lasts only as long as there is something left to drop: once the
// input goes past the double-click interval with no button and no such key
// down, it ends, so a page armed on every sale does not gather guards.
class OpeningGuard : public QObject {
  Q_OBJECT

 public:
  // From now on `page` drops what is left of the input that opened it.
  static void arm(QWidget* page);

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
