#pragma once

#include <QList>
#include <QString>

#include "models/json_reader.h"
#include "models/modifier_option.h"

// A product's add-on group. The selection limits are the add-on sheet's to
// apply; the record only carries them.
struct ModifierGroup {
  qint64 id = 0;
  QString name;
  bool isRequired = false;
  qint64 minSelect = 0;
  qint64 maxSelect = 0;
  bool isActive = true;
  QList<ModifierOption> options;  // active options only

  static ModifierGroup fromJson(const Json& json);
  // Never fails: a list that does not read whole is empty.
  static QList<ModifierOption> parseOptions(const Json* value);
};
