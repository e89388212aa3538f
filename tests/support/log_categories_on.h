#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace kaveron::test {

// Turns on the debug lines of the named logging categories ("kaveron.http",
// or a pattern such as "kaveron.*") for as long as it lives, then puts the
// earlier rules back. The program's categories are off outside debug builds,
// so a test that reads diagnostic lines turns on the ones it reads: it then
// passes, and checks the same, in every build type.
//
//   const LogCategoriesOn logging{"kaveron.printing"};
class LogCategoriesOn {
 public:
  LogCategoriesOn(std::initializer_list<const char*> categories);
  ~LogCategoriesOn();
  LogCategoriesOn(const LogCategoriesOn&) = delete;
  LogCategoriesOn& operator=(const LogCategoriesOn&) = delete;

 private:
  QStringList categories_;
};

}  // namespace kaveron::test
