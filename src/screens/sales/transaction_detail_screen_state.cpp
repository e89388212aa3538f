/*
 * Holds the transaction detail's sale and runs its reload, payment confirmation and reprint as
 * coroutines started through `_scope`. Each coroutine sets its busy flag and emits `changed`
 * before its first await, then after each await checks the scope token and stops without touching
 * state once it fails. A reload can only replace the sale if no confirmation replaced it first,
 * which `_saleWrites` tracks. Failures become short texts: the reload's goes out through
 * `loadFailed`, the confirmation's and the reprint's are kept for the page to draw.
 */
#include "screens/sales/transaction_detail_screen_state.h"

#include <QDebug>

#include "models/receipt_data.h"
#include "services/http/http_error.h"
#include "services/printing/printer_service.h"
#include "services/app/log_categories.h"

namespace {

// Upper bound on failure text length; for example, a 500-character server message keeps its first
// 300 characters.
constexpr qsizetype kMaxShown = 300;

// Prefers the HTTP error's own text when the exception is an `HttpError`; otherwise it uses
// `what()` decoded as UTF-8.
QString failureText(const std::exception& error) {
  QString text;
  if (const auto* http = dynamic_cast<const HttpError*>(&error)) text = http->text();
  else text = QString::fromUtf8(error.what());
  return text.left(kMaxShown);
}

}  // namespace

TransactionDetailScreenState::TransactionDetailScreenState(SaleResponse sale, QObject* parent)
    : QObject(parent), _sale(std::move(sale)), _printerService(PrinterService::instance()) {}

void TransactionDetailScreenState::reload() { _scope.start(_loadSaleDetail()); }
void TransactionDetailScreenState::confirm(const QString& reference) { _scope.start(_confirmPayment(reference)); }
void TransactionDetailScreenState::print() { _scope.start(_printReceipt()); }

// `request` marks this reload so that a newer reload makes this one's result and failure count for
// nothing. `writes` is the confirmation count at the start: if it was 0 and a confirmation
// finished meanwhile (count 1), the loaded record is dropped but the loading flag is still
// cleared.
QCoro::Task<> TransactionDetailScreenState::_loadSaleDetail() {
  const TaskScope::Token alive = _scope.token();
  const quint64 request = _loads.next();
  const quint64 writes = _saleWrites;
  _isLoading = true;
  emit changed();
  std::optional<QString> failure;
  try {
    QCoro::Task<SaleResponse> task = _saleService.getSaleDetail(_sale.id);
    SaleResponse sale = co_await std::move(task);
    if (!alive || !_loads.isCurrent(request)) co_return;
    if (writes == _saleWrites) _sale = std::move(sale);
  } catch (const std::exception& error) {
    // A stale or orphaned failure is ignored like a stale result, so it neither clears
    // `_isLoading` nor emits `loadFailed`.
    if (!alive || !_loads.isCurrent(request)) co_return;
    failure = failureText(error);
  }
  _isLoading = false;
  emit changed();
  if (failure) emit loadFailed(QStringLiteral("Gagal memuat detail: ") + *failure);
}

QCoro::Task<> TransactionDetailScreenState::_confirmPayment(QString reference) {
  // A second tap while a confirmation is in flight is ignored, not queued.
  if (_isConfirming) co_return;
  const TaskScope::Token alive = _scope.token();
  _isConfirming = true;
  _confirmError.reset();
  emit changed();
  bool done = false;
  try {
    QCoro::Task<SaleResponse> task = _saleService.confirmPayment(_sale.id, reference);
    SaleResponse sale = co_await std::move(task);
    if (!alive) co_return;
    _sale = std::move(sale);
    ++_saleWrites;
    done = true;
  } catch (const std::exception& error) {
    if (!alive) co_return;
    // The server's message is not shown here.
    qCDebug(lcScreens).noquote() << "[Detail] Confirm error:" << failureText(error);
  }
  _isConfirming = false;
  // Any failure shows the same fixed text and only the log holds the cause; `changed` goes out
  // before `confirmed`, so the page has redrawn with the new sale first.
  if (!done) _confirmError = QString::fromUtf8(kConfirmFailure);
  emit changed();
  if (done) emit confirmed();
}

QCoro::Task<> TransactionDetailScreenState::_printReceipt() {
  // Repeated print requests while one runs are dropped.
  if (_isPrinting) co_return;
  const TaskScope::Token alive = _scope.token();
  _isPrinting = true;
  _printError.reset();
  emit changed();
  qCDebug(lcScreens).noquote() << "[Detail] Starting print for invoice:" << _sale.invoiceNumber;

  std::optional<QString> failure;
  try {
    QCoro::Task<bool> connecting = _printerService.autoConnectSavedPrinter();
    // Whether it connected does not matter: the print says whether it worked.
    [[maybe_unused]] const bool connected = co_await std::move(connecting);
    if (!alive) co_return;
    QCoro::Task<bool> printing = _printerService.printSaleReceipt(ReceiptData::forReprint(_sale));
    const bool answeredYes = co_await std::move(printing);
    if (!alive) co_return;
    if (answeredYes) {
      qCDebug(lcScreens).noquote() << "[Detail] Print successful";
      _isPrinting = false;
      emit changed();
      emit printed();
      co_return;
    }
    _isPrinting = false;
    // The printer answered no without raising: `std::nullopt` selects the plain "disconnected"
    // wording for the saved kind.
    _printError = _printFailureText(_printerService.getPrinterType(), std::nullopt);
    emit changed();
    co_return;
  } catch (const std::exception& error) {
    failure = failureText(error);
  }

  // Reached only after a raised failure (a co_await cannot sit in a handler).
  qCDebug(lcScreens).noquote() << "[Detail] Print error:" << *failure;
  // Stays `Network` if reading the kind throws, so the network wording is used.
  PrinterKind kind = PrinterKind::Network;
  try {
    kind = _printerService.getPrinterType();
  } catch (const std::exception&) {
    // The kind is only for the wording; without it the general one stands.
  }
  // Checked after the kind lookup, the last step before state is written.
  if (!alive) co_return;
  _isPrinting = false;
  _printError = _printFailureText(kind, failure);
  emit changed();
}

bool TransactionDetailScreenState::_canConfirmPayment(const SaleResponse& sale) {
  // Both sides are lowercased, so "PENDING" with "QRIS" passes, "pending" with "Cash" fails, and
  // an empty method fails.
  return sale.status.toLower() == QLatin1String("pending") && !sale.paymentMethod.isEmpty() &&
         sale.paymentMethod.toLower() != QLatin1String("cash");
}

QString TransactionDetailScreenState::_printFailureText(PrinterKind printerKind,
                                                        const std::optional<QString>& failure) {
  // Kind `None` takes the Bluetooth wording; every other kind takes the network wording.
  const bool bluetooth = printerKind == PrinterKind::None;
  if (!failure) {
    return bluetooth ? QStringLiteral("Printer Bluetooth terputus.\nNyalakan printer dan hubungkan kembali.")
                     : QStringLiteral("Printer jaringan terputus.\nPastikan printer nyala dan terhubung.");
  }
  // Case-sensitive on purpose: these are the words the failures carry.
  if (failure->contains(QLatin1String("connection"))) {
    // A failure reading "connection refused" lands here, while "Connection refused" falls through
    // to the later checks.
    return bluetooth ? QStringLiteral("Koneksi Bluetooth terputus.\nNyalakan printer dan hubungkan kembali.")
                     : QStringLiteral("Koneksi printer terputus.\nPastikan printer masih terhubung.");
  }
  // The timeout wording is the same for both printer kinds.
  if (failure->contains(QLatin1String("timeout"))) {
    return QStringLiteral("Printer tidak merespon.\nPastikan printer dalam keadaan siap.");
  }
  return QStringLiteral("Gagal mencetak struk.\nPastikan printer dalam keadaan siap.");
}
