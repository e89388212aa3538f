/*
 * Builds the tappable card for one sale in the history list: a header with an icon, the invoice,
 * the date and a status badge, then item lines as HistoryScreenState allows with a "+N item
 * lainnya" note, and a footer with the payment chip and the grand total. The sale is copied into
 * sale_, so sale() still answers after the caller's object is gone. A left-button release inside
 * the card and Return, Enter or Space all go through activate(), which calls the stored callback.
 * Focus changes only swap the border colour between primary and the plain border.
 */
#include "screens/sales/sale_card.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "models/formatters.h"
#include "screens/sales/history_screen_state.h"
#include "screens/sales/sale_labels.h"
#include "screens/sales/sale_widgets.h"
#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/app_text.h"
#include "widgets/elided_label.h"

SaleCard::SaleCard(const SaleResponse& sale, std::function<void()> onTap, QWidget* parent)
    : RoundedBox(AppPalette::white, AppPalette::border, 16, parent), sale_(sale), onTap_(std::move(onTap)) {
  setObjectName(QStringLiteral("saleCard"));
  setCursor(Qt::PointingHandCursor);
  // StrongFocus lets the card take focus by Tab and by click; keyPressEvent and the focus border
  // both depend on it.
  setFocusPolicy(Qt::StrongFocus);
  setAccessibleName(sale.invoiceNumber);
  // The description joins the status word and the formatted grand total, e.g. "Selesai, " followed
  // by the rupiah text.
  setAccessibleDescription(HistoryLabels::_statusLabel(sale.status) + QStringLiteral(", ") + formatRupiah(sale.grandTotal));

  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(14, 14, 14, 14);
  column->setSpacing(10);

  auto* head = new QHBoxLayout;
  head->setSpacing(12);
  head->addWidget(SaleWidgets::iconSquare(QStringLiteral("receipt_long"), AppPalette::primary, AppPalette::primaryTint, 40, this),
                  0, Qt::AlignTop);
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  auto* invoice = new ElidedLabel(sale.invoiceNumber, this);
  invoice->setObjectName(QStringLiteral("invoice"));
  invoice->setFont(AppTheme::font(14.5, QFont::Bold));
  invoice->setStyleSheet(QStringLiteral("color: %1;").arg(AppPalette::css(AppPalette::ink)));
  titles->addWidget(invoice);
  QLabel* when = AppText::label(HistoryLabels::_formatDate(sale.createdAt), 12.5, QFont::Normal, AppPalette::muted, this);
  when->setObjectName(QStringLiteral("date"));
  titles->addWidget(when);
  head->addLayout(titles, 1);
  QLabel* status = SaleWidgets::badge(HistoryLabels::_statusLabel(sale.status), HistoryLabels::_statusColor(sale.status),
                                      0.10, this);
  status->setObjectName(QStringLiteral("status"));
  head->addWidget(status, 0, Qt::AlignTop);
  column->addLayout(head);
  column->addWidget(SaleWidgets::divider(this));

  // With no items, neither item lines nor the second divider are added, so the header's divider
  // sits straight above the stretch and the footer.
  if (!sale.items.isEmpty()) {
    // The first `shown` items get a line each and the rest are only counted: if shownItemLines
    // gave 3 for 5 items and furtherItemLines gave 2, the card shows three lines and "+2 item
    // lainnya".
    const int shown = HistoryScreenState::shownItemLines(int(sale.items.size()));
    for (int i = 0; i < shown; ++i) {
      const SaleItemResponse& item = sale.items[i];
      auto* line = new QHBoxLayout;
      line->setSpacing(8);
      // Name and quantity share one eliding label, e.g. "Kopi x2". With stretch 1 it takes the
      // spare width, so a long name is cut instead of pushing the subtotal off the row.
      auto* name = new ElidedLabel(item.productName + QStringLiteral(" x") + QString::number(item.quantity), this);
      name->setObjectName(QStringLiteral("itemLine"));
      name->setFont(AppTheme::font(13));
      name->setStyleSheet(QStringLiteral("color: %1;").arg(AppPalette::css(AppPalette::inkSoft)));
      line->addWidget(name, 1);
      line->addWidget(AppText::label(formatRupiah(item.subtotal), 13, QFont::Medium, AppPalette::inkSoft, this));
      column->addLayout(line);
    }
    // The count is scoped to this if, and the note is added only when it is above zero.
    if (const int further = HistoryScreenState::furtherItemLines(int(sale.items.size())); further > 0) {
      QLabel* more = AppText::label(QStringLiteral("+%1 item lainnya").arg(further), 12.5, QFont::Normal,
                                    AppPalette::muted, this);
      more->setObjectName(QStringLiteral("moreItems"));
      QFont italic = more->font();
      italic.setItalic(true);
      more->setFont(italic);
      column->addWidget(more);
    }
    column->addWidget(SaleWidgets::divider(this));
  }
  // The stretch keeps the footer at the bottom when the card is given more height than its content
  // needs.
  column->addStretch(1);

  auto* foot = new QHBoxLayout;
  foot->setSpacing(8);
  QWidget* method = SaleWidgets::chip(QStringLiteral("payments"), HistoryLabels::_paymentLabel(sale.paymentMethod),
                                      AppPalette::slate, AppPalette::softSurface, this);
  method->setObjectName(QStringLiteral("method"));
  foot->addWidget(method);
  foot->addStretch(1);
  QLabel* total = AppText::label(formatRupiah(sale.grandTotal), 15.5, QFont::Bold, AppPalette::ink, this);
  total->setObjectName(QStringLiteral("total"));
  foot->addWidget(total);
  column->addLayout(foot);
}

void SaleCard::activate() {
  // onTap_ may be empty; the test skips the call, since calling an empty std::function throws
  // std::bad_function_call.
  if (onTap_) onTap_();
}

void SaleCard::mouseReleaseEvent(QMouseEvent* event) {
  // Only a left-button release inside the card counts, so dragging off the card before letting go
  // cancels the tap. Any other release goes to RoundedBox.
  if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
    activate();
    return;
  }
  RoundedBox::mouseReleaseEvent(event);
}

void SaleCard::keyPressEvent(QKeyEvent* event) {
  // Return, Enter and Space activate the card and are consumed here; every other key passes to
  // RoundedBox.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) {
    activate();
    return;
  }
  RoundedBox::keyPressEvent(event);
}

void SaleCard::focusInEvent(QFocusEvent* event) {
  // Focus shows a primary border and keeps the white fill.
  setColours(AppPalette::white, AppPalette::primary);
  RoundedBox::focusInEvent(event);
}

void SaleCard::focusOutEvent(QFocusEvent* event) {
  // Restores the border colour the constructor gave, so an unfocused card looks like a new one.
  setColours(AppPalette::white, AppPalette::border);
  RoundedBox::focusOutEvent(event);
}
