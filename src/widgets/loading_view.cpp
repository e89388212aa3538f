/*
 * Centres a CircularProgress in the primary colour between two stretches, with a muted caption 12
 * pixels below it only when the caption is not empty.
 */
#include "widgets/loading_view.h"

#include <QLabel>
#include <QVBoxLayout>

#include "theme/app_palette.h"
#include "widgets/app_text.h"
#include "widgets/circular_progress.h"

LoadingView::LoadingView(const QString& caption, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->addStretch(1);
  column->addWidget(new CircularProgress(32, AppPalette::primary, 3, this), 0, Qt::AlignHCenter);
  if (!caption.isEmpty()) {
    column->addSpacing(12);
    column->addWidget(AppText::label(caption, 13, 400, AppPalette::muted, this), 0, Qt::AlignHCenter);
  }
  column->addStretch(1);
}
