/*
 * Lays out a page as an app bar over a stacked body. The content widget stays in the stack. Each
 * showLoading, showError or showEmpty call builds a new state view, which showState() adds and
 * switches to while deleting the previous one. showContent() drops the state view and brings the
 * content back. setContent() swaps in a new content widget and shows it at once only if the page
 * is in the content state.
 */
#include "widgets/page_scaffold.h"

#include <QKeySequence>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "theme/app_palette.h"
#include "widgets/app_bar.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/empty_view.h"
#include "widgets/error_view.h"
#include "widgets/loading_view.h"

PageScaffold::PageScaffold(const QString& title, bool showBack, QWidget* parent) : QWidget(parent) {
  // The window colour is painted only because auto-fill is on; without it the page colour would
  // not show behind the body.
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, AppPalette::page);
  setPalette(pal);

  auto* page = new QVBoxLayout(this);
  page->setContentsMargins(0, 0, 0, 0);
  page->setSpacing(0);
  bar_ = new AppBar(title, showBack, this);
  page->addWidget(bar_);

  body_ = new QStackedWidget(this);
  scroll_ = new CenteredScrollArea(body_);
  // Top alignment by default: page content starts under the bar rather than floating mid-screen.
  scroll_->setVerticallyCentred(false);
  content_ = scroll_;
  body_->addWidget(scroll_);
  page->addWidget(body_, 1);
}

QToolButton* PageScaffold::addRefreshAction(std::function<void()> reload) {
  QToolButton* button = bar_->addAction(QStringLiteral("refresh"), QStringLiteral("Muat ulang"));
  button->setAccessibleName(QStringLiteral("Muat ulang"));
  connect(button, &QToolButton::clicked, this, reload);
  // QKeySequence::Refresh is the platform's standard refresh key. WidgetWithChildrenShortcut fires
  // only while focus is inside this page, so another page's shortcut does not reach it.
  auto* shortcut = new QShortcut(QKeySequence::Refresh, this);
  shortcut->setContext(Qt::WidgetWithChildrenShortcut);
  connect(shortcut, &QShortcut::activated, this, std::move(reload));
  return button;
}

void PageScaffold::setContent(QWidget* content) {
  if (content_ == content) return;
  body_->removeWidget(content_);
  // The old content is deleted later and scroll_ is set to null, so scrollArea() returns null once
  // the scroll area has been replaced.
  content_->deleteLater();
  scroll_ = nullptr;
  content_ = content;
  body_->addWidget(content_);
  // In any other state the new content waits in the stack until showContent() is called.
  if (state_ == State::Content) body_->setCurrentWidget(content_);
}

void PageScaffold::showLoading(const QString& caption) { showState(State::Loading, new LoadingView(caption, body_)); }

void PageScaffold::showError(const QString& message, std::function<void()> retry) {
  // errorMessage() returns the stored message only while the state is Error.
  message_ = message;
  showState(State::Error, new ErrorView(message, std::move(retry), body_));
}

void PageScaffold::showEmpty(const QString& icon, const QString& title, const QString& subtitle) {
  showState(State::Empty, new EmptyView(icon, title, subtitle, body_));
}

void PageScaffold::showContent() { showState(State::Content, nullptr); }

void PageScaffold::showState(State state, QWidget* widget) {
  state_ = state;
  // Each show call replaces the previous state view, so repeated calls never stack up views;
  // deleteLater keeps the old one alive until its current event has finished.
  if (stateWidget_) {
    body_->removeWidget(stateWidget_);
    stateWidget_->deleteLater();
  }
  stateWidget_ = widget;
  if (widget) {
    body_->addWidget(widget);
    body_->setCurrentWidget(widget);
  } else {
    body_->setCurrentWidget(content_);
  }
}
