#pragma once

#include <exception>

#include "services/http/http_error.h"
#include "services/http/http_types.h"

// Ties a request to the session it was sent in (SessionTokens::epoch(), which
// a sign-in and a sign-out advance). The shared client stamps every request
// and fails one whose session has ended by the time its answer comes with
// endedError(): the answer is dropped unread, so nothing of an ended session
// writes the preferences, the tokens or the screen of the next one.
namespace SessionEpoch {

// Stamps the current session on `request`, once: a resend keeps the stamp.
void stamp(HttpRequest& request);
// Whether `request` was sent in the current session; an unstamped one was.
bool isCurrent(const HttpRequest& request);
// Fails `request` with endedError() unless it belongs to the current session.
void require(const HttpRequest& request);
// What the caller of such a request receives instead of its answer: an
// HttpError of kind Cancelled that names no server fault.
HttpError endedError(const HttpRequest& request);
// The same for work of the session `epoch` that is not one request.
HttpError endedError(quint64 epoch);

// Whether `error` failed a request of a session that has since ended. A
// screen says nothing about it: it belongs to a user who is gone.
bool isEnded(const std::exception& error);
bool isEnded(const std::exception_ptr& error);

}  // namespace SessionEpoch
