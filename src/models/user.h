#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "models/json_reader.h"
#include "models/outlet.h"

// The signed-in user, as the sign-in reply and the profile call give it.
struct User {
  // Absent when the account names no outlet; the shell then takes the first
  // of `outlets`.
  std::optional<qint64> outletId;
  QString name;
  QString email;
  QString role;
  QList<Outlet> outlets;

  static User fromJson(const Json& json);

  bool operator==(const User&) const = default;
};
