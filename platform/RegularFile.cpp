/*
 * Tells regular files from folders, pipes and devices by their stat mode, and opens regular files
 * alone for reading. The kind is tested by path before the open and again on the descriptor,
 * because the path may change in between.
 */
#include "platform/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

std::string ReasonOf(mode_t mode) {
  if (S_ISDIR(mode)) return kFolderNotFile;
  if (!S_ISREG(mode)) return kNotRegularFile;
  return {};
}

} // namespace

std::string NotRegularFileReason(const std::filesystem::path& file) {
  struct stat st {};
  if (::stat(file.c_str(), &st) != 0) return {};
  return ReasonOf(st.st_mode);
}

bool IsSameFile(const std::filesystem::path& A, const std::filesystem::path& B) {
  std::error_code ec;
  if (std::filesystem::equivalent(A, B, ec)) return true;
  // Reached when the files differ or cannot be compared; the normal form makes "a/../b" equal to
  // "b" without touching the disk.
  return std::filesystem::absolute(A, ec).lexically_normal() ==
         std::filesystem::absolute(B, ec).lexically_normal();
}

int OpenRegularFileForReading(const std::filesystem::path& file, std::string* Reason) {
  if (Reason) Reason->clear();
  std::string reason = NotRegularFileReason(file);
  if (reason.empty()) {
    // Non-blocking, in case a pipe took the file's place since the test above; the kind is
    // checked again on what was opened.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0) reason = ReasonOf(st.st_mode);
    if (reason.empty()) {
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
      return fd;
    }
    ::close(fd);
  }
  // Set after the close above, which could itself change errno.
  errno = reason == kFolderNotFile ? EISDIR : EINVAL;
  if (Reason) *Reason = std::move(reason);
  return -1;
}

} // namespace platform
