#pragma once

#include <QCoroTask>

#include <type_traits>

// Drives a coroutine to completion from a test body. Tests are the only place
// a nested event loop is allowed; ctest's per-test time-out catches a hang.
namespace kaveron::test {

template <typename T>
T runTask(QCoro::Task<T> task) {
  if constexpr (std::is_void_v<T>) {
    QCoro::waitFor(std::move(task));
  } else {
    return QCoro::waitFor(std::move(task));
  }
}

}  // namespace kaveron::test
