#include "support/answer_fence.h"

#include <QTest>

#include "services/api/api_service.h"
#include "support/run_task.h"

namespace kaveron::test {

bool drainAnswers(const devserver::DevServer& server, int timeoutMs) {
  if (!QTest::qWaitFor([&] { return server.inFlight() == 0; }, timeoutMs)) return false;
  std::shared_ptr<HttpClient> client = ApiService::instance().client();
  if (!client) return false;
  QCoro::Task<HttpResponse> probe = client->get(QStringLiteral("/tenant"));
  try {
    runTask(std::move(probe));
  } catch (const std::exception&) {
    // An error answer marks the point in time just as well.
  }
  return true;
}

}  // namespace kaveron::test
