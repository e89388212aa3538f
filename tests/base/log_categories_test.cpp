#include <gtest/gtest.h>

#include "base/log_categories.h"
#include "support/log_categories_on.h"

using kaveron::test::LogCategoriesOn;

// The tests that read diagnostic lines rely on this guard in release builds,
// where the categories start off: it must turn on what it names, only that,
// and give back exactly the earlier state, also when guards overlap.
TEST(LogCategoriesOnTest, TurnsOnWhatItNamesAndGivesTheBuildDefaultBack) {
  const bool printingBefore = lcPrinting().isDebugEnabled();
  const bool httpBefore = lcHttp().isDebugEnabled();
  {
    const LogCategoriesOn outer{"kaveron.printing"};
    EXPECT_TRUE(lcPrinting().isDebugEnabled());
    EXPECT_EQ(lcHttp().isDebugEnabled(), httpBefore);
    {
      const LogCategoriesOn inner{"kaveron.*"};
      EXPECT_TRUE(lcHttp().isDebugEnabled());
      EXPECT_TRUE(lcScreens().isDebugEnabled());
    }
    EXPECT_TRUE(lcPrinting().isDebugEnabled()) << "the inner guard keeps the outer one's category on";
    EXPECT_EQ(lcHttp().isDebugEnabled(), httpBefore);
  }
  EXPECT_EQ(lcPrinting().isDebugEnabled(), printingBefore);
  EXPECT_EQ(lcHttp().isDebugEnabled(), httpBefore);
}
