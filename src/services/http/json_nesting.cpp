#include "services/http/json_nesting.h"

#include <cstring>

namespace JsonNesting {

bool deeperThan(const QByteArray& bytes, int limit) {
  const char* p = bytes.constData();
  const char* const end = p + bytes.size();
  int depth = 0;
  while (p < end) {
    switch (*p++) {
      case '"':
        // Strings are most of a large answer: jump from quote to quote. A
        // quote after an odd run of backslashes belongs to the text.
        for (;;) {
          const char* quote = static_cast<const char*>(std::memchr(p, '"', std::size_t(end - p)));
          if (!quote) return false;  // an unterminated string runs to the end
          const char* run = quote;
          while (run > p && run[-1] == '\\') --run;
          p = quote + 1;
          if ((quote - run) % 2 == 0) break;
        }
        break;
      case '[':
      case '{':
        if (++depth > limit) return true;
        break;
      case ']':
      case '}':
        if (depth > 0) --depth;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace JsonNesting
