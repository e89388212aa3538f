/*
 * Checks which failures GuardedZone::report keeps out of the error log. Each case builds an
 * exception, reports it under its own tag, and the log file is then searched for that tag. Only a
 * failure whose request was stamped in a session that beginSession has since ended stays out of
 * the log.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <stdexcept>

#include "base/error_log_service.h"
#include "base/guarded_zone.h"
#include "services/http/http_error.h"
#include "services/session/session_epoch.h"
#include "services/session/session_tokens.h"
#include "support/run_task.h"

namespace {

// A file that is missing or cannot be opened reads as empty, so a log that was never created
// counts as holding nothing.
QByteArray readAll(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  return f.readAll();
}

// Gives a BadResponse error with no status, tied to the given request so that the request's stamp
// travels with it.
HttpError failureOf(const HttpRequest& request, const char* text) {
  return HttpError(HttpError::Kind::BadResponse, request, std::nullopt, QString::fromUtf8(text));
}

}  // namespace

// The guarded zone sits below the sessions: what it keeps out of the error
// log is a failure of a request whose session has ended, whenever that
// session ended, and nothing else.
TEST(SessionEpoch, TheGuardedZoneKeepsOnlyAnEndedSessionsFailuresOutOfTheErrorLog) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  ErrorLogService::instance().resetForTesting();
  ErrorLogService::instance().setFolderForTesting(dir.path());
  kaveron::test::runTask(ErrorLogService::instance().init());
  struct Case {
    const char* name;
    std::function<std::exception_ptr()> fail;
    bool logged;
  };
  const Case cases[] = {
      {"an ended session's own error",
       [] {
         HttpRequest request;
         SessionEpoch::stamp(request);
         SessionTokens::instance().beginSession();
         return std::make_exception_ptr(SessionEpoch::endedError(request));
       },
       false},
      {"a request's failure reported after its session ended",
       [] {
         HttpRequest request;
         SessionEpoch::stamp(request);
         // The error is built while its session is current and reported only after beginSession,
         // so what counts is when the session ended, not when the error was made.
         const HttpError error = failureOf(request, "gagal-lama");
         SessionTokens::instance().beginSession();
         return std::make_exception_ptr(error);
       },
       false},
      {"a request's failure in its own session",
       [] {
         HttpRequest request;
         SessionEpoch::stamp(request);
         return std::make_exception_ptr(failureOf(request, "gagal-kini"));
       },
       true},
      {"a failure that is no request's", [] { return std::make_exception_ptr(std::runtime_error("rusak")); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Uses the case's index, e.g. "Case2" for the third case, so no search matches an earlier
    // case's entry in the shared log.
    const QString tag = QStringLiteral("Case%1").arg(&c - cases);
    GuardedZone::report(c.fail(), tag);
    EXPECT_EQ(readAll(dir.path() + "/error_log.txt").contains(tag.toUtf8()), c.logged);
  }
  // Reset before the temporary folder goes at return, so later tests do not log into it.
  ErrorLogService::instance().resetForTesting();
}
