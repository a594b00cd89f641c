/*
 * Checks the mismatch grid and the ten-byte numbers in its files. A saved table has a text part,
 * which shows rounded values and says where the numbers start, and a number part, from which
 * loading gets the exact values back. The tests build small grids, save and reload them, damage
 * copies of a file, and then go through deleting, colouring, hit marking, the removal of targets
 * and duplicate probes, and the Tm spread of probe groups. Cells are given as column, then row,
 * with names in column 0 and row 0.
 */
#include "apps/mixora/MismatchGrid.h"
#include "apps/mixora/Real80.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace mixora;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

std::string Real(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes)
    s += char(b);
  return s;
}
const std::string Zero80(10, '\0');

} // namespace

TEST(Real80, EncodesByTheX87Layout) {
  // 25 = 1.5625 x 2^4: significand C8 00.., exponent 16383 + 4 = 0x4003.
  const TExtendedBytes b = EncodeExtended(25.0L);
  EXPECT_EQ(std::string(b.begin(), b.end()), Real({0, 0, 0, 0, 0, 0, 0, 0xC8, 0x03, 0x40}));
  // The sign is the top bit of the last byte: 16383 - 1 = 0x3FFE becomes 0xBFFE.
  const TExtendedBytes neg = EncodeExtended(-0.75L); // -1.5 x 2^-1
  EXPECT_EQ(std::string(neg.begin(), neg.end()), Real({0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFE, 0xBF}));
  // Besides plain values: a denormal, a number far beyond the range of double, and the smallest
  // step above 1, which lives in the last bit of the significand.
  for (long double v : {0.0L, 1.0L, -1.0L, 100.0L / 3, 1e-4940L, 1e4000L, 12.345678901234567891L,
                        std::nextafter(1.0L, 2.0L)}) {
    const TExtendedBytes e = EncodeExtended(v);
    EXPECT_EQ(DecodeExtended(e.data()), v);
    if (std::numeric_limits<long double>::digits == 64) { // the x87 type: the very same bits
      // Only ten bytes are compared, since a long double may take up more in memory and the rest
      // is padding.
      EXPECT_EQ(std::memcmp(e.data(), &v, 10), 0) << double(v);
    }
  }
  EXPECT_TRUE(std::isinf(DecodeExtended(EncodeExtended(HUGE_VALL).data())));
  // NaN is not equal to itself, so the loop above could not test it.
  EXPECT_TRUE(std::isnan(DecodeExtended(EncodeExtended(NAN).data())));
}

TEST(MismatchGrid, ATextPartOf120BytesHasNoPaddingAndJump000012) {
  TMismatchGrid grid;
  grid.SetSize(2, 3);
  // Folders have forward slashes in memory and backslashes in the file.
  grid.ProbeFolder = "P/";
  grid.TargetFolder = "T/";
  grid.SetColWidth(0, 8);
  grid.SetColWidth(1, 9);
  grid.SetCell(1, 0, "a");
  grid.SetCell(0, 1, "x");
  grid.SetCell(0, 2, "y");
  grid.SetProbeGc(1, 50);
  grid.SetValue(1, 1, 2.5L);
  grid.SetValue(1, 2, 7.5L);
  const std::string file = (TestHome() / "t.st1").string();
  ASSERT_TRUE(grid.SaveToFile(file));
  // Derived from the layout by hand: version, J, the lines, then the numbers column by column.
  const std::string text = "4000012P\\\r\nT\\\r\n"
                           "{1= RowCount, 2= ColCount, columns width, cells' content }\r\n"
                           "3\r\n2\r\n8\r\n9\r\n"
                           " | a | \r\nx | 2.5 | \r\ny | 7.5 | \r\n";
  // At an exact multiple of ten no ? may be added, and J is 12.
  ASSERT_EQ(text.size(), 120u);
  const std::string numbers = Zero80 + Zero80 + Zero80 +                      // column 0
                              Real({0, 0, 0, 0, 0, 0, 0, 0xC8, 0x04, 0x40}) + // GC 50
                              Real({0, 0, 0, 0, 0, 0, 0, 0xA0, 0x00, 0x40}) + // 2.5
                              Real({0, 0, 0, 0, 0, 0, 0, 0xF0, 0x01, 0x40});  // 7.5
  EXPECT_EQ(ReadFileBytes(file), text + numbers);
  // ... and back: loading and saving again gives the very same bytes.
  TMismatchGrid back;
  std::string error;
  ASSERT_TRUE(back.LoadTable(file, error)) << error;
  EXPECT_EQ(back.Cells(0, 2), "y");
  EXPECT_EQ(back.GetValue(1, 2), 7.5L);
  const std::string again = (TestHome() / "again.st1").string();
  ASSERT_TRUE(back.SaveToFile(again));
  EXPECT_EQ(ReadFileBytes(again), text + numbers);
}

TEST(MismatchGrid, TwoProbesThreeTargetsRoundTripBitExact) {
  TMismatchGrid grid;
  grid.SetSize(3, 4);
  grid.ProbeFolder = "Probes/";
  grid.TargetFolder = "Targets/";
  const char* names[] = {"p1.fasta", "p2.fasta"};
  for (int c = 1; c <= 2; ++c) {
    grid.SetCell(c, 0, names[c - 1]);
    // Thirds have no exact binary form, so a detour through double or through the rounded text
    // would change the last bits.
    grid.SetProbeGc(c, 100.0L / 3 * c);
    grid.SetColWidth(c, 40 + c);
  }
  for (int r = 1; r <= 3; ++r) {
    grid.SetCell(0, r, "t" + std::to_string(r) + ".fasta");
    for (int c = 1; c <= 2; ++c)
      grid.SetValue(c, r, 100.0L / (r * 7 + c));
  }
  const std::string file = (TestHome() / "Full.st1").string();
  ASSERT_TRUE(grid.SaveToFile(file));
  const std::string bytes = ReadFileBytes(file);
  const size_t jump = std::stoul(bytes.substr(1, 6)) * 10;
  EXPECT_EQ(bytes.size(), jump + 12 * 10);
  const size_t textEnd = bytes.rfind("\r\n", jump) + 2; // then "?" up to a multiple of 10
  EXPECT_EQ(bytes.substr(textEnd, jump - textEnd), std::string(jump - textEnd, '?'));
  EXPECT_LT(jump - textEnd, 10u);
  // 100 / 22 and 100 / 23 with one decimal: the text alone could not restore the values.
  EXPECT_EQ(bytes.substr(textEnd - 25, 25), "t3.fasta | 4.5 | 4.3 | \r\n");

  TMismatchGrid back;
  std::string error;
  ASSERT_TRUE(back.LoadTable(file, error)) << error;
  EXPECT_EQ(back.ColCount(), 3);
  EXPECT_EQ(back.RowCount(), 4);
  EXPECT_EQ(back.ProbeFolder, "Probes/");
  EXPECT_EQ(back.ProbePath(2), "Probes/p2.fasta");
  EXPECT_EQ(back.TargetPath(1), "Targets/t1.fasta");
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(back.ColWidths(c), grid.ColWidths(c));
    for (int r = 0; r < 4; ++r) {
      EXPECT_EQ(back.Cells(c, r), grid.Cells(c, r));
      const long double a = back.GetValue(c, r), b = grid.GetValue(c, r);
      EXPECT_EQ(std::memcmp(EncodeExtended(a).data(), EncodeExtended(b).data(), 10), 0);
    }
  }
  const std::string again = (TestHome() / "again.st1").string();
  ASSERT_TRUE(back.SaveToFile(again));
  EXPECT_EQ(ReadFileBytes(again), bytes);
}

TEST(MismatchGrid, ReadersCheckTheFileBeforeTrustingIt) {
  TMismatchGrid grid;
  grid.SetSize(2, 2);
  grid.SetValue(1, 1, 3);
  const std::string good = (TestHome() / "good.st1").string();
  ASSERT_TRUE(grid.SaveToFile(good));
  const std::string bytes = ReadFileBytes(good);
  std::string tooManyRows = bytes;
  // The row count comes before the column count. With 9 rows the table needs 18 numbers and the
  // file has 4.
  const size_t rows = tooManyRows.find("\r\n2\r\n2\r\n");
  tooManyRows.replace(rows, 8, "\r\n9\r\n2\r\n");
  struct Case {
    std::string bytes, error;
  } cases[] = {
      {"3" + bytes.substr(1), "Invalid file version"},
      {"4abcdef" + bytes.substr(7), "Invalid jump address"},
      {"4000000" + bytes.substr(7), "Invalid jump address"},
      {"4999999" + bytes.substr(7), "Invalid jump address"},
      {bytes.substr(0, bytes.size() - 1), "The file is shorter than its table"},
      {tooManyRows, "The file is shorter than its table"},
      {"4000001???", "Invalid table size"},
      {"", "Invalid file version"},
  };
  for (const Case& c : cases) {
    const auto file = WriteTestFile("bad.st1", c.bytes);
    TMismatchGrid back;
    std::string error;
    EXPECT_FALSE(back.LoadTable(file.string(), error));
    EXPECT_EQ(error, c.error + "\r\n" + file.string());
  }
  platform::ScopedRecordingUI ui;
  EXPECT_FALSE(grid.LoadFromFile((TestHome() / "missing.st1").string()));
  // LoadTable only returns its error text; LoadFromFile shows a box.
  ASSERT_EQ(ui.Boxes().size(), 1u);
}

TEST(MismatchGrid, DeletingKeepsNumbersAlignedAndRefusesTheHeaders) {
  TMismatchGrid grid;
  grid.SetSize(4, 4);
  for (int c = 1; c < 4; ++c)
    for (int r = 1; r < 4; ++r)
      grid.SetValue(c, r, c * 10 + r);
  {
    platform::ScopedRecordingUI ui;
    grid.DeleteRow(0);
    grid.DeleteColumn(0);
    ASSERT_EQ(ui.Boxes().size(), 2u);
    EXPECT_EQ(ui.Boxes()[0].text, "You can't delete the first row");
    EXPECT_EQ(ui.Boxes()[1].text, "You can't delete the first column");
    EXPECT_EQ(grid.RowCount(), 4);
  }
  grid.DeleteColumn(2);
  grid.DeleteRow(1);
  // Each value was column x 10 + row. Column 3 is now 2 and row 2 is now 1, so 32 stands here, and
  // 13 from column 1, row 3 ends up in row 2.
  EXPECT_EQ(grid.GetValue(2, 1), 32);
  EXPECT_EQ(grid.Cells(2, 1), "32");
  EXPECT_EQ(grid.GetValue(1, 2), 13);
}

TEST(MismatchGrid, ColoursFollowTheThresholds) {
  TMismatchGrid grid;
  grid.SetSize(2, 4);
  grid.SetValue(1, 1, 5);
  grid.SetValue(1, 2, 10);
  grid.SetValue(1, 3, 20);
  EXPECT_EQ(grid.CellColour(1, 1), NoColour); // thresholds -1: nothing coloured
  grid.MismatchThresh1 = 8;
  EXPECT_EQ(grid.CellColour(1, 1), HitColour);
  grid.MismatchThresh2 = 15;
  // 5 is within both 8 and 15, 10 only within the second, 20 within neither.
  EXPECT_EQ(grid.CellColour(1, 1), HitBothColour);
  EXPECT_EQ(grid.CellColour(1, 2), NearMissColour);
  EXPECT_EQ(grid.CellColour(1, 3), NoColour);
  grid.ResizeMarks();
  // A marked row shows in its name cell, column 0.
  grid.MarkRow(2, true);
  EXPECT_EQ(grid.CellColour(0, 2), MarkedHeaderColour);
}

TEST(MismatchGrid, HitsUncoveredTargetsAndDuplicates) {
  TMismatchGrid grid;
  grid.SetSize(5, 4);
  // With a constant of 1 the Tm in the report is the GC value itself.
  grid.GcConstant = 1;
  const long double gc[] = {0, 30.00L, 30.10L, 30.02L, 30.00L};
  for (int c = 1; c <= 4; ++c) {
    grid.SetCell(c, 0, "p" + std::to_string(c));
    grid.SetProbeGc(c, gc[c]);
  }
  for (int r = 1; r <= 3; ++r)
    grid.SetCell(0, r, "T/t" + std::to_string(r) + ".fasta");
  // Targets 1 and 3 are hit by probes 1-3 alike; probe 4 hits target 1 only; target 2 by none.
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 3; ++r)
      grid.SetValue(c, r, (r == 2 || (c == 4 && r == 3)) ? 30 : 8);
  grid.MismatchThresh1 = 8;
  grid.MarkHits();
  EXPECT_EQ(grid.Cells(1, 1), "#");
  std::string report;
  grid.RemoveUncoveredTargets(report);
  // The number is the row before deletion, and the name has lost its folder and extension.
  EXPECT_EQ(report, "Target no 2 = t2\r\n");
  EXPECT_EQ(grid.RowCount(), 3);

  int removed = 0;
  std::string derep;
  grid.Dereplicate(removed, derep, 0.05L);
  // 30.00 and 30.10 are both kept; 30.02 is within 0.05 of 30.00 and goes.
  EXPECT_EQ(removed, 1);
  // The names, p1, p2 and p4 are left. p4 has exactly the Tm of p1 but misses target 3, so equal
  // Tm alone does not make a duplicate.
  ASSERT_EQ(grid.ColCount(), 4);
  EXPECT_EQ(grid.Cells(3, 0), "p4");
  EXPECT_EQ(derep.substr(0, derep.find("\r\n\r\n") + 4),
            "p1     Tm: 30\r\np2     Tm: 30.1 - ##\r\nDiff: 0.1\r\n\r\n");
  EXPECT_NE(derep.find("p3     Tm: 30.02 - DUPLICATE\r\nDiff: 0.02"), std::string::npos);
}

TEST(MismatchGrid, RemovingEveryTargetListsThemFromTheLast) {
  TMismatchGrid grid;
  grid.SetSize(2, 3);
  grid.SetCell(0, 1, "a.fa");
  grid.SetCell(0, 2, "b.fa");
  grid.SetValue(1, 1, 50);
  grid.SetValue(1, 2, 50);
  grid.MismatchThresh1 = 8;
  grid.MarkHits();
  std::string report;
  grid.RemoveUncoveredTargets(report);
  // Going up from the last row, a deletion does not shift the rows still to be checked, so the
  // reported numbers stay the original ones.
  EXPECT_EQ(report, "Target no 2 = b\r\nTarget no 1 = a\r\n");
  EXPECT_EQ(grid.RowCount(), 1);
}

TEST(MismatchGrid, DeltaTmOfGroups) {
  TMismatchGrid grid;
  grid.SetSize(4, 2);
  grid.SetProbeGc(1, 40);
  grid.SetProbeGc(2, 50);
  grid.SetProbeGc(3, 45);
  TDeltaTm deltas;
  long double lo, hi;
  // Without groups lo ends up above hi, so the two mean nothing unless the call returned true.
  EXPECT_FALSE(grid.ComputeDeltaTm({}, deltas, 0.8L, lo, hi));
  EXPECT_EQ(lo, 777777777);
  EXPECT_EQ(hi, 0);
  EXPECT_TRUE(grid.ComputeDeltaTm({{1, 2}, {1, 3}}, deltas, 0.8L, lo, hi));
  // (50 - 40) x 0.8 = 8 for the first pair and (45 - 40) x 0.8 = 4 for the second, which sets lo.
  EXPECT_NEAR(double(deltas[0]), 8.0, 1e-12);
  EXPECT_NEAR(double(lo), 4.0, 1e-12);
  EXPECT_NEAR(double(hi), 8.0, 1e-12);
}
