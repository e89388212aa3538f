#include "widgets/field_icons.h"

#include <QAction>
#include <QIcon>
#include <QLineEdit>

namespace {
// Qt gives its clear button's action this object name (stable since it was
// introduced); it is the only handle on the action a field creates itself.
constexpr char kClearActionName[] = "_q_qlineeditclearaction";
}  // namespace

QAction* FieldIcons::addLeading(QLineEdit* field, const QIcon& icon, const QString& name) {
  QAction* action = field->addAction(icon, QLineEdit::LeadingPosition);
  action->setText(name);
  QObject::connect(action, &QAction::triggered, field, [field] { field->setFocus(Qt::OtherFocusReason); });
  return action;
}

void FieldIcons::enableClearButton(QLineEdit* field, const QString& name) {
  field->setClearButtonEnabled(true);
  QAction* action = field->findChild<QAction*>(QLatin1String(kClearActionName), Qt::FindDirectChildrenOnly);
  if (!action) return;
  action->setText(name);
  action->setToolTip(name);
}
