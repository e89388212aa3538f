#pragma once

#include "models/cart_item.h"
#include "models/create_sale_request.h"

namespace kaveron::test {

// A cash sale of Americano (product 2, Rp15.000, keeps its own stock) as the
// checkout sends it.
inline CreateSaleRequest cashSale(int quantity = 1, double amountPaid = 20000) {
  CartItem line;
  line.product.id = 2;
  line.quantity = quantity;
  CreateSaleRequest request;
  request.paymentMethod = "cash";
  request.amountPaid = amountPaid;
  request.items = {line.toSaleItem()};
  return request;
}

}  // namespace kaveron::test
