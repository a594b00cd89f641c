/*
 * Checks reading, searching, navigating and editing of CSV records, both on files and on a stream
 * owned by the caller. The constructor already stands on the first record, so the tests read
 * fields at once and then move with Next, Previous, First and Last. Edits are followed from the
 * current record to the stored bytes, which for a file change only at Close. A counting stream
 * measures how much walking backwards reads.
 */
#include "foundation-legacy/CSVFile.h"

#include "foundation/cmStreamMem.h"
#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;
using legacy::ECSVFileError;
using legacy::TCSVFile;
using testing_support::MessageOf;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

std::vector<std::string> FieldsOf(const TCSVFile& csv) {
  std::vector<std::string> fields;
  for (int i = 0; i < csv.FieldCount(); ++i)
    fields.push_back(csv.GetField(i));
  return fields;
}

} // namespace

TEST(CSVFile, ReadsRecordsQuotesAndTheEnds) {
  // The same content must give the same records whether or not the file is held in memory.
  for (bool inMemory : {false, true}) {
    TCSVFile csv(
        WriteTestFile("r.csv",
                      "Name,Size\r\n\"a,b\",\"say \"\"x\"\"\"\n\n\"two\r\nlines\",\"\"\r\nz"),
        legacy::omRead, inMemory);
    EXPECT_EQ(FieldsOf(csv), (std::vector<std::string>{"Name", "Size"}));
    csv.Next();
    EXPECT_EQ(FieldsOf(csv), (std::vector<std::string>{"a,b", "say \"x\""}));
    csv.Next();
    EXPECT_EQ(FieldsOf(csv), (std::vector<std::string>{"two\r\nlines", ""}));
    // The header is row 0 and the blank line is not counted, so the third record is row 2.
    EXPECT_EQ(csv.Row, 2);
    csv.Next();
    EXPECT_EQ(FieldsOf(csv), (std::vector<std::string>{"z"})); // no line break after it
    EXPECT_TRUE(csv.Eof());
    EXPECT_EQ(MessageOf([&] { csv.Next(); }), "end of file reached");
  }
  TCSVFile trailing(WriteTestFile("t.csv", "a\r\nb\r\n\r\n\r\n"), legacy::omRead, true);
  trailing.Next();
  EXPECT_EQ(trailing.GetField(0), "b");
  // Only blank lines follow, and they are not records, so the end is already reached at b.
  EXPECT_TRUE(trailing.Eof());
  EXPECT_THROW(trailing.Next(), ECSVFileError);
  EXPECT_EQ(MessageOf([] { TCSVFile(TestHome() / "none.csv", legacy::omRead, false); }),
            "File not found " + (TestHome() / "none.csv").string());
}

TEST(CSVFile, FieldsColumnsAndSearches) {
  TCSVFile csv(WriteTestFile("f.csv", "ID,Name,Size\r\n1,a,10\r\n,b,20\r\n3,c,30"), legacy::omRead,
               true);
  EXPECT_EQ(csv.RowCount(), 3); // the record with an empty first field is not counted
  EXPECT_EQ(csv.Cell("name", 2), "b");
  EXPECT_EQ(csv.Cell(2, 3), "30");
  EXPECT_EQ(MessageOf([&] { csv.Cell("Weight"); }), "Column not found: Weight");
  EXPECT_THROW(csv.Cell(3), platform::EAssertionFailed);
  // Each record here has three fields; the 2 in the expected text is the highest valid index.
  EXPECT_EQ(MessageOf([&] { csv.GetField(5); }),
            "Field index too high\n\rField Queried = 5\r\nFields in row = 2");
  EXPECT_EQ(MessageOf([&] { csv.GetField(-1); }), "Field index too low. Field Queried = -1");
  EXPECT_EQ(csv.GetColumn(1), (std::vector<std::string>{"Name", "a", "b", "c"}));
  // Rows count from the header as 0, so the third data record gives 3; a missing text gives -1.
  EXPECT_EQ(csv.FindText("Size", "30"), 3);
  EXPECT_EQ(csv.FindText(1, "x"), -1);
  int row = 0, col = 0;
  // The search ignores case: B finds the b in row 2, column 1.
  csv.FindFirst("B", row, col);
  EXPECT_EQ(row, 2);
  EXPECT_EQ(col, 1);

  csv.First();
  csv.Next();
  csv.Next();
  csv.Previous();
  EXPECT_EQ(csv.GetField(1), "a");
  csv.Next();
  EXPECT_EQ(csv.GetField(1), "b");
  csv.Last();
  EXPECT_EQ(csv.GetField(1), "c");
  EXPECT_TRUE(csv.Eof());
  csv.First();
  EXPECT_EQ(MessageOf([&] { csv.Previous(); }), "Beginning of file reached");
}

TEST(CSVFile, SeparatorsCanBeSetOrDetected) {
  TCSVFile csv(WriteTestFile("tab.csv", "a,b\tc\r\n"), legacy::omRead, true);
  csv.Separator = '\t';
  // The first record was already split at commas when the file was opened, so it has to be read
  // again with the new separator.
  csv.First();
  EXPECT_EQ(FieldsOf(csv), (std::vector<std::string>{"a,b", "c"}));

  TCSVFile stats(
      WriteTestFile("stats.txt", "# Assembly name: X\r\nall\tall\tall\ttotal-length\t5\r\n"),
      legacy::omRead, true);
  // The line to examine is found by its first word, whatever its case; the line before it contains
  // no tab.
  stats.AutodetectSeparator("ALL");
  EXPECT_EQ(stats.Separator, '\t');
}

TEST(CSVFile, EditsInPlace) {
  const fs::path file = WriteTestFile("e.csv", "h1,h2\r\nr1,x\r\nr2,y");
  {
    TCSVFile csv(file, legacy::omWrite, false);
    // Trailing empty fields are dropped, so this record is stored as x,y. The file has no final
    // line break, so one is added before the record.
    csv.Append({"x", "y", "", ""});
    csv.Append({"a,b", "c"});
    EXPECT_EQ(csv.AsText(), "h1,h2\r\nr1,x\r\nr2,y\r\nx,y\r\n\"a,b\",c");
    csv.FirstDataLine();
    csv.Replace({"R1", "X"});
    EXPECT_EQ(csv.GetField(0), "R1");
    // The new record goes before the current one and becomes current itself; Next therefore
    // returns to R1, and Delete then moves on to r2.
    csv.Insert({"before"}, true);
    EXPECT_EQ(csv.GetField(0), "before");
    csv.Next();
    csv.Delete();
    EXPECT_EQ(csv.GetField(0), "r2");
    EXPECT_EQ(ReadFileBytes(file), "h1,h2\r\nr1,x\r\nr2,y"); // not yet written back
    csv.Close();
  }
  EXPECT_EQ(ReadFileBytes(file), "h1,h2\r\nbefore\r\nr2,y\r\nx,y\r\n\"a,b\",c");

  TCSVFile readOnly(file, legacy::omRead, true);
  EXPECT_EQ(MessageOf([&] { readOnly.Append({"z"}); }), "Stream must be open in write mode");
  readOnly.Close();
  EXPECT_EQ(MessageOf([&] { readOnly.First(); }), "Stream not open");
}

TEST(CSVFile, WorksOnACallersStream) {
  foundation::TQuarnMemStream memory;
  memory.WriteStringANoLen("a,b");
  legacy::TMemStreamRef stream(memory);
  {
    TCSVFile csv(stream);
    EXPECT_EQ(FieldsOf(csv), (std::vector<std::string>{"a", "b"}));
    csv.Append({"c"});
  }
  // Checked after the block has ended the TCSVFile; the stream itself still belongs to the caller.
  EXPECT_EQ(memory.AsString(), "a,b\r\nc");
}

namespace {

// A caller's stream that counts the bytes read through it.
class TCountingStream : public legacy::TMemStreamRef {
public:
  using legacy::TMemStreamRef::TMemStreamRef;
  // Counts the bytes delivered, not those asked for, so short reads at the end do not inflate the
  // total.
  size_t Read(void* buffer, size_t count) override {
    const size_t n = legacy::TMemStreamRef::Read(buffer, count);
    BytesRead += n;
    return n;
  }
  size_t BytesRead = 0;
};

} // namespace

// Walking backwards keeps the record starts it has seen: from the last record to the first it
// reads the file about twice, not once per record; quoted line breaks stay inside their record,
// and an edit on the way is seen.
TEST(CSVFile, WalkingBackwardsReadsTheFileOnce) {
  foundation::TQuarnMemStream memory;
  std::string text = "id,text\r\n";
  for (int i = 1; i <= 2000; ++i)
    text += std::to_string(i) + (i % 7 ? ",plain\r\n" : ",\"two\r\nlines\"\n\n");
  memory.WriteStringANoLen(text);
  TCountingStream stream(memory);
  TCSVFile csv(stream);
  csv.Last();
  // Reset after Last, so that the forward pass to the end is not counted.
  stream.BytesRead = 0;
  std::vector<std::string> ids{csv.GetField(0)};
  while (!csv.Bof()) {
    csv.Previous();
    ids.push_back(csv.GetField(0));
  }
  ASSERT_EQ(ids.size(), 2001u);
  // The last entry is the header and is checked separately; entry 0 is record 2000.
  for (size_t k = 0; k + 1 < ids.size(); ++k)
    ASSERT_EQ(ids[k], std::to_string(2000 - k)) << k;
  EXPECT_EQ(ids.back(), "id");
  EXPECT_LT(stream.BytesRead, 3 * text.size());

  // After Next the current record again; an edit forgets the starts it made wrong.
  csv.Next();
  EXPECT_EQ(csv.GetField(0), "1");
  csv.Next();
  // The new text differs in length from the old record 2, so the starts of all later records move.
  // Next must still find 3, and Previous the edited record.
  csv.Replace({"new", "a\r\nb\r\nc"});
  csv.Next();
  EXPECT_EQ(csv.GetField(0), "3");
  csv.Previous();
  EXPECT_EQ(FieldsOf(csv), (std::vector<std::string>{"new", "a\r\nb\r\nc"}));
}
