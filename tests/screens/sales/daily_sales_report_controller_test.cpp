/*
 * Tests DailySalesReportController's static rules on SaleResponse lists built with
 * sale_fixtures::sale: filtering by payment method, matching by status, summing totals, grouping
 * by method and sorting newest first. No screen or server is involved; each rule is called
 * directly on a hand-made list and checked by the ids or numbers it returns.
 */
#include <gtest/gtest.h>

#include "sale_fixtures.h"
#include "screens/sales/daily_sales_report_controller.h"
#include "screens/sales/sale_labels.h"

using sale_fixtures::sale;

namespace {

// Reduces sales to their ids so both membership and order can be compared in one check.
QList<qint64> idsOf(const QList<SaleResponse>& sales) {
  QList<qint64> ids;
  for (const auto& s : sales) ids << s.id;
  return ids;
}

TEST(DailyReportRules, TotalsCountOnlyCompletedSalesAndVoidedOnTheirOwnCard) {
  DailySalesReportController state;
  // Status strings differ in case and wording: "Completed" and "VOIDED" match their lower-case
  // forms, while "success", "pending" and "cancelled" match neither status.
  const QList<SaleResponse> sales = {
      sale(1, "completed", "cash", 30000), sale(2, "VOIDED", "cash", 12000),    sale(3, "success", "cash", 8000),
      sale(4, "pending", "cash", 5000),    sale(5, "Completed", "qris", 20000), sale(6, "voided", "qris", 7000),
      sale(7, "cancelled", "cash", 1000),
  };
  // Tunai: a voided QRIS sale leaves the void card.
  const QList<SaleResponse> cash = DailySalesReportController::filterByMethod(sales, "cash");
  // The method filter ignores status, so pending and cancelled cash sales stay in the list.
  EXPECT_EQ(idsOf(cash), QList<qint64>({1, 2, 3, 4, 7}));
  const auto counted = DailySalesReportController::withStatus(cash, "completed");
  const auto voided = DailySalesReportController::withStatus(cash, "voided");
  EXPECT_EQ(idsOf(counted), QList<qint64>({1}));
  EXPECT_DOUBLE_EQ(DailySalesReportController::sumOfTotals(counted), 30000);
  EXPECT_EQ(idsOf(voided), QList<qint64>({2}));
  EXPECT_DOUBLE_EQ(DailySalesReportController::sumOfTotals(voided), 12000);
  // Every method: both completed sales count, both voided ones are on the card.
  const auto all = DailySalesReportController::filterByMethod(sales, "all");
  // 30000 from the cash sale plus 20000 from the capitalised QRIS sale gives 50000; the "success"
  // sale is not counted.
  EXPECT_DOUBLE_EQ(DailySalesReportController::sumOfTotals(DailySalesReportController::withStatus(all, "completed")),
                   50000);
  EXPECT_EQ(DailySalesReportController::withStatus(all, "voided").size(), 2);
  EXPECT_EQ(DailySalesReportController::filterLabel("cash"), "Tunai");
  // An unknown filter key falls back to the all-methods label.
  EXPECT_EQ(DailySalesReportController::filterLabel("nothing"), "Semua Metode");
}

TEST(DailyReportRules, BreakdownSortsByTotalAndKeepsFirstSeenOrderOnTies) {
  const QList<SaleResponse> counted = {
      sale(1, "completed", "debit", 10000),       sale(2, "completed", "cash", 25000),
      sale(3, "completed", "Credit_Card", 10000), sale(4, "completed", "credit", 10000),
      sale(5, "completed", "cash", 5000),         sale(6, "completed", "", 4000),
      sale(7, "completed", "debit-card", 0),
  };
  const QList<MethodAggregateRow> rows = DailySalesReportController::aggregateRows(counted);
  // Methods are grouped after normalising: "Credit_Card" and "debit-card" join into "card" (2
  // sales, 10000 + 0), "credit" stays its own row, and the empty method gets its own row. Cash has
  // 25000 + 5000 = 30000 and comes first. Debit, card and credit tie at 10000 and keep the order
  // in which they first appear: ids 1, 3, 4.
  const QList<MethodAggregateRow> expected = {
      {"cash", 2, 30000}, {"debit", 1, 10000}, {"card", 2, 10000}, {"credit", 1, 10000}, {"", 1, 4000},
  };
  EXPECT_EQ(rows, expected);
}

TEST(DailyReportRules, NewestFirstWithUndatedSalesLast) {
  // Fixes the local zone at +07:00, so zone-less timestamps and the formatted times are
  // predictable.
  sale_fixtures::useJakartaTime();
  const QList<SaleResponse> sorted = DailySalesReportController::sortNewestFirst({
      sale(1, "completed", "cash", 1, std::nullopt),
      sale(2, "completed", "cash", 1, "2026-12-15T08:00:00+07:00"),
      sale(3, "completed", "cash", 1, "2026-12-15T02:30:00.000001Z"),
      sale(4, "completed", "cash", 1, "2026-12-15 07:59:59"),
      sale(5, "completed", "cash", 1, std::nullopt),
  });
  // 02:30Z is 09:30 local and comes first, then 08:00+07:00, then the zone-less 07:59:59 read as
  // local time. Sales without a date go last and keep their input order.
  EXPECT_EQ(idsOf(sorted), QList<qint64>({3, 2, 4, 1, 5}));
  // A sale without a date formats as "--:--"; a UTC time is shown in local time.
  EXPECT_EQ(ReportLabels::formatTime(sorted[3].createdAt), "--:--");
  EXPECT_EQ(ReportLabels::formatTime(sorted[0].createdAt), "09:30");
}

}  // namespace
