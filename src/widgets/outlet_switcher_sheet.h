#pragma once

#include <QList>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/outlet.h"

class OutletTile;

// The bottom sheet that lists the user's outlets for a switch: a handle, the
// heading, one tile per outlet in the given order. Choosing a tile hands the
// outlet to `onSelect`; the sheet itself decides nothing.
class OutletSwitcherSheet : public QWidget {
  Q_OBJECT

 public:
  OutletSwitcherSheet(QList<Outlet> outlets, qint64 currentOutletId, std::optional<qint64> switchingOutletId,
                      std::function<void(const Outlet&)> onSelect, QWidget* parent = nullptr);

  QList<OutletTile*> tiles() const { return tiles_; }

 private:
  QList<OutletTile*> tiles_;
};
