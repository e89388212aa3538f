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
#include "screens/pos/checkout_choices.h"
#include "screens/pos/payment_result.h"
#include "services/sales/sale_service.h"

// Sends one sale and says what became of it, without widgets. It refuses a
// second submission while one is on its way, and it keeps one
// "Idempotency-Key" per cart and checkout choices: a retry of an unchanged
// cart after a lost answer sends the same key, so the server hands back the
// first sale instead of recording a second; any change of the cart or the
// choices, or a definite refusal by the server, takes a new key.
class SaleSubmission {
 public:
  struct Outcome {
    enum class Kind {
      Recorded,            // `sale` holds the server's record
      RecordedUnreadable,  // a 2xx answer that could not be read: the sale stands
      Refused,             // the server answered an error; `message` is what to show
      Unknown,             // the request went out and no answer came: it may stand
      Failed,              // it never reached the server, or failed otherwise
      Busy,                // another submission is on its way; nothing was sent
    };
    Kind kind = Kind::Failed;
    std::optional<SaleResponse> sale;
    QString message;
  };

  static constexpr const char* kRefusedText = "Gagal memproses pembayaran";
  static constexpr const char* kFailedText = "Terjadi kesalahan";

  explicit SaleSubmission(SaleService* service = nullptr);

  static CreateSaleRequest buildRequest(const QList<CartItem>& cart, const CheckoutChoices& choices,
                                        const CheckoutTotals& totals, const PaymentResult& payment);

  // The key this request goes out with; the same for an unchanged cart and
  // choices (the payment itself may differ: a retry re-enters it).
  QString keyFor(const CreateSaleRequest& request);

  // `onSent`: called once the sale has left for the server (not for one
  // that never got out).
  [[nodiscard]] QCoro::Task<Outcome> submit(CreateSaleRequest request, std::function<void()> onSent = {});

  bool isProcessing() const { return processing_; }
  // The sale is over (new transaction): the next cart takes a new key.
  void reset();

  // What decides the key: the lines and the choices, not the payment.
  static QByteArray fingerprint(const CreateSaleRequest& request);

 private:
  SaleService ownService_;
  SaleService* service_;
  bool processing_ = false;
  AttemptKey key_;
};
