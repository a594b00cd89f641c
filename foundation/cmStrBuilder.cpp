#include "foundation/cmStrBuilder.h"

#include <algorithm>

namespace foundation {

TCStringBuilder::TCStringBuilder(int initialBuffSize) : BuffSize(initialBuffSize) { Clear(); }

void TCStringBuilder::Clear() {
  s.clear();
  CurBuffLen = 0;
  BuffPos = 1;
}

// Grows by BuffSize when fewer than `needed` places are free; a step too small to make room
// grows by what is missing instead of writing past the buffer.
void TCStringBuilder::Grow(int needed) {
  const int free = CurBuffLen - BuffPos + 1;
  if (free >= needed) return;
  CurBuffLen += std::max(BuffSize, needed - free);
  s.resize(static_cast<size_t>(CurBuffLen));
}

void TCStringBuilder::AddChar(char ch) {
  Grow(1);
  s[static_cast<size_t>(BuffPos - 1)] = ch;
  ++BuffPos;
}

void TCStringBuilder::AddEnter() {
  Grow(2);
  s[static_cast<size_t>(BuffPos - 1)] = '\r';
  s[static_cast<size_t>(BuffPos)] = '\n';
  BuffPos += 2;
}

std::string TCStringBuilder::AsText() const {
  return s.substr(0, static_cast<size_t>(BuffPos - 1));
}

} // namespace foundation
