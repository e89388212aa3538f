/*
 * Test fixture that starts a dev server in SetUp and connects an HTTP client to the port it chose.
 * It also gives helpers to build owner and API paths, send JSON with bearer headers, and parse
 * replies.
 */
#pragma once

#include <gtest/gtest.h>
#include <httplib.h>

#include <memory>
#include <string>

#include "dev_server.h"

// A started stand-in and a plain HTTP client on it.
class DevServerTest : public ::testing::Test {
 protected:
  explicit DevServerTest(bool registerRoutes = true) : server(registerRoutes) {}

  void SetUp() override {
    server.start();
    // The port is read only after start has picked it.
    client = std::make_unique<httplib::Client>("127.0.0.1", server.port());
    client->set_read_timeout(5, 0);
  }

  static std::string owner(const std::string& path, const std::string& slug = devserver::demo::kOwnerSlug) {
    // The slug is percent-encoded as one path segment, so a slug holding a space or a slash stays
    // a single segment.
    return "/api/v1/owner/" + devserver::percentEncodeSegment(slug) + path;
  }
  static std::string api(const std::string& path) { return "/api/v1" + path; }

  static httplib::Headers bearer(const std::string& token) { return {{"Authorization", "Bearer " + token}}; }

  httplib::Result post(const std::string& target, const devserver::Json& body, const httplib::Headers& headers = {}) {
    return client->Post(target.c_str(), headers, body.dump(), "application/json");
  }
  httplib::Result get(const std::string& target, const httplib::Headers& headers = {}) {
    return client->Get(target.c_str(), headers);
  }

  static devserver::Json json(const httplib::Result& result) {
    // Dereferences the result, so callers check it before parsing.
    return devserver::Json::parse(result->body, nullptr, false);
  }

  // A token pair as the owner's sign-in would give it.
  devserver::TokenPair ownerTokens() {
    return server.issueTokens(devserver::demo::kOwnerUserId, devserver::demo::kOwnerSlug);
  }

  devserver::DevServer server;
  std::unique_ptr<httplib::Client> client;
};
