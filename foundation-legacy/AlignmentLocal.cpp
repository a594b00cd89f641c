/*
 * Puts the sequence library's local alignment behind plain strings and integers and tells the user
 * in dialog boxes when memory runs out. LocalAlignment checks both inputs, tries the fast kernel
 * and turns to the exact one when the scores may be too large. Both routes meet in one result
 * record, and the caller's arguments are written from it at the end, so a false result leaves them
 * unchanged. The overlap test goes straight to the library.
 */
#include "foundation-legacy/AlignmentLocal.h"

#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/ShellRoutines.h"
#include "platform/Assert.h"
#include "platform/UserInteraction.h"
#include "sequence/AlignKernel.h"

namespace legacy {

namespace {

void ShowMemoryError(std::uint64_t Bytes) {
  // The division rounds down: 1000000 bytes are shown as 976 KBytes.
  ShowError("[1] There is not sufficient memory to complete this task. Memory required: " +
            std::to_string(Bytes / 1024) + " KBytes");
  if (platform::UI().MessageBox("Do you want to find out more about this error?",
                                ProgramShortName(),
                                platform::MB_YESNO | platform::MB_ICONQUESTION) == platform::IDYES)
    ShellExecuteOpen(sequence::AlignMemoryHelpAddress, "", SW_SHOWNORMAL);
}

} // namespace

bool LocalAlignment(std::string& Seq1, std::string& Seq2, const sequence::REngScor& Scores,
                    int& Start1, int& End1, int& Start2, int& End2) {
  sequence::detail::CheckAlignInput(Seq1, "Seq1");
  sequence::detail::CheckAlignInput(Seq2, "Seq2");
  sequence::kernel::TLocalResult r;
  switch (sequence::kernel::AlignLocalFast(Seq1, Seq2, Scores, r)) {
  case sequence::kernel::TOutcome::Done:
    break;
  case sequence::kernel::TOutcome::NoMemory:
    ShowMemoryError(r.BytesNeeded);
    return false;
  case sequence::kernel::TOutcome::ScoresTooLarge: {
    // Scores that could leave 32 bits: the plain kernel's checked arithmetic.
    std::string a = Seq1, b = Seq2;
    // Runs on copies, so that on failure Seq1 and Seq2 are still the inputs, whose sizes give the
    // memory figure below.
    if (!sequence::AlignLocalExact(a, b, r.Start1, r.Start2, r.End1, r.End2, Scores, nullptr)) {
      std::uint64_t bytes = 0;
      sequence::detail::PlainMatrixBytes(Seq1.size(), Seq2.size(), bytes);
      ShowMemoryError(bytes);
      return false;
    }
    r.Aligned1 = std::move(a);
    r.Aligned2 = std::move(b);
    break;
  }
  }
  // Each position of one aligned string pairs with the same position of the other, so unequal
  // lengths mean a broken result.
  if (r.Aligned1.size() != r.Aligned2.size()) {
    platform::Assert(false, "A. Internal check failure. Please report this error." +
                                std::to_string(r.Aligned1.size()) + " " +
                                std::to_string(r.Aligned2.size()));
  }
  Seq1 = std::move(r.Aligned1);
  Seq2 = std::move(r.Aligned2);
  Start1 = r.Start1;
  Start2 = r.Start2;
  End1 = r.End1;
  End2 = r.End2;
  return true;
}

bool SequencesOverlapRec(const std::string& Seq1, const std::string& Seq2,
                         sequence::REngScor Scores, sequence::REngAsm AsmParams) {
  return sequence::SequencesOverlap(Seq1, Seq2, Scores, AsmParams, nullptr);
}

} // namespace legacy
