/*
 * Runs the detail page's three asynchronous actions (reload, payment confirmation and reprint) as
 * coroutines started in scope_. Each action sets its busy flag and emits changed before and after.
 * It ends with a signal, an error field, or both. After every co_await the scope token is checked
 * and nothing is touched when it fails. The load also checks that loads_ still reports its request
 * as current, and compares saleWrites_ so a reload sent before a confirmation cannot replace the
 * confirmed sale.
 */
#include "screens/sales/transaction_detail_controller.h"

#include <QDebug>

#include "base/log_categories.h"
#include "models/receipt_data.h"
#include "services/http/http_error.h"
#include "services/printing/printer_service.h"

namespace {

constexpr qsizetype kMaxLogged = 300;

QString failureText(const std::exception& error) {
  QString text;
  // HttpError gives its text(), anything else its what(); either is cut to 300 characters for the
  // log and the load message.
  if (const auto* http = dynamic_cast<const HttpError*>(&error)) text = http->text();
  else text = QString::fromUtf8(error.what());
  return text.left(kMaxLogged);
}

}  // namespace

TransactionDetailController::TransactionDetailController(SaleResponse sale, QObject* parent)
    : QObject(parent), sale_(std::move(sale)), printerService_(PrinterService::instance()) {}

void TransactionDetailController::reload() { scope_.start(loadSaleDetail()); }
void TransactionDetailController::confirm(const QString& reference) { scope_.start(confirmPayment(reference)); }
void TransactionDetailController::print() { scope_.start(printReceipt()); }

QCoro::Task<> TransactionDetailController::loadSaleDetail() {
  const TaskScope::Token alive = scope_.token();
  // The request number is checked after the await. A request loads_ no longer reports current
  // returns without touching the flags, leaving them to the newer load.
  const quint64 request = loads_.next();
  // Reload sent with saleWrites_ 0, then a confirmation lands and makes it 1, then the reload
  // answers "pending": 0 != 1, so sale_ keeps the confirmed record, though isLoading_ still
  // clears.
  const quint64 writes = saleWrites_;
  isLoading_ = true;
  emit changed();
  std::optional<QString> failure;
  try {
    QCoro::Task<SaleResponse> task = saleService_.getSaleDetail(sale_.id);
    SaleResponse sale = co_await std::move(task);
    if (!alive || !loads_.isCurrent(request)) co_return;
    if (writes == saleWrites_) sale_ = std::move(sale);
  } catch (const std::exception& error) {
    if (!alive || !loads_.isCurrent(request)) co_return;
    failure = failureText(error);
  }
  isLoading_ = false;
  emit changed();
  if (failure) emit loadFailed(QStringLiteral("Gagal memuat detail: ") + *failure);
}

QCoro::Task<> TransactionDetailController::confirmPayment(QString reference) {
  // A second confirm while one runs is ignored, without a changed signal.
  if (isConfirming_) co_return;
  const TaskScope::Token alive = scope_.token();
  isConfirming_ = true;
  // The old error is cleared so the page hides its box during the retry.
  confirmError_.reset();
  emit changed();
  bool done = false;
  try {
    QCoro::Task<SaleResponse> task = saleService_.confirmPayment(sale_.id, reference);
    SaleResponse sale = co_await std::move(task);
    if (!alive) co_return;
    sale_ = std::move(sale);
    ++saleWrites_;
    done = true;
  } catch (const std::exception& error) {
    if (!alive) co_return;
    // The server's message is not shown here.
    qCDebug(lcScreens).noquote() << "[Detail] Confirm error:" << failureText(error);
  }
  isConfirming_ = false;
  // The fixed kConfirmFailure text is set, not the server's message, after the busy flag clears.
  if (!done) confirmError_ = QString::fromUtf8(kConfirmFailure);
  emit changed();
  // changed comes first, so the page redraws with the new sale before the snack bar.
  if (done) emit confirmed();
}

QCoro::Task<> TransactionDetailController::printReceipt() {
  if (isPrinting_) co_return;
  const TaskScope::Token alive = scope_.token();
  isPrinting_ = true;
  printError_.reset();
  emit changed();
  qCDebug(lcScreens).noquote() << "[Detail] Starting print for invoice:" << sale_.invoiceNumber;

  std::optional<QString> failure;
  try {
    QCoro::Task<bool> connecting = printerService_.autoConnectSavedPrinter();
    // Whether it connected does not matter: the print says whether it worked.
    [[maybe_unused]] const bool connected = co_await std::move(connecting);
    if (!alive) co_return;
    QCoro::Task<bool> printing = printerService_.printSaleReceipt(ReceiptData::forReprint(sale_));
    const bool answeredYes = co_await std::move(printing);
    if (!alive) co_return;
    // On success the flag clears and printed follows changed. A plain "no" gets the disconnected
    // wording, because the failure passed is empty.
    if (answeredYes) {
      qCDebug(lcScreens).noquote() << "[Detail] Print successful";
      isPrinting_ = false;
      emit changed();
      emit printed();
      co_return;
    }
    isPrinting_ = false;
    printError_ = printFailureText(printerService_.getPrinterType(), std::nullopt);
    emit changed();
    co_return;
  } catch (const std::exception& error) {
    failure = failureText(error);
  }

  // Reached only after a raised failure (a co_await cannot sit in a handler).
  qCDebug(lcScreens).noquote() << "[Detail] Print error:" << *failure;
  // Network is the wording used when getPrinterType throws.
  PrinterKind kind = PrinterKind::Network;
  try {
    kind = printerService_.getPrinterType();
  } catch (const std::exception&) {
    // The kind is only for the wording; without it the general one stands.
  }
  // The failed await may have ended after the scope closed, so the token is checked before any
  // state is written.
  if (!alive) co_return;
  isPrinting_ = false;
  printError_ = printFailureText(kind, failure);
  emit changed();
}

bool TransactionDetailController::canConfirmPayment(const SaleResponse& sale) {
  // "PENDING" with "debit" gives true; "pending" with "Cash" or an empty method gives false.
  return sale.status.toLower() == QLatin1String("pending") && !sale.paymentMethod.isEmpty() &&
         sale.paymentMethod.toLower() != QLatin1String("cash");
}

QString TransactionDetailController::printFailureText(PrinterKind printerKind, const std::optional<QString>& failure) {
  const bool bluetooth = printerKind == PrinterKind::None;
  if (!failure) {
    return bluetooth ? QStringLiteral("Printer Bluetooth terputus.\nNyalakan printer dan hubungkan kembali.")
                     : QStringLiteral("Printer jaringan terputus.\nPastikan printer nyala dan terhubung.");
  }
  // Case-sensitive on purpose: these are the words the failures carry.
  if (failure->contains(QLatin1String("connection"))) {
    return bluetooth ? QStringLiteral("Koneksi Bluetooth terputus.\nNyalakan printer dan hubungkan kembali.")
                     : QStringLiteral("Koneksi printer terputus.\nPastikan printer masih terhubung.");
  }
  // "timeout" is tested after "connection", so a text holding both gets the connection wording.
  if (failure->contains(QLatin1String("timeout"))) {
    return QStringLiteral("Printer tidak merespon.\nPastikan printer dalam keadaan siap.");
  }
  return QStringLiteral("Gagal mencetak struk.\nPastikan printer dalam keadaan siap.");
}
