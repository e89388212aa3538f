#pragma once

#include <optional>

#include "models/customer.h"

// The customer page's answer: a customer (chosen or just registered) with
// skipped false, or no customer with skipped true ("Lewati"). Going back
// answers nothing at all.
struct CustomerSelectResult {
  std::optional<Customer> customer;
  bool skipped = false;
};
