#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <deque>

class QLabel;
class QWidget;

enum class SnackKind { Plain, Success, Error, Warning };

struct SnackBarOptions {
  SnackKind kind = SnackKind::Plain;
  std::chrono::milliseconds duration{4000};
  // Floating bars stand clear of the edges with rounded corners; fixed ones
  // span the bottom edge.
  bool floating = true;
};

// The window's snack bars: one at a time, the rest queued in order. They stand
// above every route, so a page change or a dialog does not cut them short.
class SnackBarHost : public QObject {
  Q_OBJECT

 public:
  explicit SnackBarHost(QWidget* window);

  void show(const QString& text, const SnackBarOptions& options = {});
  // Ends the bar on screen now; the next queued one follows.
  void hideCurrent();
  // Ends the bar on screen and drops the queue.
  void clear();

  bool isShowing() const;
  QString currentText() const;
  SnackKind currentKind() const { return current_.options.kind; }
  int queuedCount() const { return static_cast<int>(queue_.size()); }
  QWidget* currentBar() const;

  // Places the bar again after the window changed size.
  void relayout();

  static QColor background(SnackKind kind);

 signals:
  void shown(const QString& text);
  void hidden(const QString& text);

 private:
  struct Entry {
    QString text;
    SnackBarOptions options;
  };
  void showNext();

  QPointer<QWidget> window_;
  QPointer<QLabel> bar_;
  Entry current_;
  bool showing_ = false;
  std::deque<Entry> queue_;
  QTimer timer_;
};
