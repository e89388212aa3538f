/*
 * Drives the open-bill actions of the cashier screen: saving the cart as a new bill, choosing and
 * continuing an open bill, adding rounds, paying, voiding and leaving. Each public entry only
 * starts a coroutine in scope_. After every await the coroutines recheck the scope token, host_
 * and the bill session, since the cashier may switch bills or the screen may go meanwhile.
 * Requests go through controller_->submission(), mostly wrapped by AttemptPrompt::sendAsking. The
 * PaymentOutcome kind picks which pages pop and which snack or notice shows. CheckoutPages owns
 * the payment pages and hands a confirmed payment back into settleBill.
 */
#include "screens/pos/bills/open_bill_flow.h"

#include <QPushButton>

#include <stdexcept>

#include "models/sale_response.h"
#include "navigation/navigator.h"
#include "navigation/route_handle.h"
#include "screens/pos/bills/bill_info_sheet.h"
#include "screens/pos/bills/bill_rules.h"
#include "screens/pos/bills/open_bills_page.h"
#include "screens/pos/pages/attempt_prompt.h"
#include "screens/pos/pages/payment_page.h"
#include "screens/pos/pages/prepared_success_dialog.h"
#include "screens/pos/pages/success_dialog.h"
#include "screens/pos/pages/uncertain_outcome_notice.h"
#include "screens/pos/cashier/payment_requests.h"
#include "screens/pos/cashier/pos_controller.h"
#include "base/log_categories.h"
#include "theme/app_palette.h"
#include "theme/app_styles.h"
#include "widgets/confirm_dialog.h"
#include "widgets/notice_dialog.h"

namespace {

QString cut(const char* what) { return QString::fromUtf8(what).left(200); }

}  // namespace

OpenBillFlow::OpenBillFlow(PosController* controller, PreparedSuccessDialog* successDialogs, QWidget* host,
                           QObject* parent)
    : QObject(parent), controller_(controller), success_(successDialogs), host_(host), pages_(controller, host) {
  // Confirming on the payment page starts settleBill through confirmSettlement.
  connect(&pages_, &CheckoutPages::paymentConfirmed, this, &OpenBillFlow::confirmSettlement);
}

OpenBillFlow::~OpenBillFlow() = default;

// Each of these only starts the coroutine. The caller gets no result, and the task lives only as
// long as scope_.
void OpenBillFlow::saveOpenBill() { scope_.start(runSaveOpenBill()); }
void OpenBillFlow::showOpenBillsPage() { scope_.start(runShowOpenBillsPage()); }
void OpenBillFlow::addRound() { scope_.start(runAddRound()); }
void OpenBillFlow::voidBill() { scope_.start(runVoidBill()); }
void OpenBillFlow::confirmSettlement(PaymentResult payment) { scope_.start(settleBill(std::move(payment))); }

// A single button works two ways: it adds a round while a bill is in progress, and saves a new
// bill otherwise.
void OpenBillFlow::secondaryAction() {
  if (controller_->isBillMode()) addRound();
  else saveOpenBill();
}

// Without a host there is no navigator, and each helper that needs one then returns without doing
// anything.
Navigator* OpenBillFlow::navigator() const { return host_ ? Navigator::of(host_) : nullptr; }

// On true the blocked text has already been shown as an error snack, so callers only need to stop.
bool OpenBillFlow::refuseWhileSelling() {
  const bool blocked = controller_->isSellingBlocked();
  if (blocked) snack(controller_->blockedText(), true);
  return blocked;
}

QCoro::Task<bool> OpenBillFlow::mayLeaveAttempt(PaymentAction action, qint64 billId) {
  const TaskScope::Token alive = scope_.token();
  // No question is asked when submission reports that nothing would be asked for this action and
  // bill id.
  if (!controller_->submission().wouldAsk(action, billId)) co_return true;
  QCoro::Task<bool> asked = AttemptPrompt::endOpenAttempt(navigator(), &controller_->submission());
  const bool ended = co_await std::move(asked);
  // The answer is yes only if the cashier agreed and the flow still lives. A flow torn down
  // meanwhile counts as no.
  co_return alive&& ended;
}

QCoro::Task<PaymentOutcome> OpenBillFlow::sendAsking(std::function<QCoro::Task<PaymentOutcome>()> send) {
  QCoro::Task<PaymentOutcome> sending =
      AttemptPrompt::sendAsking(navigator(), &controller_->submission(), scope_.token(), std::move(send));
  co_return co_await std::move(sending);
}

bool OpenBillFlow::tellAgedOut(const PaymentOutcome& outcome) {
  if (outcome.kind != PaymentOutcome::Kind::AgedOut) return false;
  // An outcome without an open action is told as a round.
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
  // Pops only when a page is above the bottom one.
  if (nav && nav->canPop()) nav->pop();
}

void OpenBillFlow::refreshOpenBillCount() {
  // The count is loaded in the controller's scope, not this flow's. Nothing is loaded when the
  // kitchen feature is off.
  if (controller_->kitchenEnabled()) controller_->scope().start(controller_->loadOpenBillCount());
}

// Reads the bill again and, while it is still the bill in progress in the same session, gives it
// to controller_->bill(). Failures are only logged at debug level.
QCoro::Task<> OpenBillFlow::refreshBillState(qint64 billId) {
  const TaskScope::Token alive = scope_.token();
  const quint64 session = controller_->bill().session();
  std::optional<OpenBill> bill;
  try {
    QCoro::Task<OpenBill> load = controller_->saleService().getOpenBill(billId);
    bill = co_await std::move(load);
  } catch (const std::exception& e) {
    qCDebug(lcScreens).noquote() << "[OpenBill] Reading the bill again failed:" << cut(e.what());
  }
  if (!alive || !bill) co_return;
  // The screen has moved on to another bill (or none): not this one's answer.
  if (controller_->bill().id() != billId || controller_->bill().session() != session) co_return;
  controller_->bill().take(*bill);
}

// ---- saving the cart as a new bill ----

QCoro::Task<std::optional<BillInfoResult>> OpenBillFlow::askBillInfo() {
  Navigator* nav = navigator();
  if (!nav) co_return std::nullopt;
  auto* sheet = new BillInfoSheet;
  // The retry of a save in doubt goes out as that save: its name and guests.
  if (const PaymentAttempt* open = controller_->submission().uncertainAttempt(PaymentAction::BillSave))
    sheet->showFixed(open->shown.orderName.value_or(QString()), open->shown.guestCount);
  BottomSheetOptions options;
  options.maxWidth = 560;
  QCoro::Task<std::optional<BillInfoResult>> shown = nav->showBottomSheet<BillInfoResult>(sheet, options);
  // A sheet closed without "Buka Bill" gives none.
  std::optional<BillInfoResult> info = co_await std::move(shown);
  co_return info;
}

QCoro::Task<> OpenBillFlow::runSaveOpenBill() {
  // Saving a bill needs the kitchen feature. Without it, nothing happens and nothing is shown.
  if (!controller_->kitchenEnabled() || refuseWhileSelling()) co_return;
  if (controller_->cart().isEmpty()) {
    snack(QStringLiteral("Keranjang kosong"), true);
    co_return;
  }
  const TaskScope::Token alive = scope_.token();
  // A new bill has no id yet, so the attempt is checked against bill id 0.
  QCoro::Task<bool> leaving = mayLeaveAttempt(PaymentAction::BillSave, 0);
  const bool may = co_await std::move(leaving);
  if (!alive || !may) co_return;
  QCoro::Task<std::optional<BillInfoResult>> asked = askBillInfo();
  const std::optional<BillInfoResult> info = co_await std::move(asked);
  if (!alive || !host_ || !info) co_return;
  // The cart may have been paid or emptied while the sheet was open.
  if (controller_->cart().isEmpty() || refuseWhileSelling()) co_return;

  // The request is built when send runs, from the cart and totals as they are then. The sheet's
  // answer is copied into the lambda.
  const auto send = [this, info = *info]() {
    OpenBillRequest request = PaymentRequests::billSave(controller_->cart(), info, controller_->totals());
    return controller_->submission().billSave(std::move(request), PaymentRequests::billSaveShown(info));
  };
  QCoro::Task<PaymentOutcome> sending = sendAsking(send);
  const PaymentOutcome outcome = co_await std::move(sending);
  if (!alive) co_return;
  using Kind = PaymentOutcome::Kind;
  switch (outcome.kind) {
    case Kind::Recorded:
    case Kind::RecordedUnreadable:
      // Both recorded kinds count as saved: the transaction state is cleared, the top page pops
      // and the count and catalogue reload.
      controller_->clearTransactionState();
      closeTopPage();
      refreshOpenBillCount();
      controller_->catalogue().reload();
      snack(QStringLiteral("Bill dibuka"), false);
      break;
    case Kind::Uncertain:
      // Saving the same cart again finds the bill already opened instead of a second one.
      UncertainOutcomeNotice::open(navigator(), UncertainOutcomeNotice::Action::BillSave);
      break;
    case Kind::AgedOut: tellAgedOut(outcome); break;
    case Kind::Refused:
    case Kind::BillClosed:
    // A refusal, a closed bill and a failure all show the outcome's own message.
    case Kind::Failed: snack(outcome.message, true); break;
    case Kind::Busy:
    // Busy and AskFirst show nothing from here.
    case Kind::AskFirst: break;
  }
  // Reached by every outcome kind, but not by the early returns above.
  emit actionFinished(QStringLiteral("save"));
}

// ---- the open-bills page and continuing a bill ----

QCoro::Task<> OpenBillFlow::runShowOpenBillsPage() {
  if (!controller_->kitchenEnabled() || refuseWhileSelling()) co_return;
  Navigator* nav = navigator();
  if (!nav) co_return;
  const TaskScope::Token alive = scope_.token();
  // The loader may be called while the page is up, so it holds a guarded pointer. If the
  // controller is gone it throws instead of using a deleted object.
  QPointer<PosController> controller = controller_;
  auto* page = new OpenBillsPage([controller]() -> QCoro::Task<QList<OpenBill>> {
    if (!controller) throw std::runtime_error("the cashier screen is gone");
    return controller->saleService().listOpenBills();
  });
  page_ = page;
  // Resolves with the bill the cashier picked, or none when the page is left.
  QCoro::Task<std::optional<OpenBill>> shown = nav->push<OpenBill>(page);
  const std::optional<OpenBill> chosen = co_await std::move(shown);
  if (!alive) co_return;
  // The count is refreshed however the page closes, with a bill chosen or not.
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
  // With an attempt open, only the attempt question is asked. The cart question below is then
  // skipped.
  if (controller_->submission().attempt()) {
    // Another bill ends the payment in doubt: asked in its own words.
    QCoro::Task<bool> leaving = mayLeaveAttempt(PaymentAction::Settlement, -1);
    const bool may = co_await std::move(leaving);
    if (!alive || !host_ || !may) co_return;
  } else if (!controller_->cart().isEmpty()) {
    auto* ask = new ConfirmDialog(QStringLiteral("Buka Bill"),
                                  QStringLiteral("Keranjang aktif akan dikosongkan. Lanjutkan?"),
                                  QStringLiteral("Tidak"), QStringLiteral("Lanjutkan"));
    ask->confirmButton()->setStyleSheet(AppStyles::dialogTextButton(AppPalette::primaryDark, AppPalette::primaryTint));
    QCoro::Task<std::optional<bool>> asked = nav->showDialog<bool>(ask);
    const std::optional<bool> go = co_await std::move(asked);
    // A dismissed dialog gives none, which counts like "Tidak".
    if (!alive || !host_ || !go || !*go) co_return;
  }
  // Checked again because selling may have become blocked while a question was open.
  if (refuseWhileSelling()) co_return;
  std::optional<OpenBill> fresh;
  QString failure;
  try {
    // The chosen bill is fetched again by id, so bill mode starts from the server's current state
    // and not from the page's list.
    QCoro::Task<OpenBill> load = controller_->saleService().getOpenBill(bill.id);
    fresh = co_await std::move(load);
  } catch (const std::exception& e) {
    qCWarning(lcScreens).noquote() << "[OpenBill] Loading the bill failed:" << cut(e.what());
    failure = BillRules::failureText(e, QStringLiteral("Gagal memuat bill"));
  }
  if (!alive || !host_) co_return;
  // If selling became blocked during the load, the fetched bill is dropped without a snack.
  if (!fresh || controller_->isSellingBlocked()) {
    if (!fresh) snack(failure, true);
    emit actionFinished(QStringLiteral("continue"));
    co_return;
  }
  // The freshly read bill, not the card's copy, becomes the bill in progress.
  controller_->enterBillMode(*fresh);
  snack(QStringLiteral("Melanjutkan bill: ") + fresh->displayLabel(), false);
  emit actionFinished(QStringLiteral("continue"));
}

// ---- rounds ----

QCoro::Task<PaymentOutcome> OpenBillFlow::sendRound(qint64 billId, QString fixedText) {
  // The bill version and cart are read when send runs, not when sendRound is called.
  const auto send = [this, billId, fixedText]() {
    AddBillItemsRequest request = PaymentRequests::round(controller_->bill().version(), controller_->cart());
    return controller_->submission().round(billId, std::move(request), fixedText);
  };
  QCoro::Task<PaymentOutcome> sending = sendAsking(send);
  co_return co_await std::move(sending);
}

void OpenBillFlow::tellRoundNotAdded(const PaymentOutcome& outcome) {
  using Kind = PaymentOutcome::Kind;
  switch (outcome.kind) {
    case Kind::Uncertain: UncertainOutcomeNotice::open(navigator(), UncertainOutcomeNotice::Action::Round); break;
    case Kind::AgedOut: tellAgedOut(outcome); break;
    case Kind::BillClosed:
      // The lines stay in the cart, to be sold on their own.
      pages_.popToPos();
      controller_->leaveClosedBill();
      refreshOpenBillCount();
      // The notice body says the round met a paid bill; its title is the shared bill-paid text.
      openBillPaidNotice(kRoundOnPaidBillText);
      break;
    case Kind::Busy:
    case Kind::AskFirst: break;
    // Covers Refused, Failed and RecordedUnreadable, each shown with the outcome's message.
    default: snack(outcome.message, true); break;
  }
}

bool OpenBillFlow::takeRound(const PaymentOutcome& outcome, qint64 billId, quint64 session) {
  // An answer about a bill the screen has left is not this bill's.
  const bool same = controller_->bill().id() == billId && controller_->bill().session() == session;
  // A bill carried by the outcome is taken whatever the kind, while the screen is still on that
  // bill. Only a recorded round empties the cart.
  if (same && outcome.bill) controller_->bill().take(*outcome.bill);
  if (outcome.kind != PaymentOutcome::Kind::Recorded) return false;
  if (same) controller_->cart().clearAfterRound();
  // True on Recorded even when the screen has left the bill, so callers check the session before
  // acting on it.
  return true;
}

QCoro::Task<> OpenBillFlow::runAddRound() {
  if (!controller_->isBillMode() || refuseWhileSelling()) co_return;
  if (controller_->cart().isEmpty()) {
    snack(QStringLiteral("Belum ada item baru"), true);
    co_return;
  }
  const TaskScope::Token alive = scope_.token();
  // isBillMode was checked above before the id is read.
  const qint64 billId = *controller_->bill().id();
  const quint64 session = controller_->bill().session();
  QCoro::Task<bool> leaving = mayLeaveAttempt(PaymentAction::Round, billId);
  const bool may = co_await std::move(leaving);
  // A different session means the bill in progress changed while the question was open.
  if (!alive || !may || controller_->bill().session() != session) co_return;
  QCoro::Task<PaymentOutcome> sending = sendRound(billId, QStringLiteral("Gagal menambah pesanan"));
  const PaymentOutcome outcome = co_await std::move(sending);
  if (!alive) co_return;
  const bool added = takeRound(outcome, billId, session);
  // Feedback shows only while the same bill is in progress. Otherwise nothing shows, but
  // actionFinished is still emitted.
  if (controller_->bill().session() == session) {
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
  if (!controller_->isBillMode() || refuseWhileSelling()) return;
  const qint64 billId = *controller_->bill().id();
  // The retry of a settlement in doubt is that settlement: straight to its payment.
  if (controller_->submission().uncertainAttempt(PaymentAction::Settlement, billId)) {
    pages_.showPayment();
    return;
  }
  // A customer without a chosen loyalty type goes to loyalty selection first, as a task in scope_.
  // Otherwise the payment page opens directly.
  if (controller_->cart().customer() && !controller_->cart().loyaltyType()) scope_.start(pages_.showLoyaltySelect());
  else pages_.showPayment();
}

QCoro::Task<> OpenBillFlow::settleBill(PaymentResult payment) {
  // While a submission is running, or once bill mode has ended, the confirmed payment is ignored.
  if (controller_->submission().isBusy() || !controller_->isBillMode()) co_return;
  const TaskScope::Token alive = scope_.token();
  const qint64 billId = *controller_->bill().id();
  const quint64 session = controller_->bill().session();
  // The payment page closes before sending, so the results show over the cashier screen.
  if (PaymentPage* page = pages_.paymentPage()) RouteHandle::of(page).close();

  const QString fixedText = QStringLiteral("Gagal menyelesaikan bill");
  // Lines still in the cart go out as a round first. Settling starts only when takeRound reports
  // the round recorded.
  if (!controller_->cart().isEmpty()) {
    QCoro::Task<PaymentOutcome> sending = sendRound(billId, fixedText);
    const PaymentOutcome round = co_await std::move(sending);
    if (!alive) co_return;
    if (!takeRound(round, billId, session)) {
      // The bill is paid only with the lines on it: the cart keeps them.
      if (controller_->bill().session() == session) tellRoundNotAdded(round);
      emit actionFinished(QStringLiteral("settle"));
      co_return;
    }
    // The round was added but the bill changed meanwhile, so the flow stops without settling and
    // without emitting actionFinished.
    if (controller_->bill().session() != session) co_return;
  }

  const auto send = [this, billId, payment]() {
    // The version is read when send runs, so it already includes the bill state taken from the
    // round just added.
    SettleBillRequest request = PaymentRequests::settlement(controller_->bill().version(), payment, controller_->cart());
    return controller_->submission().settlement(billId, std::move(request),
                                                PaymentRequests::settlementShown(payment, controller_->totals()));
  };
  QCoro::Task<PaymentOutcome> sending = sendAsking(send);
  const PaymentOutcome outcome = co_await std::move(sending);
  if (!alive) co_return;
  Navigator* nav = navigator();
  if (!host_ || !nav) co_return;

  using Kind = PaymentOutcome::Kind;
  switch (outcome.kind) {
    case Kind::Recorded:
      // Without success_ no dialog opens. Bill mode is left only when the dialog asks for a new
      // transaction.
      if (SuccessDialog* done =
              success_ ? success_->open(*outcome.sale, PreparedSuccessDialog::recordedAmountPaid(outcome)) : nullptr)
        connect(done, &SuccessDialog::newTransactionRequested, this, &OpenBillFlow::newTransactionAfterSettle);
      break;
    case Kind::RecordedUnreadable:
      // The payment stands: the bill must not be offered for paying again.
      pages_.popToPos();
      // Bill mode is left only if the bill paid is still the one in progress. The count and
      // catalogue reload either way.
      if (controller_->bill().session() == session) controller_->exitBillMode();
      refreshOpenBillCount();
      controller_->catalogue().reload();
      pages_.showRecordedUnreadable();
      break;
    case Kind::Uncertain:
      // The retry sends the first request word for word, whatever version
      // the bill read again has moved to.
      if (outcome.bill && controller_->bill().id() == billId && controller_->bill().session() == session)
        controller_->bill().take(*outcome.bill);
      UncertainOutcomeNotice::open(nav, UncertainOutcomeNotice::Action::Settlement);
      break;
    case Kind::BillClosed:
      // Paid already, by an earlier try or another till: nothing is charged
      // again, and the bill is no longer one to work on.
      pages_.popToPos();
      // As for an unreadable record: pages pop, and bill mode ends only for the same session.
      if (controller_->bill().session() == session) controller_->exitBillMode();
      refreshOpenBillCount();
      controller_->catalogue().reload();
      openBillPaidNotice(kBillPaidText);
      break;
    case Kind::AgedOut: tellAgedOut(outcome); break;
    case Kind::Refused:
    case Kind::Failed:
      snack(outcome.message, true);
      // The road read the bill again: the next try pays the bill as it is now.
      if (outcome.bill && controller_->bill().id() == billId && controller_->bill().session() == session) {
        controller_->bill().take(*outcome.bill);
      }
      break;
    case Kind::Busy:
    case Kind::AskFirst: break;
  }
  emit actionFinished(QStringLiteral("settle"));
}

// Runs from the success dialog. It leaves bill mode without checking the session.
void OpenBillFlow::newTransactionAfterSettle() {
  pages_.popToPos();
  controller_->exitBillMode();
  refreshOpenBillCount();
  controller_->catalogue().reload();
}

// ---- voiding and leaving ----

QCoro::Task<> OpenBillFlow::runVoidBill() {
  if (!controller_->isBillMode() || refuseWhileSelling()) co_return;
  const TaskScope::Token alive = scope_.token();
  Navigator* nav = navigator();
  if (!nav) co_return;
  const qint64 billId = *controller_->bill().id();
  const quint64 session = controller_->bill().session();
  auto* ask = new ConfirmDialog(QStringLiteral("Batalkan Bill?"),
                                QStringLiteral("Bill ini akan dibatalkan dan tidak bisa dikembalikan."),
                                QStringLiteral("Tidak"), QStringLiteral("Batalkan Bill"));
  QCoro::Task<std::optional<bool>> asked = nav->showDialog<bool>(ask);
  const std::optional<bool> go = co_await std::move(asked);
  // A dismissed dialog counts as no.
  if (!alive || !host_ || !go || !*go) co_return;
  // Another bill, or none, while the question was open.
  if (controller_->bill().session() != session || refuseWhileSelling()) co_return;

  // The void goes straight to the submission, without sendAsking's retry question.
  QCoro::Task<PaymentOutcome> sending = controller_->submission().voidBill(billId);
  const PaymentOutcome outcome = co_await std::move(sending);
  if (!alive) co_return;
  const bool same = controller_->bill().session() == session;
  if (outcome.kind == PaymentOutcome::Kind::Recorded) {
    if (same) controller_->exitBillMode();
    refreshOpenBillCount();
    snack(QStringLiteral("Bill dibatalkan"), false);
    emit actionFinished(QStringLiteral("void"));
    co_return;
  }
  // Busy ends quietly and does not emit actionFinished.
  if (outcome.kind == PaymentOutcome::Kind::Busy) co_return;
  snack(outcome.message, true);
  // Status 400 or 404 ends bill mode. Any other status rereads the bill while it is still in
  // progress. A failure without a status only shows the snack.
  if (outcome.status == 400 || outcome.status == 404) {
    // Already settled or voided elsewhere: nothing is left to work on.
    if (same) controller_->exitBillMode();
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
  // Every notice shares the title PaymentSubmission::kBillPaidText; only the body text differs. It
  // opens with dismissible set to false.
  nav->openDialog(new NoticeDialog(NoticeDialog::Tone::Warning, QString::fromUtf8(PaymentSubmission::kBillPaidText),
                                   QString::fromUtf8(text)),
                  options);
}

void OpenBillFlow::exitBillMode() { scope_.start(runExitBillMode()); }

QCoro::Task<> OpenBillFlow::runExitBillMode() {
  // Like the other bill actions: nothing happens outside bill mode or while selling is blocked.
  if (!controller_->isBillMode() || refuseWhileSelling()) co_return;
  const TaskScope::Token alive = scope_.token();
  const quint64 session = controller_->bill().session();
  // Leaving the bill ends a round or settlement in doubt: only on the cashier's word.
  if (controller_->submission().attempt()) {
    QCoro::Task<bool> asked = AttemptPrompt::endOpenAttempt(navigator(), &controller_->submission());
    const bool ended = co_await std::move(asked);
    // A refusal, a destroyed flow or a changed session keeps the bill open.
    if (!alive || !ended || controller_->bill().session() != session) co_return;
  }
  // With no attempt open, the bill is left at once, without a question.
  controller_->exitBillMode();
}
