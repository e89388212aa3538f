#include "base/guarded_zone.h"

#include <QDebug>
#include <QStringList>

#include <stdexcept>

#include "base/error_log_service.h"
#include "base/log_categories.h"

#if __has_include(<execinfo.h>)
#include <execinfo.h>
#define KAVERON_HAVE_BACKTRACE 1
#endif

namespace GuardedZone {

namespace {
constinit DroppedTest droppedOnPurpose = nullptr;
}  // namespace

void setDroppedOnPurpose(DroppedTest test) { droppedOnPurpose = test; }

QString describe(std::exception_ptr error) {
  if (!error) return QStringLiteral("unknown error");
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return QStringLiteral("unknown error");
  }
}

std::optional<QString> currentStackTrace() {
#ifdef KAVERON_HAVE_BACKTRACE
  void* frames[48];
  const int count = backtrace(frames, 48);
  if (count <= 1) return std::nullopt;
  char** symbols = backtrace_symbols(frames, count);
  if (!symbols) return std::nullopt;
  QStringList lines;
  for (int i = 1; i < count; ++i) lines << QStringLiteral("#%1 %2").arg(i - 1).arg(QString::fromLocal8Bit(symbols[i]));
  free(symbols);
  return lines.join(QLatin1Char('\n'));
#else
  return std::nullopt;
#endif
}

void report(std::exception_ptr error, const QString& tag) {
  const QString text = describe(error);
  // An answer of a session that has ended was dropped on purpose: no fault.
  if (droppedOnPurpose && droppedOnPurpose(error)) {
    qCDebug(lcApp).noquote() << QStringLiteral("[%1] %2").arg(tag, text);
    return;
  }
  // The exception's own stack is gone once it was caught; what is known is
  // where it was caught.
  const std::optional<QString> stack = currentStackTrace();
  qWarning().noquote() << QStringLiteral("[%1] %2").arg(tag, text);
  qWarning().noquote() << stack.value_or(QString());
  ErrorLogService::instance().logError(text, stack, tag);
}

}  // namespace GuardedZone
