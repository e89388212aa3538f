#pragma once

#include <QString>

#include <exception>

// The text the history and the daily report show for a failed sales load: for
// an HTTP client error the "message" of the answer's body (in its text form,
// whatever its type), else the error's own message, else `httpFallback`; for
// any other failure (an unreadable record) `otherText`. Cut to a length a
// screen can show.
QString salesLoadFailureText(const std::exception& error, const QString& httpFallback, const QString& otherText);

// The status code of an HTTP client error's answer, for the diagnostic line.
QString salesLoadFailureStatus(const std::exception& error);
