#pragma once
// Errors of the byte streams and of whole-file reads and writes.
#include <filesystem>
#include <stdexcept>
#include <string>

namespace foundation {

// Any refusal of a stream that is not an assertion failure.
class EStreamError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// A read that needs more bytes than the stream holds.
class EReadError : public EStreamError {
public:
  EReadError() : EStreamError("Stream read error") {}
};

class EWriteError : public EStreamError {
public:
  EWriteError() : EStreamError("Stream write error") {}
  explicit EWriteError(const std::string& message) : EStreamError(message) {}
};

// A file that cannot be opened for reading.
class EFOpenError : public EStreamError {
public:
  EFOpenError(const std::filesystem::path& file, int error);
};

// A file that cannot be created.
class EFCreateError : public EStreamError {
public:
  EFCreateError(const std::filesystem::path& file, int error);
};

} // namespace foundation
