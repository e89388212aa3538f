#pragma once

#include <QCoroTask>
#include <QString>

#include <memory>
#include <optional>

#include "models/json_reader.h"
#include "services/app/app_update_info.h"

class HttpClient;

// Asks the server whether a newer version exists and whether this one may
// still be used. Never fails: every failure answers "no update".
class AppVersionService {
 public:
  struct VersionInfo {
    QString versionName;
    QString buildNumber;
  };

  static AppVersionService& instance();

  QCoro::Task<AppUpdateInfo> check();
  // "1.0.0 (1)", or "-" when the version cannot be read.
  QString currentVersionLabel();

  // Read once and kept.
  std::optional<VersionInfo> versionInfo();
  // The platform the server answers for; "android" on every platform.
  static QString platformKey() { return QStringLiteral("android"); }
  static constexpr std::chrono::seconds kTimeout{6};
  static constexpr const char* kTag = "[AppVersion]";

  // Reads the reply's "data" into an answer; throws on a field of the wrong kind.
  static AppUpdateInfo readInfo(const Json& data, const QString& currentVersion, const QString& storeSetting);

  // Tests: replace the version information (nothing = unreadable), forget the client.
  void setInfoForTesting(std::optional<std::optional<VersionInfo>> info);
  void resetForTesting();

 private:
  AppVersionService() = default;
  std::shared_ptr<HttpClient> versionClient();

  std::shared_ptr<HttpClient> client_;
  std::optional<std::optional<VersionInfo>> cachedInfo_;
};
