/*
 * Checks the parts that let one instance per user run and receive a text from another process:
 * names and paths, the lock, the user check, and the encoding, decoding and sending of a
 * hand-over. The path tests work on real folders below XDG_RUNTIME_DIR, which must be set, since
 * getenv would otherwise give a null pointer. The decoder tests need no socket: they feed it
 * encoded bytes directly.
 */
#include "platform/SingleInstance.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::HandOverDecoder;

TEST(SingleInstance, NamesComeFromWindowClassAndUserInPrivateRuntimeFolder) {
  EXPECT_EQ(platform::SingleInstanceBaseName("Welto_v5.SingleInstance", 1000),
            "Welto_v5.SingleInstance.1000");
  // Slashes and spaces become underscores, and this name, which begins with a dot, gets one more
  // in front. The result is a single file name that cannot climb out of its folder.
  EXPECT_EQ(platform::SingleInstanceBaseName("../a b/c", 7), "_.._a_b_c.7");
  const fs::path socket = platform::SingleInstanceSocketPath("Probe");
  EXPECT_EQ(socket.parent_path(), fs::path(std::getenv("XDG_RUNTIME_DIR")) / "QuarnDesign");
  EXPECT_EQ(socket.filename().string(), "Probe." + std::to_string(geteuid()) + ".sock");
  struct stat st {};
  ASSERT_EQ(stat(socket.parent_path().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SingleInstance, RuntimeFolderOpenToOthersIsRefused) {
  const fs::path runtime = fs::path(std::getenv("XDG_RUNTIME_DIR")) / "QuarnDesign";
  fs::create_directories(runtime);
  // chmod sets the mode whatever the umask is, and also when the folder already existed.
  chmod(runtime.c_str(), 0777);
  fs::path folder;
  std::string error;
  EXPECT_FALSE(platform::RuntimeFolder(folder, error));
  // The path functions have no error text; a refused folder shows as an empty path.
  EXPECT_TRUE(platform::SingleInstanceLockPath("Probe").empty());
}

TEST(SingleInstance, LockIsHeldByOneProcessAtATime) {
  platform::SingleInstanceLock first;
  std::string error;
  ASSERT_TRUE(first.TryAcquire("Probe", error)) << error;
  // flock locks belong to the open file, so a child process sees the lock as taken.
  const pid_t pid = fork();
  // The child reports through its exit code, 0 when the lock was refused to it, because a failed
  // expectation there would not reach the parent. _exit skips the destructors and the flushing of
  // buffers copied from the parent.
  if (pid == 0) {
    platform::SingleInstanceLock second;
    std::string e;
    _exit(second.TryAcquire("Probe", e) ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  first.Release();
  platform::SingleInstanceLock again;
  EXPECT_TRUE(again.TryAcquire("Probe", error));
}

TEST(SingleInstance, OnlyPeersOfTheSameUserAreAllowed) {
  EXPECT_TRUE(platform::PeerAllowed(1000, 1000));
  EXPECT_FALSE(platform::PeerAllowed(1001, 1000));
  // User 0 is refused too: what counts is being the same user, not having more rights.
  EXPECT_FALSE(platform::PeerAllowed(0, 1000));
}

TEST(SingleInstance, DecoderReassemblesAHandOverSentInPieces) {
  const std::string wire = platform::EncodeHandOver(0xC123, "/home/u/ä b.ab1");
  HandOverDecoder decoder;
  // Feeds all bytes but the last, so Complete has to come with exactly the final byte. The two
  // bytes of "ä" arrive in separate calls, so a piece that ends inside a character must not be
  // refused.
  for (size_t i = 0; i + 1 < wire.size(); ++i)
    ASSERT_EQ(decoder.Feed(wire.substr(i, 1)), HandOverDecoder::State::NeedMore);
  ASSERT_EQ(decoder.Feed(wire.substr(wire.size() - 1)), HandOverDecoder::State::Complete);
  EXPECT_EQ(decoder.Tag(), 0xC123u);
  EXPECT_EQ(decoder.Data(), "/home/u/ä b.ab1");
}

TEST(SingleInstance, DecoderRefusesBadHandOvers) {
  // Bytes 4 to 7 hold the length, lowest byte first: 1 + 0 * 256 + 1 * 65536. No text follows, so
  // the decoder must refuse on the length alone instead of answering NeedMore.
  std::string overCap = platform::EncodeHandOver(1, "");
  overCap[4] = '\x01';
  overCap[5] = '\x00';
  overCap[6] = '\x01'; // length 65537
  std::string trailing = platform::EncodeHandOver(1, "a") + "b";
  // The text with a NUL is built with its length of 10, as it would otherwise end at the NUL.
  const std::string cases[] = {
      overCap,
      platform::EncodeHandOver(1, "bad\xff\xfe utf8"),
      platform::EncodeHandOver(1, std::string("nul\0inside", 10)),
      trailing,
  };
  for (const auto& wire : cases) {
    HandOverDecoder decoder;
    EXPECT_EQ(decoder.Feed(wire), HandOverDecoder::State::Refused) << wire.size();
    EXPECT_TRUE(decoder.Data().empty());
  }
  HandOverDecoder atCap;
  EXPECT_EQ(atCap.Feed(platform::EncodeHandOver(1, std::string(platform::kHandOverMaxBytes, 'x'))),
            HandOverDecoder::State::Complete);
}

TEST(SingleInstance, SendRefusesTextOverTheCapWithoutConnecting) {
  // Starts at -1 so that the 0 expected below proves that a failed send sets it.
  int32_t reply = -1;
  std::string error;
  EXPECT_FALSE(platform::SendHandOver("/nonexistent.sock", 1,
                                      std::string(platform::kHandOverMaxBytes + 1, 'x'), 100, reply,
                                      error));
  EXPECT_EQ(reply, 0);
  // The same path with a short text gets as far as connecting, which the error text shows.
  EXPECT_FALSE(platform::SendHandOver("/nonexistent.sock", 1, "name", 100, reply, error));
  EXPECT_NE(error.find("Cannot reach"), std::string::npos) << error;
}
