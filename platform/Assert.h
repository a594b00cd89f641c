#pragma once
// Assertion failures of the system: checks on indexes and arguments that raise an exception
// carrying the check's message, never abort the process.
#include <concepts>
#include <stdexcept>
#include <string>

namespace platform {

class EAssertionFailed : public std::logic_error {
public:
  explicit EAssertionFailed(const std::string& message) : std::logic_error(message) {}
};

// Raises EAssertionFailed(message) when condition is false.
inline void Assert(bool condition, const std::string& message) {
  if (!condition) throw EAssertionFailed(message);
}
// The same for a fixed text, which becomes a string only on failure (checks in per-read loops).
inline void Assert(bool condition, const char* message = "Assertion failure") {
  if (!condition) throw EAssertionFailed(message);
}

// The same with a message made by Message() only on failure (checks run per cell or per line).
template <std::invocable Message> void Assert(bool condition, Message&& message) {
  if (!condition) throw EAssertionFailed(message());
}

} // namespace platform
