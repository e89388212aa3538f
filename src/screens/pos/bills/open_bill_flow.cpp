#include "screens/pos/bills/open_bill_flow.h"

#include <QPushButton>

#include <stdexcept>

#include "base/log_categories.h"
#include "models/sale_response.h"
#include "navigation/navigator.h"
#include "navigation/route_handle.h"
#include "screens/pos/bills/bill_banner.h"
#include "screens/pos/bills/bill_info_sheet.h"
#include "screens/pos/bills/bill_rules.h"
#include "screens/pos/bills/open_bills_page.h"
#include "screens/pos/checkout/attempt_prompt.h"
#include "screens/pos/checkout/cart_page.h"
#include "screens/pos/checkout/checkout_flow.h"
#include "screens/pos/checkout/payment_page.h"
#include "screens/pos/checkout/uncertain_outcome_notice.h"
#include "screens/pos/payment_requests.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos/pos_controller.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "widgets/confirm_dialog.h"
#include "widgets/notice_dialog.h"

namespace {

QString cut(const char* what) { return QString::fromUtf8(what).left(200); }

}  // namespace

OpenBillFlow::OpenBillFlow(PosController* state, CheckoutFlow* checkout, QWidget* host, QObject* parent)
    : QObject(parent), state_(state), checkout_(checkout), host_(host) {
  if (checkout) {
    checkout->setBillHandlers([this](PaymentResult payment) { scope_.start(settleBill(std::move(payment))); },
                              [this] { startBillSettle(); }, [this] { secondaryAction(); });
  }
}

OpenBillFlow::~OpenBillFlow() = default;

OpenBillFlow* OpenBillFlow::attachTo(PosScreen* screen, CheckoutFlow* checkout) {
  auto* flow = new OpenBillFlow(screen->state(), checkout, screen, screen);
  screen->openBillsOpener = [flow](PosScreen*) { flow->showOpenBillsPage(); };
  BillBanner* banner = screen->billBanner();
  connect(banner, &BillBanner::payRequested, flow, &OpenBillFlow::startBillSettle);
  connect(banner, &BillBanner::voidRequested, flow, &OpenBillFlow::voidBill);
  connect(banner, &BillBanner::exitRequested, flow, &OpenBillFlow::exitBillMode);
  return flow;
}

void OpenBillFlow::saveOpenBill() { scope_.start(runSaveOpenBill()); }
void OpenBillFlow::showOpenBillsPage() { scope_.start(runShowOpenBillsPage()); }
void OpenBillFlow::addRound() { scope_.start(runAddRound()); }
void OpenBillFlow::voidBill() { scope_.start(runVoidBill()); }

void OpenBillFlow::secondaryAction() {
  if (state_->isBillMode()) addRound();
  else saveOpenBill();
}

Navigator* OpenBillFlow::navigator() const { return host_ ? Navigator::of(host_) : nullptr; }

bool OpenBillFlow::refuseWhileSelling() {
  const bool blocked = state_->isSellingBlocked();
  if (blocked) snack(state_->blockedText(), true);
  return blocked;
}

QCoro::Task<bool> OpenBillFlow::mayLeaveAttempt(PaymentAction action, qint64 billId) {
  const TaskScope::Token alive = scope_.token();
  if (!state_->submission().wouldAsk(action, billId)) co_return true;
  QCoro::Task<bool> asked = AttemptPrompt::endOpenAttempt(navigator(), &state_->submission());
  const bool ended = co_await std::move(asked);
  co_return alive&& ended;
}

QCoro::Task<PaymentOutcome> OpenBillFlow::sendAsking(std::function<QCoro::Task<PaymentOutcome>()> send) {
  QCoro::Task<PaymentOutcome> sending =
      AttemptPrompt::sendAsking(navigator(), &state_->submission(), scope_.token(), std::move(send));
  co_return co_await std::move(sending);
}

bool OpenBillFlow::tellAgedOut(const PaymentOutcome& outcome) {
  if (outcome.kind != PaymentOutcome::Kind::AgedOut) return false;
  UncertainOutcomeNotice::openAgedOut(navigator(), outcome.openAction.value_or(PaymentAction::Round));
  return true;
}

void OpenBillFlow::snack(const QString& text, bool error) {
  Navigator* nav = navigator();
  if (!nav) return;
  nav->showSnackBar(
      text, SnackBarOptions{error ? SnackKind::Error : SnackKind::Success, std::chrono::milliseconds(4000), true});
}

void OpenBillFlow::closeTopPage() {
  Navigator* nav = navigator();
  if (nav && nav->canPop()) nav->pop();
}

void OpenBillFlow::refreshOpenBillCount() {
  if (state_->kitchenEnabled()) state_->scope().start(state_->loadOpenBillCount());
}

void OpenBillFlow::followCartPage() {
  if (!checkout_) return;
  if (CartPage* page = checkout_->pages().cartPage()) page->setBillLines(state_->bill().sentItems());
}

QCoro::Task<> OpenBillFlow::refreshBillState(qint64 billId) {
  const TaskScope::Token alive = scope_.token();
  const quint64 session = state_->bill().session();
  std::optional<OpenBill> bill;
  try {
    QCoro::Task<OpenBill> load = state_->saleService().getOpenBill(billId);
    bill = co_await std::move(load);
  } catch (const std::exception& e) {
    qCDebug(lcScreens).noquote() << "[OpenBill] Reading the bill again failed:" << cut(e.what());
  }
  if (!alive || !bill) co_return;
  // The screen has moved on to another bill (or none): not this one's answer.
  if (state_->bill().id() != billId || state_->bill().session() != session) co_return;
  state_->bill().take(*bill);
}

// ---- saving the cart as a new bill ----

QCoro::Task<std::optional<BillInfoResult>> OpenBillFlow::askBillInfo() {
  Navigator* nav = navigator();
  if (!nav) co_return std::nullopt;
  auto* sheet = new BillInfoSheet;
  // The retry of a save in doubt goes out as that save: its name and guests.
  if (const PaymentAttempt* open = state_->submission().uncertainAttempt(PaymentAction::BillSave))
    sheet->showFixed(open->shown.orderName.value_or(QString()), open->shown.guestCount);
  BottomSheetOptions options;
  options.maxWidth = 560;
  QCoro::Task<std::optional<BillInfoResult>> shown = nav->showBottomSheet<BillInfoResult>(sheet, options);
  std::optional<BillInfoResult> info = co_await std::move(shown);
  co_return info;
}

QCoro::Task<> OpenBillFlow::runSaveOpenBill() {
  if (!state_->kitchenEnabled() || refuseWhileSelling()) co_return;
  if (state_->cart().isEmpty()) {
    snack(QStringLiteral("Keranjang kosong"), true);
    co_return;
  }
  const TaskScope::Token alive = scope_.token();
  QCoro::Task<bool> leaving = mayLeaveAttempt(PaymentAction::BillSave, 0);
  const bool may = co_await std::move(leaving);
  if (!alive || !may) co_return;
  QCoro::Task<std::optional<BillInfoResult>> asked = askBillInfo();
  const std::optional<BillInfoResult> info = co_await std::move(asked);
  if (!alive || !host_ || !info) co_return;
  // The cart may have been paid or emptied while the sheet was open.
  if (state_->cart().isEmpty() || refuseWhileSelling()) co_return;

  const auto send = [this, info = *info]() {
    PaymentShown shown;
    shown.orderName = info.orderName;
    shown.guestCount = info.guestCount;
    OpenBillRequest request = PaymentRequests::billSave(state_->cart(), info, state_->totals());
    return state_->submission().billSave(std::move(request), std::move(shown));
  };
  QCoro::Task<PaymentOutcome> sending = sendAsking(send);
  const PaymentOutcome outcome = co_await std::move(sending);
  if (!alive) co_return;
  using Kind = PaymentOutcome::Kind;
  switch (outcome.kind) {
    case Kind::Recorded:
    case Kind::RecordedUnreadable:
      state_->clearTransactionState();
      closeTopPage();
      refreshOpenBillCount();
      state_->catalogue().reload();
      snack(QStringLiteral("Bill dibuka"), false);
      break;
    case Kind::Uncertain:
      // Saving the same cart again finds the bill already opened instead of a second one.
      UncertainOutcomeNotice::open(navigator(), UncertainOutcomeNotice::Action::BillSave);
      break;
    case Kind::AgedOut: tellAgedOut(outcome); break;
    case Kind::Refused:
    case Kind::BillClosed:
    case Kind::Failed: snack(outcome.message, true); break;
    case Kind::Busy:
    case Kind::AskFirst: break;
  }
  emit actionFinished(QStringLiteral("save"));
}

// ---- the open-bills page and continuing a bill ----

QCoro::Task<> OpenBillFlow::runShowOpenBillsPage() {
  if (!state_->kitchenEnabled() || refuseWhileSelling()) co_return;
  Navigator* nav = navigator();
  if (!nav) co_return;
  const TaskScope::Token alive = scope_.token();
  QPointer<PosController> state = state_;
  auto* page = new OpenBillsPage([state]() -> QCoro::Task<QList<OpenBill>> {
    if (!state) throw std::runtime_error("the cashier screen is gone");
    return state->saleService().listOpenBills();
  });
  page_ = page;
  QCoro::Task<std::optional<OpenBill>> shown = nav->push<OpenBill>(page);
  const std::optional<OpenBill> chosen = co_await std::move(shown);
  if (!alive) co_return;
  refreshOpenBillCount();
  if (!chosen || !host_) co_return;
  QCoro::Task<> next = continueBill(*chosen);
  co_await std::move(next);
}

QCoro::Task<> OpenBillFlow::continueBill(OpenBill bill) {
  if (refuseWhileSelling()) co_return;
  const TaskScope::Token alive = scope_.token();
  Navigator* nav = navigator();
  if (!nav) co_return;
  if (state_->submission().attempt()) {
    // Another bill ends the payment in doubt: asked in its own words.
    QCoro::Task<bool> leaving = mayLeaveAttempt(PaymentAction::Settlement, -1);
    const bool may = co_await std::move(leaving);
    if (!alive || !host_ || !may) co_return;
  } else if (!state_->cart().isEmpty()) {
    auto* ask = new ConfirmDialog(QStringLiteral("Buka Bill"),
                                  QStringLiteral("Keranjang aktif akan dikosongkan. Lanjutkan?"),
                                  QStringLiteral("Tidak"), QStringLiteral("Lanjutkan"));
    ask->confirmButton()->setStyleSheet(AppStyles::dialogTextButton(AppPalette::primaryDark, AppPalette::primaryTint));
    QCoro::Task<std::optional<bool>> asked = nav->showDialog<bool>(ask);
    const std::optional<bool> go = co_await std::move(asked);
    if (!alive || !host_ || !go || !*go) co_return;
  }
  if (refuseWhileSelling()) co_return;
  std::optional<OpenBill> fresh;
  QString failure;
  try {
    QCoro::Task<OpenBill> load = state_->saleService().getOpenBill(bill.id);
    fresh = co_await std::move(load);
  } catch (const std::exception& e) {
    qCWarning(lcScreens).noquote() << "[OpenBill] Loading the bill failed:" << cut(e.what());
    failure = BillRules::failureText(e, QStringLiteral("Gagal memuat bill"));
  }
  if (!alive || !host_) co_return;
  if (!fresh || state_->isSellingBlocked()) {
    if (!fresh) snack(failure, true);
    emit actionFinished(QStringLiteral("continue"));
    co_return;
  }
  state_->enterBillMode(*fresh);
  snack(QStringLiteral("Melanjutkan bill: ") + fresh->displayLabel(), false);
  emit actionFinished(QStringLiteral("continue"));
}

// ---- rounds ----

QCoro::Task<PaymentOutcome> OpenBillFlow::sendRound(qint64 billId, QString fixedText) {
  const auto send = [this, billId, fixedText]() {
    AddBillItemsRequest request = PaymentRequests::round(state_->bill().version(), state_->cart());
    return state_->submission().round(billId, std::move(request), fixedText);
  };
  QCoro::Task<PaymentOutcome> sending = sendAsking(send);
  co_return co_await std::move(sending);
}

void OpenBillFlow::tellRoundNotAdded(const PaymentOutcome& outcome) {
  followCartPage();
  using Kind = PaymentOutcome::Kind;
  switch (outcome.kind) {
    case Kind::Uncertain: UncertainOutcomeNotice::open(navigator(), UncertainOutcomeNotice::Action::Round); break;
    case Kind::AgedOut: tellAgedOut(outcome); break;
    case Kind::BillClosed:
      // The lines stay in the cart, to be sold on their own.
      if (checkout_) checkout_->pages().popToPos();
      state_->leaveClosedBill();
      refreshOpenBillCount();
      openBillPaidNotice(kRoundOnPaidBillText);
      break;
    case Kind::Busy:
    case Kind::AskFirst: break;
    default: snack(outcome.message, true); break;
  }
}

bool OpenBillFlow::takeRound(const PaymentOutcome& outcome, qint64 billId, quint64 session) {
  // An answer about a bill the screen has left is not this bill's.
  const bool same = state_->bill().id() == billId && state_->bill().session() == session;
  if (same && outcome.bill) state_->bill().take(*outcome.bill);
  if (outcome.kind != PaymentOutcome::Kind::Recorded) return false;
  if (same) state_->cart().clearAfterRound();
  return true;
}

QCoro::Task<> OpenBillFlow::runAddRound() {
  if (!state_->isBillMode() || refuseWhileSelling()) co_return;
  if (state_->cart().isEmpty()) {
    snack(QStringLiteral("Belum ada item baru"), true);
    co_return;
  }
  const TaskScope::Token alive = scope_.token();
  const qint64 billId = *state_->bill().id();
  const quint64 session = state_->bill().session();
  QCoro::Task<bool> leaving = mayLeaveAttempt(PaymentAction::Round, billId);
  const bool may = co_await std::move(leaving);
  if (!alive || !may || state_->bill().session() != session) co_return;
  QCoro::Task<PaymentOutcome> sending = sendRound(billId, QStringLiteral("Gagal menambah pesanan"));
  const PaymentOutcome outcome = co_await std::move(sending);
  if (!alive) co_return;
  const bool added = takeRound(outcome, billId, session);
  if (state_->bill().session() == session) {
    if (added) {
      closeTopPage();
      refreshOpenBillCount();
      snack(QStringLiteral("Pesanan ditambahkan"), false);
    } else {
      tellRoundNotAdded(outcome);
    }
  }
  emit actionFinished(QStringLiteral("add"));
}

// ---- paying the bill ----

void OpenBillFlow::startBillSettle() {
  if (!state_->isBillMode() || refuseWhileSelling() || !checkout_) return;
  const qint64 billId = *state_->bill().id();
  // The retry of a settlement in doubt is that settlement: straight to its payment.
  if (state_->submission().uncertainAttempt(PaymentAction::Settlement, billId)) {
    checkout_->pages().showPayment();
    return;
  }
  if (state_->cart().customer() && !state_->cart().loyaltyType()) scope_.start(checkout_->pages().showLoyaltySelect());
  else checkout_->pages().showPayment();
}

QCoro::Task<> OpenBillFlow::settleBill(PaymentResult payment) {
  if (state_->submission().isBusy() || !state_->isBillMode()) co_return;
  const TaskScope::Token alive = scope_.token();
  const qint64 billId = *state_->bill().id();
  const quint64 session = state_->bill().session();
  if (PaymentPage* page = checkout_ ? checkout_->pages().paymentPage() : nullptr) RouteHandle::of(page).close();

  const QString fixedText = QStringLiteral("Gagal menyelesaikan bill");
  if (!state_->cart().isEmpty()) {
    QCoro::Task<PaymentOutcome> sending = sendRound(billId, fixedText);
    const PaymentOutcome round = co_await std::move(sending);
    if (!alive) co_return;
    if (!takeRound(round, billId, session)) {
      // The bill is paid only with the lines on it: the cart keeps them.
      if (state_->bill().session() == session) tellRoundNotAdded(round);
      emit actionFinished(QStringLiteral("settle"));
      co_return;
    }
    followCartPage();
    if (state_->bill().session() != session) co_return;
  }

  const auto send = [this, billId, payment]() {
    PaymentShown shown;
    shown.paymentMethod = payment.paymentMethod;
    shown.amountPaid = payment.amountPaid;
    shown.total = state_->totals().payableTotal;
    SettleBillRequest request = PaymentRequests::settlement(state_->bill().version(), payment, state_->cart());
    return state_->submission().settlement(billId, std::move(request), std::move(shown));
  };
  QCoro::Task<PaymentOutcome> sending = sendAsking(send);
  const PaymentOutcome outcome = co_await std::move(sending);
  if (!alive) co_return;
  Navigator* nav = navigator();
  if (!host_ || !nav || !checkout_) co_return;

  using Kind = PaymentOutcome::Kind;
  switch (outcome.kind) {
    case Kind::Recorded:
      checkout_->openSuccessDialog(*outcome.sale, CheckoutFlow::recordedAmountPaid(outcome),
                                   [this] { newTransactionAfterSettle(); });
      break;
    case Kind::RecordedUnreadable:
      // The payment stands: the bill must not be offered for paying again.
      checkout_->pages().popToPos();
      if (state_->bill().session() == session) state_->exitBillMode();
      refreshOpenBillCount();
      state_->catalogue().reload();
      checkout_->pages().showRecordedUnreadable();
      break;
    case Kind::Uncertain:
      // The retry sends the first request word for word, whatever version
      // the bill read again has moved to.
      if (outcome.bill && state_->bill().id() == billId && state_->bill().session() == session)
        state_->bill().take(*outcome.bill);
      followCartPage();
      UncertainOutcomeNotice::open(nav, UncertainOutcomeNotice::Action::Settlement);
      break;
    case Kind::BillClosed:
      // Paid already, by an earlier try or another till: nothing is charged
      // again, and the bill is no longer one to work on.
      checkout_->pages().popToPos();
      if (state_->bill().session() == session) state_->exitBillMode();
      refreshOpenBillCount();
      state_->catalogue().reload();
      openBillPaidNotice(kBillPaidText);
      break;
    case Kind::AgedOut: tellAgedOut(outcome); break;
    case Kind::Refused:
    case Kind::Failed:
      snack(outcome.message, true);
      // The road read the bill again: the next try pays the bill as it is now.
      if (outcome.bill && state_->bill().id() == billId && state_->bill().session() == session) {
        state_->bill().take(*outcome.bill);
        followCartPage();
      }
      break;
    case Kind::Busy:
    case Kind::AskFirst: break;
  }
  emit actionFinished(QStringLiteral("settle"));
}

void OpenBillFlow::newTransactionAfterSettle() {
  if (checkout_) checkout_->pages().popToPos();
  state_->exitBillMode();
  refreshOpenBillCount();
  state_->catalogue().reload();
}

// ---- voiding and leaving ----

QCoro::Task<> OpenBillFlow::runVoidBill() {
  if (!state_->isBillMode() || refuseWhileSelling()) co_return;
  const TaskScope::Token alive = scope_.token();
  Navigator* nav = navigator();
  if (!nav) co_return;
  const qint64 billId = *state_->bill().id();
  const quint64 session = state_->bill().session();
  auto* ask = new ConfirmDialog(QStringLiteral("Batalkan Bill?"),
                                QStringLiteral("Bill ini akan dibatalkan dan tidak bisa dikembalikan."),
                                QStringLiteral("Tidak"), QStringLiteral("Batalkan Bill"));
  QCoro::Task<std::optional<bool>> asked = nav->showDialog<bool>(ask);
  const std::optional<bool> go = co_await std::move(asked);
  if (!alive || !host_ || !go || !*go) co_return;
  // Another bill, or none, while the question was open.
  if (state_->bill().session() != session || refuseWhileSelling()) co_return;

  QCoro::Task<PaymentOutcome> sending = state_->submission().voidBill(billId);
  const PaymentOutcome outcome = co_await std::move(sending);
  if (!alive) co_return;
  const bool same = state_->bill().session() == session;
  if (outcome.kind == PaymentOutcome::Kind::Recorded) {
    if (same) state_->exitBillMode();
    refreshOpenBillCount();
    snack(QStringLiteral("Bill dibatalkan"), false);
    emit actionFinished(QStringLiteral("void"));
    co_return;
  }
  if (outcome.kind == PaymentOutcome::Kind::Busy) co_return;
  snack(outcome.message, true);
  if (outcome.status == 400 || outcome.status == 404) {
    // Already settled or voided elsewhere: nothing is left to work on.
    if (same) state_->exitBillMode();
    refreshOpenBillCount();
  } else if (outcome.status && same) {
    QCoro::Task<> reread = refreshBillState(billId);
    co_await std::move(reread);
    if (!alive) co_return;
  }
  emit actionFinished(QStringLiteral("void"));
}

void OpenBillFlow::openBillPaidNotice(const char* text) {
  Navigator* nav = navigator();
  if (!nav) return;
  DialogOptions options;
  options.dismissible = false;
  nav->openDialog(new NoticeDialog(NoticeDialog::Tone::Warning, QString::fromUtf8(PaymentSubmission::kBillPaidText),
                                   QString::fromUtf8(text)),
                  options);
}

void OpenBillFlow::exitBillMode() { scope_.start(runExitBillMode()); }

QCoro::Task<> OpenBillFlow::runExitBillMode() {
  if (!state_->isBillMode() || refuseWhileSelling()) co_return;
  const TaskScope::Token alive = scope_.token();
  const quint64 session = state_->bill().session();
  // Leaving the bill ends a round or settlement in doubt: only on the cashier's word.
  if (state_->submission().attempt()) {
    QCoro::Task<bool> asked = AttemptPrompt::endOpenAttempt(navigator(), &state_->submission());
    const bool ended = co_await std::move(asked);
    if (!alive || !ended || state_->bill().session() != session) co_return;
  }
  state_->exitBillMode();
}
