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
  // With `idempotencyKey` (a round sent again) a 409 answer is checked
  // against the bill read again (checkRound): when the earlier send landed,
  // the re-read bill is the answer.
  QCoro::Task<OpenBill> addBillItems(qint64 billId, AddBillItemsRequest request, QString idempotencyKey = {});
  QCoro::Task<SaleResponse> settleBill(qint64 billId, SettleBillRequest request, QString idempotencyKey = {});
  QCoro::Task<> voidOpenBill(qint64 billId);

  // The bill read again after a round whose outcome is in doubt: `landed`
  // when it holds that round (roundLanded). A failed read gives no bill.
  struct RoundCheck {
    std::optional<OpenBill> bill;
    bool landed = false;
  };
  QCoro::Task<RoundCheck> checkRound(qint64 billId, AddBillItemsRequest sent);

  // The lists out of one reply, whatever envelope the server used.
  static QList<SaleResponse> readSales(const HttpResponse& response);
  static QList<OpenBill> readOpenBills(const HttpResponse& response);
  // The one rule for "did that round land?": `bill` (the raw "data" of a
  // bill reply) is exactly one version past the one the round was sent at,
  // and its last lines are the lines sent, by content (product, variant,
  // quantity), in order. A bill that another till changed meanwhile proves
  // nothing either way.
  static bool roundLanded(const Json& bill, const AddBillItemsRequest& sent);
  // "meta"."total" when it is a whole number of at least 0; anything else
  // (absent, a text, a real, negative) is no count at all, never a failure.
  static std::optional<qint64> readTotal(const HttpResponse& response);
};
