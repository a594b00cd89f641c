/*
 * Replaces whole files through a hidden temporary file in the target's own folder, so that the
 * final rename stays within one file system. A writer goes through Open, then Write as often as
 * needed, then Commit; the open descriptor and the temporary name are the state they share.
 * Discard clears both, and it runs on reopening, on a failed commit and on destruction. The
 * WriteFileAtomic functions wrap that sequence for content already in memory.
 */
#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

// The process umask, read without changing it (umask() would race with other threads).
mode_t CurrentUmask() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  // Used when the status file cannot be read or has no Umask line; new files then get 0666 less
  // 022, which is 0644.
  return 022;
}

// Writing through a symbolic link replaces the file it points to, not the link. A link that
// cannot be resolved (dangling, or a loop) gives an empty path.
fs::path ResolveTarget(const fs::path& target) {
  std::error_code ec;
  if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
  fs::path resolved = fs::canonical(target, ec);
  return ec ? fs::path() : resolved;
}

fs::path FolderOf(const fs::path& file) {
  return file.has_parent_path() ? file.parent_path() : fs::path(".");
}

// A rename is an entry in the folder, so the folder needs its own fsync to survive a power loss.
// Failures are ignored because the new file is already in place by then.
void SyncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

} // namespace

AtomicFileWriter::~AtomicFileWriter() { Discard(); }

bool AtomicFileWriter::Fail(const std::string& what, int err) {
  errorCode_ = err;
  error_ = what + ": " + std::strerror(err);
  return false;
}

bool AtomicFileWriter::Open(const fs::path& target) {
  Discard();
  target_ = ResolveTarget(target);
  if (target_.empty()) {
    // Puts the unresolved name back, so that later error texts still name a file.
    target_ = target;
    return Fail("Cannot resolve " + target.string(), ENOENT);
  }
  const fs::path folder = FolderOf(target_);
  // Keep the temporary name within the 255-byte limit whatever the target's name.
  const std::string stem = target_.filename().string().substr(0, 200);
  // The longest name is 1 + 200 + 11 = 212 bytes. mkostemp overwrites the six X characters in
  // place, hence the writable string.
  std::string temp = (folder / ("." + stem + ".tmp-XXXXXX")).string();
  handle_ = ::mkostemp(temp.data(), O_CLOEXEC);
  if (handle_ < 0) return Fail("Cannot create a temporary file in " + folder.string(), errno);
  tempName_ = temp;
  struct stat old {};
  // mkostemp creates the file with mode 0600, and fchmod ignores the umask, so the umask has to be
  // taken off by hand for a new file.
  const mode_t mode =
      ::stat(target_.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
  ::fchmod(handle_, mode);
  return true;
}

bool AtomicFileWriter::Write(std::string_view bytes) {
  if (handle_ < 0) return Fail("Cannot write " + target_.string(), EBADF);
  // write may take fewer bytes than offered, so the rest is offered again; a signal before any
  // byte was written just repeats the call.
  while (!bytes.empty()) {
    const ssize_t n = ::write(handle_, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return Fail("Cannot write " + target_.string(), errno);
    if (n == 0) return Fail("Cannot write " + target_.string(), EIO);
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool AtomicFileWriter::Commit() {
  if (handle_ < 0) return Fail("Cannot write " + target_.string(), EBADF);
  const bool synced = ::fsync(handle_) == 0;
  // Saved at once, because close may overwrite the errno of a failed fsync.
  int err = errno;
  const bool closed = ::close(handle_) == 0;
  if (synced && !closed) err = errno;
  // The descriptor is given up even when close failed, so that Discard does not close it a second
  // time.
  handle_ = -1;
  if (synced && closed && ::rename(tempName_.c_str(), target_.c_str()) == 0) {
    tempName_.clear();
    SyncFolder(FolderOf(target_));
    return true;
  }
  // Only a failed rename gets here with both flags true; its errno is read before Discard's unlink
  // can change it.
  if (synced && closed) err = errno;
  Discard();
  return Fail("Cannot write " + target_.string(), err);
}

void AtomicFileWriter::Discard() noexcept {
  if (handle_ >= 0) ::close(handle_);
  handle_ = -1;
  if (!tempName_.empty()) ::unlink(tempName_.c_str());
  tempName_.clear();
}

namespace {

bool WritePiecesInExistingFolder(const fs::path& file, std::span<const std::string_view> pieces,
                                 std::string* error) {
  AtomicFileWriter writer;
  bool written = writer.Open(file);
  for (size_t k = 0; written && k < pieces.size(); ++k)
    written = writer.Write(pieces[k]);
  if (written && writer.Commit()) return true;
  if (error) *error = writer.Error();
  return false;
}

} // namespace

bool WriteFileAtomic(const fs::path& file, std::string_view bytes, std::string* error) {
  return WriteFileAtomic(file, std::span<const std::string_view>(&bytes, 1), error);
}

bool WriteFileAtomic(const fs::path& file, std::span<const std::string_view> pieces,
                     std::string* error) {
  std::error_code ec;
  const fs::path resolved = ResolveTarget(file);
  // For a link that cannot be resolved the folder of the link itself is used, and Open then
  // reports the failure.
  const fs::path folder = FolderOf(resolved.empty() ? file : resolved);
  fs::create_directories(folder, ec);
  if (ec) {
    if (error) *error = "Cannot create folder " + folder.string() + ": " + ec.message();
    return false;
  }
  return WritePiecesInExistingFolder(file, pieces, error);
}

bool WriteFileAtomicInExistingFolder(const fs::path& file, std::string_view bytes,
                                     std::string* error) {
  return WritePiecesInExistingFolder(file, std::span<const std::string_view>(&bytes, 1), error);
}

} // namespace platform
