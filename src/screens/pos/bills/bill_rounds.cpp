/*
 * Sends the cart to the server as a round of lines on the bill in progress, and keeps the screen
 * state in step with the answer. Each round's body is fingerprinted together with the bill id, and
 * key_ supplies the attempt, with its key, for that fingerprint. follow keeps an open attempt in
 * step as the cart and bill change, and drops it outside bill mode. When a send fails over HTTP or
 * its fate is in doubt, send reads the bill again through refreshBillState. If that bill shows the
 * lines landed, the round counts as added.
 */
#include "screens/pos/bills/bill_rounds.h"

#include <stdexcept>

#include "screens/pos/bills/bill_rules.h"
#include "screens/pos/pos_screen_state.h"
#include "services/app/log_categories.h"
#include "services/http/http_error.h"
#include "services/http/request_fate.h"

namespace {

QString cut(const char* what) { return QString::fromUtf8(what).left(200); }

// The fingerprint joins the bill id and the serialised body with '|', for bill 42 "42|{...}". The
// same cart on another bill, or at another bill version, is therefore a different fingerprint.
QByteArray roundFingerprint(qint64 billId, const Json& body) {
  return AttemptKey<Json>::fingerprintOf(QByteArray::number(billId) + '|' + QByteArray::fromStdString(body.dump()));
}

}  // namespace

BillRounds::BillRounds(PosScreenState* state) : state_(state) {}

void BillRounds::follow() {
  // Outside bill mode there is no round to follow, so any attempt is dropped.
  if (!state_->isBillMode()) {
    key_.reset();
    return;
  }
  // Only an attempt that is already open is given the fingerprint of the current version and cart.
  if (key_.isOpen())
    key_.follow(roundFingerprint(*state_->_activeBillId, BillRules::addItemsBody(state_->_billVersion, state_->_cart)));
}

QCoro::Task<std::optional<OpenBill>> BillRounds::refreshBillState(qint64 billId) {
  const TaskScope::Token alive = scope_.token();
  const quint64 session = state_->billSession();
  std::optional<OpenBill> bill;
  try {
    QCoro::Task<OpenBill> load = state_->saleService().getOpenBill(billId);
    bill = co_await std::move(load);
  } catch (const std::exception& e) {
    qCDebug(lcScreens).noquote() << "[OpenBill] Reading the bill again failed:" << cut(e.what());
  }
  // A failed read and a destroyed owner both give none, and takeBillState is not reached.
  if (!alive || !bill) co_return std::nullopt;
  // The screen has moved on to another bill (or none): not this one's answer.
  if (state_->_activeBillId != billId || state_->billSession() != session) co_return std::nullopt;
  state_->takeBillState(*bill);
  co_return bill;
}

QCoro::Task<BillRounds::Round> BillRounds::send(qint64 billId, quint64 session, QString fixedText) {
  const TaskScope::Token alive = scope_.token();
  // The version, the count of lines already on the bill and the count being sent are all taken
  // before the await. roundApplied later compares the reread bill against them.
  const qint64 sentVersion = state_->_billVersion;
  const qsizetype knownLines = state_->_sentItems.size();
  const qsizetype sentLines = state_->_cart.size();
  const Json body = BillRules::addItemsBody(sentVersion, state_->_cart);
  // The attempt carries both the body that goes out and the key sent with it.
  AttemptKey<Json>::Attempt attempt = key_.attemptFor(roundFingerprint(billId, body), body);
  Round round;
  std::optional<OpenBill> answer;
  std::optional<RequestFate::Kind> fate;
  bool http = false;
  try {
    QCoro::Task<OpenBill> sent = state_->saleService().addBillItems(billId, std::move(attempt.request), attempt.key);
    answer = co_await std::move(sent);
  } catch (const std::exception& e) {
    const auto* httpError = dynamic_cast<const HttpError*>(&e);
    qCWarning(lcScreens).noquote() << "[OpenBill] Adding lines failed:"
                                   << (httpError ? httpError->text().left(200) : cut(e.what()));
    round.message = BillRules::failureText(e, fixedText);
    http = httpError != nullptr;
    fate = RequestFate::of(e);
  }
  // A destroyed owner or a new bill session drops the round before any state is touched. A late
  // success therefore never empties a cart that now belongs to another bill.
  if (!alive || state_->billSession() != session) {
    round.kind = Round::Kind::Dropped;
    co_return round;
  }
  if (answer) {
    // Success ends the attempt, so the next round starts a new one.
    key_.reset();
    state_->takeBillState(*answer);
    state_->clearCartAfterRound();
    round.kind = Round::Kind::Added;
    co_return round;
  }
  // fate is always set here, because answer is only empty after the catch ran. Only a fate
  // concluded as NotApplied is a plain failure; any other counts as uncertain.
  const bool uncertain = key_.conclude(*fate) != RequestFate::Kind::NotApplied;
  // An HTTP failure rereads the bill even when not uncertain, so the state taken by
  // refreshBillState shows the bill as the server now has it.
  if (http || uncertain) {
    QCoro::Task<std::optional<OpenBill>> reread = refreshBillState(billId);
    const std::optional<OpenBill> current = co_await std::move(reread);
    if (!alive || state_->billSession() != session) {
      round.kind = Round::Kind::Dropped;
      co_return round;
    }
    if (uncertain && current && BillRules::roundApplied(sentVersion, knownLines, sentLines, *current)) {
      // The lines reached the bill; only the answer was lost.
      key_.reset();
      state_->clearCartAfterRound();
      round.kind = Round::Kind::Added;
      round.message.clear();
      co_return round;
    }
  }
  // key_ is not reset on the failed and uncertain paths, unlike the two added paths above.
  round.kind = uncertain ? Round::Kind::Uncertain : Round::Kind::Failed;
  co_return round;
}
