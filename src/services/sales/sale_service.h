#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "models/add_bill_items_request.h"
#include "models/create_sale_request.h"
#include "models/open_bill_request.h"
#include "models/settle_bill_request.h"
#include "models/open_bill.h"
#include "models/sale_response.h"
#include "services/http/http_types.h"
#include "services/sales/sales_page.h"

// Sales and open bills on the server. Client errors travel to the caller; a
// success answer without "data" becomes a bad-response HttpError without a
// response. For the two calls that record a sale (`createSale`,
// `settleBill`) an unreadable success answer is an AcceptedUnreadableError:
// the sale stands, and must not be paid a second time.
class SaleService {
 public:
  // Only the first page; dates as "yyyy-MM-dd" or empty.
  QCoro::Task<QList<SaleResponse>> getSales(QString startDate, QString endDate, int perPage);
  // The same request, with the server's count of all matching sales.
  QCoro::Task<SalesPage> getSalesPage(QString startDate, QString endDate, int perPage);

  // `idempotencyKey` goes out as "Idempotency-Key" (also on the client's own
  // resend after a token refresh), so a repeat of a sale whose answer was lost
  // returns the first sale instead of recording a second one. Empty: no key.
  // `onSent`: called once the sale has left (HttpRequest::onSent).
  QCoro::Task<SaleResponse> createSale(CreateSaleRequest request, QString idempotencyKey = {},
                                       std::function<void()> onSent = {});
  QCoro::Task<SaleResponse> getSaleDetail(qint64 saleId);
  QCoro::Task<SaleResponse> confirmPayment(qint64 saleId, QString paymentReference);

  QCoro::Task<QList<OpenBill>> listOpenBills();
  QCoro::Task<OpenBill> getOpenBill(qint64 billId);
  // With a key, a save sent again after a lost answer opens no second bill.
  QCoro::Task<SaleResponse> openBill(OpenBillRequest request, QString idempotencyKey = {});
  // With a key, a round sent again after a lost answer adds no lines twice.
  QCoro::Task<OpenBill> addBillItems(qint64 billId, AddBillItemsRequest request, QString idempotencyKey = {});
  QCoro::Task<SaleResponse> settleBill(qint64 billId, SettleBillRequest request, QString idempotencyKey = {});
  QCoro::Task<> voidOpenBill(qint64 billId);

  // A bill read again by a payment's road: the bill while it is open, and
  // its "status" whatever it is ("settled" for a bill already paid). A read
  // that failed gives neither.
  struct BillState {
    std::optional<OpenBill> bill;
    QString status;
  };
  QCoro::Task<BillState> readBillState(qint64 billId);

  // The lists out of one reply, whatever envelope the server used.
  static QList<SaleResponse> readSales(const HttpResponse& response);
  static QList<OpenBill> readOpenBills(const HttpResponse& response);
  // "meta"."total" when it is a whole number of at least 0; anything else
  // (absent, a text, a real, negative) is no count at all, never a failure.
  static std::optional<qint64> readTotal(const HttpResponse& response);
};
