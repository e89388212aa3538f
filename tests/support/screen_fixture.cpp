#include "support/screen_fixture.h"

#include "config/api_config.h"
#include "services/api/api_service.h"

namespace kaveron::test {

void StandInFixture::SetUp() {
  server.start();
  ApiConfig::setBaseUrlForTesting(QString::fromStdString(server.baseUrl()));
  ApiService::instance().resetForTesting();
}

void StandInFixture::TearDown() {
  ApiConfig::setBaseUrlForTesting(std::nullopt);
  ApiConfig::setTimeoutForTesting(std::nullopt);
  ApiService::instance().resetForTesting();
  server.stop();
}

bool StandInFixture::waitUntil(const std::function<bool()>& done, int timeoutMs) {
  // Returns false when the time ran out while `done` was still false.
  return QTest::qWaitFor(done, timeoutMs);
}

}  // namespace kaveron::test
