/*
 * Checks the static rules of the transaction detail controller and ReceiptData::forReprint on
 * sales built from sale_fixtures JSON, with no screen and no server. The two rule tests are
 * tables, and each failure message names the case that failed.
 */
#include <gtest/gtest.h>

#include "models/receipt_data.h"
#include "sale_fixtures.h"
#include "screens/sales/transaction_detail_controller.h"

using sale_fixtures::saleJson;

namespace {

// The reprint's record: the stored amounts, no add-on lines, "Kasir" as the
// cashier.
TEST(TransactionDetailReprint, TheReprintRecord) {
  Json json = saleJson(3, "completed", "cash", 25000, "2026-12-15T02:00:00Z", 1);
  json["amount_paid"] = 30000;
  json["change_amount"] = 5000;
  // A priced-free add-on and a variant are set on the only item. The reprint must drop the add-on
  // but keep the variant name.
  json["items"][0]["modifiers"] = Json::array({Json{{"option_name", "Keju"}, {"quantity", 1}}});
  json["items"][0]["variant_name"] = "Large";
  const ReceiptData d = ReceiptData::forReprint(SaleResponse::fromJson(json));
  EXPECT_EQ(d.amountPaid, 30000.0);
  EXPECT_EQ(d.changeAmount, 5000.0);
  EXPECT_EQ(d.cashierName, "Kasir");
  EXPECT_FALSE(d.customerName.has_value());
  EXPECT_TRUE(d.isReprint);
  ASSERT_EQ(d.items.size(), 1);
  EXPECT_TRUE(d.items[0].modifiers.isEmpty());
  EXPECT_EQ(d.items[0].variantName, "Large");
}

// Per the table, the status match ignores case but not spaces: "pending " is refused. Cash is
// refused in any case, but " cash" with a leading space is not read as cash and is accepted. An
// empty method is refused.
TEST(TransactionDetailRules, WhoMayConfirmAPayment) {
  const struct {
    const char* status;
    const char* method;
    bool confirmable;
  } cases[] = {{"pending", "qris", true},   {"PENDING", "transfer", true}, {"pending", "CASH", false},
               {"pending", "Cash", false},  {"pending", "", false},        {"completed", "qris", false},
               {"pending ", "qris", false}, {"pending", " cash", true}};
  for (const auto& c : cases) {
    EXPECT_EQ(TransactionDetailController::canConfirmPayment(sale_fixtures::sale(1, c.status, c.method, 1)), c.confirmable)
        << c.status << "/" << c.method;
  }
}

// With no failure text, bluetooth has its own wording while serial and network share the network
// wording. "lost connection to host" gives kind-specific wording and "read timeout" gives the
// no-answer wording. "Timeout", "Connection refused" and an empty kind all fall to the generic
// text.
TEST(TransactionDetailRules, PrintFailureWordingByPrinterKind) {
  const struct {
    const char* kind;
    std::optional<QString> failure;
    const char* text;
  } cases[] = {
      {"bluetooth", std::nullopt, "Printer Bluetooth terputus.\nNyalakan printer dan hubungkan kembali."},
      {"serial", std::nullopt, "Printer jaringan terputus.\nPastikan printer nyala dan terhubung."},
      {"network", std::nullopt, "Printer jaringan terputus.\nPastikan printer nyala dan terhubung."},
      {"bluetooth", QString("lost connection to host"),
       "Koneksi Bluetooth terputus.\nNyalakan printer dan hubungkan kembali."},
      {"network", QString("lost connection to host"), "Koneksi printer terputus.\nPastikan printer masih terhubung."},
      {"network", QString("read timeout"), "Printer tidak merespon.\nPastikan printer dalam keadaan siap."},
      {"network", QString("Connection refused"), "Gagal mencetak struk.\nPastikan printer dalam keadaan siap."},
      {"serial", QString("Timeout"), "Gagal mencetak struk.\nPastikan printer dalam keadaan siap."},
      {"", QString("preferences unavailable"), "Gagal mencetak struk.\nPastikan printer dalam keadaan siap."},
  };
  for (const auto& c : cases) {
    // The message streams the kind and the failure, or "none" when there is no failure.
    EXPECT_EQ(TransactionDetailController::printFailureText(PrinterKinds::fromStored(c.kind), c.failure), c.text)
        << c.kind << " " << c.failure.value_or("none").toStdString();
  }
}

}  // namespace
