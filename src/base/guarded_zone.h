#pragma once

#include <QCoroTask>
#include <QString>

#include <exception>
#include <optional>

// The guarded zone: start-up and every task started "without waiting for it"
// run through here, so no exception of theirs goes unnoticed. An escaping
// exception is printed ("[Zone] " and its text, then the stack trace when one
// is known) and appended to the error log under the task's tag.
namespace GuardedZone {

inline constexpr const char* kTag = "Zone";

// Whether a failure is no fault but work dropped on purpose (an answer of a
// session that has ended): such a failure goes to the debug channel only.
// The zone sits below the sessions and cannot ask them, so the session floor
// installs its test; until then every failure is a fault.
using DroppedTest = bool (*)(const std::exception_ptr& error);
void setDroppedOnPurpose(DroppedTest test);

// Prints and logs one failure.
void report(std::exception_ptr error, const QString& tag = QString::fromLatin1(kTag));

// The text of an exception (what() for standard ones).
QString describe(std::exception_ptr error);

// This thread's call stack as text, or nothing where the platform cannot tell.
std::optional<QString> currentStackTrace();

namespace detail {
template <typename T>
QCoro::Task<> guard(QCoro::Task<T> task, QString tag) {
  try {
    co_await std::move(task);
  } catch (...) {
    report(std::current_exception(), tag);
  }
}
}  // namespace detail

// Starts `task` without waiting for it (it has already run to its first
// suspension when this returns); its result is dropped and an exception is
// reported under `tag`.
template <typename T>
void startDetached(QCoro::Task<T> task, const QString& tag = QString::fromLatin1(kTag)) {
  detail::guard(std::move(task), tag);
}

}  // namespace GuardedZone

using GuardedZone::startDetached;
