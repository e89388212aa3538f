#pragma once

#include <QString>

#include "services/http/http_error.h"

// The server accepted a sale or a settlement (it answered 2xx) but its answer
// could not be read. The sale is recorded: a screen that catches this must
// not offer to take the payment again. Still a bad-response HttpError without
// a response, so code that only knows HttpError shows its own fixed text.
class AcceptedUnreadableError : public HttpError {
 public:
  AcceptedUnreadableError(const HttpRequest& request, int status, const QString& message);

  // The success status the server answered with.
  int acceptedStatus() const { return acceptedStatus_; }

 private:
  int acceptedStatus_;
};
