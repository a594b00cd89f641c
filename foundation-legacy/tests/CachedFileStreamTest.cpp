/*
 * Checks the cached file streams by writing typed values, comparing the raw bytes and reading them
 * back in the same order. Very small cache sizes make values cross window edges, and counters of
 * system calls show that the cache is used. Other tests cover the difference between lenient and
 * strict reads, error messages, view windows, line reading and the replacement of an old file. The
 * second stream version, with its dates and LF CR line ends, is tested beside the first.
 */
#include "foundation-legacy/CachedFileStream.h"
#include "foundation-legacy/cStreamBuff.h"

#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using testing_support::MessageOf;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

TEST(CachedFileStream, WritesThroughItsCacheWindow) {
  const fs::path file = TestHome() / "cache.bin";
  {
    legacy::TWriteCachedStream out(file, 16);
    for (int i = 0; i < 10; ++i)
      out.WriteInteger(0x01020304 * i);
    EXPECT_EQ(out.SystemWrites(), 2); // two full windows; the last 8 bytes are still cached
    // The file size includes the bytes still waiting in the cache: 10 integers of 4 bytes.
    EXPECT_EQ(out.GetFileSize(), 40);
    out.Close();
    EXPECT_EQ(out.SystemWrites(), 3);
  }
  ASSERT_EQ(fs::file_size(file), 40u);
  legacy::TReadCachedStream in(file, 16);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(in.ReadInteger(), 0x01020304 * i);
  // 40 bytes through a window of 16 take reads of 16, 16 and 8 bytes.
  EXPECT_EQ(in.SystemReads(), 3);
}

TEST(CachedFileStream, TypedValuesRoundTrip) {
  const fs::path file = TestHome() / "typed.bin";
  const std::string unicode = "\xC8\x99tiin\xC8\x9B\xC4\x83 \xE2\x82\xAC"; // 9 characters, 14 bytes
  {
    // Windows of 7 bytes here and 5 in the reader match no field layout, so many values are split
    // between two windows.
    legacy::TWriteCachedStream out(file, 7);
    out.WriteMagicNo("MAGIC");
    out.WriteInteger(-2);
    out.WriteCardinal(0xFFFFFFF0u);
    out.WriteBye(0xAB);
    out.WriteBoolean(true);
    out.WriteBoolean(false);
    out.WriteStringA("8-bit \xE9");
    out.WriteStringA("");
    out.WriteStringU(unicode);
    out.WriteStrings({"one", "", "three"});
    EXPECT_TRUE(out.WriteChars("raw"));
    // An empty text succeeds and writes nothing here, while the second version fails an assertion
    // on it.
    EXPECT_TRUE(out.WriteChars(""));
    out.WritePadding(5);
    // A negative count writes nothing; otherwise the final check of position against size would
    // fail.
    out.WritePadding(-1);
    const uint8_t big[2] = {0x12, 0x34};
    out.Write(big, 2);
  }
  const std::string bytes = ReadFileBytes(file);
  // The 16 bytes are 5 of magic text, -2 and 0xFFFFFFF0 with the lowest byte first, 0xAB, and one
  // byte for each Boolean. The length is given because the text ends in a zero byte.
  EXPECT_EQ(bytes.substr(0, 5 + 4 + 4 + 1 + 2),
            std::string("MAGIC\xFE\xFF\xFF\xFF\xF0\xFF\xFF\xFF\xAB\x01\x00", 16));
  // The Unicode string carries its UTF-8 byte count, not its character count.
  EXPECT_NE(bytes.find(std::string("\x0E\x00\x00\x00", 4) + unicode), std::string::npos);

  legacy::TReadCachedStream in(file, 5);
  EXPECT_FALSE(in.ReadMagicNo("MAGIX"));
  // Goes back to the start so that the second comparison sees the same bytes as the failed one.
  in.SetPosition(0);
  EXPECT_TRUE(in.ReadMagicNo("MAGIC"));
  EXPECT_EQ(in.ReadInteger(), -2);
  EXPECT_EQ(in.ReadCardinal(), 0xFFFFFFF0u);
  EXPECT_EQ(in.ReadByte(), 0xAB);
  EXPECT_TRUE(in.ReadBoolean());
  EXPECT_FALSE(in.ReadBoolean());
  EXPECT_EQ(in.ReadStringA(), "8-bit \xE9");
  EXPECT_EQ(in.ReadStringA(), "");
  EXPECT_EQ(in.ReadStringU(), unicode);
  EXPECT_EQ(in.ReadStrings(), (std::vector<std::string>{"one", "", "three"}));
  std::string chars;
  EXPECT_TRUE(in.ReadChars(chars, 3));
  EXPECT_EQ(chars, "raw");
  in.ReadPadding(5);
  // This pair was written high byte first, so it is read with the swapping method.
  EXPECT_EQ(in.ReadWordSwap(), 0x1234);
  EXPECT_EQ(in.Position(), in.Size());
}

TEST(CachedFileStream, LenientAndStrictReadsAtTheEnd) {
  const fs::path file = WriteTestFile("end.bin", std::string("\x05\x00\x00\x00", 4) + "ab");
  legacy::TReadCachedStream in(file);
  EXPECT_EQ(in.ReadInteger(), 5);
  std::string chars;
  // Only two of the five bytes exist: they are delivered, and the result tells that the read was
  // short.
  EXPECT_FALSE(in.ReadChars(chars, 5));
  EXPECT_EQ(chars, "ab");
  EXPECT_EQ(in.ReadInteger(), 0); // nothing delivered, nothing raised
  EXPECT_EQ(in.LastError(), legacy::ERROR_HANDLE_EOF);
  EXPECT_EQ(in.ReadStringA(4), "");
  // From here the strict readers are tried at the same end of file, where the lenient ones above
  // returned 0 or an empty text.
  EXPECT_THROW(in.ReadStringU(), foundation::EReadError);
  EXPECT_THROW(in.ReadPadding(1), foundation::EReadError);
  EXPECT_THROW(in.ReadBoolean(), foundation::EReadError);
  EXPECT_EQ(MessageOf([&] { in.CheckLastError("Reading failed."); }),
            "Reading failed.  System error:38");

  // A stored length larger than the whole file fails before anything is read.
  const fs::path lying = WriteTestFile("lying.bin", std::string("\x00\x01\x00\x00", 4) + "xyz");
  legacy::TReadCachedStream lyingIn(lying);
  EXPECT_THROW(lyingIn.ReadStringA(), platform::EAssertionFailed);
  // A Unicode count beyond the end is refused without allocating it.
  const fs::path huge = WriteTestFile("huge.bin", std::string("\xF0\xFF\xFF\x7F", 4) + "xyz");
  legacy::TReadCachedStream hugeIn(huge);
  EXPECT_THROW(hugeIn.ReadStringU(), foundation::EReadError);
}

TEST(CachedFileStream, ErrorsNameTheFileAndTheSystemError) {
  const fs::path missing = TestHome() / "missing.bin";
  EXPECT_EQ(MessageOf([&] { legacy::TReadCachedStream in(missing); }),
            "Cannot open " + missing.string() + ".  System error:2");
  const fs::path noFolder = TestHome() / "no" / "such" / "file.bin";
  EXPECT_EQ(MessageOf([&] { legacy::TWriteCachedStream out(noFolder); }),
            "Cannot create " + noFolder.string() + ".  System error:2");

  legacy::TReadCachedStream in(WriteTestFile("r.bin", "abc"));
  char byte = 'x';
  // The qualified name calls the base class version of Write on a stream that was opened for
  // reading.
  EXPECT_EQ(MessageOf([&] { in.TBaseCachedFileStream::Write(&byte, 1); }), "Failed");
  EXPECT_EQ(MessageOf([&] { in.Seek(0, static_cast<legacy::TSeekOrigin>(7)); }), "Failed");
  // A window of 3 bytes from offset 1 would end at 4, past the 3 bytes of the file.
  EXPECT_EQ(MessageOf([&] { in.SetViewWindow(1, 3); }), "Failed");
}

TEST(CachedFileStream, ViewWindowAndAlignedCache) {
  const fs::path file = WriteTestFile("view.bin", "0123456789abcdefghij");
  legacy::TReadCachedStream in(file, 4);
  in.SetUseAlignedCache(true);
  // Positions now count from file offset 3, and the last visible byte is offset 12, the c.
  // Position 5 is therefore offset 8.
  in.SetViewWindow(3, 10);
  EXPECT_EQ(in.Size(), 10);
  in.SetPosition(5);
  EXPECT_EQ(in.ReadStringA(3), "89a");
  in.SetPosition(0);
  EXPECT_EQ(in.ReadStringA(20), "3456789abc"); // the view ends the stream
  in.Seek(-2, legacy::soEnd);
  EXPECT_EQ(in.ReadStringA(5), "bc");
  // Without the cache the view offset must still apply: position 1 is file offset 4.
  in.DisableCache();
  in.SetPosition(1);
  EXPECT_EQ(in.ReadStringA(2), "45");
  in.EnableCache();
}

TEST(CachedFileStream, WriterReadsWhatItWrote) {
  const fs::path file = TestHome() / "rw.bin";
  legacy::TWriteCachedStream out(file, 8, 4, true);
  out.WriteStringA("hello, world");
  out.WriteInteger(42);
  // 4 bytes of length, 12 of text and 4 of integer.
  EXPECT_EQ(out.Size(), 20);
  // Skips the stored length, so the 16 bytes read are the text and the integer after it.
  out.SetPosition(4);
  char buffer[16] = {};
  EXPECT_EQ(out.Read(buffer, 16), 16u);
  EXPECT_EQ(std::string(buffer, 12), "hello, world");
  EXPECT_EQ(out.Position(), 20);
  out.SetPosition(0);
  out.WriteInteger(5); // overwrites the length in place
  out.SetPosition(0);
  EXPECT_EQ(out.Read(buffer, 4), 4u);
  EXPECT_EQ(buffer[0], 5);
  out.Close();
  EXPECT_EQ(ReadFileBytes(file).size(), 20u);
}

TEST(CachedFileStream, AnOldFileIsReplacedOnlyWhenTheWriteCompletes) {
  const fs::path file = WriteTestFile("w/old.bin", "old content");
  try {
    legacy::TWriteCachedStream out(file);
    out.WriteStringA("new");
    // Unwinding destroys the writer during an exception, and this must leave the old file as it
    // was. The second writer leaves its block normally, without Close, and does replace it.
    throw std::runtime_error("interrupted");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(ReadFileBytes(file), "old content");
  {
    legacy::TWriteCachedStream out(file);
    out.WriteChars("new");
  }
  EXPECT_EQ(ReadFileBytes(file), "new");
  // The folder holds only this test's file, so a count of 1 shows that no temporary file stays
  // behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), {}), 1);
}

TEST(CachedFileStream, SecondVersionWritesDatesAndLfCrLineEnds) {
  const fs::path file = TestHome() / "job.bin";
  {
    legacy::cStreamBuff::TWriteCachedStream out(file, 16);
    out.WriteEnter();
    out.WriteDate(45000.75);
    out.WriteInteger(7);
    out.WriteStringA("ab");
    out.WriteChars("xy");
    // The assertion comes before any byte is written, so the values after it still read back in
    // step.
    EXPECT_THROW(out.WriteChars(""), platform::EAssertionFailed);
    out.WriteCardinal(0xFEDCBA98u);
    out.WriteBye(0x7F);
    out.WriteStringU("\xC3\xA9t\xC3\xA9");
    out.WritePadding(3);
  }
  const std::string bytes = ReadFileBytes(file);
  EXPECT_EQ(bytes.substr(0, 2), "\x0A\x0D");
  legacy::cStreamBuff::TReadCachedStream in(file);
  EXPECT_EQ(in.ReadEnter(), 0x0D0A);
  EXPECT_DOUBLE_EQ(in.ReadDate(), 45000.75);
  EXPECT_EQ(in.ReadInteger(), 7);
  EXPECT_EQ(in.ReadStringA(), "ab");
  // WriteChars stored no length, so the reader has to be told the 2 bytes.
  EXPECT_EQ(in.ReadStringA(2), "xy");
  EXPECT_EQ(in.ReadCardinal(), 0xFEDCBA98u);
  EXPECT_EQ(in.ReadByte(), 0x7F);
  EXPECT_EQ(in.ReadStringU(), "\xC3\xA9t\xC3\xA9");
  in.ReadPadding(3);
  // At the end of the file the strict date read throws, while the lenient line end read gives 0.
  EXPECT_THROW(in.ReadDate(), foundation::EReadError);
  EXPECT_EQ(in.ReadEnter(), 0);
}

TEST(CachedFileStream, CountedBytesRoundTrip) {
  const fs::path file = TestHome() / "bytes.bin";
  {
    legacy::TWriteCachedStream out(file);
    out.WriteBytes({7, 0, 255});
    // A 4-byte count and 3 bytes of data.
    EXPECT_EQ(out.GetFileSize(), 7);
  }
  EXPECT_EQ(ReadFileBytes(file), std::string("\x03\x00\x00\x00\x07\x00\xFF", 7));
  legacy::TReadCachedStream in(file);
  EXPECT_EQ(in.ReadBytes(), (std::vector<uint8_t>{7, 0, 255}));
  // The count says 65535 bytes, but nothing follows it.
  WriteTestFile("huge.bin", std::string("\xFF\xFF\x00\x00", 4));
  legacy::TReadCachedStream huge(TestHome() / "huge.bin");
  EXPECT_THROW(huge.ReadBytes(), platform::EAssertionFailed);
}

TEST(CachedFileStreamLines, ReadsLinesOverEveryLineEnd) {
  const fs::path file = WriteTestFile("lines.txt", "ab\r\n\ncd\rlast");
  legacy::TReadCachedStream in(file);
  in.FirstLine();
  EXPECT_EQ(in.ReadLine(), "ab");
  EXPECT_EQ(in.LineOffset, 0);
  EXPECT_FALSE(in.Eof());
  // The empty line between ab and cd is skipped, and CountLines below leaves it out too. CR LF, LF
  // and a single CR all end a line.
  EXPECT_EQ(in.ReadLine(), "cd");
  // ab, CR, LF and the second LF take offsets 0 to 4.
  EXPECT_EQ(in.LineOffset, 5);
  EXPECT_EQ(in.ReadLine(), "last");
  EXPECT_TRUE(in.Eof());
  EXPECT_EQ(MessageOf([&] { in.ReadLine(); }), "Trying to read beyond EOF!");
  EXPECT_EQ(in.CountLines(), 3);
  EXPECT_EQ(in.CountAppearance('\r'), 2);
  in.GoToOffset(5);
  EXPECT_EQ(in.ReadLine(), "cd");
}

TEST(CachedFileStreamLines, LinesAndLineBreaksAcrossTheBufferEdge) {
  // A tiny buffer makes lines and CR LF pairs straddle refills.
  std::string text;
  for (int i = 0; i < 50; ++i)
    text += ">r" + std::to_string(i) + "\r\nACGTACGT\r\nTTGG\r\n";
  const fs::path file = WriteTestFile("records.fa", text);
  legacy::TReadCachedStream in(file);
  // Must stay above the longest line; one byte more still forces frequent refills.
  in.MaxLineLength = 9; // the longest line is 8 bytes
  in.FirstLine();
  for (int i = 0; i < 50; ++i) {
    ASSERT_EQ(in.ReadLine(), ">r" + std::to_string(i));
    // Joins the lines up to the next one that starts with the given character: 8 + 4 bases.
    ASSERT_EQ(in.ReadLines('>'), "ACGTACGTTTGG");
  }
  EXPECT_TRUE(in.Eof());
  EXPECT_EQ(in.CountLines(), 150);
}
