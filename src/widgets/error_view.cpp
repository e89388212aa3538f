/*
 * Builds a centred column of an error icon in the danger colour and the message, with a text-style
 * retry button only when a callable is given. Equal stretches keep the group vertically centred.
 */
#include "widgets/error_view.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "widgets/app_text.h"

ErrorView::ErrorView(const QString& message, std::function<void()> retry, QWidget* parent) : QWidget(parent) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(24, 24, 24, 24);
  column->addStretch(1);
  auto* icon = new QLabel(this);
  icon->setPixmap(AppIcons::pixmap("error", AppPalette::danger, 44));
  column->addWidget(icon, 0, Qt::AlignHCenter);
  column->addSpacing(12);
  column->addWidget(AppText::paragraph(message, 14, AppPalette::slate, 1.5, Qt::AlignHCenter, this));
  // An empty std::function leaves retry_ null, and retryButton() then returns null.
  if (retry) {
    column->addSpacing(16);
    retry_ = new QPushButton(QStringLiteral("Coba Lagi"), this);
    retry_->setProperty("variant", "text");
    retry_->setCursor(Qt::PointingHandCursor);
    retry_->setIcon(AppIcons::icon("refresh", AppPalette::primary, 18));
    // The callable is moved into the connection, whose context is this view.
    connect(retry_, &QPushButton::clicked, this, std::move(retry));
    column->addWidget(retry_, 0, Qt::AlignHCenter);
  }
  column->addStretch(1);
}
