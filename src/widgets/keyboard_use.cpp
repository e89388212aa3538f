#include "widgets/keyboard_use.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QScrollArea>

namespace {

bool isReturn(const QKeyEvent* key) {
  const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
  return (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && modifiers == Qt::NoModifier;
}

}  // namespace

void KeyboardUse::install() {
  Q_ASSERT(QCoreApplication::instance());
  static const bool installed = [] {
    QCoreApplication::instance()->installEventFilter(new KeyboardUse(QCoreApplication::instance()));
    return true;
  }();
  Q_UNUSED(installed);
}

bool KeyboardUse::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: return pressButton(watched, event);
    case QEvent::Polish:
      // A list is a control of its own (it shows its current row); only the
      // plain scroll area is a container.
      if (auto* area = qobject_cast<QScrollArea*>(watched); area && (area->focusPolicy() & Qt::TabFocus))
        area->setFocusPolicy(Qt::ClickFocus);
      return false;
    default: return false;
  }
}

bool KeyboardUse::pressButton(QObject* watched, QEvent* event) {
  auto* button = qobject_cast<QAbstractButton*>(watched);
  const auto* key = static_cast<QKeyEvent*>(event);
  if (!button || !button->hasFocus() || !isReturn(key)) return false;
  // One press per stroke, as Space gives; a held key repeats nothing.
  if (event->type() == QEvent::KeyPress && !key->isAutoRepeat() && button->isEnabled()) button->click();
  return true;
}
