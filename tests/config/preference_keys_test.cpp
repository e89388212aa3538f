/*
 * Pins each preference key to its stored name, type and default, and pins the printer kind's
 * stored text. The fixture points Preferences at a fresh file in a temporary folder for each test
 * and, on teardown, at another file there, so later tests do not use this one. Each key is
 * round-tripped: removed to read its default, set, reloaded from the file, read back both by name
 * with the matching typed getter and through the key, and then removed again.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <variant>

#include "config/preference_keys.h"
#include "services/printing/printer_service.h"
#include "services/session/preferences.h"

namespace {

namespace Key = PreferenceKeys;

using AnyKey = std::variant<TextKey, IntKey, BoolKey>;

class PreferenceKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    Preferences::useFileForTesting(dir.path() + "/preferences.ini");
  }
  void TearDown() override { Preferences::useFileForTesting(dir.path() + "/other.ini"); }

  QTemporaryDir dir;
};

// The names and stored forms are those of existing installations: a key read
// under another name, or as another type, would lose what users have saved.
TEST_F(PreferenceKeysTest, EveryKeyRoundTripsUnderItsStoredNameWithItsDefault) {
  // Keys of three types share one table through AnyKey; std::visit picks the matching branch for
  // each key.
  const struct {
    AnyKey key;
    const char* storedName;
  } cases[] = {
      {Key::ownerSlug, "owner_slug"},
      {Key::userName, "user_name"},
      {Key::userEmail, "user_email"},
      {Key::userRole, "user_role"},
      {Key::outletId, "outlet_id"},
      {Key::outletName, "outlet_name"},
      {Key::sessionModules, "session_modules"},
      {Key::sessionPermissions, "session_permissions"},
      {Key::sessionBusinessType, "session_business_type"},
      {Key::sessionProductType, "session_product_type"},
      {Key::sessionLastActiveAt, "session_last_active_at"},
      {Key::posAllowZeroQty, "pos_allow_zero_qty"},
      {Key::posRequireCustomer, "pos_require_customer"},
      {Key::posAutoPrintReceipt, "pos_auto_print_receipt"},
      {Key::printerType, "printer_type"},
      {Key::printerName, "printer_name"},
      {Key::printerIp, "printer_ip"},
      {Key::printerPort, "printer_port"},
      {Key::printerPaperSize, "printer_paper_size"},
      {Key::printerSerialPort, "printer_serial_port"},
      {Key::printerSerialBaud, "printer_serial_baud"},
      {Key::receiptStoreName, "receipt_store_name"},
      {Key::receiptStoreAddress, "receipt_store_address"},
      {Key::receiptStorePhone, "receipt_store_phone"},
      {Key::receiptLogoPath, "receipt_logo_path"},
      {Key::receiptShowLogo, "receipt_show_logo"},
      {Key::receiptShowAddress, "receipt_show_address"},
      {Key::receiptShowPhone, "receipt_show_phone"},
      {Key::receiptShowCashier, "receipt_show_cashier"},
      {Key::receiptShowCustomer, "receipt_show_customer"},
      {Key::receiptShowLoyalty, "receipt_show_loyalty"},
      {Key::receiptShowDateTime, "receipt_show_date_time"},
      {Key::receiptShowPaymentMethod, "receipt_show_payment_method"},
      {Key::receiptShowDiscount, "receipt_show_discount"},
      {Key::receiptShowTax, "receipt_show_tax"},
      {Key::receiptShowFooter, "receipt_show_footer"},
      {Key::receiptShowPolicy, "receipt_show_policy"},
      {Key::receiptFooterText, "receipt_footer_text"},
      {Key::receiptPolicyText, "receipt_policy_text"},
      {Key::receiptPaperSize, "receipt_paper_size"},
  };
  for (const auto& c : cases) {
    const QString name = QString::fromLatin1(c.storedName);
    SCOPED_TRACE(c.storedName);
    std::visit(
        [&](const auto& key) {
          EXPECT_EQ(QString::fromLatin1(key.name), name);
          Preferences::remove(key);
          // The default is converted to get's return type, so every key kind is compared in the
          // type it is read as.
          EXPECT_EQ(Preferences::get(key), decltype(Preferences::get(key))(key.defaultValue)) << "absent: the default";
          using K = std::decay_t<decltype(key)>;
          if constexpr (std::is_same_v<K, TextKey>) {
            Preferences::set(key, QStringLiteral("nilai lama"));
            // Reloading makes the value pass through the file, so the stored form is what gets
            // checked, not a value held in memory.
            Preferences::reloadForTesting();
            EXPECT_EQ(Preferences::getString(name), QStringLiteral("nilai lama")) << "stored as a text";
            EXPECT_EQ(Preferences::get(key), QStringLiteral("nilai lama"));
          } else if constexpr (std::is_same_v<K, IntKey>) {
            Preferences::set(key, 4242);
            Preferences::reloadForTesting();
            EXPECT_EQ(Preferences::getInt(name), 4242) << "stored as an integer";
            EXPECT_EQ(Preferences::get(key), 4242);
          } else {
            // A switch is set to the opposite of its default, so the stored value can be told
            // apart from the default.
            Preferences::set(key, !key.defaultValue);
            Preferences::reloadForTesting();
            EXPECT_EQ(Preferences::getBool(name), !key.defaultValue) << "stored as a switch";
            EXPECT_EQ(Preferences::get(key), !key.defaultValue);
          }
          Preferences::remove(key);
          EXPECT_FALSE(Preferences::contains(name));
        },
        c.key);
  }
}

// An older file's printer kind reads as its kind and is written back as it
// was; "bluetooth", and anything unknown, is no printer chosen.
TEST_F(PreferenceKeysTest, StoredPrinterKindsReadAsTheirKindAndAreWrittenBackUnchanged) {
  // Each case gives the text stored, the kind it must read as, and the text found after that kind
  // is written back.
  const struct {
    std::optional<QString> stored;
    PrinterKind kind;
    QString writtenBack;
  } cases[] = {
      {QStringLiteral("bluetooth"), PrinterKind::None, QStringLiteral("bluetooth")},
      {QStringLiteral("network"), PrinterKind::Network, QStringLiteral("network")},
      {QStringLiteral("serial"), PrinterKind::Serial, QStringLiteral("serial")},
      {std::nullopt, PrinterKind::None, QStringLiteral("bluetooth")},
      {QStringLiteral("usb"), PrinterKind::None, QStringLiteral("bluetooth")},
  };
  PrinterService& printer = PrinterService::instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or("(nothing)").toStdString());
    // Removing first keeps the nothing-stored case genuine after an earlier case has stored a
    // value.
    Preferences::remove(Key::printerType);
    if (c.stored) Preferences::setString(QStringLiteral("printer_type"), *c.stored);
    EXPECT_EQ(printer.getPrinterType(), c.kind);
    // Writes back the kind just read. In these cases None always stores bluetooth, so a missing or
    // unknown value is replaced, while network and serial stay as they were.
    printer.setPrinterType(printer.getPrinterType());
    Preferences::reloadForTesting();
    EXPECT_EQ(Preferences::getString(QStringLiteral("printer_type")), c.writtenBack);
  }
}

}  // namespace
