#pragma once

#include <QTest>
#include <QWidget>

#include <functional>

#include "navigation/navigator.h"
#include "pos_store.h"
#include "screens/pos/pages/attempt_prompt.h"
#include "screens/pos/checkout/checkout_flow.h"
#include "screens/pos/cashier/pos_controller.h"
#include "support/checkout_fakes.h"
#include "support/stand_in_fixture.h"

// The cashier screen's state and its checkout on a navigator, against the
// stand-in, with a fake receipt printer. No automatic print unless a test
// asks for one.
class CheckoutFixture : public StandInFixture {
 protected:
  void SetUp() override {
    StandInFixture::SetUp();
    nav = new Navigator;
    nav->resize(1280, 800);
    nav->show();
    host = new QWidget;
    nav->pushRoute(host);
    state = new PosController;
    // An edit that would end a payment in doubt asks, as the cashier screen does.
    PosController::Presenter presenter;
    presenter.confirmEndAttempt = [this](PaymentAction action) { return AttemptPrompt::confirmEnd(nav, action); };
    state->setPresenter(std::move(presenter));
    flow = new CheckoutFlow(state, host);
    flow->setReceiptPrinter(&printer);
    server.state().write(
        [&](devserver::StoreData& d) { devserver::posTenant(d, slug).posSettings["auto_print_receipt"] = false; });
  }
  void TearDown() override {
    delete flow;
    delete state;
    delete nav;
    StandInFixture::TearDown();
  }

  static bool waitFor(const std::function<bool()>& done, int ms = 5000) { return QTest::qWaitFor(done, ms); }

  template <typename T>
  T* top() const {
    return qobject_cast<T*>(nav->currentContext());
  }

  static PaymentResult cash(double amount) { return PaymentResult{QStringLiteral("cash"), amount, std::nullopt}; }

  Navigator* nav = nullptr;
  QWidget* host = nullptr;
  PosController* state = nullptr;
  CheckoutFlow* flow = nullptr;
  FakePrinter printer;
};
