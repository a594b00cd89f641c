/*
 * Runs an assembly from input samples to a finished contig, and keeps that contig right when bases
 * or samples are edited later. StartAssembly drives the run: samples that overlap are linked as
 * neighbours, a seed is chosen, the precontig grows along the links, and each line is then placed
 * on it by an offset. The consensus is decided column by column from the placed lines and stored
 * in a contig line of its own. Most steps remove lines or change offsets that the next step relies
 * on, so their order matters. Column numbers start at 0, positions inside a line at 1.
 */
#include "assembly/AsmJobEx.h"

#include "assembly/NeighborSearch.h"
#include "assembly/ObjectPrecontig.h"
#include "assembly/ParallelRun.h"
#include "assembly/PrecontigAlign.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "platform/UserInteraction.h"
#include "sequence/Alignment.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <memory>

namespace assembly {

using platform::Assert;
using sequence::RCell5;
using sequence::TCubeObj;

namespace {

// In ASCII a small letter lies 32 above its capital: 'a' is 97 and 'A' is 65.
char UpAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

// Folds the letters a to z only; other bytes, such as those of accented letters, must match
// exactly.
bool SameTextAZ(const std::string& A, const std::string& B) {
  if (A.size() != B.size()) return false;
  for (size_t k = 0; k < A.size(); ++k)
    if (UpAscii(A[k]) != UpAscii(B[k])) return false;
  return true;
}

// Placed lines are aligned this many at a time ahead of the one being applied.
constexpr int kPlacementBlock = 4096;
// Consensus columns decided by one piece of work.
constexpr int kColumnsPerPiece = 4096;

} // namespace

TAsmJob::TAsmJob(foundation::TRamLog* aLog) : TAsmJobPersist(aLog) {}

TAsmJob::~TAsmJob() = default;

// ---------------------------------------------------------------- the run

bool TAsmJob::AbortRequested() {
  // Pending messages are handled first, so that the window stays alive during a long run and the
  // key state asked for next is current.
  platform::UI().ProcessMessages();
  // Without an EscapeHeld handler a run cannot be aborted from here.
  if (!EscapeHeld || !EscapeHeld()) return false;
  foundation::BeepAbort();
  Log->AddWarn("Task aborted");
  JobAborted = true;
  if (OnAbort) OnAbort(this);
  return true;
}

void TAsmJob::Fail(const std::string& Reason) {
  if (OnAsmFailed) OnAsmFailed(this, Reason);
}

// Gives false as soon as a step fails or the user aborts, and the lines then stay as that step
// left them. Steps that reject the job call Fail with the reason; an abort is announced through
// OnAbort instead.
bool TAsmJob::StartAssembly(bool ForcePrecontig) {
  JobAborted = false;
  PlaceSeconds = 0;
  LogAssemblyStarted();
  // IntegrateNewSample sets this flag because its lines are already in memory and loading would
  // add them twice. The flag is cleared at once, so it covers a single run.
  if (FReassembling) {
    FReassembling = false;
  } else {
    if (!Reference.empty()) LoadReference();
    LoadInputSamples();
  }
  if (Count() == 0) {
    Log->AddError(" Current task has been abandoned. The samples could not be imported.");
    Fail("The samples could not be imported.");
    return false;
  }
  if (InvalidSmples > 0) Log->AddInfo("  Invalid samples: " + std::to_string(InvalidSmples));
  Consensor.MutationType = MutationType;
  Consensor.GapThreshold = GapThreshold;

  if (!FindNeighbors()) return false;
  // Runs after all links are known, since a line without neighbours could otherwise still gain
  // one.
  DropLonelyLines();
  if (TooFewLinesLeft()) return false;

  TCubeObj* seed = ChooseSeed(ForcePrecontig);
  // The seed pointer stays good across this call, because ChooseSeed has marked the seed with
  // class 'A' and only lines of other classes are removed.
  RemoveOtherContigs();
  if (DirectionChrPos > 0 && seed->GetDirection(DirectionChrPos) == "R" && !seed->Reversed())
    seed->Reverse();

  TPrecObj precontig(Log);
  // The seed must have its final direction by now, as the precontig is defined from it.
  if (!BuildPrecontig(precontig, *seed)) return false;
  ReportUnassembled();
  if (InputLines() < 2) {
    Fail("Samples could not be asembled.");
    return false;
  }
  const auto placeStart = std::chrono::steady_clock::now();
  const bool placed = PlaceLines(precontig);
  PlaceSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - placeStart).count();
  if (!placed) return false;

  // Must come before the steps that work by column, because LinesByColumn leaves out whatever lies
  // left of column 0.
  MoveToColumnZero();
  SortByOffset();
  for (int i = 0; i < InputLines(); ++i)
    getCub(i)->DetectVectors();
  PrepareMutationBases();
  AssignDefaultQVs();
  // Gaps are shifted before the contig line is built, so the consensus is decided from the
  // corrected columns.
  if (FixHomopolymers) FixHomopolymerRuns();
  BuildContigLine();
  ReportResult();
  if (OnAsmblDone) OnAsmblDone(this);
  LogJobParameters();
  ShowMutations2Log();

  if (!AutoSaveContig)
    Log->AddImpo(" Information about contig is shown only if the 'Auto save contig to disk' "
                 "(located in 'Project Options' tab) is active.");
  else if (ContigIsSaveable())
    SaveContig();
  else
    Log->AddVerb(" No contig was created while in mutation mode.");
  if (BatchType == baManual || BatchType == baBatchPtrn) MoveUnassembledSamples();
  // The project is saved before the closing log lines are added, so they are missing from the log
  // inside the project; the separate log file is written last and has them.
  if (AutoSaveProj) Save();
  LogAssemblyDone();
  SaveLogFile();
  return true;
}

bool TAsmJob::FindNeighbors() {
  const int inputs = InputLines();
  const int last = inputs - 1;
  auto progress = [&](int i, int j) {
    if (OnAsmblProgress)
      OnAsmblProgress(this, "Current task: Finding neighbors. Progress: " + std::to_string(i) +
                                "-" + std::to_string(j) + " of " + std::to_string(last));
  };
  if (Engine.Exact) {
    // Tests each pair once, with i below j: four lines give 3 + 2 + 1 = 6 pairs. An abort is
    // looked for once per row, not once per pair.
    for (int i = 0; i + 1 < inputs; ++i) {
      for (int j = i + 1; j < inputs; ++j) {
        AreNeighbors(*getCub(i), *getCub(j), EngAsm, EngScor);
        progress(i, j);
      }
      if (AbortRequested()) return false;
    }
    return true;
  }
  std::vector<TCubeObj*> lines;
  for (int i = 0; i < inputs; ++i)
    lines.push_back(getCub(i));
  TNeighborSearch search(lines, EngAsm, EngScor, Log, Engine.Threads);
  // Rows are tested a block ahead; links, failure texts and progress are applied in row order.
  // Only the partners of a row can link or log: the other pairs need a progress text at most.
  int row = 0;
  while (row + 1 < inputs) {
    const int rowEnd = search.NextBlockEnd(row);
    const auto outcomes = search.TestRows(row, rowEnd);
    // The outcomes of a block lie in one list, row after row and partner after partner. This index
    // runs on across the rows, so each partner must be applied exactly once and in the order of
    // Partners, or later outcomes would go to the wrong pair.
    size_t k = 0;
    for (int i = row; i < rowEnd; ++i) {
      const auto& partners = search.Partners(i);
      if (OnAsmblProgress) {
        auto partner = partners.begin();
        for (int j = i + 1; j < inputs; ++j) {
          // Relies on the partners of a row being in ascending order; a pair that is not a partner
          // only advances the progress text.
          if (partner != partners.end() && partner->Line == j) {
            search.Apply(outcomes[k++], *lines[i], *lines[j]);
            ++partner;
          }
          progress(i, j);
        }
      } else {
        for (const auto& partner : partners)
          search.Apply(outcomes[k++], *lines[i], *lines[size_t(partner.Line)]);
      }
      if (AbortRequested()) return false;
    }
    row = rowEnd;
  }
  return true;
}

bool TAsmJob::AreNeighbors(TCubeObj& A, TCubeObj& B, const sequence::REngAsm& Asm,
                           const sequence::REngScor& Scores) {
  const bool linked = TNeighborSearch::SharedWordOverlap(
      A, B, Asm, Scores, Log,
      Engine.Exact ? sequence::TAlignKernel::Exact : sequence::TAlignKernel::Fast);
  if (linked) {
    // The link is entered on both sides, so that either line can be reached from the other and
    // neither counts as lonely.
    A.vAddVecin(&B);
    B.vAddVecin(&A);
  }
  return linked;
}

void TAsmJob::DropLonelyLines() {
  // Counts down, because removing a line moves the ones after it; the indexes still to be visited
  // stay valid.
  for (int i = InputLines() - 1; i >= 0; --i) {
    TLine* line = getCub(i);
    // A lonely reference is dropped with a warning but is not listed among the unassembled
    // samples.
    if (!line->VeciniList.empty()) continue;
    if (line->IsReference) {
      Log->AddWarn("    No sample can be assembled to reference.");
    } else {
      SmplUnAssem.push_back(line->FileName());
      Log->AddWarn("    Sample '" + line->ScreenName() +
                   "' cannot be assembled because it has no neighbors.");
      Log->AddHint("      You may want to relax the Assembler/Trimming settings and retry.");
    }
    RemoveLine(i);
  }
}

bool TAsmJob::TooFewLinesLeft() {
  // With a reference, one sample beside it is enough; without one, two samples are needed.
  const int left = RefExists() ? InputLines() : InputLinesNoRef();
  if (left >= 2) return false;
  const std::string rule = "    " + std::string(31, '=');
  for (const std::string& line :
       {std::string("  Current job has been abandoned."),
        std::string("  Activate the 'Optimize for low quality samples' option and try again."),
        std::string(" "), rule, std::string("              JOB ABORTED         "), rule})
    Log->AddError(line);
  Fail("Quality of the input samples is too low.");
  return true;
}

TCubeObj* TAsmJob::ChooseSeed(bool ForcePrecontig) {
  int seedLine = 0;
  if (!RefExists() && !ForcePrecontig) {
    const int inputs = InputLines();
    for (int i = 1; i < inputs; ++i)
      if (getCub(i)->VeciniList.size() > getCub(seedLine)->VeciniList.size()) seedLine = i;
  }
  TCubeObj* seed = getCub(seedLine);
  seed->ContigClass = u'A';
  Log->AddVerb(" ");
  Log->AddVerb(" ");
  Log->AddVerb(" Precontig: " + seed->ShortName());
  // Spreads the seed's class over the lines linked to it; RemoveOtherContigs later takes out each
  // line that did not get it.
  MarkContigClass(seed);
  Log->AddVerb(" ");
  for (int i = 0; i < InputLines(); ++i)
    Log->AddVerb(" Neighbors for '" + getCub(i)->ScreenName() + "'  ->  " +
                 getCub(i)->vGetAllNeighbors());
  Log->AddVerb(" ");
  return seed;
}

void TAsmJob::RemoveOtherContigs() {
  for (int i = InputLines() - 1; i >= 0; --i) {
    TLine* line = getCub(i);
    if (line->ContigClass == u'A') continue;
    // Called while the line still exists, since it needs the line's data.
    MoveSecondContigSamples(line);
    RemoveLine(i);
  }
}

bool TAsmJob::BuildPrecontig(TPrecObj& Precontig, TCubeObj& Seed) {
  Precontig.Scores = EngScor;
  Precontig.AsmblParam = EngAsm;
  Precontig.Kernel = Engine.Exact ? sequence::TAlignKernel::Exact : sequence::TAlignKernel::Fast;
  Precontig.Threads = Engine.Threads;
  if (OnAsmblProgress)
    Precontig.AsmblProgress = [this](TPrecObj*, const std::string& Text) {
      OnAsmblProgress(this, Text);
    };
  Precontig.Define(Seed);
  // The walk removes the links it follows; the passes after it still need them.
  std::vector<std::vector<TCubeObj*>> links;
  // The copies are stored by line index, which holds because no line is added or removed before
  // the retry below.
  for (int i = 0; i < InputLines(); ++i)
    links.push_back(getCub(i)->VeciniList);
  while (!Seed.VeciniList.empty()) {
    const size_t before = Seed.VeciniList.size();
    Precontig.BuildContig(Seed.VeciniList.front());
    // A walk always removes the link it starts from; never spin on one that stayed.
    if (Seed.VeciniList.size() == before) Seed.vDeleteVecin(0);
  }
  // Every line left is reachable from the seed; those the walk reached at a bad moment (past the
  // precontig's end, or where only a short overlap could win the alignment) get another try.
  std::vector<TCubeObj*> unmerged;
  std::vector<std::vector<TCubeObj*>> unmergedLinks;
  for (int i = 0; i < InputLines(); ++i)
    if (!getCub(i)->Assembled) {
      unmerged.push_back(getCub(i));
      // The saved links may be moved out here, as each index is used once. Both lists grow
      // together, so entry n of one belongs to entry n of the other.
      unmergedLinks.push_back(std::move(links[size_t(i)]));
    }
  if (!unmerged.empty()) Precontig.RetryUnmerged(unmerged, unmergedLinks);
  return true;
}

void TAsmJob::ReportUnassembled() {
  const int inputs = InputLines();
  bool any = false;
  for (int i = 0; i < inputs && !any; ++i)
    any = !getCub(i)->Assembled;
  // Returns before any text is logged, so the warning and the hints appear only when at least one
  // line is really left over.
  if (!any) return;
  Log->AddWarn(" The following sample(s) cannot be assembled:");
  for (int i = inputs - 1; i >= 0; --i) {
    TLine* line = getCub(i);
    if (line->Assembled) continue;
    SmplUnAssem.push_back(line->FileName());
    Log->AddWarn("   * " + line->ShortName());
    RemoveLine(i);
  }
  Log->AddHint(" Hint: Try to relax the assembly parameters in 'Assembly settings' tab and try "
               "again.");
  Log->AddHint(" Hint: These samples may form a new contig. Try to assemble them separately.");
}

bool TAsmJob::PlaceLines(TPrecObj& Precontig) {
  const int inputs = InputLines();
  const int last = inputs - 1;
  // The fast kernels place a block of reads at once, in groups of their own choice.
  std::unique_ptr<TPlacementIndex> index;
  if (!Engine.Exact) index = std::make_unique<TPlacementIndex>(Precontig.Bases);
  // The exact kernel goes line by line, so an abort waits for one alignment at most. Otherwise
  // 10000 lines make three blocks: 0 to 4095, 4096 to 8191 and 8192 to 9999.
  const int block = Engine.Exact ? 1 : kPlacementBlock;
  for (int first = 0; first < inputs; first += block) {
    const int end = std::min(inputs, first + block);
    std::vector<RPlacement> placements(static_cast<size_t>(end - first));
    for (int k = first; k < end; ++k) {
      // The bases are put into the placement's own string, which the aligner then works on and
      // ApplyOffset finally gives back to the line. They are raised to capitals first.
      std::string& good = placements[size_t(k - first)].Aligned;
      good = getCub(k)->GoodBases();
      for (char& c : good)
        c = UpAscii(c);
    }
    if (index)
      PlaceAllReads(Precontig.Bases, *index, placements.data(), placements.size(), Precontig.Scores,
                    Log, Engine.Threads);
    else
      Precontig.AlignForOffsets(placements.data(), placements.size(), Log);
    for (int k = first; k < end; ++k) {
      RPlacement& p = placements[size_t(k - first)];
      TLine* line = getCub(k);
      if (OnAsmblProgress)
        OnAsmblProgress(this, "Current task: Alignment. Progress: " + std::to_string(k) + " of " +
                                  std::to_string(last));
      if (!p.Placed) {
        // A failure found while a block was aligned is reported only when its line has its turn,
        // so the log reads as if lines were placed one by one. Earlier lines of the block have
        // their offsets by then, later ones do not.
        ReplayLog(*Log, p.Failure);
        Fail("Could not find offset for " + line->ShortName());
        return false;
      }
      TPrecObj::ApplyOffset(*line, p.Aligned, p.Offset);
      if (AbortRequested()) return false;
    }
  }
  return true;
}

void TAsmJob::MoveToColumnZero() {
  const int inputs = InputLines();
  if (inputs == 0) return;
  // Starts at 0, so the lines move only when one of them begins left of column 0. Offsets -3, 0
  // and 5 become 0, 3 and 8, while 2 and 5 stay as they are.
  int smallest = 0;
  for (int i = 0; i < inputs; ++i)
    smallest = std::min(smallest, getCub(i)->AsmOffset());
  for (int i = 0; i < inputs; ++i)
    getCub(i)->SetAsmOffset(getCub(i)->AsmOffset() - smallest);
}

void TAsmJob::PrepareMutationBases() {
  // Only these two mutation types need the double peaks, and lines without samples have no trace
  // to search.
  if (MutationType != mtMutSame2 && MutationType != mtMutDiff5) return;
  for (int i = 0; i < InputLines(); ++i) {
    TLine* line = getCub(i);
    if (line->NoOfSamples() == 0) continue;
    if (!line->RecallNPeaks()) line->RecallNBases();
    line->DetectDoublePeaks();
  }
}

void TAsmJob::AssignDefaultQVs() {
  if (MutationType != mtMutSame1 && MutationType != mtMutHaplo3 && MutationType != mtMutDiff4)
    return;
  for (int i = 0; i < InputLines(); ++i) {
    TLine* line = getCub(i);
    // Existing quality values are kept. A line without them gets 75 on each base and nothing on
    // its gaps.
    if (line->QVExist()) continue;
    for (int p = 1; p <= line->NoOfBases(); ++p)
      if (line->getBase(p) != u'-') line->setQV(p, 75);
  }
}

void TAsmJob::ReportResult() {
  Log->AddInfo(" ");
  // The reference is left out of the count, because InitialFiles counts samples only.
  if (InputLinesNoRef() == InitialFiles)
    Log->AddInfo(" All samples assembled.");
  else
    Log->AddWarn(" Only " + std::to_string(InputLinesNoRef()) + " of " +
                 std::to_string(InitialFiles) + " samples assembled.");
}

std::string TAsmJob::LogFileName() const {
  return foundation::ExtractFolder(ProjName, true) + "Log - " +
         foundation::ExtractOnlyName(ProjName) + (Log->RichLog ? ".rtf" : ".txt");
}

void TAsmJob::SaveLogFile() {
  if (!AutoSaveLog) return;
  const std::string path = LogFileName();
  // The log's name is derived from the project's and could match an input of the job, which must
  // not be overwritten.
  if (IsInputFile(path)) return RefuseToOverwriteInput("log", path);
  try {
    if (Log->RichLog && SaveRichLog)
      SaveRichLog(path);
    else if (Log->RichLog)
      Log->SaveAsRtfFile(path); // the name says RTF even when the view cannot write itself
    else
      Log->SaveAsTextFile(path);
  } catch (const foundation::EFileError&) {
    // The assembly is complete by now, so a log that cannot be written is shown as a warning and
    // does not fail the run.
    foundation::ShowWarning("Cannot save log. Please make sure that the program has write "
                            "permissions to that folder and that the file is not open.\r\n" +
                            path);
  }
}

// ---------------------------------------------------------------- homopolymer runs

TAsmJob::RColumnCover TAsmJob::LinesByColumn() const {
  // Builds one flat list of line numbers grouped by column: the lines of column c stand from
  // Start[c] up to, but not including, Start[c + 1]. Lines covering columns 0 to 2 and 1 to 3 give
  // the starts 0, 1, 3, 5, 6 and the list 0, 0, 1, 0, 1, 1. Within a column the line numbers
  // ascend.
  const int inputs = InputLines();
  int width = 0;
  for (int i = 0; i < inputs; ++i)
    width = std::max(width, getCub(i)->AsmEnd() + 1);
  RColumnCover cover;
  cover.Start.assign(size_t(width) + 1, 0);
  for (int i = 0; i < inputs; ++i) {
    const TLine* line = getCub(i);
    // Counts go one slot too far to the right on purpose; the running sum below then turns them
    // into the start of each column.
    for (int col = std::max(0, line->AsmOffset()); col <= line->AsmEnd(); ++col)
      ++cover.Start[size_t(col) + 1];
  }
  for (size_t col = 1; col < cover.Start.size(); ++col)
    cover.Start[col] += cover.Start[col - 1];
  cover.Lines.resize(size_t(cover.Start.back()));
  // The next free slot of each column, copied so that filling the list leaves Start untouched.
  std::vector<int> next(cover.Start.begin(), cover.Start.end() - 1);
  for (int i = 0; i < inputs; ++i) {
    const TLine* line = getCub(i);
    for (int col = std::max(0, line->AsmOffset()); col <= line->AsmEnd(); ++col)
      cover.Lines[size_t(next[size_t(col)]++)] = i;
  }
  return cover;
}

// False means a blank column, and the consensor then still holds what it had before, so callers
// must not read it. A column where only the reference has a base gives true with an empty
// consensor.
bool TAsmJob::LoadColumnIntoConsensor(std::span<const int> Lines, int col, TConsensor& With) const {
  // All grey or absent, the reference included.
  const auto notBlank = [&](int i) {
    const TLine* line = getCub(i);
    return !line->getBaseGr(col - line->AsmOffset() + 1);
  };
  if (std::none_of(Lines.begin(), Lines.end(), notBlank)) return false;
  With.Clear();
  const int first = startLine();
  for (int i : Lines) {
    if (i < first || !notBlank(i)) continue;
    const TLine* line = getCub(i);
    // Turns a column into a position: a line at offset 3 has its third base in column 5, as 5 - 3
    // + 1 = 3.
    const RCell5 cell = line->Cell(col - line->AsmOffset() + 1);
    With.AddBase(cell);
    sequence::BucketAddBase(cell.Base, With.Compacted);
  }
  return true;
}

// True when the reads show exactly one different base in the column. Base is left alone otherwise.
bool TAsmJob::ColumnIsUniform(std::span<const int> Lines, int col, char16_t& Base,
                              TConsensor& With) const {
  if (!LoadColumnIntoConsensor(Lines, col, With) || With.TotalDifBases() != 1) return false;
  Base = With.GlobalBase();
  return true;
}

bool TAsmJob::ReadHasGapIn(std::span<const int> Lines, int col) const {
  const int first = startLine();
  for (int i : Lines) {
    const TLine* line = getCub(i);
    if (i >= first && line->getBase(col - line->AsmOffset() + 1) == u'-') return true;
  }
  return false;
}

// Moves a gap from the first column of a run to its last, so with a run of four columns "-AAA"
// becomes "AAA-". Lines must be those covering column First. The reference is not changed, nor is
// a line that ends before the run does.
void TAsmJob::ShiftRunGaps(std::span<const int> Lines, int First, int Last) {
  const int first = startLine();
  for (int i : Lines) {
    TLine* line = getCub(i);
    const int o = line->AsmOffset();
    if (i < first || line->getBase(First - o + 1) != u'-' || Last > line->AsmEnd()) continue;
    // One cell goes out and one comes in, so the line keeps its length and the bases after the run
    // keep their columns.
    line->RemoveBase(First - o + 1);
    line->InsertBase(u'-', 1, Last - o + 1);
  }
}

namespace {

// What the homopolymer scan asks of one column; a question that failed keeps its error until
// the scan asks it.
struct RColumnFacts {
  // The defaults describe a column that is neither gapped nor uniform, which is also what remains
  // when its test throws.
  bool HasGap = false;
  bool Uniform = false;
  char16_t Base = 0;
  std::exception_ptr GapError, UniformError;

  bool Gap() const {
    if (GapError) std::rethrow_exception(GapError);
    return HasGap;
  }
  bool UniformIn(char16_t& Of) const {
    if (UniformError) std::rethrow_exception(UniformError);
    Of = Base;
    return Uniform;
  }
};

} // namespace

void TAsmJob::FixHomopolymerRuns() {
  // Lengths and offsets stay as they are, so the lines of each column are found once. A shift
  // moves cells inside its run only and the scan never looks back, so what the scan asks of
  // each column is found first, for all columns side by side, from the matrix as it is.
  const RColumnCover cover = LinesByColumn();
  const int width = cover.Width();
  std::vector<RColumnFacts> facts(static_cast<size_t>(width));
  // Rounds up, so a width of 10000 gives three pieces, the last one covering columns 8192 to 9999;
  // a width of 0 gives none.
  const int pieces = (width + kColumnsPerPiece - 1) / kColumnsPerPiece;
  ParallelFor(size_t(pieces), WorkerThreads(), [&](size_t k) {
    // Each piece needs a copy of its own, because testing a column clears and refills the
    // consensor.
    TConsensor consensor = Consensor;
    const int last = std::min(width, int(k + 1) * kColumnsPerPiece) - 1;
    for (int col = int(k) * kColumnsPerPiece; col <= last; ++col) {
      RColumnFacts& fact = facts[size_t(col)];
      try {
        fact.HasGap = ReadHasGapIn(cover[col], col);
      } catch (...) {
        fact.GapError = std::current_exception();
      }
      try {
        fact.Uniform = ColumnIsUniform(cover[col], col, fact.Base, consensor);
      } catch (...) {
        fact.UniformError = std::current_exception();
      }
    }
  });
  int col = 0;
  while (col < width) {
    char16_t base = 0;
    // The gap is asked first, so a failed uniformity test in a column without a gap raises nothing
    // at this point.
    if (!facts[size_t(col)].Gap() || !facts[size_t(col)].UniformIn(base)) {
      ++col;
      continue;
    }
    int e = col;
    char16_t next = 0;
    // The run grows while the next column is uniform in the same base, whether it has gaps or not.
    // If columns 4 to 6 are all A and column 4 has a gap, e stops at 6 and the scan goes on at
    // column 7.
    while (e + 1 < width && facts[size_t(e + 1)].UniformIn(next) && next == base)
      ++e;
    if (e > col) ShiftRunGaps(cover[col], col, e);
    col = e + 1;
  }
}

// ---------------------------------------------------------------- contig line and consensus

void TAsmJob::BuildContigLine() {
  // The old contig goes first, so that the width taken below comes from the reads and the
  // reference alone.
  RemoveContigLine();
  auto contig = std::make_unique<TLine>(Log);
  ApplyColors(*contig);
  contig->IsContig = true;
  contig->SetAsmOffset(0);
  const std::string name = ContigFullName();
  // The dots only reserve one cell per column; the consensus run at the end sets them.
  contig->BuildFromScratch(std::string(size_t(CellCount()), '.'), name,
                           foundation::ExtractOnlyName(name));
  Add(std::move(contig));
  ConsensFrom(0, CellCount() - 1);
}

void TAsmJob::ConsensFrom(int FromCol, int ToCol) {
  Assert(ContigExists(), "ConsensFrom: the contig does not exist");
  // An empty range, with FromCol above ToCol, decides no column, yet the steps after it still run.
  const RColumnCover cover = LinesByColumn();
  // Setting the contig's cells never narrows the matrix: the ends checked once hold for all.
  if (FromCol <= ToCol) {
    const int width = CellCount();
    Assert(ToCol >= 0 && ToCol < width, "  Column: " + std::to_string(ToCol));
    Assert(FromCol >= 0 && FromCol < width, "  Column: " + std::to_string(FromCol));
    DecideColumns(cover, FromCol, ToCol);
  }
  // Deciding the columns has overwritten the user's edits in the contig, so they are put back
  // before vectors and mismatches are looked for.
  if (FromCol < CellCount()) RestoreEdits(FromCol);
  Contig()->DetectVectors();
  MarkRefMismatches(FromCol, ToCol);
  if (OnAfterConsens) OnAfterConsens(this);
  TrimContigTail();
}

void TAsmJob::DecideColumns(const RColumnCover& Cover, int FromCol, int ToCol) {
  // A column is decided from the read cells alone, so the columns are decided side by side,
  // each piece with a consensor of its own, and set from the last column down as if decided one
  // by one. A column that cannot be decided stops its piece; its error reaches the caller once
  // the columns after it are set.
  const int columns = ToCol - FromCol + 1;
  // Pieces are counted from the last column down. For columns 0 to 9999, piece 0 is 5904 to 9999,
  // piece 1 is 1808 to 5903 and piece 2 is 0 to 1807.
  const int pieces = (columns + kColumnsPerPiece - 1) / kColumnsPerPiece;
  std::vector<RCell5> cells(static_cast<size_t>(columns));
  std::vector<std::exception_ptr> errors(static_cast<size_t>(pieces));
  // -1 marks a piece without an error, as no column has that number.
  std::vector<int> failedAt(static_cast<size_t>(pieces), -1);
  ParallelFor(size_t(pieces), WorkerThreads(), [&](size_t k) {
    TConsensor consensor = Consensor;
    const int high = ToCol - int(k) * kColumnsPerPiece;
    const int low = std::max(FromCol, high - kColumnsPerPiece + 1);
    for (int col = high; col >= low; --col) {
      try {
        ConsensCheckedColumn(col, Cover[col], cells[size_t(col - FromCol)], consensor);
      } catch (...) {
        errors[k] = std::current_exception();
        failedAt[k] = col;
        return;
      }
    }
  });
  for (int col = ToCol; col >= FromCol; --col) {
    const size_t k = size_t((ToCol - col) / kColumnsPerPiece);
    // When several pieces fail, the error of the rightmost failed column is the one raised; the
    // columns left of it keep their old cells.
    if (failedAt[k] == col) std::rethrow_exception(errors[k]);
    CellSet(col, cells[size_t(col - FromCol)]);
  }
}

// Decides one column again after an edit. Unlike ConsensFrom it neither restores edits nor trims
// the contig's tail.
void TAsmJob::ConsensPostEdit(int Col) {
  RCell5 cell;
  ConsensColumn(Col, cell);
  CellSet(Col, cell);
  Contig()->DetectVectors();
  MarkRefMismatch(Col);
  if (OnAfterConsens) OnAfterConsens(this);
}

bool TAsmJob::TrimContigTail() {
  if (!ContigExists()) return false;
  TLine* contig = Contig();
  bool removed = false;
  // The width is asked again after each removal, since taking off the contig's last base can
  // narrow the matrix.
  for (int col = CellCount() - 1; col >= 0 && contig->NoOfBases() > 0 && ColumnIsEmpty(col);
       col = CellCount() - 1) {
    const int pos = col - contig->AsmOffset() + 1;
    // Some other line reaches further than the contig here, so there is no contig base to remove
    // in this column.
    if (pos < 1 || pos > contig->NoOfBases()) break;
    contig->RemoveBase(pos);
    removed = true;
  }
  return removed;
}

void TAsmJob::DeleteBases(int Col1, int Col2, int Linia) {
  Assert(Col1 >= 0, "Col1: " + std::to_string(Col1));
  Assert(Col2 >= 0, "Col2: " + std::to_string(Col2));
  const int width = CellCount();
  Assert(Col1 < width, "Col1: " + std::to_string(Col1));
  Assert(Col2 < width, "Col2: " + std::to_string(Col2));
  TLine* sample = getCub(Linia);
  // Looks up the offset at each call, so it stays right if a removal changes it.
  auto p = [sample](int col) { return col - sample->AsmOffset() + 1; };
  if (sample->IsContig) {
    // The contig keeps one cell per column, also at its ends: cutting them off would move every
    // later contig base away from the reads it stands for.
    for (int col = std::min(Col2, sample->AsmEnd()); col >= std::max(Col1, sample->AsmOffset());
         --col)
      sample->ReplaceBase2Gap(p(col));
  } else if (Col1 == 0) {
    sample->TruncateTo(p(Col2));
  } else if (Col2 == sample->AsmEnd()) {
    sample->TruncateFrom(p(Col1));
  } else {
    // Goes from right to left, because a removal moves only the bases after it. The first base
    // that may not be removed ends the loop, and the ones left of it stay.
    for (int col = Col2; col >= Col1; --col) {
      if (!sample->RemoveBasePossible(p(col))) break;
      // The edit is found through the cell, so its base must be cleared before the cell is
      // removed. EditPtr counts from 1 and 0 means no edit: pointer 3 is EditMx[2].
      const int edit = sample->Cell(p(col)).EditPtr;
      if (edit > 0 && edit <= EditCount()) EditMx[size_t(edit - 1)].EdtBase = 0;
      sample->RemoveBase(p(col));
    }
  }
  // Later bases may have moved to other columns, so the consensus is decided again from Col1 on.
  // For the contig this is left out, as it would overwrite the gaps just made.
  if (ViewerType == viContigAsm && !sample->IsContig) ConsensFrom(Col1);
}

void TAsmJob::RemoveSample(TCubeObj* Cube) {
  Assert(Cube != nullptr, "RemoveSample: no sample");
  Assert(!Cube->IsContig, "RemoveSample: the contig cannot be removed");
  Assert(!Cube->IsReference, "RemoveSample: the reference cannot be removed");
  Log->AddInfo(" ");
  Log->AddInfo("\r\n Sample " + Cube->ShortName() + " was manually removed from contig.");
  // The sample's name is logged before this call, and Cube must not be used after it.
  RemoveCub(static_cast<const TLine*>(Cube));
  NormalizeOffsets();
  SortByOffset();
  BuildContigLine();
  RestoreEdits(0);
}

bool TAsmJob::IntegrateNewSample() {
  Assert(ContigExists(), "Contig does not exist!");
  // The contig is a result and not an input, so it must be gone before the lines are counted and
  // assembled again.
  RemoveContigLine();
  // The lines present are the inputs of the new run; the reference is not one of the samples.
  InitialFiles = InputLinesNoRef();
  SmplUnAssem.clear();
  SmplInvalid.clear();
  // Wipes what the previous run left in each line, so that links, classes and placement are worked
  // out anew.
  for (int i = 0; i < Count(); ++i)
    getCub(i)->ClearSampleForReasembly();
  FReassembling = true;
  const bool result = StartAssembly(true);
  FReassembling = false;
  // The edits are restored only after a successful run, which is when a new contig line exists to
  // take them.
  if (result) RestoreEdits(0);
  return result;
}

bool TAsmJob::CheckDuplicateSample(const std::string& SampleName) const {
  // Compares the names exactly as stored, folder included if there is one, apart from the case of
  // a to z.
  for (int i = 0; i < InputLines(); ++i)
    if (SameTextAZ(getCub(i)->FileName(), SampleName)) return true;
  return false;
}

bool TAsmJob::CheckSampleIsContig(const std::string& SampleName) const {
  return SameTextAZ(SampleName, ContigFullName());
}

} // namespace assembly
