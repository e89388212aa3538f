#pragma once

#include <QString>

// One diagnostic line of the printer service, under its "[PrinterService]" tag.
namespace PrinterLog {

inline constexpr const char* kTag = "[PrinterService]";
void line(const QString& text);

}  // namespace PrinterLog
