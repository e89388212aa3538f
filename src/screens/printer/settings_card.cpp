/*
 * Builds the recurring pieces of the printer settings cards: a titled card with its content
 * column, a label above a field, single and multi line inputs, a switch row and the fixed list of
 * paper sizes. Builders move the widgets they are given into the holder they return, so callers
 * can create fields without a parent and hand them in.
 */
#include "screens/printer/settings_card.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

#include "theme/app_palette.h"
#include "widgets/app_text.h"
#include "widgets/rounded_box.h"
#include "widgets/toggle_switch.h"

namespace SettingsCard {

// Returns the box, the column for further rows, and the title label. An empty subtitle adds no
// second label, and a trailing widget is moved into the box, aligned to the top.
Card make(const QString& title, const QString& subtitle, QWidget* trailing) {
  auto* box = RoundedBox::card();
  auto* column = new QVBoxLayout(box);
  column->setContentsMargins(16, 16, 16, 16);
  column->setSpacing(12);
  auto* head = new QHBoxLayout;
  head->setSpacing(8);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* titleLabel = AppText::label(title, 16, QFont::Bold, AppPalette::ink, box);
  texts->addWidget(titleLabel);
  if (!subtitle.isEmpty()) {
    QLabel* sub = AppText::label(subtitle, 12.5, QFont::Normal, AppPalette::muted, box);
    sub->setWordWrap(true);
    texts->addWidget(sub);
  }
  head->addLayout(texts, 1);
  if (trailing) {
    trailing->setParent(box);
    head->addWidget(trailing, 0, Qt::AlignTop);
  }
  column->addLayout(head);
  return {box, column, titleLabel};
}

// The field's accessible name is replaced by the visible label.
QWidget* labelled(const QString& label, QWidget* field) {
  auto* holder = new QWidget;
  auto* column = new QVBoxLayout(holder);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(6);
  column->addWidget(AppText::label(label, 13, QFont::DemiBold, AppPalette::inkSoft, holder));
  field->setParent(holder);
  field->setAccessibleName(label);
  column->addWidget(field);
  return holder;
}

QLineEdit* lineEdit(const QString& label, const QString& hint) {
  auto* edit = new QLineEdit;
  edit->setPlaceholderText(hint);
  edit->setAccessibleName(label);
  // Input is capped at 500 characters.
  edit->setMaxLength(500);
  return edit;
}

QPlainTextEdit* textArea(const QString& label, const QString& hint, int lines) {
  auto* edit = new QPlainTextEdit;
  edit->setPlaceholderText(hint);
  edit->setAccessibleName(label);
  edit->setTabChangesFocus(true);
  // With a 17 pixel line spacing and two lines, the area is fixed at 17 * 2 + 46 = 80 pixels.
  const int lineHeight = edit->fontMetrics().lineSpacing();
  // The style sheet's padding and the document's own margin come on top.
  edit->setFixedHeight(lineHeight * lines + 46);
  return edit;
}

QWidget* switchRow(const QString& label, const QString& subtitle, ToggleSwitch* toggle, QWidget* beside) {
  auto* row = new QWidget;
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 2, 0, 2);
  layout->setSpacing(12);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(2);
  QLabel* title = AppText::label(label, 14, QFont::DemiBold, AppPalette::ink, row);
  title->setWordWrap(true);
  texts->addWidget(title);
  // The title, and any subtitle below, are both passed to the toggle through addLabel.
  toggle->addLabel(title);
  if (!subtitle.isEmpty()) {
    QLabel* sub = AppText::label(subtitle, 12.5, QFont::Normal, AppPalette::muted, row);
    sub->setWordWrap(true);
    texts->addWidget(sub);
    toggle->addLabel(sub);
  }
  layout->addLayout(texts, 1);
  // The toggle and the optional widget beside it are moved into the row.
  toggle->setParent(row);
  layout->addWidget(toggle, 0, Qt::AlignVCenter);
  if (beside) {
    beside->setParent(row);
    layout->addWidget(beside, 0, Qt::AlignVCenter);
  }
  return row;
}

const QList<PaperOption>& paperOptions() {
  // Each option holds millimetres, the title the screen sends as the paper size, and a subtitle;
  // the screen makes one tile per entry in this order.
  static const QList<PaperOption> options{{58, "58mm", "Kecil"}, {76, "76mm", "Sedang"}, {80, "80mm", "Standar"}};
  return options;
}

}  // namespace SettingsCard
