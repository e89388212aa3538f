#pragma once

#include <QString>

#include "models/json_reader.h"

// One value of a variant attribute, such as "Large".
struct VariantOptionDetail {
  QString value;

  static VariantOptionDetail fromJson(const Json& json);
};
