/*
 * Builds one receipt's ESC/POS bytes into a RawSink and flushes it. writeSale and writeTest each
 * hand write a layout function that takes the freshly read settings, plus a Kind holding their two
 * log texts. write does all the sending and turns any exception into a logged failure.
 */
#include "services/printing/receipt_writer.h"

#include <exception>

#include "services/printing/escpos_encoder.h"
#include "services/printing/printer_log.h"
#include "services/printing/receipt_charset.h"
#include "services/printing/receipt_layout.h"
#include "services/printing/receipt_settings_service.h"

namespace {

// Rethrows the captured exception only to read its message; anything not derived from
// std::exception reports as "unknown error".
QString errorText(const std::exception_ptr& e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    return QString::fromUtf8(ex.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

}  // namespace

// The diagnostic lines that tell the two receipts apart.
struct ReceiptWriter::Kind {
  const char* sent;
  const char* failed;
};

QCoro::Task<bool> ReceiptWriter::writeSale(RawSink& sink, ReceiptData data, Clock clock) {
  const Kind sale{"Sale receipt sent", "Print sale receipt error: "};
  // The lambda owns the data and clock, and calls the clock only when write builds the lines,
  // after the settings have arrived.
  auto lines = [data = std::move(data), clock = std::move(clock)](const ReceiptSettings& s) {
    return ReceiptLayout::saleLines(s, data, clock ? clock() : QDateTime::currentDateTime());
  };
  QCoro::Task<bool> writing = write(sink, std::move(lines), sale);
  co_return co_await std::move(writing);
}

QCoro::Task<bool> ReceiptWriter::writeTest(RawSink& sink) {
  const Kind test{"Test receipt printed", "Print error: "};
  QCoro::Task<bool> writing = write(sink, &ReceiptLayout::testLines, test);
  co_return co_await std::move(writing);
}

QCoro::Task<bool> ReceiptWriter::write(RawSink& sink, std::function<QStringList(const ReceiptSettings&)> lines,
                                       Kind kind) {
  std::exception_ptr failure;
  try {
    sink.add(EscPosEncoder::initBytes());
    QCoro::Task<ReceiptSettings> reading = ReceiptSettingsService::instance().getSettings();
    const ReceiptSettings s = co_await std::move(reading);
    // The logo is sized to the line width of the settings' paper size; an empty block adds neither
    // logo nor newline.
    const QByteArray logo = EscPosEncoder::logoBlock(s, ReceiptLayout::lineWidth(s.paperSizeMm()));
    if (!logo.isEmpty()) {
      sink.add(logo);
      sink.add(QByteArray("\n"));
    }
    for (const QString& text : lines(s)) sink.add(ReceiptCharset::encodeLine(text));
    sink.add(EscPosEncoder::closingFeeds());
    // Success is logged only after the flush returns, so a flush that throws ends in the failure
    // line instead.
    co_await sink.flush();
    PrinterLog::line(QString::fromLatin1(kind.sent));
    co_return true;
  } catch (...) {
    failure = std::current_exception();
  }
  PrinterLog::line(QString::fromLatin1(kind.failed) + errorText(failure));
  co_return false;
}
