#pragma once

#include <QtGlobal>

#include <array>

// Every key the program keeps in the per-user preferences store (the session's
// two tokens live in protected storage instead), with the type it is stored as
// and what a read gives when nothing is stored. Read and write them only
// through the typed calls of Preferences. The names and stored forms are those
// of existing installations: renaming a key, or storing it as another type,
// loses what the users have saved.

// A text; an empty default means "none" wherever the reader cares.
struct TextKey {
  const char* name;
  const char* defaultValue = "";
};

struct IntKey {
  const char* name;
  qint64 defaultValue = 0;
};

struct BoolKey {
  const char* name;
  bool defaultValue = false;
};

namespace PreferenceKeys {

// ---- the session: written at sign-in and outlet switch, removed together at sign-out ----
inline constexpr TextKey ownerSlug{"owner_slug"};
inline constexpr TextKey userName{"user_name"};
inline constexpr TextKey userEmail{"user_email"};
inline constexpr TextKey userRole{"user_role"};
// The outlet to work in; 0 (or nothing) is none.
inline constexpr IntKey outletId{"outlet_id"};
inline constexpr TextKey outletName{"outlet_name"};
// Lists of texts, each kept as one JSON array text (SessionStore codes them).
inline constexpr TextKey sessionModules{"session_modules"};
inline constexpr TextKey sessionPermissions{"session_permissions"};
inline constexpr TextKey sessionBusinessType{"session_business_type"};
inline constexpr TextKey sessionProductType{"session_product_type"};
// Milliseconds since the epoch of the last successful request.
inline constexpr IntKey sessionLastActiveAt{"session_last_active_at"};

inline constexpr std::array<const char*, 11> session{
    ownerSlug.name,
    userName.name,
    userEmail.name,
    userRole.name,
    outletId.name,
    outletName.name,
    sessionModules.name,
    sessionPermissions.name,
    sessionBusinessType.name,
    sessionProductType.name,
    sessionLastActiveAt.name,
};

// ---- the till switches, the last copy the server sent ----
inline constexpr BoolKey posAllowZeroQty{"pos_allow_zero_qty", false};
inline constexpr BoolKey posRequireCustomer{"pos_require_customer", false};
inline constexpr BoolKey posAutoPrintReceipt{"pos_auto_print_receipt", true};

// ---- the printer ----
// "bluetooth", "network" or "serial"; "bluetooth" is also what a fresh
// installation and a forgotten printer read as (PrinterKind::none).
inline constexpr TextKey printerType{"printer_type", "bluetooth"};
// Empty: the kind's own name ("Printer Serial", "Network Printer").
inline constexpr TextKey printerName{"printer_name"};
inline constexpr TextKey printerIp{"printer_ip"};
// Decimal text as the user typed it.
inline constexpr TextKey printerPort{"printer_port", "9100"};
// 58, 76 or 80; the receipt settings' paper size wins over it.
inline constexpr IntKey printerPaperSize{"printer_paper_size", 58};
inline constexpr TextKey printerSerialPort{"printer_serial_port"};
inline constexpr IntKey printerSerialBaud{"printer_serial_baud", 9600};

// ---- the receipt settings, the last copy read or saved (ReceiptSettings) ----
inline constexpr TextKey receiptStoreName{"receipt_store_name"};
inline constexpr TextKey receiptStoreAddress{"receipt_store_address"};
inline constexpr TextKey receiptStorePhone{"receipt_store_phone"};
// Removed when there is no logo.
inline constexpr TextKey receiptLogoPath{"receipt_logo_path"};
inline constexpr BoolKey receiptShowLogo{"receipt_show_logo", false};
inline constexpr BoolKey receiptShowAddress{"receipt_show_address", true};
inline constexpr BoolKey receiptShowPhone{"receipt_show_phone", true};
inline constexpr BoolKey receiptShowCashier{"receipt_show_cashier", true};
inline constexpr BoolKey receiptShowCustomer{"receipt_show_customer", true};
inline constexpr BoolKey receiptShowLoyalty{"receipt_show_loyalty", true};
inline constexpr BoolKey receiptShowDateTime{"receipt_show_date_time", true};
inline constexpr BoolKey receiptShowPaymentMethod{"receipt_show_payment_method", true};
inline constexpr BoolKey receiptShowDiscount{"receipt_show_discount", true};
inline constexpr BoolKey receiptShowTax{"receipt_show_tax", true};
inline constexpr BoolKey receiptShowFooter{"receipt_show_footer", true};
inline constexpr BoolKey receiptShowPolicy{"receipt_show_policy", true};
inline constexpr TextKey receiptFooterText{"receipt_footer_text", "Terima kasih atas kunjungan Anda!"};
inline constexpr TextKey receiptPolicyText{"receipt_policy_text", "Barang yang sudah dibeli tidak dapat dikembalikan"};
// "58mm", "76mm" or "80mm".
inline constexpr TextKey receiptPaperSize{"receipt_paper_size", "58mm"};

}  // namespace PreferenceKeys
