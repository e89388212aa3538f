#pragma once

#include "dev_server.h"

namespace kaveron::test {

// Waits until the stand-in holds no request and the program has read every
// answer it sent: once the server is idle, one more request through the
// shared client is answered only after the earlier answers reached it. What
// a test checks did not happen (a late answer applied, a request sent) has
// then had its chance, without a fixed sleep. The probe reads the tenant,
// so tests that count tenant reads do not use this.
bool drainAnswers(const devserver::DevServer& server, int timeoutMs = 5000);

}  // namespace kaveron::test
