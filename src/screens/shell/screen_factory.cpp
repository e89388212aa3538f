#include "screens/shell/screen_factory.h"

#include "screens/pos/checkout_flow.h"
#include "screens/pos/pos_screen.h"
#include "screens/shell/placeholder_screen.h"
#include "screens/shell/placeholder_tab_screen.h"

ShellTabScreen* ScreenFactory::createPosTab() {
  auto* screen = new PosScreen;
  CheckoutFlow::attachTo(screen);
  return screen;
}
ShellTabScreen* ScreenFactory::createHistoryTab() { return new PlaceholderTabScreen(QStringLiteral("Riwayat")); }
ShellTabScreen* ScreenFactory::createFinanceTab() { return new PlaceholderTabScreen(QStringLiteral("Kas")); }
ShellTabScreen* ScreenFactory::createReportTab() { return new PlaceholderTabScreen(QStringLiteral("Laporan")); }

QWidget* ScreenFactory::createRedemptionScreen() { return new PlaceholderScreen(QStringLiteral("Konfirmasi Klaim")); }
QWidget* ScreenFactory::createLaundryBoardScreen() { return new PlaceholderScreen(QStringLiteral("Laundry")); }
QWidget* ScreenFactory::createPrinterSettingsScreen() {
  return new PlaceholderScreen(QStringLiteral("Pengaturan Printer"));
}
QWidget* ScreenFactory::createReceiptSettingsScreen() {
  return new PlaceholderScreen(QStringLiteral("Pengaturan Struk"));
}
