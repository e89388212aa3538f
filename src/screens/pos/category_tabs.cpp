/*
 * Builds a horizontally scrolling row of chips in which chips_ and ids_ stay parallel, so each
 * chip's index gives its category id (none for "Semua"). setCategories rebuilds every chip;
 * setSelectedId and a click update selected_ and call restyle, which repaints each chip against
 * it. A click sets the selection before calling onSelected.
 */
#include "screens/pos/category_tabs.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollBar>

#include "theme/app_palette.h"
#include "theme/app_theme.h"
#include "widgets/accessible_actions.h"

// The stretch added first stays last, keeping the chips packed to the left; widgetResizable lets
// the row fill the viewport.
CategoryTabs::CategoryTabs(QWidget* parent) : QScrollArea(parent), row_(new QWidget), layout_(new QHBoxLayout(row_)) {
  setFixedHeight(40);
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setWidgetResizable(true);
  layout_->setContentsMargins(0, 2, 0, 2);
  layout_->setSpacing(8);
  layout_->addStretch(1);
  setWidget(row_);
  // Makes the scroll area and the row behind the chips transparent.
  setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: transparent; }"));
}

void CategoryTabs::setCategories(const QList<Category>& categories, std::optional<qint64> selectedId) {
  // The old chips are deleted and both lists emptied together so they stay index-aligned.
  qDeleteAll(chips_);
  chips_.clear();
  ids_.clear();
  auto add = [this](const QString& label, std::optional<qint64> id) {
    auto* chip = new QPushButton(label, row_);
    chip->setFont(AppTheme::font(13, QFont::DemiBold));
    chip->setCursor(Qt::PointingHandCursor);
    chip->setFixedHeight(34);
    chip->setAccessibleName("Kategori " + label);
    connect(chip, &QPushButton::clicked, this, [this, id] {
      setSelectedId(id);
      if (onSelected) onSelected(id);
    });
    // Inserted before the trailing stretch (count() - 1) so the stretch stays last.
    layout_->insertWidget(layout_->count() - 1, chip);
    chips_.append(chip);
    ids_.append(id);
  };
  add(QStringLiteral("Semua"), std::nullopt);
  for (const Category& c : categories) add(c.name, c.id);
  // The id is not checked against the list; one no chip carries leaves none highlighted.
  selected_ = selectedId;
  restyle();
}

void CategoryTabs::setSelectedId(std::optional<qint64> selectedId) {
  selected_ = selectedId;
  restyle();
}

void CategoryTabs::restyle() {
  for (int i = 0; i < chips_.size(); ++i) {
    // Comparing optionals makes nullopt match the "Semua" chip.
    const bool on = ids_[i] == selected_;
    chips_[i]->setStyleSheet(
        on ? QStringLiteral("QPushButton { background: %1; color: white; border: 1px solid %1; border-radius: 17px; "
                            "padding: 0 16px; min-height: 32px; max-height: 32px; font-size: 13px; font-weight: 600; }")
                 .arg(AppPalette::css(AppPalette::primary))
           : QStringLiteral("QPushButton { background: white; color: %1; border: 1px solid %2; border-radius: 17px; "
                            "padding: 0 16px; min-height: 32px; max-height: 32px; font-size: 13px; font-weight: 600; } "
                            "QPushButton:hover { border-color: %3; }")
                 .arg(AppPalette::css(AppPalette::inkSoft), AppPalette::css(AppPalette::border),
                      AppPalette::css(AppPalette::primaryLine)));
    // The accessible selected state follows the same flag as the style.
    AccessibleActions::setSelected(chips_[i], on);
  }
}
