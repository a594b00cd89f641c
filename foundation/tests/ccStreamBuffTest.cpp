/*
 * Checks the buffered binary stream in both directions. Most tests write bytes to a file in the
 * test home, through the stream itself or directly, then read them with a new stream and check
 * values, position and errors. A writer's target receives its content when the stream is
 * completed, so raw bytes are compared after closing. The later tests cover data larger than the
 * buffers, interrupted writing and paths that cannot be opened.
 */
#include "foundation/ccStreamBuff.h"

#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

using foundation::EReadError;
using foundation::EStreamError;
using foundation::TQuarnBuffStream;
using platform::EAssertionFailed;
using testing_support::MessageOf;
using testing_support::ReadFileBytes;
using testing_support::WriteTestFile;

namespace {

std::unique_ptr<TQuarnBuffStream> ReaderOf(const std::string& bytes) {
  return TQuarnBuffStream::CreateRead(WriteTestFile("in.bin", bytes));
}

// Writes through a fresh stream and returns the file's bytes.
template <class F> std::string Written(F&& write) {
  const auto file = testing_support::TestHome() / "out.bin";
  auto s = TQuarnBuffStream::CreateWrite(file);
  write(*s);
  // The target is not replaced until the stream is completed, so it must be closed before the
  // bytes are read.
  s->Close();
  return ReadFileBytes(file);
}

} // namespace

TEST(TQuarnBuffStream, TypedValuesRoundTripThroughTheFile) {
  const auto bytes = Written([](TQuarnBuffStream& s) {
    s.WriteShortInt(-2);
    s.WriteSmallInt(-3);
    s.WriteDouble(2.5);
    s.WriteInteger(-4);
    s.WriteBoolean(true);
    s.WriteStringU("\xC3\xA9");
    s.WriteBytes({1, 2, 3});
    s.WriteStrings({"a", "b"});
    s.WriteStringANoLen("xy");
    s.WriteStringUNoLen("");
    s.WriteChars("z");
    s.WriteCheckPoint();
  });
  // Numbers are little-endian: FE is -2 in one byte, FD FF is -3 in two, then come eight bytes for
  // 2.5 and four for -4. The last FF is the boolean true.
  EXPECT_EQ(bytes.substr(0, 16),
            std::string("\xFE\xFD\xFF\0\0\0\0\0\0\x04\x40\xFC\xFF\xFF\xFF\xFF", 16));
  // Strings and byte arrays start with a four-byte count. It counts bytes, not characters, so the
  // single é has 2.
  EXPECT_EQ(bytes.substr(16, 13), std::string("\x02\0\0\0\xC3\xA9\x03\0\0\0\x01\x02\x03", 13));

  auto s = ReaderOf(bytes);
  EXPECT_EQ(s->ReadShortInt(), -2);
  EXPECT_EQ(s->ReadSmallInt(), -3);
  EXPECT_EQ(s->ReadDouble(), 2.5);
  EXPECT_EQ(s->ReadInteger(), -4);
  EXPECT_TRUE(s->ReadBoolean());
  EXPECT_EQ(s->ReadStringU(), "\xC3\xA9");
  EXPECT_EQ(s->ReadBytes(), (std::vector<uint8_t>{1, 2, 3}));
  // The old entry must disappear: ReadStrings replaces the list instead of adding to it.
  std::vector<std::string> lines{"old"};
  s->ReadStrings(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(s->ReadStringAR(2), "xy");
  EXPECT_EQ(s->ReadChars(1), "z");
  EXPECT_TRUE(s->ReadCheckPoint());
  EXPECT_EQ(s->Position(), s->Size());
}

TEST(TQuarnBuffStream, Headers) {
  const auto header = Written([](TQuarnBuffStream& s) { s.WriteHeader("ABC", 2); });
  // Four bytes of length, the signature, then a two-byte version: 4 + 3 + 2 = 9.
  EXPECT_EQ(header, std::string("\x03\0\0\0ABC\x02\0", 9));
  EXPECT_TRUE(ReaderOf(header)->ReadHeader("ABC", 2));
  EXPECT_FALSE(ReaderOf(header)->ReadHeader("ABC", 3));
  // Without an expected version the call returns the one found, and 0 stands for a foreign
  // signature.
  EXPECT_EQ(ReaderOf(header)->ReadHeader("ABC"), 2);
  auto other = ReaderOf(header);
  EXPECT_FALSE(other->ReadHeader("ABD", 2));
  EXPECT_EQ(other->Position(), 7); // no version read after a different signature
  EXPECT_EQ(ReaderOf(header)->ReadHeader("XYZ"), 0);

  const auto magic = Written([](TQuarnBuffStream& s) {
    s.MagicNo = "ABC";
    s.WriteMagicVer(7);
  });
  // The magic form has no length in front, so the reader takes the size from its own MagicNo,
  // which has to be set first.
  EXPECT_EQ(magic, std::string("ABC\x07\0", 5));
  auto m = ReaderOf(magic);
  m->MagicNo = "ABC";
  EXPECT_EQ(m->ReadMagicVer(), 7);
  // One byte would be too short for a version. It is not reached, because reading stops after the
  // three bytes that differ.
  auto x = ReaderOf("ABX\x07");
  x->MagicNo = "ABC";
  EXPECT_EQ(x->ReadMagicVer(), 0);
  EXPECT_EQ(x->Position(), 3);
}

TEST(TQuarnBuffStream, RefusalsCarryTheirMessages) {
  auto w = TQuarnBuffStream::CreateWrite(testing_support::TestHome() / "out.bin");
  // The count promises 9 bytes but 3 follow, which the string reads below have to notice.
  auto r = ReaderOf(std::string("\x09\0\0\0abc", 7));
  // Order matters: the cases for an empty magic number on the writer must run before the one that
  // sets it to M. Each operation runs twice, once for its message and once for its type, so cases
  // that depend on the position set it themselves. The flag tells an assertion from a stream
  // error.
  const std::vector<std::tuple<std::function<void()>, std::string, bool>> cases = {
      {[&] { w->WriteMagicNo(""); }, "Magic number is empty!", true},
      {[&] { w->WriteMagicVer(1); }, "Magic number is empty!", true},
      {[&] {
         w->MagicNo = "M";
         w->WriteMagicVer(0);
       },
       "MagicVersion must be higher than 0!", false},
      {[&] { r->ReadMagicVer(); }, "MagicNo is empty!", true},
      {[&] { r->ReadHeader(""); }, "Signature is empty!", true},
      {[&] { r->ReadHeader("", 1); }, "Signature is empty!", true},
      {[&] { r->ReadHeader("A", 0); }, "Version must be > 0", true},
      {[&] { w->WriteHeader("", 1); }, "Signature is empty!", true},
      {[&] { w->WriteHeader("A", 0); }, "Version must be higher than 0!", true},
      {[&] {
         r->SetPosition(0);
         r->ReadStringA();
       },
       "TReadCachedStream: String lenght > string size!", true},
      {[&] { r->ReadStringAR(-1); }, "TQuarnBuffStream-String size is: -1", true},
      {[&] {
         r->SetPosition(4);
         r->ReadStringAR(4);
       },
       "TQuarnBuffStream-Invalid string size!", false},
      {[&] { w->WriteStringANoLen(""); }, "WriteStringA - The string is empty", true},
      {[&] { w->WriteChars(""); }, "Assertion failure", true},
      {[&] { r->ReadChars(0); }, "Count is zero!", false},
  };
  for (const auto& [operation, message, isAssertion] : cases) {
    EXPECT_EQ(MessageOf(operation), message);
    if (isAssertion)
      EXPECT_THROW(operation(), EAssertionFailed) << message;
    else
      EXPECT_THROW(operation(), EStreamError) << message;
  }
  EXPECT_EQ(r->Position(), 4); // refusals consumed nothing beyond the count
}

TEST(TQuarnBuffStream, TolerantAndExactReadsNearTheEnd) {
  auto s = ReaderOf("0123456789");
  s->SetPosition(6);
  // ReadStringA takes what is left, 4 of the 10 bytes asked for, and returns an empty string at
  // the end.
  EXPECT_EQ(s->ReadStringA(10), "6789");
  EXPECT_EQ(s->Position(), 10);
  EXPECT_EQ(s->ReadStringA(10), "");
  EXPECT_EQ(s->ReadStringUNoLen(0), "");
  s->SetPosition(8);
  // Two bytes are left for a three-byte magic number; that is a mismatch, not an error.
  EXPECT_FALSE(s->ReadMagicNo("89A"));
  // Fixed-size and exact reads one byte short of what they need raise the read error.
  const std::vector<std::pair<int, std::function<void()>>> reads = {
      {1, [&] { s->ReadShortInt(); }},      {2, [&] { s->ReadSmallInt(); }},
      {4, [&] { s->ReadSingle(); }},        {8, [&] { s->ReadDouble(); }},
      {3, [&] { s->ReadStringUNoLen(3); }}, {3, [&] { s->ReadChars(3); }},
      {2, [&] { s->ReadEnter(); }}};
  for (const auto& [need, read] : reads) {
    // Leaves need - 1 bytes: for the double, position 3 with 7 bytes remaining. The failed read
    // must not move the position.
    s->SetPosition(10 - need + 1);
    EXPECT_THROW(read(), EReadError) << need;
    EXPECT_EQ(s->Position(), 10 - need + 1);
  }
}

TEST(TQuarnBuffStream, CountsLargerThanTheFileAreRefusedBeforeAllocating) {
  // Four FF bytes are a count of -1 if signed, or over four billion if unsigned, and no data
  // follows.
  EXPECT_THROW(ReaderOf(std::string("\xFF\xFF\xFF\xFF", 4))->ReadBytes(), EReadError);
  EXPECT_THROW(ReaderOf(std::string("\xFF\xFF\xFF\xFF", 4))->ReadStringU(), EReadError);
  std::vector<std::string> lines;
  EXPECT_THROW(ReaderOf(std::string("\x05\0\0\0abcd", 8))->ReadStrings(lines), EReadError);
}

TEST(TQuarnBuffStream, EnterIsCrLf) {
  const auto bytes = Written([](TQuarnBuffStream& s) { s.WriteEnter(); });
  EXPECT_EQ(bytes, "\r\n");
  EXPECT_TRUE(ReaderOf(bytes)->ReadEnter());
  EXPECT_FALSE(ReaderOf("\n\r")->ReadEnter());
}

TEST(TQuarnBuffStream, CountAppearanceCoversEveryChunk) {
  // The size is twice 1048576 plus one. The marks sit on the first byte, on the byte at offset
  // 1048576 and on the last, so a count that loses data at such a boundary misses one.
  std::string bytes(2097153, 'a');
  bytes[0] = 'x';
  bytes[1048576] = 'x';
  bytes.back() = 'x';
  auto s = ReaderOf(bytes);
  // Position 5 lies past the first x, yet 3 are found: counting starts at the beginning of the
  // file and leaves the position at the end.
  s->SetPosition(5);
  EXPECT_EQ(s->CountAppearance('x'), 3);
  EXPECT_EQ(s->Position(), 2097153);
  EXPECT_EQ(s->CountAppearance('a'), 2097150);
}

TEST(TQuarnBuffStream, LargeWritesAndReadsCrossTheBuffers) {
  std::string big(3 * 1048576 + 17, '\0');
  // The pattern repeats every 256 bytes, so blocks shifted by any other distance show up in the
  // comparison.
  for (size_t i = 0; i < big.size(); ++i)
    big[i] = static_cast<char>(i * 7);
  const auto bytes = Written([&](TQuarnBuffStream& s) {
    s.WriteInteger(1);
    s.PushData(big.substr(0, 40000)); // larger than the write buffer
    for (size_t i = 40000; i < big.size(); i += 1000)
      s.PushData(big.substr(i, 1000));
    EXPECT_EQ(s.AsString().substr(4), big); // reads back what is still pending
  });
  EXPECT_EQ(bytes.substr(4), big);
  auto s = ReaderOf(bytes);
  s->SetPosition(4);
  std::string again;
  // 4099 does not divide the buffer sizes evenly, so reads straddle their edges. An empty part
  // marks the end of the data.
  for (std::string part; !(part = s->ReadStringA(4099)).empty();)
    again += part;
  EXPECT_EQ(again, big);
}

TEST(TQuarnBuffStream, WritingReplacesTheFileOnlyWhenComplete) {
  const auto file = WriteTestFile("data/keep.bin", "old");
  try {
    auto s = TQuarnBuffStream::CreateWrite(file);
    s->WriteStringU("new");
    // The exception destroys the stream before it is completed, so the new text is dropped and the
    // old file stays.
    throw std::runtime_error("interrupted");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(ReadFileBytes(file), "old");
  {
    auto s = TQuarnBuffStream::CreateWrite(file);
    // No Close here: leaving the scope normally completes the file, unlike leaving it through an
    // exception.
    s->PushData("new");
  }
  EXPECT_EQ(ReadFileBytes(file), "new");
  // A single entry shows that neither the interrupted nor the finished write left a temporary file
  // behind.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
}

TEST(TQuarnBuffStream, FilesThatCannotBeOpenedRaiseFromTheFactory) {
  const auto home = testing_support::TestHome();
  EXPECT_THROW(TQuarnBuffStream::CreateRead(home / "missing.bin"), foundation::EFOpenError);
  // A folder is refused for reading as well as for writing, with the same exception types as a
  // missing file or parent folder.
  EXPECT_THROW(TQuarnBuffStream::CreateRead(home), foundation::EFOpenError);
  EXPECT_THROW(TQuarnBuffStream::CreateWrite(home / "no" / "x.bin"), foundation::EFCreateError);
  EXPECT_THROW(TQuarnBuffStream::CreateWrite(home), foundation::EFCreateError);
}
