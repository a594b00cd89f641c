/*
 * Prepares the new content of a file in a temporary sibling and swaps it in with one rename. The
 * constructor creates the sibling and sets its permissions, Write fills it, and Commit syncs,
 * closes and renames it. A negative FHandle and an empty FTempName mark what is already released,
 * so Discard can run repeatedly and the destructor does nothing after a commit.
 */
#include "foundation/AtomicFile.h"

#include "foundation/StreamErrors.h"
#include "platform/AtomicFile.h"

#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace foundation {
namespace {

// The process umask, read without changing it (umask() would race with other threads).
mode_t CurrentUmask() {
  // The value is octal: "0022" parses to 022. If the line cannot be found, 022 is assumed.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
  return 022;
}

// A symbolic link is kept: its target is what gets replaced.
fs::path ResolveTarget(const fs::path& target) {
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(target, ec))) {
    const fs::path resolved = fs::weakly_canonical(target, ec);
    if (!ec) return resolved;
  }
  return target;
}

void SyncFolder(const fs::path& folder) {
  // An empty folder means a bare file name, which lies in the current directory.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

} // namespace

TAtomicFile::TAtomicFile(const fs::path& target) : FTarget(ResolveTarget(target)) {
  // Keep the temporary name within the 255-byte limit whatever the target's name.
  std::string stem = FTarget.filename().string().substr(0, 200);
  // The temporary file must share the target's folder because rename cannot cross file systems.
  // The longest name is 1 + 200 + 5 + 6 = 212 bytes.
  std::string templ = (FTarget.parent_path() / ("." + stem + ".tmp-XXXXXX")).string();
  FHandle = ::mkostemp(templ.data(), O_CLOEXEC);
  if (FHandle < 0) throw EFCreateError(target, errno);
  FTempName = templ;
  struct stat old {};
  // mkostemp creates the file with mode 0600, so the wanted mode is set explicitly. For a new
  // file, umask 022 gives 0644.
  const mode_t mode =
      ::stat(FTarget.c_str(), &old) == 0 ? (old.st_mode & 07777) : (0666 & ~CurrentUmask());
  ::fchmod(FHandle, mode);
}

TAtomicFile::~TAtomicFile() { Discard(); }

void TAtomicFile::Write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(FHandle, bytes.data(), bytes.size());
    // A signal may interrupt the call before anything is written; the same bytes are then tried
    // again. A partial write continues with the rest.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) throw EWriteError();
    bytes.remove_prefix(static_cast<size_t>(n));
  }
}

void TAtomicFile::Commit() {
  if (FHandle < 0) throw EWriteError();
  // The data must be on disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  if (::fsync(FHandle) != 0 || ::close(FHandle) != 0) {
    FHandle = -1;
    Discard();
    throw EWriteError();
  }
  FHandle = -1;
  if (::rename(FTempName.c_str(), FTarget.c_str()) != 0) {
    Discard();
    throw EWriteError();
  }
  // The temporary name no longer exists; clearing it keeps Discard from trying to unlink it.
  FTempName.clear();
  SyncFolder(FTarget.parent_path());
}

void TAtomicFile::Discard() noexcept {
  if (FHandle >= 0) ::close(FHandle);
  FHandle = -1;
  if (!FTempName.empty()) ::unlink(FTempName.c_str());
  FTempName.clear();
}

void WriteFileAtomically(const fs::path& file, std::string_view bytes) {
  std::string error;
  if (!platform::WriteFileAtomic(file, bytes, &error)) throw EWriteError(error);
}

} // namespace foundation
