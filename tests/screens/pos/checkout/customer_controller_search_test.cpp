// Searches overlap while the cashier types; the list shows the answer to the
// newest one, whatever order the answers come in.
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "screens/pos/checkout/customer_controller.h"
#include "support/answer_fence.h"
#include "support/stand_in_fixture.h"

using namespace std::chrono_literals;

namespace {

class CustomerSearchTest : public StandInFixture {};

// Keeps the controller's order and length, so a comparison against a one-item list also catches a
// stale extra entry.
QStringList names(const QList<Customer>& customers) {
  QStringList out;
  for (const Customer& c : customers) out << c.name;
  return out;
}

TEST_F(CustomerSearchTest, ASlowAnswerToAnOlderSearchDoesNotReplaceTheNewest) {
  CustomerController customers;
  TaskScope scope;
  QSignalSpy loaded(&customers, &CustomerController::customersLoaded);
  scope.start(customers.loadCustomers());
  // The first, unscripted load must answer before any search starts, so the GET /customers count
  // begins at one.
  ASSERT_TRUE(loaded.wait(5000));
  ASSERT_EQ(server.count("GET", "/customers"), 1);

  // Only the next request, the one for "An", is held back 800 ms, so the older search answers
  // after the newer "Andi" search.
  server.script("GET", "/customers", devserver::Fault::delay(800ms), 1);
  customers.onSearchChanged(QStringLiteral("An"));
  // Waiting until the server has seen each search puts both requests out at the same time.
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("GET", "/customers") == 2; }, 5000));
  customers.onSearchChanged(QStringLiteral("Andi"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return server.count("GET", "/customers") == 3; }, 5000));
  // The checks run only after the held answer to "An" has come back, so it has had its chance to
  // overwrite the list.
  ASSERT_TRUE(kaveron::test::drainAnswers(server));

  // A single "Andi Pratama" means the list holds the answer to "Andi", not the later answer to
  // "An".
  EXPECT_EQ(names(customers.customers()), QStringList{"Andi Pratama"});
  EXPECT_FALSE(customers.isLoading());
}

}  // namespace
