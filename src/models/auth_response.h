#pragma once

#include <QString>
#include <QStringList>

#include "models/json_reader.h"
#include "models/user.h"

// The "data" of the sign-in and outlet-switch replies.
struct AuthResponse {
  User user;
  QString accessToken;
  QString refreshToken;
  QString slug;
  QStringList modules;
  QStringList permissions;
  QString businessType;
  QString productType;

  static AuthResponse fromJson(const Json& json);

  // Lenient on purpose: a list under `key` gives the text form of each
  // element (5 becomes "5"); any other value, or none, gives an empty list.
  static QStringList parseStringList(const Json& json, std::string_view key);
};
