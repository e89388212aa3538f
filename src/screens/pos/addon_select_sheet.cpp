/*
 * Builds the add-on bottom sheet from the groups held in an AddonSelection: a header with a close
 * button, one block of option rows per group inside a scroll area, the extra-price row and the
 * confirm button. Every change, whether a row tap through tapOption() or a box toggled directly,
 * goes into the selection first. sync() then redraws every box, the row colours, the extra total
 * and the confirm button's enabled state from the selection. Confirm closes the route with
 * buildResult() only while the selection is valid, and showAddonSelectSheet() opens the sheet and
 * awaits that answer.
 */
#include "screens/pos/addon_select_sheet.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include "models/formatters.h"
#include "navigation/navigator.h"
#include "navigation/navigator_key.h"
#include "navigation/route_handle.h"
#include "theme/app_icons.h"
#include "theme/app_palette.h"
#include "widgets/app_text.h"
#include "widgets/widget_parts.h"

using namespace AppPalette;

namespace {

// An option row that reports a click anywhere on it.
class OptionRow : public QFrame {
  Q_OBJECT

 public:
  using QFrame::QFrame;

 signals:
  void tapped();

 protected:
  // Emits only when the release lands inside the row, so a press dragged off the row does not
  // choose the option.
  void mouseReleaseEvent(QMouseEvent* event) override {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) emit tapped();
  }
};

}  // namespace

AddonSelectSheet::AddonSelectSheet(QList<ModifierGroup> groups, const QString& title, QWidget* parent)
    : QWidget(parent), selection_(std::move(groups)) {
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(20, 10, 20, 16);
  column->setSpacing(0);

  column->addWidget(WidgetParts::sheetHandle(this), 0, Qt::AlignHCenter);
  column->addSpacing(14);

  auto* head = new QHBoxLayout;
  auto* titles = new QVBoxLayout;
  titles->setSpacing(2);
  titles->addWidget(AppText::label(QStringLiteral("Pilih Add-on"), 18, QFont::Bold, ink, this));
  titles->addWidget(AppText::label(title, 13, QFont::Normal, muted, this));
  head->addLayout(titles, 1);
  close_ = new QPushButton(this);
  close_->setIcon(AppIcons::icon(QStringLiteral("close"), inkSoft, 22));
  close_->setFixedSize(40, 40);
  close_->setToolTip(QStringLiteral("Tutup"));
  close_->setAccessibleName(QStringLiteral("Tutup"));
  // Square as set: the buttons' height in the style sheet would stretch it.
  close_->setStyleSheet(QStringLiteral("QPushButton { background: transparent; border: none; border-radius: 20px;"
                                       " min-height: 40px; max-height: 40px; padding: 0; } "
                                       "QPushButton:hover { background: %1; }")
                            .arg(css(softSurface)));
  // Closes the route without a value, so the caller gets nothing, the same as when the sheet is
  // dismissed.
  connect(close_, &QPushButton::clicked, this, [this] { RouteHandle::of(this).close(); });
  head->addWidget(close_, 0, Qt::AlignTop);
  column->addLayout(head);
  column->addSpacing(12);

  auto* list = new QWidget;
  auto* blocks = new QVBoxLayout(list);
  blocks->setContentsMargins(0, 0, 0, 0);
  blocks->setSpacing(16);
  // Walks the groups back out of selection_, so each row carries the same ids the selection keys
  // on.
  for (const ModifierGroup& g : selection_.groups()) {
    auto* block = new QVBoxLayout;
    block->setSpacing(6);
    auto* groupHead = new QHBoxLayout;
    groupHead->setSpacing(8);
    groupHead->addWidget(AppText::label(g.name, 15, QFont::Bold, ink, list));
    // A group with no rule gets an empty label, so no chip is added.
    const QString constraint = AddonSelection::groupConstraintLabel(g);
    if (!constraint.isEmpty()) {
      auto* chip = AppText::label(constraint, 11, QFont::DemiBold, primaryDeep, list);
      chip->setStyleSheet(chip->styleSheet() +
                          QStringLiteral("background: %1; border-radius: 8px; padding: 2px 8px;").arg(css(primaryTint)));
      groupHead->addWidget(chip);
    }
    groupHead->addStretch(1);
    block->addLayout(groupHead);
    // A group whose maximum is 1 gets radio buttons; every other group gets check boxes.
    const bool single = AddonSelection::isSingleChoice(g);
    for (const ModifierOption& o : g.options) {
      auto* row = new OptionRow(list);
      row->setObjectName(QStringLiteral("addonRow"));
      row->setCursor(Qt::PointingHandCursor);
      auto* line = new QHBoxLayout(row);
      line->setContentsMargins(10, 6, 12, 6);
      QAbstractButton* button = single ? static_cast<QAbstractButton*>(new QRadioButton(o.name, row))
                                       : static_cast<QAbstractButton*>(new QCheckBox(o.name, row));
      // Exclusivity is off because the selection decides which box is on. That includes clearing a
      // non-required single-choice group by taking back its option, which an auto-exclusive radio
      // button would not let the cashier undo.
      button->setAutoExclusive(false);
      button->setAccessibleName(o.name);
      line->addWidget(button, 1);
      // A price of zero or below shows "Gratis" in green instead of an amount.
      const bool free = o.price <= 0;
      line->addWidget(AppText::label(free ? QStringLiteral("Gratis") : "+ " + formatRupiah(o.price), 13,
                                     QFont::DemiBold, free ? successDark : inkSoft, row));
      // The ids are copied by value into the lambdas, because `g` and `o` only refer into the
      // loop.
      const qint64 gid = g.id, oid = o.id;
      connect(row, &OptionRow::tapped, this, [this, gid, oid] { tapOption(gid, oid); });
      // `toggled`, not `clicked`: assistive technology ticks a check box or
      // radio button through its toggle action, which flips the state
      // without a click, and the choice must follow what the box shows.
      // sync() sets the boxes with their signals blocked, so this sees
      // only the cashier's own ticks.
      connect(button, &QAbstractButton::toggled, this, [this, gid, oid, single](bool checked) {
        // Ignores a state the selection already holds, so only real changes reach the toggles.
        if (checked == selection_.isChosen(gid, oid)) return;
        if (single) selection_.toggleSingle(gid, oid);
        else selection_.toggleMulti(gid, oid, checked);
        // Redrawing from the selection puts the box back when the selection refused the change,
        // such as a tick beyond the group's maximum.
        sync();
      });
      block->addWidget(row);
      // rows_ keeps every row with its ids, so sync() and the two lookups can walk them.
      rows_.append(Row{gid, oid, row, button});
    }
    blocks->addLayout(block);
  }
  blocks->addStretch(1);
  QScrollArea* scroll = WidgetParts::plainScrollArea(list, this);
  // The scroll area asks for the list's full height, capped at 320 pixels; a longer list scrolls.
  scroll->setMinimumHeight(std::min(list->sizeHint().height(), 320));
  column->addWidget(scroll, 1);
  column->addSpacing(12);

  extraRow_ = new QWidget(this);
  auto* extraLine = new QHBoxLayout(extraRow_);
  extraLine->setContentsMargins(0, 0, 0, 8);
  extraLine->addWidget(AppText::label(QStringLiteral("Tambahan"), 13, QFont::Normal, muted, extraRow_));
  extraLine->addStretch(1);
  extra_ = AppText::label(QString(), 15, QFont::Bold, ink, extraRow_);
  extraLine->addWidget(extra_);
  column->addWidget(extraRow_);

  confirm_ = new QPushButton(QStringLiteral("Tambah ke Keranjang"), this);
  confirm_->setMinimumHeight(48);
  confirm_->setAccessibleName(QStringLiteral("Tambah ke Keranjang"));
  connect(confirm_, &QPushButton::clicked, this, [this] {
    // A click while the selection is invalid does nothing; sync() keeps the button disabled in
    // that state anyway.
    if (selection_.isValid()) RouteHandle::of(this).closeWith(selection_.buildResult());
  });
  column->addWidget(confirm_);
  // The first sync shows the default choices the selection's constructor picked.
  sync();
}

QAbstractButton* AddonSelectSheet::optionButton(qint64 groupId, qint64 optionId) const {
  for (const Row& r : rows_)
    if (r.groupId == groupId && r.optionId == optionId) return r.button;
  return nullptr;
}

QWidget* AddonSelectSheet::optionRow(qint64 groupId, qint64 optionId) const {
  for (const Row& r : rows_)
    if (r.groupId == groupId && r.optionId == optionId) return r.row;
  return nullptr;
}

// Empty while the extra row is hidden, which means the extra total is not positive.
QString AddonSelectSheet::extraText() const { return extraRow_->isHidden() ? QString() : extra_->text(); }

void AddonSelectSheet::tapOption(qint64 groupId, qint64 optionId) {
  selection_.tap(groupId, optionId);
  sync();
}

void AddonSelectSheet::sync() {
  for (const Row& r : rows_) {
    const bool chosen = selection_.isChosen(r.groupId, r.optionId);
    // Signals are blocked so that setting the box does not reach the toggled handler and feed back
    // into the selection.
    r.button->blockSignals(true);
    r.button->setChecked(chosen);
    r.button->blockSignals(false);
    r.row->setStyleSheet(
        QStringLiteral("QFrame#addonRow { background: %1; border: 1px solid %2; border-radius: 10px; }")
            .arg(css(chosen ? primaryTint : white), css(chosen ? primaryLine : border)));
  }
  // The row shows only for a positive total. For example, a 5000 option plus a free one gives 5000
  // and the row is shown; only free options hide it.
  const double extra = selection_.extraTotal();
  extraRow_->setVisible(extra > 0);
  extra_->setText(formatRupiah(extra));
  confirm_->setEnabled(selection_.isValid());
}

[[nodiscard]] QCoro::Task<std::optional<QList<SelectedModifier>>> showAddonSelectSheet(QWidget* context,
                                                                                       QList<ModifierGroup> groups,
                                                                                       QString title) {
  // Falls back to the global navigator key when `context` is null or stands on no navigator. With
  // neither, it answers nothing and opens no sheet.
  Navigator* nav = context ? Navigator::of(context) : nullptr;
  if (!nav) nav = navigatorKey().currentState();
  if (!nav) co_return std::nullopt;
  BottomSheetOptions options;
  options.maxHeightFactor = 0.85;
  RouteHandle sheet = nav->openBottomSheet(new AddonSelectSheet(std::move(groups), title), options);
  // The task completes when the sheet's route closes: confirm's closeWith gives the list, and a
  // plain close gives nothing.
  QCoro::Task<std::optional<QList<SelectedModifier>>> answer = sheet.result<QList<SelectedModifier>>();
  std::optional<QList<SelectedModifier>> chosen = co_await std::move(answer);
  co_return chosen;
}

#include "addon_select_sheet.moc"
