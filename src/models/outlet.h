#pragma once

#include <QString>

#include "models/json_reader.h"

// One outlet of the tenant, as the sign-in reply and the tenant record list it.
struct Outlet {
  qint64 id = 0;
  QString name;
  QString code;
  QString address;
  bool isActive = true;

  static Outlet fromJson(const Json& json);
};
