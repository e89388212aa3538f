#pragma once

#include <QList>
#include <QString>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;
class QWidget;
class RoundedBox;
class ToggleSwitch;

// Pieces the printer and receipt settings pages share: the white card with
// its title and the line under it, a labelled text field, and the paper
// options.
namespace SettingsCard {

struct Card {
  RoundedBox* box;
  QVBoxLayout* column;
  QLabel* title;
};
// `trailing` (optional) stands at the right of the title.
Card make(const QString& title, const QString& subtitle, QWidget* trailing = nullptr);

// A label line above a text field; the field's accessible name is the label.
QWidget* labelled(const QString& label, QWidget* field);
QLineEdit* lineEdit(const QString& label, const QString& hint);
// A text field of `lines` lines.
QPlainTextEdit* textArea(const QString& label, const QString& hint, int lines);

// A label and its switch on one row, with an optional line under the label;
// clicking either text toggles the switch. `beside` (a spinner) stands after
// the switch.
QWidget* switchRow(const QString& label, const QString& subtitle, ToggleSwitch* toggle, QWidget* beside = nullptr);

struct PaperOption {
  int millimetres;
  const char* title;
  const char* subtitle;
};
const QList<PaperOption>& paperOptions();

}  // namespace SettingsCard
