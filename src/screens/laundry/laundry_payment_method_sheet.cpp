/*
 * Builds the payment method sheet as a column: a handle, a title and a divider above one flat
 * button per method from laundryPaymentMethods(). The free function opens the sheet as a bottom
 * sheet on the navigator and waits for its result. Each button closes its route with its method's
 * id, and that id becomes the task's answer.
 */
#include "screens/laundry/laundry_payment_method_sheet.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "navigation/navigator.h"
#include "screens/laundry/laundry_vocabulary.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/widget_parts.h"

LaundryPaymentMethodSheet::LaundryPaymentMethodSheet(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("laundryPaymentSheet"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 12, 0, 16);
  column->setSpacing(0);

  column->addWidget(WidgetParts::sheetHandle(this), 0, Qt::AlignHCenter);
  column->addSpacing(14);

  auto* title = AppText::label(QStringLiteral("Metode Pembayaran"), 17, QFont::Bold, AppPalette::ink, this);
  title->setContentsMargins(20, 0, 20, 0);
  column->addWidget(title);
  column->addSpacing(12);
  column->addWidget(WidgetParts::divider(this));

  for (const LaundryPaymentMethod& method : laundryPaymentMethods()) {
    auto* row = new QPushButton(method.label, this);
    // Each row gets an object name from its method id, so any row can be found by name.
    row->setObjectName(QStringLiteral("payment_") + method.id);
    row->setAccessibleName(method.label);
    row->setIcon(AppIcons::icon(QStringLiteral("payments"), AppPalette::primary, 22));
    row->setIconSize(QSize(22, 22));
    row->setCursor(Qt::PointingHandCursor);
    row->setFont(AppTheme::font(15, QFont::Medium));
    row->setMinimumHeight(52);
    row->setStyleSheet(
        QStringLiteral("QPushButton { text-align: left; padding: 0 20px; border: none; background: transparent;"
                       " color: %1; }"
                       "QPushButton:hover, QPushButton:focus { background: %2; }")
            .arg(AppPalette::css(AppPalette::ink), AppPalette::css(AppPalette::softSurface)));
    // The id is copied into the lambda, so the click does not depend on the loop variable.
    const QString id = method.id;
    // The click closes the route this sheet was opened in, giving the id as its result.
    connect(row, &QPushButton::clicked, this, [this, id] { RouteHandle::of(this).closeWith(id); });
    column->addWidget(row);
    rows_ << row;
  }
}

[[nodiscard]] QCoro::Task<std::optional<QString>> showLaundryPaymentMethodSheet(Navigator* nav) {
  // Without a navigator nothing is opened, and the answer is none.
  if (!nav) co_return std::nullopt;
  RouteHandle sheet = nav->openBottomSheet(new LaundryPaymentMethodSheet);
  QCoro::Task<std::optional<QString>> answer = sheet.result<QString>();
  // The awaited value is passed on as it is, so a sheet closed without a row gives none.
  std::optional<QString> method = co_await std::move(answer);
  co_return method;
}
