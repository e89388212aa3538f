#pragma once

#include <QCoroTask>
#include <QDateTime>
#include <QStringList>

#include <functional>

#include "models/receipt_data.h"
#include "models/receipt_settings.h"
#include "services/printing/raw_sink.h"

// Writes one receipt to a sink: the initialisation bytes, then (once the
// receipt settings are read afresh) the logo, the lines that ReceiptLayout
// gives and the closing feeds, then the flush. True once the sink is flushed;
// any error while building or sending ends the receipt with a diagnostic line
// and false.
class ReceiptWriter {
 public:
  using Clock = std::function<QDateTime()>;

  // The date line shows `clock` (the current time when empty) as the
  // receipt is laid out.
  static QCoro::Task<bool> writeSale(RawSink& sink, ReceiptData data, Clock clock);
  static QCoro::Task<bool> writeTest(RawSink& sink);

 private:
  struct Kind;
  static QCoro::Task<bool> write(RawSink& sink, std::function<QStringList(const ReceiptSettings&)> lines, Kind kind);
};
