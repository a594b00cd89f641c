/*
 * Drives the column consensus object TConsensor through its public interface and checks the
 * decided base, the case label, the status and mark of the result cell, and the stored inputs.
 * Several tests go through Decide, which fills one column and asks for its consensus; others run
 * SelfTest on a matrix file or only add bases and read the counters. The object keeps its label
 * and its inputs after a decision, so the tests read them from it once the result is back. Error
 * texts are compared in full, line breaks included.
 */
#include "assembly/AsmConsensor.h"

#include "platform/Assert.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

using namespace assembly;
using sequence::RCell5;

namespace {

using testing_support::MessageOf;

struct RInput {
  char Base;
  int QV;
};

// Takes the object by reference because callers read ResultCase and InputStorage from it
// afterwards. Clear comes before the cells, so one object can decide several columns in turn and
// InputStorage[1] is the second cell of the latest call.
RCell5 Decide(TConsensor& c, TMutationType Mode, const std::vector<RInput>& Inputs) {
  c.MutationType = Mode;
  c.Clear();
  for (const RInput& in : Inputs) {
    RCell5 cell;
    cell.Base = static_cast<char16_t>(in.Base);
    cell.QV = static_cast<uint8_t>(in.QV);
    c.AddBase(cell);
  }
  RCell5 result;
  c.Consens(result);
  return result;
}

// Built from the source folder that the build passes in as a macro, so the matrix is found
// whatever the current folder is.
const std::filesystem::path kMatrix =
    std::filesystem::path(QUARN_SOURCE_DIR) / "assembly/tests/TestMatrix.txt";

const TMutationType kAllModes[] = {mtNone,      mtMutSame1, mtMutSame2,
                                   mtMutHaplo3, mtMutDiff4, mtMutDiff5};

} // namespace

TEST(AsmConsensor, CreationValues) {
  TConsensor c;
  EXPECT_EQ(c.Column, -777);
  EXPECT_EQ(c.GapThreshold, 22);
  EXPECT_EQ(c.MutationType, mtNone);
  EXPECT_TRUE(c.InputStorage.empty());
}

TEST(AsmConsensor, SelfTestPassesInEveryMode) {
  for (TMutationType mode : kAllModes) {
    TConsensor c;
    c.MutationType = mode;
    // The streamed part runs only when the check fails: SelfTest is then repeated to get the text
    // of its exception.
    EXPECT_NO_THROW(c.SelfTest(kMatrix))
        << "mode " << int(mode) << ": " << MessageOf([&] { c.SelfTest(kMatrix); });
  }
}

TEST(AsmConsensor, SelfTestReadsTheMatrixFromTheCurrentFolder) {
  const auto previous = std::filesystem::current_path();
  // copy_file fails when the target exists, so the test folder must not hold a matrix yet.
  std::filesystem::copy_file(kMatrix, testing_support::TestHome() / "TestMatrix.txt");
  std::filesystem::current_path(testing_support::TestHome());
  TConsensor c;
  c.MutationType = mtMutDiff5;
  // MessageOf turns an exception into text, so the next line still puts the process-wide current
  // folder back before anything is checked.
  const std::string message = MessageOf([&] { c.SelfTest(); });
  std::filesystem::current_path(previous);
  EXPECT_EQ(message, "(no exception)");
}

TEST(AsmConsensor, SelfTestReportsTheFirstWrongLine) {
  // Expected mtNone base C where A wins, then a wrong case label.
  const auto file = testing_support::WriteTestFile(
      "m.txt", "# comment\r\n \r\n\r\n  AA     A A . NM1  . NM1  C NM1\r\n");
  TConsensor c;
  // The comment line and the blank lines are skipped, and the quoted input line has lost its CR.
  // The computed value stands before the bar, the expected one after it.
  EXPECT_EQ(
      MessageOf([&] { c.SelfTest(file); }),
      "Invalid conses base. Computed base: A | C\r\nInput line:   AA     A A . NM1  . NM1  C NM1");
  const auto file2 = testing_support::WriteTestFile("m2.txt", "  AA     A A . NM1  . NM1  A NM2\n");
  EXPECT_EQ(
      MessageOf([&] { c.SelfTest(file2); }),
      "Invalid case. Computed case: NM1 | NM2\r\nInput line:   AA     A A . NM1  . NM1  A NM2");
}

TEST(AsmConsensor, NoInputsGiveADotAndKeepTheLastCase) {
  for (TMutationType mode : kAllModes) {
    TConsensor c;
    Decide(c, mode, {{'A', 40}});
    const std::string before = c.ResultCase;
    // The same object decides an empty column after a filled one, so ResultCase still holds the
    // label of the A column. After an empty column the label says nothing about that column.
    const RCell5 r = Decide(c, mode, {});
    EXPECT_EQ(r.Base, u'.');
    EXPECT_EQ(c.ResultCase, before);
  }
}

struct RCaseExpect {
  TMutationType Mode;
  std::vector<RInput> Inputs;
  char Base;
  const char* Case;
  sequence::TMismStat Status;
  sequence::TCtgMutation Mark;
};

TEST(AsmConsensor, CasesOfTheRuleTable) {
  using namespace sequence;
  // The mode changes the answer for much the same letters: A 40 with G 40 gives R and a difference
  // in mtMutSame1, while A 40 with G 50 in mtMutSame2 gives G, unsolved and unmarked.
  const RCaseExpect cases[] = {
      {mtNone, {{'A', 30}, {'A', 40}, {'C', 10}}, 'A', "NM2", msMisUnsolved, cmNone},
      {mtNone, {{'A', 30}, {'-', 40}}, '-', "G1", msMisUnsolved, cmNone},
      {mtNone, {{'-', 10}, {'-', 15}}, '-', "G2", msNormal, cmNone},
      {mtNone, {{'A', 21}, {'C', 21}}, 'A', "NM2", msMisUnsolved, cmNone},
      {mtMutSame1, {{'A', 40}, {'G', 40}}, 'R', "NM2", msNormal, cmDifference},
      {mtMutSame1, {{'A', 40}, {'R', 40}}, 'A', "NM4", msMisUnsolved, cmNone},
      {mtMutDiff4, {{'A', 40}, {'A', 35}}, '.', "NM1", msNormal, cmNone},
      {mtMutHaplo3, {{'A', 40}, {'A', 40}, {'-', 40}}, 'A', "G2", msNormal, cmIndel},
      {mtMutHaplo3, {{'A', 40}, {'C', 10}, {'-', 40}}, 'A', "G4", msNormal, cmDifference},
      {mtMutDiff4, {{'-', 40}, {'-', 30}}, '-', "G2", msNormal, cmIndel},
      {mtMutSame2, {{'A', 40}, {'G', 50}}, 'G', "NM2", msMisUnsolved, cmNone},
      {mtMutDiff5, {{'R', 10}, {'-', 40}}, 'R', "GI1", msNormal, cmDifference},
      // Good bases that are only ambiguity codes: 'N', unsolved, the case's mark.
      {mtMutDiff5, {{'R', 40}, {'Y', 40}}, 'N', "NI2", msMisUnsolved, cmDifference},
      {mtMutDiff5, {{'R', 40}, {'Y', 40}, {'-', 40}}, 'N', "GI3", msMisUnsolved, cmDifference},
      {mtMutHaplo3, {{'A', 10}, {'N', 40}, {'-', 40}}, 'N', "G4", msMisUnsolved, cmDifference},
  };
  for (const RCaseExpect& e : cases) {
    // A new object for each row keeps GapThreshold at its creation value of 22 and carries no
    // label over from the row before.
    TConsensor c;
    const RCell5 r = Decide(c, e.Mode, e.Inputs);
    SCOPED_TRACE(std::string("mode ") + std::to_string(e.Mode) + " case " + e.Case);
    EXPECT_EQ(r.Base, static_cast<char16_t>(e.Base));
    EXPECT_EQ(c.ResultCase, e.Case);
    EXPECT_EQ(r.MismStatus, e.Status);
    EXPECT_EQ(r.CtgMutation, e.Mark);
  }
}

TEST(AsmConsensor, AmbiguityQVsAreAdjustedInTheStoredInputs) {
  TConsensor c;
  // Consens writes into its own inputs: the lower case r counts as an ambiguity code and its QV
  // drops from 40 to 1 in this mode, while K rises from 40 to 99 in mtMutDiff5 below.
  Decide(c, mtMutSame1, {{'A', 40}, {'r', 40}, {'N', 40}});
  EXPECT_EQ(c.InputStorage[1].QV, 1);
  EXPECT_EQ(c.InputStorage[2].QV, 40); // N is never adjusted
  Decide(c, mtMutDiff5, {{'A', 40}, {'K', 40}});
  EXPECT_EQ(c.InputStorage[1].QV, 99);
  // Without gaps and without A, C, G, T nothing moves.
  Decide(c, mtMutSame1, {{'R', 40}, {'R', 40}});
  EXPECT_EQ(c.InputStorage[0].QV, 40);
  Decide(c, mtNone, {{'A', 40}, {'R', 40}});
  EXPECT_EQ(c.InputStorage[1].QV, 40);
}

TEST(AsmConsensor, CountersAndScore) {
  TConsensor c;
  EXPECT_EQ(c.Score(), 0);
  EXPECT_EQ(c.GlobalBase(), u'?');
  for (char b : {'A', 'G', 'T', '-', 'N'}) {
    RCell5 cell;
    cell.Base = static_cast<char16_t>(b);
    c.AddBase(cell);
  }
  // No base occurs twice: 2 - 2 x inputs.
  EXPECT_EQ(c.Score(), -8);
  // Five different symbols went in: A, G, T and N make 4, and the gap makes 5 in the count that
  // includes it.
  EXPECT_EQ(c.TotalDifBases(), 4);
  EXPECT_EQ(c.TotalDifBasesG(), 5);
  EXPECT_EQ(c.GlobalBase(), u'+');
  RCell5 cell;
  cell.Base = u'g';
  c.AddBase(cell);
  // Majority G: G, g count 1 each, A, T, N count 2 each, the gap nothing.
  EXPECT_EQ(c.Score(), 8);
}

TEST(AsmConsensor, Failures) {
  TConsensor c;
  EXPECT_EQ(MessageOf([&] {
              Decide(c, mtNone, {{'A', 30}, {'U', 30}});
            }),
            "Invalid consensor input base.\r\nBase: U");
  EXPECT_EQ(MessageOf([&] {
              // The cast makes a mode that is not in kAllModes; deciding a column with it throws
              // instead of falling back to another mode.
              Decide(c, static_cast<TMutationType>(6), {{'A', 30}});
            }),
            "Consensor-X not implemented");
  // After an exception the next column starts afresh.
  EXPECT_EQ(Decide(c, mtNone, {{'C', 30}}).Base, u'C');
}
