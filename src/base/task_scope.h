#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>

#include "base/guarded_zone.h"

// Owns the asynchronous work of one screen or controller. Every task is
// started through start(), so a failure is logged instead of vanishing, and a
// coroutine holds a Token across its co_awaits: once the scope is destroyed
// (the screen is gone) every token reads false and the coroutine must stop
// touching its owner.
//
//   QCoro::Task<> Controller::load() {
//     const TaskScope::Token alive = scope_.token();
//     const quint64 request = loads_.next();
//     auto answer = co_await service.load();
//     if (!alive || !loads_.isCurrent(request)) co_return;
//     ...
//   }
class TaskScope {
 public:
  class Token {
   public:
    Token() = default;
    bool alive() const { return alive_ && *alive_; }
    explicit operator bool() const { return alive(); }

   private:
    friend class TaskScope;
    explicit Token(std::shared_ptr<const bool> alive) : alive_(std::move(alive)) {}
    std::shared_ptr<const bool> alive_;
  };

  explicit TaskScope(QString tag = QString::fromLatin1(GuardedZone::kTag));
  ~TaskScope();
  TaskScope(const TaskScope&) = delete;
  TaskScope& operator=(const TaskScope&) = delete;

  Token token() const { return Token(alive_); }

  // Runs `task` without waiting for it; an exception it lets out is reported
  // under the scope's tag.
  template <typename T>
  void start(QCoro::Task<T> task) const {
    GuardedZone::startDetached(std::move(task), tag_);
  }

 private:
  std::shared_ptr<bool> alive_;
  QString tag_;
};

// Numbers the loads of one kind so that only the latest answer is applied:
// a load takes next() before it waits and applies its answer only while
// isCurrent() still holds for its number.
class RequestGeneration {
 public:
  quint64 next() { return ++current_; }
  bool isCurrent(quint64 generation) const { return generation == current_; }
  // Makes every load in flight stale (for example after an outlet switch).
  void invalidate() { ++current_; }

 private:
  quint64 current_ = 0;
};
