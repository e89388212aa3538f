#pragma once

#include <QCoreApplication>
#include <QMetaObject>

#include <coroutine>
#include <optional>
#include <vector>

// The outcome of one piece of work in flight, handed to everyone who asked
// for the same work while it ran (single flight). The first caller does the
// work and calls complete(); later callers await a waiter:
//
//   if (pending_) { auto waiter = pending_->wait(); co_return co_await waiter; }
//   auto pending = std::make_shared<SharedOutcome<bool>>();
//   pending_ = pending;
//   const bool result = co_await work();
//   pending_.reset();
//   pending->complete(result);
//
// The waiter lives in the awaiting coroutine's frame; name it before
// awaiting it. The owner keeps the SharedOutcome alive (by shared pointer)
// until complete() has run.
template <typename T>
class SharedOutcome {
 public:
  class Waiter {
   public:
    bool await_ready() const noexcept { return owner_->done_; }
    void await_suspend(std::coroutine_handle<> h) {
      handle_ = h;
      owner_->waiters_.push_back(this);
    }
    T await_resume() { return value_ ? *value_ : *owner_->value_; }

   private:
    friend class SharedOutcome;
    explicit Waiter(SharedOutcome* owner) : owner_(owner) {}
    SharedOutcome* owner_;
    std::optional<T> value_;
    std::coroutine_handle<> handle_;
  };

  Waiter wait() { return Waiter(this); }

  void complete(T value) {
    done_ = true;
    value_ = value;
    auto all = std::move(waiters_);
    waiters_.clear();
    for (Waiter* w : all) {
      w->value_ = value;
      // Each waiter goes on from the event loop rather than from inside the
      // work that finished, so many waiters do not stack many frames deep.
      auto h = w->handle_;
      QMetaObject::invokeMethod(
          QCoreApplication::instance(), [h] { h.resume(); }, Qt::QueuedConnection);
    }
  }

 private:
  bool done_ = false;
  std::optional<T> value_;
  std::vector<Waiter*> waiters_;
};
