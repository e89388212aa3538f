#pragma once

#include <QCoroTask>
#include <QObject>

#include <chrono>

// How many payments (a sale, a bill save, a round, a settlement, a void) are
// on their way in this process. Signing out, closing the window and the
// shell's session check wait for them (bounded), so that no answer is
// dropped unseen.
class PaymentsInFlight : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kBusyText = "Pembayaran sedang diproses";
  // Longest a sign-out, a window close or a session check waits.
  static constexpr std::chrono::milliseconds kWaitCap{15000};

  static PaymentsInFlight& instance();

  int count() const { return count_; }
  // Completes once none is on its way, or after `cap`; true when none is.
  [[nodiscard]] QCoro::Task<bool> settle(std::chrono::milliseconds cap = kWaitCap);

  // One payment on its way for the life of the object.
  class Scope {
   public:
    Scope() { PaymentsInFlight::instance().change(+1); }
    ~Scope() { PaymentsInFlight::instance().change(-1); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
  };

 signals:
  void changed(int count);

 private:
  void change(int by);
  int count_ = 0;
};
