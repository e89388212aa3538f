// From the payment page's confirmation to the success dialog shown, against
// the stand-in, compared with one bare POST "/sales" of the same body through
// a plain QNetworkAccessManager (same headers, a fresh Idempotency-Key each
// time, so the stand-in records a sale on both sides). The bare POST sends its
// body as the client sends every change, unbuffered and not rewindable
// (OneShotBody), so both sides do the same network work and the ratio is what
// the program adds. Both sides walk the same way between their timed spans
// (the cart and payment pages opened and painted before, the pages closed and
// the catalogue reloaded after): a POST sent straight after the last one
// meets a hot connection, threads and caches, and measured about half what
// the same POST takes after the walk. The dialog counts as shown at its Show
// event; nothing polls while a side is timed.
//
// Each round goes as the cashier goes: the cart page opens and is painted,
// the payment page is pushed over it, loads its methods and is painted, the
// cash received is typed, and only then does the clock start, at the press
// of "Konfirmasi Pembayaran". Everything the program does from that press to
// the dialog's Show event (closing the payment page, the cart page exposed
// again, the request, reading the answer, filling and opening the dialog) is
// inside the span.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEventLoop>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUuid>

#include "navigation/navigator.h"
#include "pos_store.h"
#include "screens/pos/checkout/cart_page.h"
#include "screens/pos/checkout/checkout_flow.h"
#include "screens/pos/pages/payment_page.h"
#include "screens/pos/pages/success_dialog.h"
#include "screens/pos/cashier/payment_requests.h"
#include "screens/pos/cashier/pos_controller.h"
#include "services/http/one_shot_body.h"
#include "support/checkout_fakes.h"
#include "support/signed_in_stand_in.h"
#include "support/themed_benchmarks.h"

using Clock = std::chrono::steady_clock;

namespace {

SignedInStandIn& standIn() {
  static SignedInStandIn* s = [] {
    auto* made = new SignedInStandIn;
    // The automatic print starts after the dialog shows; it is not part of
    // this figure.
    made->server.state().write([&](devserver::StoreData& d) {
      devserver::posTenant(d, made->slug).posSettings["auto_print_receipt"] = false;
    });
    return made;
  }();
  return *s;
}

PaymentResult cash(double amount) { return PaymentResult{QStringLiteral("cash"), amount, std::nullopt}; }

// The cashier screen's state and the checkout on a navigator, as the cashier
// tab holds them.
struct Till {
  Till() {
    nav.resize(1280, 800);
    nav.show();
    host = new QWidget;
    nav.pushRoute(host);
    flow = new CheckoutFlow(&state, host);
    flow->setReceiptPrinter(&printer);
  }
  ~Till() { delete flow; }

  // A cart of two untracked lines (the stand-in's stock does not run out
  // over the rounds).
  void fillCart() {
    state.clearTransactionState();
    state.cart().add(demoLine(4, 8000, 2, QStringLiteral("none")));
  }

  // The cart page opened and painted, then the payment page over it (the
  // step the customer page's "Lewati" leads to) with its methods loaded,
  // Rp20.000 typed and painted: the moment before the cashier confirms.
  bool openPaymentPage() {
    fillCart();
    flow->openCartPage();
    if (!waitPainted(flow->cartPage())) return false;
    flow->pages().showPayment();
    PaymentPage* page = flow->paymentPage();
    if (!page || !QTest::qWaitFor([&] { return !page->isLoading(); }, 10000)) return false;
    page->amountField()->setText(QStringLiteral("20000"));
    return waitPainted(page) && page->confirmButton()->isEnabled();
  }

  Navigator nav;
  QWidget* host = nullptr;
  PosController state;
  FakePrinter printer;
  CheckoutFlow* flow = nullptr;

 private:
  // Waits until `widget` (or a part of it) has been painted since now.
  static bool waitPainted(QWidget* widget) {
    if (!widget) return false;
    PaintWatch watch(widget);
    return QTest::qWaitFor([&] { return watch.painted; }, 10000);
  }

  struct PaintWatch : QObject {
    explicit PaintWatch(QWidget* w) : widget(w) { qApp->installEventFilter(this); }
    ~PaintWatch() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
      if (event->type() == QEvent::Paint && widget && watched->isWidgetType() &&
          (watched == widget || widget->isAncestorOf(static_cast<QWidget*>(watched))))
        painted = true;
      return false;
    }
    QPointer<QWidget> widget;
    bool painted = false;
  };
};

Till& till() {
  static Till* t = new Till;
  return *t;
}

// Notes the moment a success dialog is shown and ends the wait for it.
class ShowWatch : public QObject {
 public:
  explicit ShowWatch(QEventLoop* loop) : loop_(loop) { qApp->installEventFilter(this); }
  ~ShowWatch() override { qApp->removeEventFilter(this); }
  Clock::time_point shown;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Show && qobject_cast<SuccessDialog*>(watched)) {
      shown = Clock::now();
      loop_->quit();
    }
    return false;
  }

 private:
  QEventLoop* loop_;
};

void PayToSuccessDialog_subject(benchmark::State& state) {
  standIn();
  Till& t = till();
  for (auto _ : state) {
    if (!t.openPaymentPage()) {
      state.SkipWithError("the payment page did not come up");
      break;
    }
    QPushButton* confirm = t.flow->paymentPage()->confirmButton();
    QEventLoop loop;
    ShowWatch watch(&loop);
    const Clock::time_point start = Clock::now();
    confirm->click();
    loop.exec();
    state.SetIterationTime(std::chrono::duration<double>(watch.shown - start).count());
    SuccessDialog* dialog = t.flow->successDialog();
    if (!dialog || !dialog->isVisible()) {
      state.SkipWithError("no success dialog");
      break;
    }
    // "Transaksi Baru", and the reload after the sale is over before the
    // next round.
    QMetaObject::invokeMethod(dialog->newTransactionButton(), "click");
    if (!QTest::qWaitFor([&] { return t.nav.depth() == 1 && !t.state.catalogue().isLoadingProducts(); }, 10000)) {
      state.SkipWithError("the reload after the sale did not end");
      break;
    }
  }
}

void PayToSuccessDialog_baseline(benchmark::State& state) {
  SignedInStandIn& s = standIn();
  Till& t = till();
  t.fillCart();
  const QByteArray body =
      QByteArray::fromStdString(PaymentRequests::sale(t.state.cart(), t.state.totals(), cash(20000)).toJson().dump());
  QNetworkAccessManager bare;
  for (auto _ : state) {
    // The same walk up to the press as the subject's: a POST that follows
    // the pages' loads and paints meets the threads, caches and connection
    // as the program's does, where one straight after the last is hotter.
    if (!t.openPaymentPage()) {
      state.SkipWithError("the payment page did not come up");
      break;
    }
    QNetworkRequest request = s.bareRequest(QStringLiteral("/sales"));
    request.setRawHeader("Idempotency-Key", QUuid::createUuid().toByteArray(QUuid::WithoutBraces));
    request.setAttribute(QNetworkRequest::DoNotBufferUploadDataAttribute, true);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    const Clock::time_point start = Clock::now();
    auto* upload = new OneShotBody(body);
    QNetworkReply* reply = bare.sendCustomRequest(request, "POST", upload);
    upload->setParent(reply);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const QByteArray answer = reply->readAll();
    auto parsed = nlohmann::ordered_json::parse(answer.constBegin(), answer.constEnd(), nullptr, false);
    benchmark::DoNotOptimize(parsed);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 201) state.SkipWithError("sale refused");
    reply->deleteLater();
    // And the same way back: the pages closed and the catalogue reloaded,
    // as "Transaksi Baru" leaves the subject's till.
    t.flow->pages().popToPos();
    t.state.catalogue().reload();
    if (!QTest::qWaitFor([&] { return t.nav.depth() == 1 && !t.state.catalogue().isLoadingProducts(); }, 10000)) {
      state.SkipWithError("the reload after the sale did not end");
      break;
    }
  }
}

}  // namespace

BENCHMARK(PayToSuccessDialog_baseline)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);
BENCHMARK(PayToSuccessDialog_subject)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(1.0);

int main(int argc, char** argv) { return bench::runThemedBenchmarks(argc, argv); }
