/*
 * Keeps one process-wide count of payments on their way, raised and lowered by Scope objects, and
 * lets callers wait, within a bound, for the count to reach zero.
 */
#include "services/sales/payments_in_flight.h"

#include <QTimer>

#include <QCoroSignal>

PaymentsInFlight& PaymentsInFlight::instance() {
  static PaymentsInFlight tracker;
  return tracker;
}

void PaymentsInFlight::change(int by) {
  count_ += by;
  emit changed(count_);
}

QCoro::Task<bool> PaymentsInFlight::settle(std::chrono::milliseconds cap) {
  const auto until = std::chrono::steady_clock::now() + cap;
  while (count_ > 0) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left.count() <= 0) break;
    // Each `changed` signal wakes the loop so the count is tested again; a time-out also resumes
    // it, and the next deadline check then ends the wait.
    co_await qCoro(this, &PaymentsInFlight::changed, left);
  }
  co_return count_ == 0;
}
