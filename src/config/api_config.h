#pragma once

#include <QString>

#include <chrono>
#include <optional>

// Turns the build settings into the API base URL.
class ApiConfig {
 public:
  struct BuildSettings {
    QString overrideUrl;
    QString environment;
    QString productionUrl;
    QString localUrl;
  };

  // Computed on every read.
  static QString baseUrl();
  static QString baseUrlFor(const BuildSettings& settings);
  static QString normalize(const QString& url);

  static BuildSettings buildSettings();
  static QString storeUrl();

  // Tests point the program at the local stand-in and shorten the time-outs
  // without rebuilding.
  static void setBaseUrlForTesting(std::optional<QString> url);
  static void setTimeoutForTesting(std::optional<std::chrono::milliseconds> timeout);
  // The shared client's time-out, or the one given for testing.
  static std::chrono::milliseconds timeout(std::chrono::milliseconds normal);
};
