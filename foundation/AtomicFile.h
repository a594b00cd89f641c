#pragma once
// Replacing a file that is written piece by piece without ever leaving it half written: the new
// content goes to a temporary file in the same folder, which is synced and renamed over the
// target only when complete. (Whole byte strings go through platform::WriteFileAtomic.)
#include <filesystem>
#include <string_view>

namespace foundation {

class TAtomicFile {
public:
  // Creates the temporary file beside Target (raises EFCreateError). The new file gets the
  // permissions of the file it replaces, or the default ones for a new file.
  explicit TAtomicFile(const std::filesystem::path& target);
  ~TAtomicFile(); // discards the temporary file unless committed
  TAtomicFile(const TAtomicFile&) = delete;
  TAtomicFile& operator=(const TAtomicFile&) = delete;

  // Read-write descriptor of the temporary file.
  int Handle() const { return FHandle; }
  const std::filesystem::path& Target() const { return FTarget; }

  // Writes all bytes at the current file offset (raises EWriteError).
  void Write(std::string_view bytes);
  // fsync, rename over the target, fsync the folder (raises EWriteError; the old file then
  // stays as it was).
  void Commit();
  // Removes the temporary file; the target is untouched.
  void Discard() noexcept;

private:
  std::filesystem::path FTarget;
  std::filesystem::path FTempName;
  int FHandle = -1;
};

// Replaces (or creates) File with Bytes through platform::WriteFileAtomic; raises EWriteError
// with the reason when that fails (the old file then stays intact).
void WriteFileAtomically(const std::filesystem::path& file, std::string_view bytes);

} // namespace foundation
