#pragma once

#include <QString>

// How the receipt printer is reached. Bluetooth printing is not available on
// this platform, so the Bluetooth kind is what a fresh installation and a
// forgotten printer have: no printer chosen, nothing prints.
enum class PrinterKind { None, Network, Serial };

namespace PrinterKinds {

// The stored "printer_type": "network" and "serial" are theirs; "bluetooth"
// and anything else is none.
PrinterKind fromStored(const QString& text);
// What is stored for the kind, and what the diagnostic lines name it:
// "bluetooth", "network" or "serial".
QString toStored(PrinterKind kind);

}  // namespace PrinterKinds
