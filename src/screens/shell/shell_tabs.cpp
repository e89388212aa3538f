/*
 * Keeps the shell's tab table as one function-local static list, built on the first call and then
 * returned by reference, so every reader sees the same rows in the same order. Each work tab
 * carries a factory that creates its screen with no parent, which leaves ownership with the caller
 * of create. The settings row has no factory and an empty key list.
 */
#include "screens/shell/shell_tabs.h"

#include "screens/finance/finance_screen.h"
#include "screens/pos/pos_screen.h"
#include "screens/sales/daily_sales_report_screen.h"
#include "screens/sales/history_screen.h"

namespace {

// Each factory returns a new, unparented screen that the caller of ShellTab::create must own.
ShellTabScreen* createPosTab() { return new PosScreen; }

ShellTabScreen* createHistoryTab() { return new HistoryScreen; }
ShellTabScreen* createFinanceTab() { return new FinanceScreen; }
ShellTabScreen* createReportTab() { return new DailySalesReportScreen; }

}  // namespace

// The static is initialised once, on the first call, and C++ makes that initialisation
// thread-safe.
const QList<ShellTab>& shellTabs() {
  static const QList<ShellTab> tabs{
      {QStringLiteral("pos"),
       {QStringLiteral("pos")},
       QStringLiteral("Kasir"),
       QStringLiteral("point_of_sale"),
       false,
       &createPosTab},
      {QStringLiteral("history"),
       {QStringLiteral("sales")},
       QStringLiteral("Riwayat"),
       QStringLiteral("receipt_long"),
       false,
       &createHistoryTab},
      {QStringLiteral("finance"),
       {QStringLiteral("finance_income"), QStringLiteral("finance_expense")},
       QStringLiteral("Kas"),
       QStringLiteral("wallet"),
       false,
       &createFinanceTab},
      {QStringLiteral("report"),
       {QStringLiteral("sales_summary"), QStringLiteral("reports_sales")},
       QStringLiteral("Laporan"),
       QStringLiteral("bar_chart"),
       false,
       &createReportTab},
      {QStringLiteral("settings"), {}, QStringLiteral("Pengaturan"), QStringLiteral("settings"), true, nullptr},
  };
  return tabs;
}
