#pragma once

#include <QCoroTask>
#include <QEventLoop>

#include <exception>
#include <optional>
#include <type_traits>

// Drives a coroutine to completion from a test body and rethrows what it
// threw. Tests are the only place a nested event loop is allowed; ctest's
// per-test time-out catches a hang. (QCoro::waitFor of this QCoro version
// loses exceptions and hangs, so it is not used.)
namespace kaveron::test {

namespace detail {

template <typename T>
struct Outcome {
  std::optional<std::conditional_t<std::is_void_v<T>, bool, T>> value;
  std::exception_ptr error;
  bool done = false;
};

template <typename T>
QCoro::Task<> drive(QCoro::Task<T> task, Outcome<T>* outcome, QEventLoop* loop) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
      outcome->value = true;
    } else {
      outcome->value.emplace(co_await std::move(task));
    }
  } catch (...) {
    outcome->error = std::current_exception();
  }
  outcome->done = true;
  loop->quit();
}

}  // namespace detail

template <typename T>
T runTask(QCoro::Task<T> task) {
  QEventLoop loop;
  detail::Outcome<T> outcome;
  auto driver = detail::drive<T>(std::move(task), &outcome, &loop);
  if (!outcome.done) loop.exec();
  if (outcome.error) std::rethrow_exception(outcome.error);
  if constexpr (!std::is_void_v<T>) return std::move(*outcome.value);
}

}  // namespace kaveron::test
