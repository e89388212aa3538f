#pragma once

#include <QString>

#include "services/http/http_error.h"

// The short name of an error kind as the diagnostic lines and the error log
// print it ("badResponse", "timeout", "connectionError", "cancel", "unknown").
QString httpErrorKindName(HttpError::Kind kind);
