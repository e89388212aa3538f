/*
 * Builds the pages the settings tab pushes, one new parentless widget per call, so replacing a
 * page changes only its line here.
 */
#include "screens/ports/screen_factory.h"

#include "screens/finance/redemption_screen.h"
#include "screens/laundry/laundry_board_screen.h"
#include "screens/printer/printer_settings_screen.h"
#include "screens/printer/receipt_settings_screen.h"

QWidget* ScreenFactory::createRedemptionScreen() { return new RedemptionScreen; }
QWidget* ScreenFactory::createLaundryBoardScreen() { return new LaundryBoardScreen; }
QWidget* ScreenFactory::createPrinterSettingsScreen() { return new PrinterSettingsScreen; }
QWidget* ScreenFactory::createReceiptSettingsScreen() { return new ReceiptSettingsScreen; }
