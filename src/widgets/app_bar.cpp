/*
 * Builds a page's top bar in its constructor: an optional back button, a column holding the title
 * and a hidden subtitle row, and a right-hand layout that addAction and addTextAction fill in call
 * order. The back button asks the Navigator found for the bar to go back. The setters only change
 * the labels built here, and paintEvent fills the background white.
 */
#include "widgets/app_bar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "navigation/first_focus.h"
#include "navigation/navigator.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/elided_label.h"

AppBar::AppBar(const QString& title, bool showBack, QWidget* parent) : QWidget(parent) {
  setFixedHeight(AppTheme::kAppBarHeight);
  // The background is painted in paintEvent, so the system background is not needed.
  setAttribute(Qt::WA_NoSystemBackground);
  auto* row = new QHBoxLayout(this);
  // The left margin is 8 beside the 40-wide back button and 16 when the title leads the row.
  row->setContentsMargins(showBack ? 8 : 16, 0, 8, 0);
  row->setSpacing(4);
  if (showBack) {
    back_ = new QToolButton(this);
    back_->setIcon(AppIcons::icon("arrow_back", AppPalette::ink, 22));
    back_->setIconSize(QSize(22, 22));
    back_->setFixedSize(40, 40);
    back_->setCursor(Qt::PointingHandCursor);
    back_->setToolTip(QStringLiteral("Kembali"));
    back_->setAccessibleName(QStringLiteral("Kembali"));
    // Tab focus only, so a mouse click does not leave keyboard focus on the back button.
    back_->setFocusPolicy(Qt::TabFocus);
    FirstFocus::passOver(back_);
    connect(back_, &QToolButton::clicked, this, [this] {
      // When no navigator is found, the click is ignored.
      if (Navigator* navigator = Navigator::of(this)) navigator->back(this);
    });
    row->addWidget(back_);
    row->addSpacing(4);
  }
  title_ = AppText::label(title, 19, QFont::DemiBold, AppPalette::ink, this, -0.1);
  auto* titles = new QVBoxLayout;
  titles->setContentsMargins(0, 0, 0, 0);
  titles->setSpacing(0);
  // The stretches above and below centre the title block in the fixed height, whether the subtitle
  // is shown or not.
  titles->addStretch(1);
  titles->addWidget(title_);
  subtitleRow_ = new QWidget(this);
  auto* subtitleLine = new QHBoxLayout(subtitleRow_);
  subtitleLine->setContentsMargins(0, 0, 0, 0);
  subtitleLine->setSpacing(4);
  subtitleIcon_ = new QLabel(subtitleRow_);
  subtitleLine->addWidget(subtitleIcon_);
  subtitle_ = new ElidedLabel(QString(), subtitleRow_);
  subtitle_->setFont(AppTheme::font(12));
  AppText::setColour(subtitle_, AppPalette::muted);
  subtitleLine->addWidget(subtitle_, 1);
  subtitleRow_->hide();
  titles->addWidget(subtitleRow_);
  titles->addStretch(1);
  row->addLayout(titles, 1);
  actions_ = new QHBoxLayout;
  actions_->setSpacing(4);
  row->addLayout(actions_);
}

void AppBar::setTitle(const QString& title) { title_->setText(title); }

QString AppBar::title() const { return title_->text(); }

void AppBar::setSubtitle(const QString& icon, const QString& text) {
  // An empty icon name clears the pixmap and hides the icon label, leaving the text alone on its
  // line.
  subtitleIcon_->setPixmap(icon.isEmpty() ? QPixmap() : AppIcons::pixmap(icon, AppPalette::muted, 14));
  subtitleIcon_->setVisible(!icon.isEmpty());
  subtitle_->setText(text);
  subtitle_->setToolTip(text);
  // Empty text hides the whole row, icon included.
  subtitleRow_->setVisible(!text.isEmpty());
}

QString AppBar::subtitle() const { return subtitle_->text(); }

QToolButton* AppBar::addAction(const QString& icon, const QString& tooltip) {
  auto* button = new QToolButton(this);
  button->setIcon(AppIcons::icon(icon, AppPalette::inkSoft, 22));
  button->setIconSize(QSize(22, 22));
  button->setFixedSize(40, 40);
  button->setToolTip(tooltip);
  // Icon-only: the tooltip's text is its name for screen readers.
  button->setAccessibleName(tooltip);
  button->setCursor(Qt::PointingHandCursor);
  actions_->addWidget(button);
  return button;
}

QPushButton* AppBar::addTextAction(const QString& text) {
  auto* button = new QPushButton(text, this);
  button->setProperty("variant", QStringLiteral("text"));
  button->setAccessibleName(text);
  button->setCursor(Qt::PointingHandCursor);
  actions_->addWidget(button);
  return button;
}

void AppBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), AppPalette::white);
}
