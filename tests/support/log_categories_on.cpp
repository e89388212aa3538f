#include "support/log_categories_on.h"

#include <QLoggingCategory>

namespace kaveron::test {

namespace {

// Every category some live guard has turned on, once per guard, so nested
// and overlapping guards each take back only their own.
QStringList& turnedOn() {
  static QStringList categories;
  return categories;
}

// The rules set here are the only ones set through the API; the environment's
// QT_LOGGING_RULES stay in force above them.
void applyRules() {
  QStringList rules;
  for (const QString& category : turnedOn()) rules << category + QStringLiteral(".debug=true");
  rules.removeDuplicates();
  QLoggingCategory::setFilterRules(rules.join(QLatin1Char('\n')));
}

}  // namespace

LogCategoriesOn::LogCategoriesOn(std::initializer_list<const char*> categories) {
  for (const char* category : categories) categories_ << QString::fromLatin1(category);
  turnedOn() << categories_;
  applyRules();
}

LogCategoriesOn::~LogCategoriesOn() {
  for (const QString& category : categories_) turnedOn().removeOne(category);
  applyRules();
}

}  // namespace kaveron::test
