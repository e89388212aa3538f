/*
 * Small theme-styled widget factories with fixed sizes, and a helper that empties a layout and its
 * nested layouts.
 */
#include "widgets/widget_parts.h"

#include <QFrame>
#include <QLayout>
#include <QScrollArea>

#include "theme/app_palette.h"
#include "theme/app_styles.h"

namespace WidgetParts {

QFrame* divider(QWidget* parent) {
  auto* line = new QFrame(parent);
  line->setFixedHeight(1);
  line->setStyleSheet(QStringLiteral("background: %1; border: none;").arg(AppPalette::css(AppPalette::border)));
  return line;
}

QFrame* sheetHandle(QWidget* parent) {
  auto* handle = new QFrame(parent);
  handle->setFixedSize(40, 4);
  handle->setStyleSheet(AppStyles::fill(AppPalette::lineStrong, 2));
  return handle;
}

QScrollArea* plainScrollArea(QWidget* content, QWidget* parent) {
  auto* scroll = new QScrollArea(parent);
  scroll->setFrameShape(QFrame::NoFrame);
  scroll->setWidgetResizable(true);
  scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // A null content leaves the area empty for the caller to fill later with setWidget.
  if (content) scroll->setWidget(content);
  scroll->setStyleSheet(AppStyles::transparentScrollPage());
  return scroll;
}

void clearLayout(QLayout* layout) {
  // takeAt(0) runs until it returns null, emptying the layout front to back. A nested layout is
  // emptied before its item is deleted, and a spacer item is only deleted.
  while (QLayoutItem* item = layout->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    if (QLayout* inner = item->layout()) clearLayout(inner);
    delete item;
  }
}

}  // namespace WidgetParts
