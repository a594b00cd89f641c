/*
 * Breaks text into lines of a fixed number of characters with CR LF and joins such lines again; as
 * UnwrapString also turns tabs into spaces, it restores only text that held neither.
 */
#include "foundation/cmWrapString.h"

#include "foundation/cmStrBuilder.h"
#include "platform/Assert.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cmath>

namespace foundation {

std::string WrapString(const std::string& text, int count) {
  platform::Assert(count >= 1);
  TCStringBuilder builder(static_cast<int>(std::lround(text.size() * 1.02)));
  const size_t step = static_cast<size_t>(count);
  size_t chars = 0;
  char32_t cp;
  for (size_t i = 0; i < text.size();) {
    // Whole characters are copied, so a line break never splits one.
    const size_t len = platform::DecodeUtf8Lossless(text, i, cp);
    for (size_t k = 0; k < len; ++k)
      builder.AddChar(text[i + k]);
    i += len;
    // Characters are counted, not bytes: with count 2, "abcde" becomes "ab", "cd" and "e", the
    // last without a break.
    if (++chars % step == 0) builder.AddEnter();
  }
  return builder.AsText();
}

std::string UnwrapString(const std::string& text) {
  std::string result;
  result.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    // A lone CR or LF stays.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
      ++i;
      continue;
    }
    result += text[i] == '\t' ? ' ' : text[i];
  }
  return result;
}

} // namespace foundation
