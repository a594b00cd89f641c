#pragma once
// One running instance per user and program. The first instance holds a lock file and listens on
// a local socket; a later start finds the lock taken, sends its file name over the socket and ends.
// Both live in a per-user runtime folder (0700). The socket and lock names come from the main
// window's class name and the user id. Only peers of the same user are heard, and the hand-over is
// a length-capped, valid UTF-8 text.
//
// Wire format (little-endian): tag u32, byte length u32, bytes; the answer is one i32.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace platform {

inline constexpr uint32_t kHandOverMaxBytes = 64 * 1024;
inline constexpr size_t kHandOverHeaderBytes = 8;

// $XDG_RUNTIME_DIR/QuarnDesign/ (created 0700), or $TMPDIR/quarn-<uid>/ when there is no runtime
// folder. Fails when the folder is not ours or others may enter it.
bool RuntimeFolder(std::filesystem::path& folder, std::string& error);

// "<window class, unsafe characters as '_'>.<uid>"
std::string SingleInstanceBaseName(const std::string& windowClass, uid_t uid);

// Socket and lock file of a window class for the current user (empty without a runtime folder).
std::filesystem::path SingleInstanceSocketPath(const std::string& windowClass);
std::filesystem::path SingleInstanceLockPath(const std::string& windowClass);

// The lock that makes an instance the first one. It is held until the object dies or the process
// ends (also by a crash), so a stale lock never blocks a later start.
class SingleInstanceLock {
public:
  SingleInstanceLock() = default;
  ~SingleInstanceLock();
  SingleInstanceLock(const SingleInstanceLock&) = delete;
  SingleInstanceLock& operator=(const SingleInstanceLock&) = delete;

  // True when this process now holds the lock (it is the first instance); false when another
  // process holds it, or the lock file cannot be made (then error says why).
  bool TryAcquire(const std::string& windowClass, std::string& error);
  bool Held() const { return fd_ >= 0; }
  void Release();

private:
  int fd_ = -1;
};

// A hand-over is heard only from a process of the same user.
bool PeerAllowed(uid_t peerUid, uid_t ownUid);
// The user id of the process at the other end of a Unix socket (SO_PEERCRED).
bool PeerUidOfSocket(int fd, uid_t& uid);

// The payload must be valid UTF-8 text without NUL bytes, at most kHandOverMaxBytes long.
bool IsAcceptableHandOverText(std::string_view bytes);

std::string EncodeHandOver(uint32_t tag, std::string_view data);
std::string EncodeHandOverReply(int32_t reply);

// Reads a hand-over as its bytes arrive. A length over the cap is refused as soon as the header is
// in, before any data is stored.
class HandOverDecoder {
public:
  enum class State { NeedMore, Complete, Refused };
  State Feed(std::string_view bytes);
  State CurrentState() const { return state_; }
  uint32_t Tag() const { return tag_; }
  const std::string& Data() const { return data_; }
  const std::string& Error() const { return error_; }

private:
  State Refuse(const std::string& why);

  State state_ = State::NeedMore;
  std::string header_;
  uint32_t tag_ = 0;
  uint32_t length_ = 0;
  std::string data_;
  std::string error_;
};

// Client side: connects to the first instance (retrying while it is still starting up to the
// time-out), sends the hand-over and waits for the answer.
bool SendHandOver(const std::filesystem::path& socketPath, uint32_t tag, std::string_view data,
                  int timeoutMs, int32_t& reply, std::string& error);

} // namespace platform
