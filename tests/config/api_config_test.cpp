/*
 * Checks how ApiConfig derives the API base URL from build settings. A non-blank override wins;
 * otherwise the environment name picks the production or development URL. Each URL is trimmed,
 * loses one trailing slash and gains /api/v1 when it has no path. Also checks that the test
 * override replaces the computed URL until it is cleared.
 */
#include <gtest/gtest.h>

#include "config/api_config.h"

namespace {

struct BaseUrlCase {
  const char* name;
  ApiConfig::BuildSettings settings;
  const char* expected;
};

const BaseUrlCase kBaseUrlCases[] = {
    {"override with blanks, trailing slash and no path gets the API path",
     {"  https://pos.example.com/ ", "local", "https://prod.example.com/api/v1", "http://127.0.0.1:8080/api/v1"},
     "https://pos.example.com/api/v1"},
    {"override with its own path keeps it, losing one slash",
     {"https://pos.example.com/custom/v2/", "production", "https://prod.example.com/api/v1", ""},
     "https://pos.example.com/custom/v2"},
    {"blank override falls through to the environment",
     {"   ", "local", "https://prod.example.com/api/v1", "http://127.0.0.1:8080/api/v1"},
     "http://127.0.0.1:8080/api/v1"},
    {"production",
     {"", "production", "https://prod.example.com/api/v1", "http://local"},
     "https://prod.example.com/api/v1"},
    {"prod in capitals", {"", "PROD", "https://prod.example.com", "http://local"}, "https://prod.example.com/api/v1"},
    {"development",
     {"", "Development", "https://prod.example.com", "http://10.0.2.2:8000"},
     "http://10.0.2.2:8000/api/v1"},
    {"dev", {"", "dev", "https://prod.example.com", "http://127.0.0.1:8080/"}, "http://127.0.0.1:8080/api/v1"},
    {"unlisted name selects production",
     {"", "staging", "https://prod.example.com/api/v1/", "http://local"},
     "https://prod.example.com/api/v1"},
};

TEST(ApiConfigTest, BaseUrlFromBuildSettings) {
  for (const auto& c : kBaseUrlCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ApiConfig::baseUrlFor(c.settings), QString(c.expected));
  }
}

TEST(ApiConfigTest, NormalizeEdgeCases) {
  EXPECT_EQ(ApiConfig::normalize(""), "");
  EXPECT_EQ(ApiConfig::normalize("   "), "");
  EXPECT_EQ(ApiConfig::normalize("http://h:1"), "http://h:1/api/v1");
  EXPECT_EQ(ApiConfig::normalize("http://h/api/v1"), "http://h/api/v1");
  // Not a URL at all: returned as trimmed, without the slash.
  EXPECT_EQ(ApiConfig::normalize("http://exa mple.com/"), "http://exa mple.com");
}

TEST(ApiConfigTest, TestSeamWinsAndCanBeCleared) {
  ApiConfig::setBaseUrlForTesting(QString("http://127.0.0.1:9/api/v1"));
  EXPECT_EQ(ApiConfig::baseUrl(), "http://127.0.0.1:9/api/v1");
  // Once cleared, the value is again the one computed from the build's own settings.
  ApiConfig::setBaseUrlForTesting(std::nullopt);
  EXPECT_EQ(ApiConfig::baseUrl(), ApiConfig::baseUrlFor(ApiConfig::buildSettings()));
}

}  // namespace
