/*
 * Builds a bad-response HttpError with no response, keeping the 2xx status the server sent.
 */
#include "services/http/accepted_unreadable_error.h"

AcceptedUnreadableError::AcceptedUnreadableError(const HttpRequest& request, int status, const QString& message)
    : HttpError(Kind::BadResponse, request, std::nullopt, message), acceptedStatus_(status) {}
