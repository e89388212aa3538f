#include "screens/pos/bills/open_bill_flow.h"

#include <QPushButton>

#include <stdexcept>

#include "models/sale_response.h"
#include "navigation/navigator.h"
#include "navigation/route_handle.h"
#include "screens/pos/bills/bill_banner.h"
#include "screens/pos/bills/bill_info_sheet.h"
#include "screens/pos/bills/bill_rules.h"
#include "screens/pos/bills/open_bills_page.h"
#include "screens/pos/checkout/cart_screen.h"
#include "screens/pos/checkout/checkout_flow.h"
#include "screens/pos/checkout/payment_sheet.h"
#include "screens/pos/checkout/uncertain_outcome_notice.h"
#include "screens/pos/pos_screen.h"
#include "screens/pos/pos_screen_state.h"
#include "services/app/log_categories.h"
#include "services/http/http_error.h"
#include "services/http/request_fate.h"
#include "theme/app_palette.h"
#include "widgets/confirm_dialog.h"

namespace {

QString cut(const char* what) { return QString::fromUtf8(what).left(200); }

}  // namespace

OpenBillFlow::OpenBillFlow(PosScreenState* state, CheckoutFlow* checkout, QWidget* host, QObject* parent)
    : QObject(parent), state_(state), checkout_(checkout), host_(host), rounds_(state) {
  connect(state, &PosScreenState::cartChanged, this, &OpenBillFlow::followTransaction);
  connect(state, &PosScreenState::transactionChanged, this, &OpenBillFlow::followTransaction);
  connect(state, &PosScreenState::billChanged, this, &OpenBillFlow::followTransaction);
  if (checkout) {
    checkout->setBillHandlers([this](PaymentResult payment) { scope_.start(_settleBill(std::move(payment))); },
                              [this] { _startBillSettle(); }, [this] { secondaryAction(); });
  }
}

OpenBillFlow::~OpenBillFlow() = default;

OpenBillFlow* OpenBillFlow::attachTo(PosScreen* screen, CheckoutFlow* checkout) {
  auto* flow = new OpenBillFlow(screen->state(), checkout, screen, screen);
  screen->openBillsOpener = [flow](PosScreen*) { flow->showOpenBillsPage(); };
  BillBanner* banner = screen->billBanner();
  connect(banner, &BillBanner::payRequested, flow, &OpenBillFlow::_startBillSettle);
  connect(banner, &BillBanner::voidRequested, flow, &OpenBillFlow::voidBill);
  connect(banner, &BillBanner::exitRequested, flow, &OpenBillFlow::_exitBillMode);
  return flow;
}

void OpenBillFlow::saveOpenBill() { scope_.start(_saveOpenBill()); }
void OpenBillFlow::showOpenBillsPage() { scope_.start(_showOpenBillsPage()); }
void OpenBillFlow::addRound() { scope_.start(_addRound()); }
void OpenBillFlow::voidBill() { scope_.start(_voidBill()); }

void OpenBillFlow::secondaryAction() {
  if (state_->isBillMode())
    addRound();
  else
    saveOpenBill();
}

Navigator* OpenBillFlow::navigator() const { return host_ ? Navigator::of(host_) : nullptr; }

bool OpenBillFlow::refuseWhileSelling() {
  const bool selling = state_->_isProcessingPayment || (checkout_ && checkout_->isSelling());
  if (selling) snack(QString::fromUtf8(kBusyText), true);
  return selling;
}

void OpenBillFlow::snack(const QString& text, bool error) {
  Navigator* nav = navigator();
  if (!nav) return;
  nav->showSnackBar(text, SnackBarOptions{error ? SnackKind::Error : SnackKind::Success, std::chrono::milliseconds(4000), true});
}

void OpenBillFlow::closeTopPage() {
  Navigator* nav = navigator();
  if (nav && nav->canPop()) nav->pop();
}

void OpenBillFlow::_refreshOpenBillCount() {
  if (state_->_kitchenEnabled) state_->scope().start(state_->_loadOpenBillCount());
}

void OpenBillFlow::followTransaction() {
  if (saveKey_.isOpen()) {
    saveKey_.follow(BillRules::saveFingerprint(BillRules::saveBody(state_->_cart, state_->_selectedCustomer, BillInfoResult{},
                                                                   state_->_globalDiscountType, state_->_globalDiscountValue,
                                                                   state_->_globalDiscountAmount())));
  }
  rounds_.follow();
  if (!state_->isBillMode()) {
    settleKey_.reset();
    return;
  }
  const qint64 billId = *state_->_activeBillId;
  if (settleKey_.isOpen()) {
    settleKey_.follow(BillRules::settleFingerprint(
        billId, BillRules::settleBody(state_->_billVersion, PaymentResult{}, state_->_loyaltyType, state_->_appliedVoucher)));
  }
}

void OpenBillFlow::followCartPage() {
  if (!checkout_) return;
  if (CartScreen* page = checkout_->pages().cartPage()) page->setBillLines(state_->_sentItems, state_->_billTotal);
}

// ---- saving the cart as a new bill ----

QCoro::Task<std::optional<BillInfoResult>> OpenBillFlow::_askBillInfo() {
  Navigator* nav = navigator();
  if (!nav) co_return std::nullopt;
  BottomSheetOptions options;
  options.maxWidth = 560;
  QCoro::Task<std::optional<BillInfoResult>> shown = nav->showBottomSheet<BillInfoResult>(new BillInfoSheet, options);
  std::optional<BillInfoResult> info = co_await std::move(shown);
  co_return info;
}

QCoro::Task<> OpenBillFlow::_saveOpenBill() {
  if (!state_->_kitchenEnabled || state_->_isBillBusy || refuseWhileSelling()) co_return;
  if (state_->_cart.isEmpty()) {
    snack(QStringLiteral("Keranjang kosong"), true);
    co_return;
  }
  const TaskScope::Token alive = scope_.token();
  QCoro::Task<std::optional<BillInfoResult>> asked = _askBillInfo();
  const std::optional<BillInfoResult> info = co_await std::move(asked);
  if (!alive || !host_ || !info) co_return;
  // The cart may have been paid or emptied while the sheet was open.
  if (state_->_isBillBusy || state_->_cart.isEmpty() || refuseWhileSelling()) co_return;

  state_->setBillBusy(true);
  const Json body = BillRules::saveBody(state_->_cart, state_->_selectedCustomer, *info, state_->_globalDiscountType,
                                        state_->_globalDiscountValue, state_->_globalDiscountAmount());
  AttemptKey<Json>::Attempt attempt = saveKey_.attemptFor(BillRules::saveFingerprint(body), body);
  QString failure;
  std::optional<RequestFate::Kind> fate;
  try {
    QCoro::Task<SaleResponse> sent = state_->saleService().openBill(std::move(attempt.request), attempt.key);
    co_await std::move(sent);
  } catch (const std::exception& e) {
    const auto* http = dynamic_cast<const HttpError*>(&e);
    qCWarning(lcScreens).noquote() << "[OpenBill] Saving failed:" << (http ? http->text().left(200) : cut(e.what()));
    failure = BillRules::failureText(e, QStringLiteral("Gagal membuka bill"));
    fate = RequestFate::of(e);
  }
  if (!alive) co_return;
  state_->setBillBusy(false);
  if (fate && *fate != RequestFate::Kind::Applied) {
    // A refusal ends this key; an uncertain outcome keeps it, so saving the
    // same cart again finds the bill already opened instead of a second one.
    if (saveKey_.conclude(*fate) == RequestFate::Kind::Uncertain)
      UncertainOutcomeNotice::open(navigator(), UncertainOutcomeNotice::Action::BillSave);
    else
      snack(failure, true);
    emit actionFinished(QStringLiteral("save"));
    co_return;
  }
  saveKey_.reset();
  state_->clearTransactionState();
  closeTopPage();
  _refreshOpenBillCount();
  state_->reloadProductsAndStock();
  snack(QStringLiteral("Bill dibuka"), false);
  emit actionFinished(QStringLiteral("save"));
}

// ---- the open-bills page and continuing a bill ----

QCoro::Task<> OpenBillFlow::_showOpenBillsPage() {
  if (!state_->_kitchenEnabled || refuseWhileSelling()) co_return;
  Navigator* nav = navigator();
  if (!nav) co_return;
  const TaskScope::Token alive = scope_.token();
  QPointer<PosScreenState> state = state_;
  auto* page = new OpenBillsPage([state]() -> QCoro::Task<QList<OpenBill>> {
    if (!state) throw std::runtime_error("the cashier screen is gone");
    return state->saleService().listOpenBills();
  });
  page_ = page;
  QCoro::Task<std::optional<OpenBill>> shown = nav->push<OpenBill>(page);
  const std::optional<OpenBill> chosen = co_await std::move(shown);
  if (!alive) co_return;
  _refreshOpenBillCount();
  if (!chosen || !host_) co_return;
  QCoro::Task<> next = _continueBill(*chosen);
  co_await std::move(next);
}

QCoro::Task<> OpenBillFlow::_continueBill(OpenBill bill) {
  if (refuseWhileSelling()) co_return;
  const TaskScope::Token alive = scope_.token();
  Navigator* nav = navigator();
  if (!nav) co_return;
  if (!state_->_cart.isEmpty()) {
    auto* ask = new ConfirmDialog(QStringLiteral("Buka Bill"), QStringLiteral("Keranjang aktif akan dikosongkan. Lanjutkan?"),
                                  QStringLiteral("Tidak"), QStringLiteral("Lanjutkan"));
    ask->confirmButton()->setStyleSheet(
        QStringLiteral("QPushButton { background: transparent; color: %1; border: none; padding: 0 14px; }"
                       "QPushButton:hover { background: %2; border-radius: 10px; }")
            .arg(AppPalette::css(AppPalette::primaryDark), AppPalette::css(AppPalette::primaryTint)));
    QCoro::Task<std::optional<bool>> asked = nav->showDialog<bool>(ask);
    const std::optional<bool> go = co_await std::move(asked);
    if (!alive || !host_ || !go || !*go) co_return;
    if (refuseWhileSelling()) co_return;
  }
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
  if (!fresh) {
    snack(failure, true);
    emit actionFinished(QStringLiteral("continue"));
    co_return;
  }
  rounds_.reset();
  settleKey_.reset();
  state_->enterBillMode(*fresh);
  snack(QStringLiteral("Melanjutkan bill: ") + fresh->displayLabel(), false);
  emit actionFinished(QStringLiteral("continue"));
}

// ---- rounds ----

QCoro::Task<> OpenBillFlow::_addRound() {
  if (state_->_isBillBusy || !state_->isBillMode() || refuseWhileSelling()) co_return;
  if (state_->_cart.isEmpty()) {
    snack(QStringLiteral("Belum ada item baru"), true);
    co_return;
  }
  const TaskScope::Token alive = scope_.token();
  const qint64 billId = *state_->_activeBillId;
  const quint64 session = state_->billSession();
  state_->setBillBusy(true);
  QCoro::Task<Round> sending = rounds_.send(billId, session, QStringLiteral("Gagal menambah pesanan"));
  const Round round = co_await std::move(sending);
  if (!alive) co_return;
  state_->setBillBusy(false);
  switch (round.kind) {
    case Round::Kind::Added:
      closeTopPage();
      _refreshOpenBillCount();
      snack(QStringLiteral("Pesanan ditambahkan"), false);
      break;
    case Round::Kind::Failed:
      followCartPage();
      snack(round.message, true);
      break;
    case Round::Kind::Uncertain:
      followCartPage();
      UncertainOutcomeNotice::open(navigator(), UncertainOutcomeNotice::Action::Round);
      break;
    case Round::Kind::Dropped:
      break;
  }
  emit actionFinished(QStringLiteral("add"));
}

// ---- paying the bill ----

void OpenBillFlow::_startBillSettle() {
  if (!state_->isBillMode() || state_->_isBillBusy || refuseWhileSelling() || !checkout_) return;
  if (state_->_selectedCustomer && !state_->_loyaltyType)
    scope_.start(checkout_->pages().showLoyaltySelect());
  else
    checkout_->pages().showPayment();
}

QCoro::Task<> OpenBillFlow::_settleBill(PaymentResult payment) {
  if (state_->_isProcessingPayment || !state_->isBillMode()) co_return;
  const TaskScope::Token alive = scope_.token();
  const qint64 billId = *state_->_activeBillId;
  const quint64 session = state_->billSession();
  state_->setProcessingPayment(true);
  if (PaymentSheet* page = checkout_ ? checkout_->pages().paymentPage() : nullptr) RouteHandle::of(page).close();

  const QString fixedText = QStringLiteral("Gagal menyelesaikan bill");
  if (!state_->_cart.isEmpty()) {
    QCoro::Task<Round> sending = rounds_.send(billId, session, fixedText);
    const Round round = co_await std::move(sending);
    if (!alive) co_return;
    if (round.kind != Round::Kind::Added) {
      state_->setProcessingPayment(false);
      if (round.kind == Round::Kind::Failed) {
        followCartPage();
        snack(round.message, true);
      } else if (round.kind == Round::Kind::Uncertain) {
        followCartPage();
        UncertainOutcomeNotice::open(navigator(), UncertainOutcomeNotice::Action::Round);
      }
      emit actionFinished(QStringLiteral("settle"));
      co_return;
    }
    followCartPage();
  }

  const Json body = BillRules::settleBody(state_->_billVersion, payment, state_->_loyaltyType, state_->_appliedVoucher);
  AttemptKey<Json>::Attempt attempt = settleKey_.attemptFor(BillRules::settleFingerprint(billId, body), body);
  // A retry after an uncertain outcome pays as the first attempt did.
  const double amountPaid = attempt.request.value("amount_paid", double(payment.amountPaid));
  std::optional<SaleResponse> sale;
  QString failure;
  std::optional<RequestFate::Kind> fate;
  bool http = false;
  try {
    QCoro::Task<SaleResponse> sent = state_->saleService().settleBill(billId, std::move(attempt.request), attempt.key);
    sale = co_await std::move(sent);
  } catch (const std::exception& e) {
    const auto* httpError = dynamic_cast<const HttpError*>(&e);
    qCWarning(lcScreens).noquote() << "[OpenBill] Settling failed:"
                                   << (httpError ? httpError->text().left(200) : cut(e.what()));
    failure = BillRules::failureText(e, fixedText);
    http = httpError != nullptr;
    fate = RequestFate::of(e);
  }
  if (!alive) co_return;
  state_->setProcessingPayment(false);
  Navigator* nav = navigator();
  if (!host_ || !nav || !checkout_) co_return;

  if (fate) fate = settleKey_.conclude(*fate);
  if (fate == RequestFate::Kind::Applied) {
    // The payment stands: the bill must not be offered for paying again.
    checkout_->pages().popToPos();
    if (state_->billSession() == session) state_->exitBillMode();
    _refreshOpenBillCount();
    state_->reloadProductsAndStock();
    checkout_->pages().showRecordedUnreadable();
    emit actionFinished(QStringLiteral("settle"));
    co_return;
  }
  if (fate == RequestFate::Kind::Uncertain) {
    // Not read again: the retry must carry the version the first try did,
    // so that it is the same request and gets the first answer.
    followCartPage();
    UncertainOutcomeNotice::open(nav, UncertainOutcomeNotice::Action::Settlement);
    emit actionFinished(QStringLiteral("settle"));
    co_return;
  }
  if (!sale) {
    snack(failure, true);
    if (http && state_->billSession() == session) {
      QCoro::Task<std::optional<OpenBill>> reread = rounds_.refreshBillState(billId);
      co_await std::move(reread);
      if (!alive) co_return;
      followCartPage();
    }
    emit actionFinished(QStringLiteral("settle"));
    co_return;
  }
  settleKey_.reset();
  checkout_->openSuccessDialog(*sale, amountPaid, [this] { newTransactionAfterSettle(); });
  emit actionFinished(QStringLiteral("settle"));
}

void OpenBillFlow::newTransactionAfterSettle() {
  if (checkout_) checkout_->pages().popToPos();
  state_->exitBillMode();
  _refreshOpenBillCount();
  state_->reloadProductsAndStock();
}

// ---- voiding and leaving ----

QCoro::Task<> OpenBillFlow::_voidBill() {
  if (state_->_isBillBusy || !state_->isBillMode() || refuseWhileSelling()) co_return;
  const TaskScope::Token alive = scope_.token();
  Navigator* nav = navigator();
  if (!nav) co_return;
  const qint64 billId = *state_->_activeBillId;
  const quint64 session = state_->billSession();
  auto* ask = new ConfirmDialog(QStringLiteral("Batalkan Bill?"),
                                QStringLiteral("Bill ini akan dibatalkan dan tidak bisa dikembalikan."),
                                QStringLiteral("Tidak"), QStringLiteral("Batalkan Bill"));
  QCoro::Task<std::optional<bool>> asked = nav->showDialog<bool>(ask);
  const std::optional<bool> go = co_await std::move(asked);
  if (!alive || !host_ || !go || !*go) co_return;
  // Another bill, or none, while the question was open.
  if (state_->billSession() != session || state_->_isBillBusy || refuseWhileSelling()) co_return;

  state_->setBillBusy(true);
  QString failure;
  std::optional<int> status;
  bool http = false;
  try {
    QCoro::Task<> sent = state_->saleService().voidOpenBill(billId);
    co_await std::move(sent);
  } catch (const HttpError& e) {
    qCWarning(lcScreens).noquote() << "[OpenBill] Voiding failed:" << e.text().left(200);
    failure = BillRules::failureText(e, QStringLiteral("Gagal membatalkan bill"));
    status = e.status();
    http = true;
  } catch (const std::exception& e) {
    qCWarning(lcScreens).noquote() << "[OpenBill] Voiding failed:" << cut(e.what());
    failure = BillRules::failureText(e, QStringLiteral("Gagal membatalkan bill"));
  }
  if (!alive) co_return;
  state_->setBillBusy(false);
  const bool same = state_->billSession() == session;
  if (failure.isEmpty()) {
    if (same) state_->exitBillMode();
    _refreshOpenBillCount();
    snack(QStringLiteral("Bill dibatalkan"), false);
    emit actionFinished(QStringLiteral("void"));
    co_return;
  }
  snack(failure, true);
  if (status == 400 || status == 404) {
    // Already settled or voided elsewhere: nothing is left to work on.
    if (same) state_->exitBillMode();
    _refreshOpenBillCount();
  } else if (http && same) {
    QCoro::Task<std::optional<OpenBill>> reread = rounds_.refreshBillState(billId);
    co_await std::move(reread);
    if (!alive) co_return;
  }
  emit actionFinished(QStringLiteral("void"));
}

void OpenBillFlow::_exitBillMode() {
  if (!state_->isBillMode() || refuseWhileSelling()) return;
  rounds_.reset();
  settleKey_.reset();
  state_->exitBillMode();
}
