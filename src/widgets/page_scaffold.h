#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class AppBar;
class CenteredScrollArea;
class QStackedWidget;
class QToolButton;

// The frame every page shares: the app bar on top and, under it, one of four
// states in place — loading, the failure with "Coba Lagi", an empty view, or
// the content (by default a centred scroll area whose column the page fills;
// setContent() puts a widget of the page's own there instead).
class PageScaffold : public QWidget {
  Q_OBJECT

 public:
  enum class State { Loading, Error, Empty, Content };

  explicit PageScaffold(const QString& title, bool showBack = true, QWidget* parent = nullptr);

  AppBar* appBar() const { return bar_; }
  // A desktop has no pull-down gesture: pages that reload offer this action
  // (with F5) instead. Calls `reload` on a click or the key.
  QToolButton* addRefreshAction(std::function<void()> reload);

  CenteredScrollArea* scrollArea() const { return scroll_; }
  // Replaces the scroll area as the content (the scaffold takes ownership).
  void setContent(QWidget* content);
  QWidget* content() const { return content_; }

  void showLoading(const QString& caption = QString());
  // `retry` empty: no button.
  void showError(const QString& message, std::function<void()> retry = {});
  void showEmpty(const QString& icon, const QString& title, const QString& subtitle = QString());
  void showContent();

  State state() const { return state_; }
  // The widget that shows the current non-content state (null for content).
  QWidget* stateWidget() const { return stateWidget_; }
  QString errorMessage() const { return state_ == State::Error ? message_ : QString(); }

 private:
  void showState(State state, QWidget* widget);

  AppBar* bar_;
  QStackedWidget* body_;
  CenteredScrollArea* scroll_;
  QWidget* content_;
  QWidget* stateWidget_ = nullptr;
  QString message_;
  State state_ = State::Content;
};
