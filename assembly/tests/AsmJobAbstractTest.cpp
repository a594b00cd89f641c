/*
 * Exercises one assembly job through its public calls and fields, with a new fixture object for
 * each test. Tests build a matrix by adding an optional reference first, then reads, then an
 * optional contig, and query it by column and line. Columns and lines count from 0, while
 * positions inside a line count from 1, so a base sits at column offset + position - 1. Checks run
 * from defaults, counts and index errors through sorting, grey cells and mismatches to contig
 * edits and the consensus of one column. Many steps reuse the state left by earlier ones, so
 * statements within a test can't be reordered freely.
 */
#include "assembly/tests/JobFixture.h"

#include <string>
#include <vector>

using namespace assembly;
using namespace asm_testing;
using sequence::RCell5;

using AsmJob = Job;

TEST_F(AsmJob, DefaultsOfANewJob) {
  EXPECT_EQ(job.CellCount(), 0);
  EXPECT_EQ(job.InputLines(), 0);
  EXPECT_FALSE(job.RefExists());
  EXPECT_FALSE(job.ContigExists());
  EXPECT_EQ(job.BatchType, baManual);
  EXPECT_EQ(job.InvalidFileOp, opCopy);
  EXPECT_EQ(job.GapThreshold, 22);
  EXPECT_EQ(job.MaximImport, 600);
  EXPECT_EQ(job.EngScor.Match, 10);
  EXPECT_EQ(job.EngScor.NonMatch, -9);
  EXPECT_EQ(job.EngScor.GapOpen, -11);
  EXPECT_EQ(job.ContigPrefix, "?");
  EXPECT_EQ(job.Log, &log);
  // With no lines loaded, asking for offset 1 still leaves the ruler at 0.
  job.SetRulerOffset(1);
  EXPECT_EQ(job.RulerOffset(), 0);
  EXPECT_FALSE(job.InMutationMode());
  job.MutationType = mtMutDiff4;
  EXPECT_TRUE(job.InMutationMode());
}

TEST_F(AsmJob, DerivedCountsFollowReferenceAndContig) {
  AddReference("ACGTACGT");
  EXPECT_TRUE(job.RefExists());
  EXPECT_EQ(job.startLine(), 1);
  EXPECT_EQ(job.InputLines(), 1);
  // The reference is itself an input line, so one line in total leaves 1 - 1 = 0 without it.
  EXPECT_EQ(job.InputLinesNoRef(), 0);
  EXPECT_EQ(job.ReferenceCub(), job.getCub(0));
  AddLine("ACGT", 2);
  AddContig("ACGTACGTAA");
  EXPECT_TRUE(job.ContigExists());
  // The contig comes last, after the reference (0) and the read (1). It isn't an input line, so
  // the total stays 2.
  EXPECT_EQ(job.ContigLine(), 2);
  EXPECT_EQ(job.InputLines(), 2);
  EXPECT_EQ(job.InputLinesNoRef(), 1);
  EXPECT_EQ(job.Contig(), job.getCub(2));
  // The widest line sets the column count: the contig ends at 10, the reference at 8 and the read
  // at 2 + 4 = 6.
  EXPECT_EQ(job.CellCount(), 10);
  job.RemoveContigLine();
  EXPECT_FALSE(job.ContigExists());
  EXPECT_EQ(job.Count(), 2);
}

TEST_F(AsmJob, IndexChecksRaiseWithTheirMessages) {
  AddLine("ACGTACGT");
  // Messages are compared as whole strings, so any change to their wording, spacing or punctuation
  // breaks these checks. A negative index and one past the end have different texts.
  EXPECT_EQ(MessageOf([&] { job.getCub(-1); }), "Invalid matix line: -1");
  EXPECT_EQ(MessageOf([&] { job.getCub(1); }), "Invalid matix line no: 1");
  EXPECT_EQ(MessageOf([&] { job.Contig(); }), "Contig does not exist!");
  EXPECT_EQ(MessageOf([&] { job.CellHasBase(-1, 0); }), "Matrix col: -1");
  // Eight columns make 0..7 the valid range, so 8 is the first column refused.
  EXPECT_EQ(MessageOf([&] { job.CellHasBase(8, 0); }), "Matrix col: 8.  CellCount: 8");
  EXPECT_EQ(MessageOf([&] { job.Cell2CubBasePos(0, 3); }), "TAsmJobAbst.Cell2CubBasePos. Line: 3");
  EXPECT_EQ(MessageOf([&] { job.Cell2CubBasePos(9, 0); }), "TAsmJobAbst.Cell2CubBasePos. Col: 9");
  // This line goes in at index 1, so the job now has a reference that isn't its first line, which
  // ReferenceCub refuses.
  AddLine("ACGT").IsReference = true;
  EXPECT_EQ(MessageOf([&] { job.ReferenceCub(); }),
            "TAsmJobAbst.getReference-Internal error: The reference must be always on the first "
            "position!");
}

TEST_F(AsmJob, CellsOutsideAReadAreEmpty) {
  AddLine("ACGTACGTAC");
  // Four bases at offset 5 fill columns 5..8, leaving 0..4 before the read and column 9 after it.
  // The first line alone gives the job its tenth column.
  AddLine("acgT", 5);
  EXPECT_EQ(job.CellCount(), 10);
  for (int col = 0; col < 5; ++col) {
    EXPECT_FALSE(job.CellHasBase(col, 1));
    EXPECT_EQ(job.getBase(col, 1), 0);
    // For an absent cell, getBase gives 0 but Cell gives a '?' with quality 0, so callers must
    // test for the form they use.
    const RCell5 cell = job.Cell(col, 1);
    EXPECT_EQ(cell.Base, u'?');
    EXPECT_EQ(cell.QV, 0);
  }
  EXPECT_TRUE(job.CellHasBase(5, 1));
  // Positions count from 1: 5 - 5 + 1 = 1.
  EXPECT_EQ(job.Cell2CubBasePos(5, 1), 1);
  EXPECT_EQ(job.getBase(8, 1), u'T');
  EXPECT_EQ(job.Cell(6, 1).Base, u'c');
  EXPECT_EQ(job.CellQV(6, 1), 30);
  EXPECT_FALSE(job.CellHasBase(9, 1));
  // CellGrayEx accepts a column the read doesn't reach and reports it as grey. CellGray raises
  // instead, because 9 - 5 + 1 = 5 exceeds the read's 4 bases.
  EXPECT_TRUE(job.CellGrayEx(9, 1));
  EXPECT_EQ(MessageOf([&] { job.CellGray(9, 1); }), "CubBasePos: 5.   NrOfBases: 4");
  job.setBase(5, 1, u'T');
  EXPECT_EQ(job.getBase(5, 1), u'T');
}

TEST_F(AsmJob, SortByOffsetIsStableAndKeepsReferenceAndContig) {
  // The reference has the largest offset and must still stay first; the contig, at offset 0, must
  // still stay last.
  AddReference("ACGTACGT", 9);
  const int offsets[] = {3, 0, 3, 1};
  for (int i = 0; i < 4; ++i)
    AddLine("ACGT", offsets[i], 30, "r" + std::to_string(i + 1));
  AddContig("ACGTACGTACGTACGTA");
  job.SortByOffset();
  std::vector<std::string> names;
  std::vector<int> sorted;
  for (int i = 0; i < job.Count(); ++i) {
    names.push_back(job.getCub(i)->ScreenName());
    sorted.push_back(job.getCub(i)->AsmOffset());
  }
  // r1 and r3 share offset 3 and keep the order in which they were added.
  EXPECT_EQ(names, (std::vector<std::string>{"reference", "r2", "r4", "r1", "r3", "contig"}));
  EXPECT_EQ(sorted, (std::vector<int>{9, 0, 1, 3, 3, 0}));
}

TEST_F(AsmJob, NormalizeOffsetsMovesTheLeftmostLineToColumnZero) {
  AddLine("ACGT", -3);
  AddLine("ACGT", 0);
  AddLine("ACGT", 5);
  // The smallest offset is -3, so every line moves right by 3 and the distances between lines are
  // kept.
  job.NormalizeOffsets();
  EXPECT_EQ(job.getCub(0)->AsmOffset(), 0);
  EXPECT_EQ(job.getCub(1)->AsmOffset(), 3);
  EXPECT_EQ(job.getCub(2)->AsmOffset(), 8);
}

TEST_F(AsmJob, ColumnQueries) {
  AddReference("ACGTACGT");
  auto& r1 = AddLine("AC-TAC", 1);
  AddLine("GTAC", 3, 0);
  r1.SetGoodQVStart(2); // base 1 (column 1) is grey
  EXPECT_EQ(job.CellCount(), 8);
  // The result is the index of a line with a gap, or -1 if there is none. The gap is base 3 of r1,
  // at column 1 + 3 - 1 = 3.
  EXPECT_EQ(job.ColumnHasGap(3), 1);
  EXPECT_EQ(job.ColumnHasGap(4), -1);
  EXPECT_TRUE(job.ColumnHasQv(1));
  EXPECT_FALSE(job.ColumnHasQv(3));
  EXPECT_FALSE(job.AllLinesHaveQV());
  EXPECT_FALSE(job.ColumnIsEmpty(0));
  EXPECT_TRUE(job.CellGrayEx(1, 1));
  // A grey base counts as blank here although the read has a letter in that column.
  EXPECT_FALSE(job.CellIsNotBlank(1, 1));
  EXPECT_TRUE(job.CellIsNotBlank(2, 1));
  job.getCub(0)->SetGoodQVStart(3); // reference grey in columns 0, 1
  EXPECT_TRUE(job.ColumnIsAllGray(0));
  // Column 1 is covered by the reference and r1, both grey there. In column 2 both have reached
  // their good part.
  EXPECT_TRUE(job.ColumnIsAllGray(1));
  EXPECT_FALSE(job.ColumnIsAllGray(2));
}

TEST_F(AsmJob, MarkRefMismatchFoldsCaseAndSkipsBlankCells) {
  AddReference("ACGTACGT");
  AddLine("aCGTAC");            // 'a' against 'A' is no difference
  auto& grey = AddLine("TTTT"); // differs, but grey at column 0
  grey.SetGoodQVStart(2);
  AddLine("CGAA", 5); // absent in columns 0..4
  EXPECT_FALSE(job.MarkRefMismatch(0));
  EXPECT_EQ(job.getCellMism(0, 0), sequence::msNormal);
  EXPECT_TRUE(job.MarkRefMismatch(1)); // grey read has T at column 1, reference C
  EXPECT_EQ(job.getCellMism(1, 0), sequence::msMisUnsolved);
  // Both ends are included: column 7, the last of the reference, is marked too. The last read runs
  // on to column 8, where there is no reference base to compare.
  job.MarkRefMismatches(0, 7);
  EXPECT_EQ(job.getCellMism(7, 0), sequence::msMisUnsolved); // T against A
  EXPECT_EQ(job.getCellMism(6, 0), sequence::msNormal);
  // The background colour follows the new status.
  EXPECT_NE(job.getCub(0)->getColorB(8), job.getCub(0)->getColorB(7)); // bases 8 and 7
}

TEST_F(AsmJob, ContigEditsAreRecordedAndRestored) {
  AddLine("ACGTAC");
  AddLine("ACGTAC");
  AddContig("ACGTAC");
  job.EditContigBase(2, u'T', sequence::msMisSolved);
  ASSERT_EQ(job.EditCount(), 1);
  EXPECT_EQ(job.EditMx[0].EdtBase, u'T');
  EXPECT_EQ(job.EditMx[0].OrigBase, u'G');
  EXPECT_EQ(job.getCntgBase(2), u'T');
  // Each read stores the number of the edit made over it, counting from 1, so 1 refers to
  // EditMx[0]. Column 2 is base 3.
  EXPECT_EQ(job.getCub(0)->getEditPoint(3), 1);
  EXPECT_EQ(job.getCub(1)->getEditPoint(3), 1);

  // A recomputed consensus loses the edit; RestoreEdits puts it back.
  job.setCntgBase(2, u'G');
  // The status is reset as well as the base, since restoring must bring back both.
  job.setCellMism(2, 2, sequence::msNormal);
  // The argument is the column to start from: a pass begun at 0 reaches the edit in column 2.
  job.RestoreEdits(0);
  EXPECT_EQ(job.getCntgBase(2), u'T');
  EXPECT_EQ(job.getCub(2)->getEdtOrig(3), u'G');
  EXPECT_EQ(job.getCellMism(2, 2), sequence::msMisSolved);

  // Reads that disagree on the edit number, or a cancelled edit, are left alone.
  job.EditContigBase(4, u'C', sequence::msMisSolved);
  job.EditContigBase(4, u'G', sequence::msMisSolved);
  // The second edit of column 4 is number 3. Giving the first read number 2 while the other keeps
  // 3 leaves the column without an agreed edit.
  job.getCub(0)->setEditPoint(5, 2);
  job.setCntgBase(4, u'A');
  job.setCntgBase(2, u'G');
  // A zero EdtBase marks the edit as cancelled, so column 2 keeps the G just written.
  job.EditMx[0].EdtBase = 0;
  job.RestoreEdits(0);
  EXPECT_EQ(job.getCntgBase(4), u'A');
  EXPECT_EQ(job.getCntgBase(2), u'G');

  // An edit on a read changes only that read.
  job.EditBase(0, 0, sequence::msMisSolved, u'G');
  EXPECT_EQ(job.getBase(0, 0), u'G');
  // The three records are the contig edits, one in column 2 and two in column 4. The edit on the
  // read adds none.
  EXPECT_EQ(job.EditCount(), 3);
  EXPECT_EQ(MessageOf([&] { job.RestoreEdits(6); }), "Matrix col: 6.  CellCount: 6");
}

TEST_F(AsmJob, CellSetAppendsPastTheContigEnd) {
  AddLine("ACGT");
  auto& contig = AddContig("AC");
  RCell5 cell;
  cell.Base = u'G';
  cell.QV = 40;
  // The contig fills columns 0 and 1, so column 2 is directly past its end and the cell becomes
  // its third base. A column it already covers is overwritten instead, as the second call shows.
  job.CellSet(2, cell);
  EXPECT_EQ(contig.NoOfBases(), 3);
  EXPECT_EQ(job.getCntgBase(2), u'G');
  cell.Base = u'T';
  job.CellSet(0, cell);
  EXPECT_EQ(job.getCntgBase(0), u'T');
}

TEST_F(AsmJob, MarkContigClassFollowsLinks) {
  auto& r1 = AddLine("ACGT", 0, 30, "r1");
  auto& r2 = AddLine("ACGT", 0, 30, "r2");
  auto& r3 = AddLine("ACGT", 0, 30, "r3");
  auto& r4 = AddLine("ACGT", 0, 30, "r4");
  // The links form loops, and the one from r3 to r1 has no link back. Marking must still end and
  // reach all three, while r4, linked to nothing, keeps its defaults.
  r1.vAddVecin(&r2);
  r2.vAddVecin(&r1);
  r2.vAddVecin(&r3);
  r3.vAddVecin(&r2);
  r3.vAddVecin(&r1);
  job.MarkContigClass(&r2);
  for (auto* r : {&r1, &r2, &r3}) {
    EXPECT_EQ(r->ContigClass, u'A');
    EXPECT_TRUE(r->VeciniDepleated);
  }
  EXPECT_EQ(r4.ContigClass, u'?');
  EXPECT_FALSE(r4.VeciniDepleated);
}

TEST_F(AsmJob, ApplyColorsCopiesTheJobColours) {
  job.BaseColorA = 0x11;
  job.ColorBkg = 0x222222;
  job.ColorVector = 0x33;
  job.ShowVectors = false;
  auto line = MakeLine(log, "ACGT");
  // The line was never added to the job: colours go to whichever line is passed in, as the job's
  // fields stand at the call.
  job.ApplyColors(*line);
  EXPECT_EQ(line->BaseColorA, 0x11u);
  EXPECT_EQ(line->ColorBkg(), 0x222222u);
  EXPECT_EQ(line->VectorColor, 0x33u);
  EXPECT_FALSE(line->VectorShow);
}

TEST_F(AsmJob, ConsensColumnInputs) {
  AddLine("ACGT", 0, 0); // no qualities
  AddLine("CCGT", 0, 0);
  RCell5 cell;
  // Untrusted reads get QV 21: both below the threshold, tie goes to A.
  job.ConsensColumn(0, cell);
  EXPECT_EQ(cell.Base, u'A');
  EXPECT_EQ(job.Consensor.ResultCase, "NM2");
  EXPECT_EQ(job.Consensor.InputStorage[0].QV, 21);
  EXPECT_EQ(job.Consensor.Column, 0);
  job.TrusFastaFiles = true;
  job.ConsensColumn(0, cell);
  EXPECT_EQ(job.Consensor.InputStorage[0].QV, 22);
  job.Consensor.MutationType = mtMutSame1;
  job.ConsensColumn(0, cell);
  EXPECT_EQ(job.Consensor.InputStorage[1].QV, 90);
  // In this mutation mode both letters count as strong, and M is the IUPAC code for A or C.
  EXPECT_EQ(cell.Base, u'M');
  EXPECT_EQ(MessageOf([&] { job.ConsensColumn(4, cell); }), "  Column: 4");
}

// Reads without qualities: their stand-in QVs say nothing, so in assembly mode a column of
// letters and gaps keeps the letter most of them call, and a gap wins only where most have one,
// whether the files are trusted or not.
TEST_F(AsmJob, ConsensColumnCountsTheGapsOfReadsWithoutQualities) {
  // Each row gives the reads, the expected letter and the expected rule. In the fourth, C leads
  // with two calls against one A and one gap; in the fifth, the ambiguity code R is counted like
  // any other letter.
  const struct {
    std::vector<std::string> Reads; // column 1 of each read is the one decided
    char Base;
    const char* Case;
  } cases[] = {
      {{"AAGT", "AAGT", "AAGT", "A-GT"}, 'A', "GV1"},
      {{"A-GT", "AAGT"}, 'A', "GV1"}, // a tie is no majority of gaps
      {{"A-GT", "A-GT", "AAGT"}, '-', "G5"},
      {{"ACGT", "ACGT", "AAGT", "A-GT"}, 'C', "GV1"},
      {{"ARGT", "ARGT", "A-GT"}, 'R', "GV1"},
      {{"A-GT", "A-GT"}, '-', "G2"},
  };
  for (bool trusted : {false, true})
    for (const auto& c : cases) {
      SCOPED_TRACE(::testing::PrintToString(c.Reads) + (trusted ? " trusted" : ""));
      // Without this, the reads of earlier rows would stay in the column and change the count.
      job.ClearLines();
      for (const std::string& read : c.Reads)
        AddLine(read, 0, 0);
      job.TrusFastaFiles = trusted;
      RCell5 cell;
      job.ConsensColumn(1, cell);
      EXPECT_EQ(cell.Base, static_cast<char16_t>(c.Base));
      EXPECT_EQ(job.Consensor.ResultCase, c.Case);
      // Only the column made up entirely of gaps has no disagreement; every other row mixes
      // letters and gaps and stays unsolved. Wrapping the name in std::string compares text, not
      // pointers.
      EXPECT_EQ(cell.MismStatus,
                std::string(c.Case) == "G2" ? sequence::msNormal : sequence::msMisUnsolved);
    }
}

TEST_F(AsmJob, ConsensColumnGapsBesideReadsWithQualities) {
  auto& gapped = AddLine("A-GT", 0, 0);
  AddLine("AAGT", 0, 10); // a read with (low) qualities: the QV rules decide
  // Base 2 is the gap in column 1. Its own quality of 5 can be told apart from the 90 used for a
  // trusted gap.
  gapped.setQV(2, 5);
  RCell5 cell;
  // Trusted: the gap without qualities counts as strong.
  job.TrusFastaFiles = true;
  job.ConsensColumn(1, cell);
  EXPECT_EQ(job.Consensor.InputStorage[0].QV, 90);
  EXPECT_EQ(cell.Base, u'-');
  EXPECT_EQ(job.Consensor.ResultCase, "G1");
  // Mutation modes raise the letters only; the gap keeps its own QV.
  job.Consensor.MutationType = mtMutSame1;
  job.ConsensColumn(1, cell);
  EXPECT_EQ(job.Consensor.InputStorage[0].QV, 5);
  EXPECT_EQ(job.Consensor.InputStorage[1].QV, 10);
  // A letter beside a gap is reported as an insertion or deletion.
  EXPECT_EQ(cell.CtgMutation, sequence::cmIndel);
}

TEST_F(AsmJob, ConsensColumnFollowsTheReference) {
  auto& reference = AddReference("ACGTAC");
  AddLine("ACGTAC");
  AddLine("ACGTAC");
  // Bases 1 and 2 of the reference turn grey, so column 1 gives '.' although both reads agree on
  // C. Column 2 is base 3, the first good one, and gets a normal consensus.
  reference.SetGoodQVStart(3);
  RCell5 cell;
  job.ConsensColumn(1, cell); // reference grey: no consensus whatever the reads hold
  EXPECT_EQ(cell.Base, u'.');
  job.ConsensColumn(2, cell);
  EXPECT_EQ(cell.Base, u'G');
  EXPECT_EQ(job.Consensor.InputStorage.size(), 2u); // the reference is never an input
}
