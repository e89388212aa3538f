/*
 * Builds the saved-bills page. The constructor shows the scaffold's loading state and starts load,
 * which awaits the caller's loader once and passes the list to present. present swaps the loading
 * state for one card per bill, or for the centred empty text, and then emits loaded. A failed
 * fetch is logged and treated as an empty list. loading_ turns false only inside present, so
 * isEmptyShown is true only after a list has arrived empty or the fetch has failed.
 */
#include "screens/pos/bills/open_bills_page.h"

#include <QDateTime>
#include <QLabel>
#include <QVBoxLayout>

#include "base/log_categories.h"
#include "navigation/route_handle.h"
#include "screens/pos/bills/open_bill_card.h"
#include "services/session/session_clock.h"
#include "theme/app_palette.h"
#include "widgets/app_text.h"
#include "widgets/centered_scroll_area.h"
#include "widgets/page_scaffold.h"

OpenBillsPage::OpenBillsPage(Loader loader, QWidget* parent) : QWidget(parent) {
  setAccessibleName(QStringLiteral("Bill Tersimpan"));
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  scaffold_ = new PageScaffold(QStringLiteral("Bill Tersimpan"), true, this);
  outer->addWidget(scaffold_);
  CenteredScrollArea* scroll = scaffold_->scrollArea();
  scroll->setOuterMargins(16, 16, 16, 16);
  scroll->setMaxColumnWidth(720);
  scroll->column()->setSpacing(12);
  scaffold_->showLoading();
  scope_.start(load(std::move(loader)));
}

bool OpenBillsPage::isEmptyShown() const { return empty_ && !loading_; }

QCoro::Task<> OpenBillsPage::load(Loader loader) {
  // The page can be destroyed while the fetch is awaited, so alive is checked after the await
  // before present touches any widget.
  AliveGuard alive(this);
  QList<OpenBill> bills;
  try {
    QCoro::Task<QList<OpenBill>> fetch = loader();
    bills = co_await std::move(fetch);
  } catch (const std::exception& e) {
    // The page says only that there is nothing to show.
    qCDebug(lcScreens).noquote() << "[OpenBills] Loading failed:" << QString::fromUtf8(e.what()).left(200);
  }
  if (!alive) co_return;
  present(bills);
}

void OpenBillsPage::present(const QList<OpenBill>& bills) {
  loading_ = false;
  CenteredScrollArea* scroll = scaffold_->scrollArea();
  if (bills.isEmpty()) {
    scroll->setVerticallyCentred(true);
    auto* text =
        AppText::label(QString::fromUtf8(kEmptyText), 15, QFont::Medium, AppPalette::muted, scroll->columnWidget());
    text->setAlignment(Qt::AlignCenter);
    empty_ = text;
    scroll->column()->addWidget(text);
  } else {
    // Every card measures its age against this one shared moment, so cards built in the same pass
    // never disagree by a few milliseconds.
    const QDateTime now = QDateTime::fromMSecsSinceEpoch(SessionClock::nowMs());
    for (const OpenBill& bill : bills) {
      auto* card = new OpenBillCard(bill, now, scroll->columnWidget());
      // A click closes this page's route with the card's bill as the result; the caller receives
      // that OpenBill.
      connect(card, &QPushButton::clicked, this, [this, card] { RouteHandle::of(this).closeWith(card->bill()); });
      cards_.append(card);
      scroll->column()->addWidget(card);
    }
    // The stretch pushes the cards to the top of the column; the empty branch centres its text
    // vertically instead.
    scroll->column()->addStretch(1);
  }
  scaffold_->showContent();
  emit loaded();
}
