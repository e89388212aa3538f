/*
 * Tests the claims page: it lists reward claims from the loyalty redemptions route in a pending
 * section and a handed-over section, filters them by chip, and confirms a handover through a
 * dialog that sends a status PUT. The fixture opens the screen and waits until it leaves its
 * loading state, can rewrite every claim's status in the store, and finds the dialog on top.
 * Failures are shown as fixed texts rather than the server's message, and a claim being processed
 * cannot be confirmed a second time. Plain tests check the controller's static stock line, date
 * line and confirm text.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "finance_test_fixture.h"
#include "pos_store.h"
#include "screens/finance/redemption_controller.h"
#include "screens/finance/redemption_screen.h"
#include "widgets/confirm_dialog.h"
#include "support/answer_fence.h"

using devserver::Fault;
using namespace std::chrono_literals;

namespace {

class RedemptionScreenTest : public FinanceFixture {
 protected:
  RedemptionScreen* openScreen() {
    auto* screen = new RedemptionScreen;
    nav.pushRoute(screen);
    // The wait ends on any state other than loading: the list, the empty text or the error.
    EXPECT_TRUE(waitFor([&] { return screen->bodyState() != "loading"; }));
    return screen;
  }

  // Rewrites the status of every claim in the owner's store, so the next load sees the new status.
  void setAllStatuses(const char* status) {
    server.state().write([&](devserver::StoreData& d) {
      for (Json& claim : devserver::posTenant(d, devserver::demo::kOwnerSlug).redemptions) claim["status"] = status;
    });
  }

  // Returns null when whatever is on top is not a ConfirmDialog.
  ConfirmDialog* dialogOnTop() { return qobject_cast<ConfirmDialog*>(nav.currentContext()); }
};

Redemption claimFrom(const Json& json) { return Redemption::fromJson(json); }

TEST_F(RedemptionScreenTest, PendingAndHandedOverClaimsInTheirSections) {
  RedemptionScreen* screen = openScreen();
  // The demo data has three pending claims and two handed over; claim 1 is pending and has a
  // button, while claim 4 is handed over and has none.
  EXPECT_EQ(screen->sectionTitles(), (QStringList{"Menunggu Konfirmasi", "Sudah Diserahkan"}));
  EXPECT_EQ(screen->controller()->pending().size(), 3);
  EXPECT_EQ(screen->controller()->done().size(), 2);
  EXPECT_TRUE(screen->confirmButton(1));
  EXPECT_FALSE(screen->confirmButton(4));  // handed over: no button
  EXPECT_EQ(server.requestsTo("GET", "/loyalty/redemptions").back().rawQuery, "per_page=50&outlet_id=1");

  // The stamp chip adds type=stamp to the query and leaves one pending claim.
  screen->filterChip("stamp")->click();
  ASSERT_TRUE(waitFor([&] { return screen->bodyState() == "list" && screen->controller()->items().size() == 1; }));
  EXPECT_EQ(screen->sectionTitles(), QStringList{"Menunggu Konfirmasi"});
  EXPECT_EQ(server.requestsTo("GET", "/loyalty/redemptions").back().rawQuery, "per_page=50&outlet_id=1&type=stamp");

  // With every claim redeemed, the all chip (empty type) shows only the handed-over section.
  setAllStatuses("redeemed");
  screen->filterChip("")->click();
  ASSERT_TRUE(waitFor([&] { return screen->bodyState() == "list" && screen->controller()->pending().isEmpty(); }));
  EXPECT_EQ(screen->sectionTitles(), QStringList{"Sudah Diserahkan"});

  // A claim of another outlet is not this outlet's.
  Preferences::setInt("outlet_id", devserver::demo::kBranchOutletId);
  screen->load();
  ASSERT_TRUE(waitFor([&] { return screen->bodyState() == "empty"; }));
}

TEST_F(RedemptionScreenTest, ReTappingTheSelectedChipSendsNothing) {
  RedemptionScreen* screen = openScreen();
  const int loads = server.count("GET", "/loyalty/redemptions");
  // The all chip is already selected, so clicking it again sends no request and leaves the chip
  // states as they were.
  screen->filterChip("")->click();
  ASSERT_TRUE(kaveron::test::drainAnswers(server));
  EXPECT_EQ(server.count("GET", "/loyalty/redemptions"), loads);
  EXPECT_TRUE(screen->filterChip("")->isChecked());
  EXPECT_FALSE(screen->filterChip("point")->isChecked());
}

TEST_F(RedemptionScreenTest, LoadFailureShowsTheFixedText) {
  // The server's own message is replaced by a fixed text; because the fault applies once, the
  // retry through load succeeds.
  server.script("GET", "/loyalty/redemptions", Fault::reply(500, Json{{"message", "rahasia server"}}), 1);
  RedemptionScreen* screen = openScreen();
  EXPECT_EQ(screen->bodyState(), "error");
  EXPECT_EQ(*screen->controller()->error(), "Gagal memuat data klaim. Periksa koneksi lalu coba lagi.");
  screen->load();
  ASSERT_TRUE(waitFor([&] { return screen->bodyState() == "list"; }));
}

TEST_F(RedemptionScreenTest, CancelSendsNothing) {
  RedemptionScreen* screen = openScreen();
  screen->confirmButton(1)->click();
  ConfirmDialog* dialog = dialogOnTop();
  ASSERT_TRUE(dialog);
  // Cancelling the dialog sends no PUT and leaves the claim not processing.
  dialog->cancelButton()->click();
  ASSERT_TRUE(kaveron::test::drainAnswers(server));
  EXPECT_EQ(server.count("PUT", "/loyalty/redemptions/{id}/status"), 0);
  EXPECT_FALSE(screen->controller()->isProcessing(1));
}

TEST_F(RedemptionScreenTest, ConfirmSendsTheStatusAndReloads) {
  RedemptionScreen* screen = openScreen();
  const int loads = server.count("GET", "/loyalty/redemptions");
  screen->confirmButton(1)->click();
  ConfirmDialog* dialog = dialogOnTop();
  ASSERT_TRUE(dialog);
  QStringList texts;
  for (QLabel* label : dialog->findChildren<QLabel*>()) texts << label->text();
  EXPECT_TRUE(texts.contains(
      "Serahkan \"Gratis Americano\" ke Andi Pratama?\n\n50 poin sudah dipotong saat pelanggan mengajukan. "
      "Konfirmasi ini menandai barangnya sudah diterima."));
  // The PUT goes to the claim's own path with status redeemed and no query; it is followed by one
  // reload, after which the claim counts as handed over and loses its button.
  dialog->confirmButton()->click();
  ASSERT_TRUE(waitFor([&] {
    return server.count("PUT", "/loyalty/redemptions/{id}/status") == 1 && !screen->controller()->isProcessing(1) &&
           screen->bodyState() == "list";
  }));
  const auto puts = server.requestsTo("PUT", "/loyalty/redemptions/{id}/status");
  ASSERT_EQ(puts.size(), 1u);
  EXPECT_EQ(puts[0].path, "/loyalty/redemptions/1/status");
  EXPECT_EQ(puts[0].json(), (Json{{"status", "redeemed"}}));
  EXPECT_TRUE(puts[0].rawQuery.empty());
  EXPECT_EQ(server.count("GET", "/loyalty/redemptions"), loads + 1);
  EXPECT_EQ(screen->controller()->done().size(), 3);
  EXPECT_FALSE(screen->confirmButton(1));
  EXPECT_TRUE(snackSeen("Klaim Andi Pratama berhasil dikonfirmasi"));
}

TEST_F(RedemptionScreenTest, AFailedConfirmationShowsTheFixedTextAndFreesTheButton) {
  RedemptionScreen* screen = openScreen();
  const int loads = server.count("GET", "/loyalty/redemptions");
  // A failed PUT shows a fixed snack bar text, gives the button back its label and enabled state,
  // and does not reload.
  server.script("PUT", "/loyalty/redemptions/{id}/status", Fault::reply(500, Json{{"message", "rahasia server"}}), 1);
  screen->confirmButton(3)->click();
  ASSERT_TRUE(dialogOnTop());
  dialogOnTop()->confirmButton()->click();
  EXPECT_TRUE(snackSeen("Gagal mengonfirmasi klaim. Coba lagi."));
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->isProcessing(3); }));
  EXPECT_TRUE(screen->confirmButton(3)->isEnabled());
  EXPECT_EQ(screen->confirmButton(3)->text(), "Konfirmasi Penyerahan");
  EXPECT_EQ(server.count("GET", "/loyalty/redemptions"), loads);
}

TEST_F(RedemptionScreenTest, OneClaimIsNeverConfirmedTwiceAtOnce) {
  RedemptionScreen* screen = openScreen();
  // The delayed PUT keeps the first claim in processing long enough to check its busy button and
  // to try a second confirmation.
  server.script("PUT", "/loyalty/redemptions/{id}/status", Fault::delay(400ms), 1);
  const Redemption first = screen->controller()->pending().at(0);
  screen->confirmButton(first.id)->click();
  dialogOnTop()->confirmButton()->click();
  ASSERT_TRUE(waitFor([&] { return server.count("PUT", "/loyalty/redemptions/{id}/status") == 1; }));
  QPushButton* busy = screen->confirmButton(first.id);
  ASSERT_TRUE(busy);
  EXPECT_FALSE(busy->isEnabled());
  EXPECT_EQ(busy->text(), "Memproses...");
  EXPECT_TRUE(screen->confirmButton(3)->isEnabled());  // other cards stay usable
  // A second confirmation of the same claim opens no dialog and sends nothing.
  kaveron::test::runTask(screen->confirmHandover(first));
  EXPECT_FALSE(dialogOnTop());
  ASSERT_TRUE(waitFor([&] { return !screen->controller()->isProcessing(first.id); }));
  EXPECT_EQ(server.count("PUT", "/loyalty/redemptions/{id}/status"), 1);
}

// No stock gives no line; zero or less gives the used-up text in one colour, 1 to 5 gives the
// remaining count in a second colour, and 6 or more gives it in a third.
TEST(RedemptionRulesTest, StockLines) {
  struct Case {
    std::optional<qint64> stock;
    const char* text;  // nullptr: no line
    QRgb colour;
  } cases[] = {
      {std::nullopt, nullptr, 0},
      {0, "Kuota habis setelah ini", 0xFFDC2626u},
      {-2, "Kuota habis setelah ini", 0xFFDC2626u},
      {1, "Sisa kuota 1", 0xFFF59E0Bu},
      {3, "Sisa kuota 3", 0xFFF59E0Bu},
      {5, "Sisa kuota 5", 0xFFF59E0Bu},
      {6, "Sisa kuota 6", 0xFF64748Bu},
      {12, "Sisa kuota 12", 0xFF64748Bu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stock ? *c.stock : -999);
    const auto line = RedemptionController::stockLine(c.stock);
    ASSERT_EQ(line.has_value(), c.text != nullptr);
    if (!line) continue;
    EXPECT_EQ(line->text, c.text);
    EXPECT_EQ(line->colour.rgba(), c.colour);
  }
}

TEST(RedemptionRulesTest, DateLineAndConfirmText) {
  const Json base = {{"id", 1},
                     {"points_used", 4},
                     {"reward_product", {{"name", "Kopi"}, {"reward_type", "stamp"}}},
                     {"customer", {{"name", "Sari"}}}};
  // The times are given in UTC and shown in local time, so the expected texts are built the same
  // way and follow the machine's time zone.
  const QDateTime created = QDateTime(QDate(2026, 12, 10), QTime(2, 15), Qt::UTC).toLocalTime();
  const QDateTime redeemed = QDateTime(QDate(2026, 12, 12), QTime(4, 5), Qt::UTC).toLocalTime();
  const QString createdText = created.toString("dd/MM/yyyy HH:mm");
  const QString redeemedText = redeemed.toString("dd/MM/yyyy HH:mm");
  struct Case {
    const char* status;
    Json redeemedAt, createdAt;
    std::optional<QString> line;
  } cases[] = {
      {"pending", nullptr, "2026-12-10T02:15:00Z", "Diajukan " + createdText},
      {"redeemed", "2026-12-12T04:05:00Z", "2026-12-10T02:15:00Z", "Diserahkan " + redeemedText},
      {"cancelled", nullptr, "2026-12-10T02:15:00Z", "Diserahkan " + createdText},
      {"pending", nullptr, nullptr, std::nullopt},
  };
  // Pending claims are dated by created_at; redeemed ones by redeemed_at. A cancelled claim with
  // no redeemed_at uses created_at under the handed-over prefix, and no created_at gives no line.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Json json = base;
    json["status"] = c.status;
    json["redeemed_at"] = c.redeemedAt;
    json["created_at"] = c.createdAt;
    EXPECT_EQ(RedemptionController::dateLine(claimFrom(json)), c.line);
  }
  Json json = base;
  // The unit after the count comes from the reward type: 4 stamp here, where a point reward reads
  // as "poin".
  EXPECT_EQ(RedemptionController::confirmText(claimFrom(json)),
            "Serahkan \"Kopi\" ke Sari?\n\n4 stamp sudah dipotong saat pelanggan mengajukan. "
            "Konfirmasi ini menandai barangnya sudah diterima.");
}

}  // namespace
