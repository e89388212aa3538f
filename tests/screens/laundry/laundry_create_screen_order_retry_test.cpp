// A new laundry order whose save ended without a clear answer, and what the
// cashier does next: the key it goes out under and what the stand-in holds.
#include <gtest/gtest.h>

#include <QPointer>

#include "laundry_fixture.h"
#include "laundry_store.h"
#include "screens/laundry/laundry_item_row_view.h"
#include "services/http/entry_attempt.h"
#include "widgets/confirm_dialog.h"
#include "widgets/progress_button.h"

using devserver::Fault;

namespace {

class LaundryOrderRetryTest : public LaundryFixture {
 protected:
  ConfirmDialog* question() const {
    auto* dialog = qobject_cast<ConfirmDialog*>(nav.currentContext());
    return dialog && dialog->objectName() == QLatin1String("sameEntryDialog") ? dialog : nullptr;
  }
  int posts() const { return requests("POST", "/laundry/orders"); }
  std::vector<double> totalsSince(std::size_t before) {
    return server.state().write([&](devserver::StoreData& d) {
      std::vector<double> totals;
      const auto& orders = devserver::laundryTenant(d, devserver::demo::kLaundrySlug).orders;
      for (std::size_t i = before; i < orders.size(); ++i) totals.push_back(orders[i]["total"].get<double>());
      return totals;
    });
  }
  std::size_t orderCount() {
    return server.state().write([](devserver::StoreData& d) {
      return devserver::laundryTenant(d, devserver::demo::kLaundrySlug).orders.size();
    });
  }

  // Presses "Simpan Kain Masuk", answers the same-entry question with `same`
  // when it comes, and waits for the try to end. Answers whether it came.
  bool save(QPointer<LaundryCreateScreen> page, const RouteHandle& route, bool same = true) {
    const int before = posts();
    QTest::mouseClick(page->submitButton(), Qt::LeftButton);
    EXPECT_TRUE(waitFor([&] { return question() || posts() > before; }));
    const bool asked = question() != nullptr;
    if (asked) (same ? question()->confirmButton() : question()->cancelButton())->click();
    EXPECT_TRUE(waitFor([&] { return route.isGone() || (posts() > before && !page->isSubmitting()); }));
    return asked;
  }
};

// Outcome × next step, as for the cash book: unchanged keeps the key; a
// change asks; the same order keeps the key (taken in once, or refused as a
// changed body when the first stands), another order takes a new key.
TEST_F(LaundryOrderRetryTest, AnEditAfterAnUncertainSaveKeepsTheKeyOnlyForTheSameOrder) {
  enum class Step { RetryUnchanged, EditSameOrder, EditAnotherOrder };
  const struct {
    const char* name;
    bool landed;
    Step step;
    bool asked;
    bool sameKey;
    std::vector<double> held;  // the totals of the orders the stand-in holds afterwards
    bool closed;
  } cases[] = {
      {"502 after apply, retried unchanged", true, Step::RetryUnchanged, false, true, {5000}, true},
      {"502 after apply, edited, same order", true, Step::EditSameOrder, true, true, {5000}, false},
      {"502 after apply, edited, another order", true, Step::EditAnotherOrder, true, false, {5000, 10000}, true},
      {"503 before the route, retried unchanged", false, Step::RetryUnchanged, false, true, {5000}, true},
      {"503 before the route, edited, same order", false, Step::EditSameOrder, true, true, {10000}, true},
      {"503 before the route, edited, another order", false, Step::EditAnotherOrder, true, false, {10000}, true},
  };
  nav.pushRoute(new QWidget);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    nav.popToFirst();
    server.clearRecorded();
    snacks.clear();
    const std::size_t before = orderCount();
    QPointer<LaundryCreateScreen> page = openForm();
    const RouteHandle route = RouteHandle::of(page);
    LaundryItemRowView* row = page->rowViews().at(0);
    type(row->nameField(), "Selimut");
    type(row->priceField(), "5000");

    server.script("POST", "/laundry/orders",
                  c.landed ? Fault::applyThenReply(502, Json{{"message", "Bad Gateway"}})
                           : Fault::reply(503, Json{{"message", "Sedang sibuk"}}),
                  1);
    EXPECT_FALSE(save(page, route));
    ASSERT_FALSE(route.isGone());
    const QString uncertain = QString::fromUtf8(EntryAttempt::kUncertainText);
    EXPECT_TRUE(snacks.contains((c.landed ? QStringLiteral("Bad Gateway\n") : QStringLiteral("Sedang sibuk\n")) + uncertain))
        << snacks.join(" | ").toStdString();

    if (c.step != Step::RetryUnchanged) type(row->qtyField(), "2");
    EXPECT_EQ(save(page, route, c.step != Step::EditAnotherOrder), c.asked);
    EXPECT_EQ(route.isGone(), c.closed);

    const auto sent = server.requestsTo("POST", "/laundry/orders");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_FALSE(sent[0].header("Idempotency-Key").empty());
    EXPECT_EQ(sent[0].header("Idempotency-Key") == sent[1].header("Idempotency-Key"), c.sameKey);
    EXPECT_EQ(sent[1].json()["items"][0]["quantity"].get<double>(), c.step == Step::RetryUnchanged ? 1 : 2);
    EXPECT_EQ(totalsSince(before), c.held);
    if (!c.closed) {
      EXPECT_TRUE(snacks.contains(QStringLiteral("Idempotency-Key reused with a different request\n") + uncertain))
          << snacks.join(" | ").toStdString();
    }
  }
}

}  // namespace
