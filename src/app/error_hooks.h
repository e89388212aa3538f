#pragma once

#include <QString>

#include <exception>

class QEvent;
class QObject;

// The hooks that catch what nobody else catches. Each prints the failure and
// appends it to the error log under its tag.
namespace ErrorHooks {

inline constexpr const char* kToolkitTag = "ToolkitError";
inline constexpr const char* kPlatformTag = "PlatformError";

// Qt's critical and fatal messages, and (through KaveronApplication) exceptions
// escaping event handlers, every one of them, not only the first.
void installToolkitHook();
// Exceptions that reach std::terminate: the entry is written, then the
// process ends (C++ offers no way back from there).
void installUncaughtHook();

// The toolkit hook for an exception caught while delivering `event` to `receiver`.
void reportToolkitError(std::exception_ptr error, const QObject* receiver, const QEvent* event);

}  // namespace ErrorHooks
