#pragma once

#include <QList>
#include <QString>

#include "models/json_reader.h"
#include "models/outlet.h"

// The business the signed-in user works for ("/tenant" data).
struct Tenant {
  QString name;
  QString slug;
  QString logo;
  QString address;
  QString phone;
  QString email;
  bool isActive = true;
  QList<Outlet> outlets;

  static Tenant fromJson(const Json& json);

  bool operator==(const Tenant&) const = default;
};
