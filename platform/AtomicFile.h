#pragma once
// Replacing a file safely: the new bytes go to a temporary file in the same folder, which is
// flushed to disk and renamed over the old one. A failed or abandoned write leaves the old file
// intact and no temporary file behind.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace platform {

// Writes a replacement of one file piece by piece. The replacement gets the permissions of the
// file it replaces, or those of a newly created file (0666 less the umask). A symbolic link is
// kept: the file it points to is what gets replaced.
class AtomicFileWriter {
public:
  AtomicFileWriter() = default;
  ~AtomicFileWriter(); // discards the temporary file unless committed
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  // Creates the temporary file beside the target (whose folder must exist).
  bool Open(const std::filesystem::path& target);
  // Writes all bytes at the current file offset.
  bool Write(std::string_view bytes);
  // fsync, rename over the target, fsync the folder. On failure the temporary file is removed
  // and the old file stays as it was.
  bool Commit();
  // Removes the temporary file; the target is untouched.
  void Discard() noexcept;

  // Read-write descriptor of the temporary file; -1 when none is open.
  int Handle() const { return handle_; }
  // The file that Commit replaces (a symbolic link resolved).
  const std::filesystem::path& Target() const { return target_; }
  // Why the last call failed, and its errno.
  const std::string& Error() const { return error_; }
  int ErrorCode() const { return errorCode_; }

private:
  bool Fail(const std::string& what, int err);

  std::filesystem::path target_;
  std::filesystem::path tempName_;
  int handle_ = -1;
  std::string error_;
  int errorCode_ = 0;
};

// Writes bytes to file atomically; creates missing parent folders. An existing file keeps its
// permissions. On failure returns false and, when error is given, says why.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes,
                     std::string* error = nullptr);
// The same for bytes held in pieces, written one after the other.
bool WriteFileAtomic(const std::filesystem::path& file, std::span<const std::string_view> pieces,
                     std::string* error = nullptr);
// The same for a file whose folder must already exist: a missing folder is an error.
bool WriteFileAtomicInExistingFolder(const std::filesystem::path& file, std::string_view bytes,
                                     std::string* error = nullptr);

} // namespace platform
