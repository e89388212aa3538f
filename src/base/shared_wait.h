#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <vector>

// A point many coroutines wait at until someone releases them, instead of
// each polling a flag on a timer:
//
//   while (loading_) co_await loaded_.wait();   // waiter
//   loading_ = false; loaded_.release();         // owner
//
// Waiters go on from the event loop, not from inside release(), so the
// owner's frame is not re-entered and many waiters do not stack up.
class SharedWait {
 public:
  class Awaiter {
   public:
    explicit Awaiter(SharedWait* wait) : wait_(wait) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> handle) { wait_->waiters_.push_back(handle); }
    void await_resume() const noexcept {}

   private:
    SharedWait* wait_;
  };

  SharedWait() = default;
  SharedWait(const SharedWait&) = delete;
  SharedWait& operator=(const SharedWait&) = delete;

  [[nodiscard]] Awaiter wait() { return Awaiter(this); }

  void release() {
    std::vector<std::coroutine_handle<>> all;
    all.swap(waiters_);
    for (std::coroutine_handle<> handle : all) {
      if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app, [handle] { handle.resume(); }, Qt::QueuedConnection);
      else handle.resume();
    }
  }

  bool hasWaiters() const { return !waiters_.empty(); }

 private:
  std::vector<std::coroutine_handle<>> waiters_;
};
