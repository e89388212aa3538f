#include <gtest/gtest.h>

#include "services/api/owner_slug.h"

namespace {

// The one rule both the shared client and the token refresh use for the path
// their bearer goes to.
TEST(OwnerSlugTest, SlugBecomesOneSegmentOrNone) {
  struct Case {
    const char* slug;
    const char* base;  // nullptr: no owner path
  } cases[] = {
      {"kopi-senja", "http://h/api/v1/owner/kopi-senja"},
      {"  kopi-senja ", "http://h/api/v1/owner/kopi-senja"},
      {"a/b?c#d%e", "http://h/api/v1/owner/a%2Fb%3Fc%23d%25e"},
      {"../../evil", "http://h/api/v1/owner/%2E%2E%2F%2E%2E%2Fevil"},
      {"a.b", "http://h/api/v1/owner/a%2Eb"},
      {"..", nullptr},
      {".", nullptr},
      {"   ", nullptr},
      {"", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.slug);
    const std::optional<QString> base =
        OwnerSlug::ownerBase(QStringLiteral("http://h/api/v1"), QString::fromUtf8(c.slug));
    if (c.base) {
      ASSERT_TRUE(base.has_value());
      EXPECT_EQ(*base, QString::fromLatin1(c.base));
    } else {
      EXPECT_FALSE(base.has_value()) << base->toStdString();
    }
  }
}

}  // namespace
