#pragma once
// The assembly job that the windows create: the run that turns the input files into one contig
// (StartAssembly) and the contig edits that need the consensus recomputed.
#include "assembly/AsmJobDiskV5.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace assembly {

class TPrecObj;

// How the run computes: the fast kernels on several threads, or the plain kernels on one thread.
// Both give identical results.
struct RRunEngine {
  bool Exact = false;
  unsigned Threads = 0; // 0: one per processor core
};

class TAsmJob : public TAsmJobPersist {
public:
  explicit TAsmJob(foundation::TRamLog* aLog);
  ~TAsmJob() override;

  // The user stopped a run with Escape.
  std::function<void(TAsmJob* Sender)> OnAbort;
  // A run ended without a contig; Reason is a short text.
  std::function<void(TAsmJob* Sender, const std::string& Reason)> OnAsmFailed;
  // The contig's consensus was recomputed.
  std::function<void(TAsmJob* Sender)> OnAfterConsens;
  // Asked at each abort check: true when the user holds Escape (the window's event filter).
  std::function<bool()> EscapeHeld;
  // Writes the attached rich-text view as RTF (set by the window that attaches one).
  std::function<void(const std::string& Path)> SaveRichLog;
  bool JobAborted = false;
  RRunEngine Engine;
  // Wall time the last run took to place the reads on the finished precontig (for benchmarks).
  double PlaceSeconds = 0;

  // The whole run; true when it ended with a contig.
  bool StartAssembly(bool ForcePrecontig);
  // Tests one pair and links it when it overlaps.
  bool AreNeighbors(sequence::TCubeObj& A, sequence::TCubeObj& B, const sequence::REngAsm& Asm,
                    const sequence::REngScor& Scores);

  void ConsensFrom(int FromCol, int ToCol);
  void ConsensFrom(int FromCol) { ConsensFrom(FromCol, CellCount() - 1); }
  void ConsensPostEdit(int Col);
  void BuildContigLine();
  bool TrimContigTail();
  void DeleteBases(int Col1, int Col2, int Linia);
  void RemoveSample(sequence::TCubeObj* Cube);
  bool IntegrateNewSample();
  bool CheckDuplicateSample(const std::string& SampleName) const;
  bool CheckSampleIsContig(const std::string& SampleName) const;

  // Steps of the run, public so that they can be checked alone.
  void FixHomopolymerRuns();
  void AssignDefaultQVs();
  void ReportUnassembled();

  unsigned WorkerThreads() const override { return Engine.Exact ? 1 : Engine.Threads; }

  // The log file written at the end of a run.
  std::string LogFileName() const;

private:
  // The lines of the job are the inputs of the next run (set by IntegrateNewSample).
  bool FReassembling = false;

  bool AbortRequested();
  void Fail(const std::string& Reason);
  bool FindNeighbors();
  void DropLonelyLines();
  bool TooFewLinesLeft();
  sequence::TCubeObj* ChooseSeed(bool ForcePrecontig);
  void RemoveOtherContigs();
  bool BuildPrecontig(TPrecObj& Precontig, sequence::TCubeObj& Seed);
  bool PlaceLines(TPrecObj& Precontig);
  void MoveToColumnZero();
  void PrepareMutationBases();
  void ReportResult();
  void SaveLogFile();

  // The input lines that have a cell in each column, in line order, all in one list.
  struct RColumnCover {
    std::vector<int> Start; // per column, and one past the last
    std::vector<int> Lines;
    int Width() const { return static_cast<int>(Start.size()) - 1; }
    std::span<const int> operator[](int col) const {
      if (col >= Width()) return {};
      return {Lines.data() + Start[size_t(col)], Lines.data() + Start[size_t(col) + 1]};
    }
  };
  RColumnCover LinesByColumn() const;
  // The contig cells of the columns FromCol..ToCol (checked by the caller).
  void DecideColumns(const RColumnCover& Cover, int FromCol, int ToCol);

  // Homopolymer runs.
  bool LoadColumnIntoConsensor(std::span<const int> Lines, int col, TConsensor& With) const;
  bool ColumnIsUniform(std::span<const int> Lines, int col, char16_t& Base, TConsensor& With) const;
  bool ReadHasGapIn(std::span<const int> Lines, int col) const;
  void ShiftRunGaps(std::span<const int> Lines, int First, int Last);
};

} // namespace assembly
