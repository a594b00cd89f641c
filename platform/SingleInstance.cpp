/*
 * Lets one process per user and window class hold a lock, and lets a later one hand it a text over
 * a Unix socket. Lock and socket paths share a base name in a private runtime folder. SendHandOver
 * connects, checks the peer's user, sends a frame of tag, length and data, and waits for a
 * four-byte reply. On the receiving side HandOverDecoder rebuilds the frame from pieces of
 * whatever size and refuses one that breaks the limits.
 */
#include "platform/SingleInstance.h"

#include "platform/CodePage.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

bool EnsurePrivateFolder(const fs::path& folder, std::string& error) {
  // An existing folder is accepted here and then has to pass the same checks as a new one.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "Cannot create " + folder.string() + ": " + std::strerror(errno);
    return false;
  }
  struct stat st {};
  // lstat does not follow a symbolic link, so a link to a folder is refused too.
  if (lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    error = folder.string() + " is not a folder";
    return false;
  }
  // 0077 covers the group's and others' permission bits: 0700 passes, 0750 does not.
  if (st.st_uid != geteuid() || (st.st_mode & 0077) != 0) {
    error = folder.string() + " is not a private folder of this user";
    return false;
  }
  return true;
}

// Writes the low byte first whatever the machine's byte order: 0x01020304 becomes 04 03 02 01.
// GetU32 reads it back.
void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

uint32_t GetU32(const char* p) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i)
    v = (v << 8) | static_cast<unsigned char>(p[i]);
  return v;
}

// Zero or negative once the deadline has passed.
long long MsLeft(std::chrono::steady_clock::time_point deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                               std::chrono::steady_clock::now())
      .count();
}

class Socket {
public:
  Socket() : fd_(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0)) {}
  ~Socket() {
    if (fd_ >= 0) close(fd_);
  }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int fd() const { return fd_; }

private:
  int fd_;
};

bool ConnectWithRetry(const Socket& sock, const fs::path& socketPath,
                      std::chrono::steady_clock::time_point deadline, std::string& error) {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  // Uses >= because the terminating zero must fit as well; the copy below includes it.
  if (socketPath.native().size() >= sizeof(addr.sun_path)) {
    error = "Socket path too long: " + socketPath.string();
    return false;
  }
  std::memcpy(addr.sun_path, socketPath.c_str(), socketPath.native().size() + 1);
  // The deadline is tested after an attempt, so at least one connect is made even with no time
  // left.
  for (;;) {
    if (connect(sock.fd(), reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) return true;
    const int err = errno;
    // The first instance may hold the lock but not listen yet.
    if ((err != ENOENT && err != ECONNREFUSED && err != EINTR) || MsLeft(deadline) <= 0) {
      error = "Cannot reach the running instance: " + std::string(std::strerror(err));
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
}

bool SendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an error return instead of a SIGPIPE that would end
    // the process. send may take just part of the bytes, hence the loop.
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

bool ReceiveExactly(int fd, char* buf, size_t size,
                    std::chrono::steady_clock::time_point deadline) {
  size_t got = 0;
  while (got < size) {
    pollfd pfd{fd, POLLIN, 0};
    // Worked out anew in each round, so an answer that trickles in cannot stretch the total wait.
    const long long left = MsLeft(deadline);
    if (left <= 0) return false;
    const int ready = poll(&pfd, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return false;
    const ssize_t n = recv(fd, buf + got, size - got, 0);
    if (n < 0 && errno == EINTR) continue;
    // Zero means the peer closed the connection before all the bytes came.
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}

} // namespace

bool RuntimeFolder(fs::path& folder, std::string& error) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime) {
    folder = fs::path(runtime) / "QuarnDesign";
  } else {
    const char* tmp = std::getenv("TMPDIR");
    // The user id keeps users who share one temporary folder apart.
    folder = fs::path(tmp && *tmp ? tmp : "/tmp") / ("quarn-" + std::to_string(geteuid()));
  }
  return EnsurePrivateFolder(folder, error);
}

// Makes a file name from the class: "Main Form" with uid 1000 gives "Main_Form.1000". The test
// works on bytes, so a UTF-8 character of two bytes becomes two underscores.
std::string SingleInstanceBaseName(const std::string& windowClass, uid_t uid) {
  std::string name;
  for (const char c : windowClass) {
    const bool safe = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                      c == '.' || c == '_' || c == '-';
    name.push_back(safe ? c : '_');
  }
  if (name.empty() || name.front() == '.') name.insert(name.begin(), '_');
  if (name.size() > 64) name.resize(64); // keeps the socket path within sun_path
  return name + "." + std::to_string(uid);
}

static fs::path InstanceFile(const std::string& windowClass, const char* extension) {
  fs::path folder;
  std::string error;
  // The reason is dropped; callers recognise failure by the empty path.
  if (!RuntimeFolder(folder, error)) return {};
  return folder / (SingleInstanceBaseName(windowClass, geteuid()) + extension);
}

fs::path SingleInstanceSocketPath(const std::string& windowClass) {
  return InstanceFile(windowClass, ".sock");
}

fs::path SingleInstanceLockPath(const std::string& windowClass) {
  return InstanceFile(windowClass, ".lock");
}

SingleInstanceLock::~SingleInstanceLock() { Release(); }

void SingleInstanceLock::Release() {
  // Closing the descriptor gives up the flock; the lock file itself stays on disk.
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
}

bool SingleInstanceLock::TryAcquire(const std::string& windowClass, std::string& error) {
  if (fd_ >= 0) return true;
  const fs::path path = SingleInstanceLockPath(windowClass);
  if (path.empty()) {
    error = "No private runtime folder for the instance lock";
    return false;
  }
  // O_CLOEXEC keeps a program started from here from inheriting the descriptor and with it the
  // lock. O_NOFOLLOW refuses a symbolic link in the file's place.
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    error = "Cannot open " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  // flock is released by the kernel when the process ends, however it ends.
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // error is left untouched here, unlike in the failures above, so a caller that passed it empty
    // can tell a lock held elsewhere from a setup problem.
    close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

bool PeerAllowed(uid_t peerUid, uid_t ownUid) { return peerUid == ownUid; }

bool PeerUidOfSocket(int fd, uid_t& uid) {
  // The kernel supplies these credentials, so the peer cannot state a user id of its own choosing.
  ucred cred{};
  socklen_t len = sizeof(cred);
  if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0 || len != sizeof(cred))
    return false;
  uid = cred.uid;
  return true;
}

bool IsAcceptableHandOverText(std::string_view bytes) {
  return bytes.size() <= kHandOverMaxBytes && bytes.find('\0') == std::string_view::npos &&
         IsValidUtf8(bytes);
}

// Tag 7 with data "ab" becomes 07 00 00 00, 02 00 00 00, 61 62. The length has 32 bits, so data
// must be checked against the limit first, as SendHandOver does.
std::string EncodeHandOver(uint32_t tag, std::string_view data) {
  std::string out;
  out.reserve(kHandOverHeaderBytes + data.size());
  PutU32(out, tag);
  PutU32(out, static_cast<uint32_t>(data.size()));
  out.append(data);
  return out;
}

std::string EncodeHandOverReply(int32_t reply) {
  std::string out;
  // The cast keeps the bit pattern: -1 travels as FF FF FF FF and SendHandOver turns it back into
  // -1.
  PutU32(out, static_cast<uint32_t>(reply));
  return out;
}

HandOverDecoder::State HandOverDecoder::Refuse(const std::string& why) {
  error_ = why;
  data_.clear();
  return state_ = State::Refused;
}

HandOverDecoder::State HandOverDecoder::Feed(std::string_view bytes) {
  // Refused is final. Complete holds as long as no further byte arrives.
  if (state_ != State::NeedMore) {
    if (state_ == State::Complete && !bytes.empty()) return Refuse("Data after the hand-over");
    return state_;
  }
  // The header may come in several pieces; what is left of bytes after it is data.
  if (header_.size() < kHandOverHeaderBytes) {
    const size_t take = std::min(kHandOverHeaderBytes - header_.size(), bytes.size());
    header_.append(bytes.substr(0, take));
    bytes.remove_prefix(take);
    if (header_.size() < kHandOverHeaderBytes) return state_;
    tag_ = GetU32(header_.data());
    length_ = GetU32(header_.data() + 4);
    // Tested on the announced length, before any data is stored.
    if (length_ > kHandOverMaxBytes) return Refuse("Hand-over longer than the limit");
  }
  // data_ never grows past length_, so the subtraction cannot wrap. A length of 0 completes as
  // soon as the header is in.
  if (bytes.size() > length_ - data_.size()) return Refuse("Data after the hand-over");
  data_.append(bytes);
  if (data_.size() < length_) return state_;
  if (!IsAcceptableHandOverText(data_)) return Refuse("Hand-over is not valid text");
  return state_ = State::Complete;
}

bool SendHandOver(const fs::path& socketPath, uint32_t tag, std::string_view data, int timeoutMs,
                  int32_t& reply, std::string& error) {
  reply = 0;
  if (!IsAcceptableHandOverText(data)) {
    error = "The text cannot be handed over (too long or not valid text)";
    return false;
  }
  // Connecting and waiting for the answer share this one deadline.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  Socket sock;
  if (sock.fd() < 0) {
    error = "Cannot create a socket";
    return false;
  }
  if (!ConnectWithRetry(sock, socketPath, deadline, error)) return false;
  uid_t peer = 0;
  // Must come before SendAll, so that the text does not reach another user's process.
  if (!PeerUidOfSocket(sock.fd(), peer) || !PeerAllowed(peer, geteuid())) {
    error = "The listening process belongs to another user";
    return false;
  }
  if (!SendAll(sock.fd(), EncodeHandOver(tag, data))) {
    error = "Cannot send to the running instance";
    return false;
  }
  char answer[4];
  if (!ReceiveExactly(sock.fd(), answer, sizeof(answer), deadline)) {
    error = "No answer from the running instance";
    return false;
  }
  reply = static_cast<int32_t>(GetU32(answer));
  return true;
}

} // namespace platform
