#pragma once
// Line wrapping of long texts such as sequences.
#include <string>

namespace foundation {

// A CR LF after every `count` characters, also after the last group when the length is a
// multiple of count. Asserts count >= 1.
std::string WrapString(const std::string& text, int count);

// Every CR LF removed, then every TAB replaced by a space.
std::string UnwrapString(const std::string& text);

} // namespace foundation
