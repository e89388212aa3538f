#pragma once

#include <QCoroTask>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

#include "models/cart_item.h"
#include "models/checkout_totals.h"
#include "models/create_sale_request.h"
#include "models/sale_response.h"
#include "screens/pos/bills/attempt_key.h"
#include "screens/pos/checkout/checkout_choices.h"
#include "screens/pos/checkout/payment_result.h"
#include "services/sales/sale_service.h"

// Sends one sale and says what became of it, without widgets. It refuses a
// second submission while one is on its way. A sale whose outcome is
// uncertain (a 5xx, a time-out, a lost answer) keeps its "Idempotency-Key":
// paying the unchanged cart again sends the first request again under it, so
// the server hands back the first sale instead of recording a second. A
// refusal of the request itself, a recorded sale, or any change of the cart
// or the choices (follow) ends the key.
class SaleSubmission {
 public:
  struct Outcome {
    enum class Kind {
      Recorded,            // `sale` holds the server's record
      RecordedUnreadable,  // a 2xx answer that could not be read: the sale stands
      Refused,             // the server refused it; `message` is what to show
      Unknown,             // no answer proves either way: it may stand
      Failed,              // it never reached the server
      Busy,                // another submission is on its way; nothing was sent
    };
    Kind kind = Kind::Failed;
    std::optional<SaleResponse> sale;
    QString message;
    // What the sale went out with: a retry after an uncertain outcome pays
    // as the first attempt did.
    double amountPaid = 0;
  };

  static constexpr const char* kRefusedText = "Gagal memproses pembayaran";
  static constexpr const char* kFailedText = "Terjadi kesalahan";

  explicit SaleSubmission(SaleService* service = nullptr);

  static CreateSaleRequest buildRequest(const QList<CartItem>& cart, const CheckoutChoices& choices,
                                        const CheckoutTotals& totals, const PaymentResult& payment);

  // The key the sale goes out with now (empty when no attempt is open).
  const QString& currentKey() const { return key_.current(); }
  // The cart or the choices are now `request`'s: another transaction ends
  // the open attempt.
  void follow(const CreateSaleRequest& request);

  // `onSent`: called once the sale has left for the server (not for one
  // that never got out).
  [[nodiscard]] QCoro::Task<Outcome> submit(CreateSaleRequest request, std::function<void()> onSent = {});

  bool isProcessing() const { return processing_; }
  // The sale is over (new transaction): the next cart takes a new key.
  void reset();

  // What makes the transaction: the lines and the choices, not the payment
  // (a retry re-enters it, and goes out with the first one's).
  static QByteArray fingerprint(const CreateSaleRequest& request);

 private:
  SaleService ownService_;
  SaleService* service_;
  bool processing_ = false;
  AttemptKey<CreateSaleRequest> key_;
};
