#pragma once

#include <QString>

#include "models/json_reader.h"

// One outlet of the tenant, as the sign-in reply, the profile and the tenant
// record list it. A default-built outlet (id 0, empty texts, active) is the
// shell's not-found value.
struct Outlet {
  qint64 id = 0;
  QString name;
  QString code;
  QString address;
  bool isActive = true;

  static Outlet fromJson(const Json& json);

  bool operator==(const Outlet&) const = default;
};
