#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/json_reader.h"
#include "models/outlet.h"

// The signed-in user as the sign-in reply and the profile call give it.
struct User {
  std::optional<qint64> outletId;
  QString name;
  QString email;
  QString role;
  QList<Outlet> outlets;

  static User fromJson(const Json& json);
};

// A list of outlets under `key`: absent or null gives none; every element
// must be an object.
QList<Outlet> readOutlets(const Json& json, std::string_view key);
