/*
 * Writes each printer diagnostic line to the printing debug category, unquoted, after the tag and
 * one blank.
 */
#include "services/printing/printer_log.h"

#include <QDebug>

#include "base/log_categories.h"

namespace PrinterLog {

void line(const QString& text) { qCDebug(lcPrinting).noquote() << QString::fromLatin1(kTag) + " " + text; }

}  // namespace PrinterLog
