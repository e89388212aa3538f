#include "screens/shell/screen_factory.h"

#include "screens/finance/finance_screen.h"
#include "screens/finance/redemption_screen.h"
#include "screens/laundry/laundry_board_screen.h"
#include "screens/pos/bills/open_bill_flow.h"
#include "screens/pos/checkout/checkout_flow.h"
#include "screens/pos/pos_screen.h"
#include "screens/printer/printer_settings_screen.h"
#include "screens/printer/receipt_settings_screen.h"
#include "screens/sales/daily_sales_report_screen.h"
#include "screens/sales/history_screen.h"

ShellTabScreen* ScreenFactory::createPosTab() {
  auto* screen = new PosScreen;
  OpenBillFlow::attachTo(screen, CheckoutFlow::attachTo(screen));
  return screen;
}
ShellTabScreen* ScreenFactory::createHistoryTab() { return new HistoryScreen; }
ShellTabScreen* ScreenFactory::createFinanceTab() { return new FinanceScreen; }
ShellTabScreen* ScreenFactory::createReportTab() { return new DailySalesReportScreen; }

QWidget* ScreenFactory::createRedemptionScreen() { return new RedemptionScreen; }
QWidget* ScreenFactory::createLaundryBoardScreen() { return new LaundryBoardScreen; }
QWidget* ScreenFactory::createPrinterSettingsScreen() { return new PrinterSettingsScreen; }
QWidget* ScreenFactory::createReceiptSettingsScreen() { return new ReceiptSettingsScreen; }
