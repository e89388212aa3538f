/*
 * Serves the version-check path from a loopback server with a status and body the test can change
 * at any time, counting requests under one mutex shared with the server thread.
 */
#include "support/version_endpoint.h"

#include "config/api_config.h"
#include "services/app/app_version_service.h"

namespace kaveron::test {

VersionEndpoint::VersionEndpoint() {
  server_.server().Get("/api/v1/public/app-version", [this](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard lock(mutex_);
    ++requests_;
    lastTarget_ = req.target;
    res.status = status_;
    res.set_content(body_, "application/json");
  });
  server_.start();
  // The service is reset once the base URL points here, and again once it is cleared, so each use
  // starts from its reset state.
  ApiConfig::setBaseUrlForTesting(QString::fromStdString(server_.url()) + "/api/v1");
  AppVersionService::instance().resetForTesting();
}

VersionEndpoint::~VersionEndpoint() {
  ApiConfig::setBaseUrlForTesting(std::nullopt);
  AppVersionService::instance().resetForTesting();
}

void VersionEndpoint::answer(int status, std::string body) {
  std::lock_guard lock(mutex_);
  status_ = status;
  body_ = std::move(body);
}

int VersionEndpoint::requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

std::string VersionEndpoint::lastTarget() {
  std::lock_guard lock(mutex_);
  return lastTarget_;
}

}  // namespace kaveron::test
