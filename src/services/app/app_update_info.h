#pragma once

#include <QString>

// The server's answer to the version check.
struct AppUpdateInfo {
  bool mustUpdate = false;
  bool updateAvailable = false;
  QString latestVersion;
  QString currentVersion;
  QString storeUrl;
  QString updateMessage;
  QString releaseNotes;

  // Both flags off and every text empty: what every failure of the check answers.
  static AppUpdateInfo noUpdate() { return {}; }

  bool operator==(const AppUpdateInfo&) const = default;
};
