/*
 * Checks the byte layout, the cursor and the error texts of an in-memory stream, then the small
 * byte helpers. Many tests write through the stream's own methods, compare the raw bytes, set the
 * cursor back to 0 and read the values in the order they were written, since the bytes carry no
 * type marks. Other tests start from hand-made bytes, so that a mistake shared by writer and
 * reader can't hide. Writing and reading share one cursor, which makes the order of calls and the
 * SetPosition calls between them essential.
 */
#include "foundation/cmStreamMem.h"

#include "foundation/ccBinary.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using foundation::EReadError;
using foundation::EStreamError;
using foundation::TQuarnMemStream;
using platform::EAssertionFailed;
using testing_support::MessageOf;

namespace {

// Puts the cursor back after AsString, so a test can look at the bytes between two writes and go
// on writing at the same place.
std::string Bytes(TQuarnMemStream& s) {
  const auto pos = s.Position();
  std::string all = s.AsString();
  s.SetPosition(pos);
  return all;
}

// PushData leaves the cursor behind the last byte (WholeStreamOperations sees 2 after "xy");
// without the step back to 0 the first read would find nothing left.
TQuarnMemStream StreamOf(std::string_view bytes) {
  TQuarnMemStream s;
  s.PushData(bytes);
  s.SetPosition(0);
  return s;
}

} // namespace

TEST(TQuarnMemStream, ValuesAreLittleEndianAndRoundTrip) {
  TQuarnMemStream s;
  s.WriteByte(0xAB);
  s.WriteWord(0x0102);
  s.WriteInteger(-2);
  s.WriteCardinal(0x01020304);
  s.WriteInt64(-3);
  s.WriteUInt64(0x0102030405060708ull);
  s.WriteSingle(1.5f);
  s.WriteDate(45000.25);
  s.WriteBoolean(true);
  s.WriteBoolean(false);
  s.WriteChar('x');
  // The length is given because the text holds zero bytes, at which a bare literal would end:
  // 1+2+4+4+8+8+4+8+1+1+1 = 42. True is stored as FF, not 01, and the char takes one byte.
  EXPECT_EQ(Bytes(s), std::string("\xAB\x02\x01\xFE\xFF\xFF\xFF\x04\x03\x02\x01"
                                  "\xFD\xFF\xFF\xFF\xFF\xFF\xFF\xFF\x08\x07\x06\x05\x04\x03\x02\x01"
                                  "\x00\x00\xC0\x3F"
                                  "\x00\x00\x00\x00\x08\xF9\xE5\x40"
                                  "\xFF\x00x",
                                  42));
  s.SetPosition(0);
  EXPECT_EQ(s.ReadByte(), 0xAB);
  EXPECT_EQ(s.ReadWord(), 0x0102);
  EXPECT_EQ(s.ReadInteger(), -2);
  EXPECT_EQ(s.ReadCardinal(), 0x01020304u);
  EXPECT_EQ(s.ReadInt64(), -3);
  EXPECT_EQ(s.ReadUInt64(), 0x0102030405060708ull);
  EXPECT_EQ(s.ReadSingle(), 1.5f);
  EXPECT_EQ(s.ReadDate(), 45000.25);
  EXPECT_TRUE(s.ReadBoolean());
  EXPECT_FALSE(s.ReadBoolean());
  EXPECT_EQ(s.ReadChar(), 'x');
  // The reads must have used up exactly the bytes the writes made.
  EXPECT_EQ(s.Position(), s.Size());
}

TEST(TQuarnMemStream, AnyNonZeroByteReadsAsTrue) {
  // The writer stores true as FF, but the reader must accept 01 as well.
  auto s = StreamOf(std::string("\x01\xFF\x00", 3));
  EXPECT_TRUE(s.ReadBoolean());
  EXPECT_TRUE(s.ReadBoolean());
  EXPECT_FALSE(s.ReadBoolean());
}

TEST(TQuarnMemStream, BigEndianReads) {
  auto s = StreamOf("\x01\x02");
  // Bytes 01 02 give 1*256 + 2 = 258 with the high byte first and 2*256 + 1 = 513 in the stream's
  // normal order.
  EXPECT_EQ(s.RevReadWord(), 258);
  s.SetPosition(0);
  EXPECT_EQ(s.ReadWord(), 513);
  auto t = StreamOf(std::string("\xFF\xFE\x80\x00\x00\x01\x12\x34\x56\x78", 10));
  EXPECT_EQ(t.RevReadSmallInt(), -2);
  EXPECT_EQ(t.RevReadLongInt(), INT32_MIN + 1);
  EXPECT_EQ(t.ReadRevInt(), 0x12345678u);
}

TEST(TQuarnMemStream, ReadsPastTheEndRaiseTheReadError) {
  // Each read finds one byte too few; nothing is consumed.
  auto s = StreamOf("abc");
  // From here "bc" is left: too little for a four-byte value and for a request of three. The
  // cursor still stands at 1 afterwards, so a caller can go on with a smaller read.
  s.SetPosition(1);
  EXPECT_THROW(s.ReadSingle(), EReadError);
  EXPECT_THROW(s.ReadInteger(), EReadError);
  EXPECT_THROW(s.ReadCharactersA(3), EReadError);
  EXPECT_THROW(s.ReadPadding(3), EReadError);
  EXPECT_EQ(s.Position(), 1);
  s.SetPosition(3);
  EXPECT_THROW(s.ReadByte(), EReadError);
  EXPECT_EQ(MessageOf([&] { s.ReadWord(); }), "Stream read error");
}

TEST(TQuarnMemStream, StringULayout) {
  TQuarnMemStream s;
  // A string is a four-byte count, low byte first, and then its text without an end mark. The
  // count is in bytes: é counts 2, and an empty string is four zeros.
  s.WriteStringU("");
  EXPECT_EQ(Bytes(s), std::string(4, '\0'));
  s.WriteStringU("\xC3\xA9"); // é: two UTF-8 bytes
  EXPECT_EQ(Bytes(s), std::string("\0\0\0\0\x02\0\0\0\xC3\xA9", 10));
  s.SetPosition(0);
  EXPECT_EQ(s.ReadStringU(), "");
  EXPECT_EQ(s.ReadStringU(), "\xC3\xA9");
}

TEST(TQuarnMemStream, StringUCountLimitComesBeforeTheRemainingBytes) {
  // The count is judged before the remaining length: three bytes follow it, yet the error speaks
  // of the limit. Low byte first, 00 00 20 03 is 0x03200000 = 50 * 1024 * 1024, so the limit
  // itself is already refused.
  auto tooLarge = StreamOf(std::string("\x00\x00\x20\x03xyz", 7)); // 52,428,800
  EXPECT_EQ(MessageOf([&] { tooLarge.ReadStringU(); }), "Project file too large: 52428800");
  EXPECT_THROW(StreamOf(std::string("\x00\x00\x20\x03", 4)).ReadStringU(), EAssertionFailed);
  // The count was consumed before it was refused; the text behind it was not.
  EXPECT_EQ(tooLarge.Position(), 4);
  // One byte less passes the limit and is refused because the stream is shorter.
  auto shorter = StreamOf(std::string("\xFF\xFF\x1F\x03xyz", 7));
  EXPECT_THROW(shorter.ReadStringU(), EReadError);
  // As a signed number this count is -1 and would slip under an upper limit alone, so it must meet
  // the assertion too.
  auto huge = StreamOf(std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_THROW(huge.ReadStringU(), EAssertionFailed);
}

TEST(TQuarnMemStream, StringAReads) {
  auto s = StreamOf(std::string("\x03\0\0\0abcde", 9));
  // Without an argument the count comes from the stream, so the cursor goes to 4 + 3 = 7. With an
  // argument no count is read and the caller answers for the size.
  EXPECT_EQ(s.ReadStringA(), "abc");
  EXPECT_EQ(s.ReadStringA(0), "");
  EXPECT_EQ(s.Position(), 7);
  // Two bytes are left, so 3 is refused, and -1 has an error of its own. Neither moves the cursor,
  // which lets ReadStringA(2) still deliver "de".
  EXPECT_EQ(MessageOf([&] { s.ReadStringA(3); }), "TQuarnMemStream-Invalid string size: 3");
  EXPECT_EQ(MessageOf([&] { s.ReadStringA(-1); }),
            "TQuarnMemStream.ReadStringA-String size is: -1");
  EXPECT_THROW(s.ReadStringA(-1), EAssertionFailed);
  EXPECT_EQ(s.Position(), 7);
  EXPECT_EQ(s.ReadStringA(2), "de");
  EXPECT_EQ(s.Position(), s.Size());

  // A counted string longer than the stream: the count alone is consumed.
  auto bad = StreamOf(std::string("\x10\0\0\0abc", 7));
  EXPECT_THROW(bad.ReadStringA(), EStreamError);
  EXPECT_EQ(bad.Position(), 4);
  auto negative = StreamOf(std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_THROW(negative.ReadStringA(), EAssertionFailed);
}

TEST(TQuarnMemStream, EightBitTextFollowsTheCodePageRule) {
  TQuarnMemStream s;
  // é is two bytes in UTF-8 but the single byte E9 here, so the stored count is 4 and not 5.
  s.WriteStringAnsi("caf\xC3\xA9");                         // fits Windows-1252
  EXPECT_EQ(Bytes(s), std::string("\x04\0\0\0caf\xE9", 8)); // stored as one byte
  s.SetPosition(0);
  EXPECT_EQ(s.ReadStringAnsi(), "caf\xC3\xA9");
  // E9 opens a three-byte sequence in UTF-8 and 't' can't continue it, so these bytes can be read
  // only by the code page.
  s.PushData(std::string("\xE9t\xE9"));
  EXPECT_EQ(s.AsStringU(), "\xC3\xA9t\xC3\xA9");
}

TEST(TQuarnMemStream, CheckPoint) {
  TQuarnMemStream s;
  s.WriteCheckPoint();
  // The mark is an ordinary counted string: 3 + 10 + 3 = 16 = 0x10 characters, 20 bytes with the
  // count.
  EXPECT_EQ(Bytes(s), std::string("\x10\0\0\0<*>Checkpoint<*>", 20));
  s.SetPosition(0);
  EXPECT_TRUE(s.ReadCheckPoint());
  EXPECT_EQ(s.Position(), 20);
  auto other = StreamOf(std::string("\x03\0\0\0abc", 7));
  // A wrong mark gives false rather than an exception, but its string is consumed: 4 + 3 = 7.
  EXPECT_FALSE(other.ReadCheckPoint());
  EXPECT_EQ(other.Position(), 7);
}

TEST(TQuarnMemStream, MagicNumbers) {
  TQuarnMemStream s;
  s.WriteMagicNo("ABD");
  EXPECT_EQ(Bytes(s), "ABD");
  s.SetPosition(0);
  // No count is stored, so the expected text decides how many bytes are read. A mismatch consumes
  // them too; a second try needs SetPosition first.
  EXPECT_FALSE(s.ReadMagicNo("ABC"));
  EXPECT_EQ(s.Position(), 3);
  s.SetPosition(0);
  EXPECT_TRUE(s.ReadMagicNo("ABD"));
  EXPECT_EQ(MessageOf([&] { s.WriteMagicNo(""); }), "Magic number is empty!");
}

TEST(TQuarnMemStream, CharactersAndPadding) {
  TQuarnMemStream s;
  // Empty text and padding of zero or less write nothing here, whereas WriteCharacters asserts on
  // an empty string.
  s.WriteCharactersU("");
  s.WritePadding(0);
  s.WritePadding(-5);
  EXPECT_EQ(s.Size(), 0);
  EXPECT_EQ(MessageOf([&] { s.WriteCharacters(""); }),
            "TQuarnMemStream.WriteCharacters - The string is empty");
  s.WriteCharacters("ab");
  s.WritePadding(3);
  s.WriteCharactersU("\xC3\xA9");
  // No lengths are stored: 2 + 3 + 2 = 7 bytes, and the reader has to know each part's size in
  // bytes.
  EXPECT_EQ(Bytes(s), std::string("ab\0\0\0\xC3\xA9", 7));
  s.SetPosition(0);
  EXPECT_EQ(s.ReadCharactersA(0), "");
  EXPECT_EQ(s.ReadCharactersA(-1), "");
  EXPECT_EQ(s.ReadCharactersA(2), "ab");
  s.ReadPadding(3);
  EXPECT_EQ(s.ReadCharacters(2), "\xC3\xA9");
}

TEST(TQuarnMemStream, StringLists) {
  TQuarnMemStream s;
  s.WriteStringList({"a", "", "b"});
  // The list is one counted text whose lines end in CR LF, the last one too: 3 + 2 + 3 = 8. The
  // empty line survives as a bare CR LF.
  EXPECT_EQ(Bytes(s), std::string("\x08\0\0\0a\r\n\r\nb\r\n", 12));
  s.SetPosition(0);
  // The old entry must be gone afterwards: reading replaces the list instead of adding to it.
  std::vector<std::string> lines{"old"};
  s.ReadStringList(lines);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "", "b"}));

  // Any line break splits; an empty text gives an empty list.
  s.Clear();
  s.WriteStringU("x\ry\nz");
  s.WriteStringList({});
  s.SetPosition(0);
  EXPECT_EQ(s.ReadStringList(), (std::vector<std::string>{"x", "y", "z"}));
  EXPECT_TRUE(s.ReadStringList().empty());
}

TEST(TQuarnMemStream, EnterIsOneLineFeed) {
  TQuarnMemStream s;
  s.WriteEnter();
  // A lone CR is there to show that ReadEnter accepts just the line feed.
  s.WriteByte(0x0D);
  EXPECT_EQ(Bytes(s), "\n\r");
  s.SetPosition(0);
  EXPECT_TRUE(s.ReadEnter());
  EXPECT_FALSE(s.ReadEnter());
}

TEST(TQuarnMemStream, WholeStreamOperations) {
  TQuarnMemStream s;
  s.WriteInteger(7);
  s.PushData(std::string("xy"));
  // PushData replaces the content: the four bytes of the integer are gone.
  EXPECT_EQ(s.Position(), 2);
  EXPECT_EQ(s.AsString(), "xy");
  s.PushData(std::vector<uint8_t>{1, 2, 3});
  EXPECT_EQ(s.AsBytes(), (std::vector<uint8_t>{1, 2, 3}));
  EXPECT_EQ(s.Position(), 3);
  // Writing past the end grows the stream with zeros.
  s.SetPosition(5);
  s.WriteByte(9);
  EXPECT_EQ(s.AsString(), std::string("\x01\x02\x03\0\0\x09", 6));
}

TEST(TQuarnMemStream, FilesRoundTripAndSavingReplacesAtomically) {
  const auto file = testing_support::WriteTestFile("data/old.bin", "old content");
  ::chmod(file.c_str(), 0640);
  TQuarnMemStream s;
  s.LoadFromFile(file);
  EXPECT_EQ(s.AsString(), "old content");
  s.PushData(std::string("new"));
  s.SaveToFile(file);
  EXPECT_EQ(testing_support::ReadFileBytes(file), "new");
  struct stat st {};
  ASSERT_EQ(::stat(file.c_str(), &st), 0);
  // The replaced file's mode must pass to the new one; the single folder entry below shows that no
  // temporary file stayed behind.
  EXPECT_EQ(st.st_mode & 0777, 0640u);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);

  EXPECT_THROW(s.LoadFromFile(file.parent_path() / "missing"), foundation::EFOpenError);
  std::filesystem::remove(file);
  std::filesystem::create_directory(file);
  EXPECT_THROW(s.SaveToFile(file), foundation::EWriteError); // the name is now a folder
  // The content in memory outlives both the failed load and the failed save.
  EXPECT_EQ(s.AsString(), "new");
}

TEST(ccBinary, ClampSwapAndExtract) {
  EXPECT_EQ(foundation::ClampToByte(300), 255);
  EXPECT_EQ(foundation::ClampToByte(-1), 0);
  EXPECT_EQ(foundation::ClampToByte(77), 77);
  uint32_t u = 0x12345678;
  foundation::SwapBytes32(u);
  EXPECT_EQ(u, 0x78563412u);
  // Reversed, the low byte 80 becomes the high one and sets the sign bit, so the expected value is
  // negative.
  int32_t i = 0x01020380;
  foundation::SwapBytes32(i);
  EXPECT_EQ(i, static_cast<int32_t>(0x80030201u));
  // Positions count from 1 at the high byte to 4 at the low byte; 0 and 5 lie just outside.
  EXPECT_EQ(foundation::ByteOfLongWord(1, 0x12345678u), 0x12);
  EXPECT_EQ(foundation::ByteOfLongWord(4, 0x12345678u), 0x78);
  EXPECT_EQ(foundation::ByteOfLongWord(2, int32_t{-2}), 0xFF);
  for (int position : {0, 5})
    EXPECT_EQ(MessageOf([&] { foundation::ByteOfLongWord(position, 0x12345678u); }),
              "Invalid byte position");
}
