#pragma once
// A growing character buffer for building long texts one character at a time.
#include <string>

namespace foundation {

class TCStringBuilder {
public:
  explicit TCStringBuilder(int initialBuffSize);

  void Clear();
  void AddChar(char ch);
  void AddEnter(); // CR LF
  // The characters added so far; further additions append to them.
  std::string AsText() const;

  int BuffSize; // growth step in characters (at least one character is always added)

private:
  void Grow(int needed);

  std::string s;      // the buffer; its length is the capacity
  int CurBuffLen = 0; // the capacity
  int BuffPos = 1;    // 1-based position of the next character
};

} // namespace foundation
