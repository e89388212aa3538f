#pragma once

#include <QList>
#include <QScrollArea>

#include <functional>
#include <optional>

#include "models/category.h"

class QHBoxLayout;
class QPushButton;

// The horizontally scrolling row of category chips, 40 high: "Semua" (no
// category) first, then one chip per category in list order.
class CategoryTabs : public QScrollArea {
  Q_OBJECT

 public:
  explicit CategoryTabs(QWidget* parent = nullptr);

  void setCategories(const QList<Category>& categories, std::optional<qint64> selectedId);
  void setSelectedId(std::optional<qint64> selectedId);
  // Called with the chip's id (none for "Semua"), also for the selected chip.
  std::function<void(std::optional<qint64>)> onSelected;

  QList<QPushButton*> chips() const { return chips_; }

 private:
  void restyle();

  QWidget* row_;
  QHBoxLayout* layout_;
  QList<QPushButton*> chips_;
  QList<std::optional<qint64>> ids_;
  std::optional<qint64> selected_;
};
