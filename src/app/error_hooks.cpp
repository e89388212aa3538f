/*
 * Routes three kinds of failure into the error log, each with the current stack trace and a tag.
 * Critical and fatal toolkit messages arrive through a message handler chained in front of the
 * handler installed before it. Terminations, with or without a pending exception, are also printed
 * to standard error before the process aborts. Exceptions caught while the toolkit delivered an
 * event are reported with that event and its receiver. The first two take effect only once their
 * install functions have run. A recursive mutex serializes every log write.
 */
#include "app/error_hooks.h"

#include <QDebug>
#include <QEvent>
#include <QMetaEnum>
#include <QObject>

#include <cstdlib>
#include <iostream>
#include <mutex>

#include "base/error_log_service.h"
#include "base/guarded_zone.h"

namespace {

QtMessageHandler previousHandler = nullptr;
// Recursive, so a thread that already holds it can take it again instead of deadlocking.
std::recursive_mutex hookMutex;
// Per thread: a critical message raised on the same thread while the handler is logging still
// reaches the previous handler, but is not logged a second time.
thread_local bool inHook = false;

void toolkitMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  // The previous handler runs first for every message type, so console output stays as it was.
  if (previousHandler) previousHandler(type, context, message);
  if ((type != QtCriticalMsg && type != QtFatalMsg) || inHook) return;
  inHook = true;
  {
    std::lock_guard lock(hookMutex);
    QString where;
    // When no source file is recorded, the message is logged with no location suffix.
    if (context.file)
      where = QStringLiteral(" (%1:%2, %3)")
                  .arg(QString::fromUtf8(context.file))
                  .arg(context.line)
                  .arg(QString::fromUtf8(context.function ? context.function : ""));
    // Written and flushed before returning: after a fatal message Qt ends the process.
    ErrorLogService::instance().logError(message + where, GuardedZone::currentStackTrace(),
                                         QString::fromLatin1(ErrorHooks::kToolkitTag));
  }
  inHook = false;
}

void onTerminate() {
  std::exception_ptr error = std::current_exception();
  // current_exception is null when terminate was called with no exception in flight.
  const QString text = error ? GuardedZone::describe(error) : QStringLiteral("terminate called without an exception");
  const auto stack = GuardedZone::currentStackTrace();
  // Plain streams: the toolkit may be what failed.
  std::cerr << "[Uncaught] " << text.toStdString() << '\n' << stack.value_or(QString()).toStdString() << std::endl;
  {
    std::lock_guard lock(hookMutex);
    ErrorLogService::instance().logError(text, stack, QString::fromLatin1(ErrorHooks::kPlatformTag));
  }
  // A terminate handler must not return, so the process ends here after the log write.
  std::abort();
}

QString eventName(const QEvent* event) {
  if (!event) return QStringLiteral("?");
  const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
  const char* key = types.valueToKey(event->type());
  // Event types with no enum name fall back to their number, so an application type of 1001
  // becomes "1001".
  return key ? QString::fromLatin1(key) : QString::number(event->type());
}

}  // namespace

namespace ErrorHooks {

// Keeps the handler it replaces so that toolkitMessage can pass every message on to it.
void installToolkitHook() { previousHandler = qInstallMessageHandler(toolkitMessage); }

void installUncaughtHook() { std::set_terminate(onTerminate); }

void reportToolkitError(std::exception_ptr error, const QObject* receiver, const QEvent* event) {
  const QString text = GuardedZone::describe(error);
  const QString receiverName =
      receiver
          ? QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(receiver->metaObject()->className()), receiver->objectName())
          : QStringLiteral("?");
  const auto stack = GuardedZone::currentStackTrace();
  // The toolkit's full report, for every error of the run.
  qWarning().noquote() << QStringLiteral("[%1] Exception caught while delivering %2 to %3: %4")
                              .arg(QString::fromLatin1(kToolkitTag), eventName(event), receiverName, text);
  if (stack) qWarning().noquote() << *stack;
  // The lock is held only for the log write, after both warnings have been printed.
  std::lock_guard lock(hookMutex);
  ErrorLogService::instance().logError(text, stack, QString::fromLatin1(kToolkitTag));
}

}  // namespace ErrorHooks
