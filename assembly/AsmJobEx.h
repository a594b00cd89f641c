#pragma once
// The assembly job that the windows create: the run that turns the input files into one contig
// (StartAssembly) and the contig edits that need the consensus recomputed.
#include "assembly/AsmJobDiskV5.h"

#include <functional>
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

  // Homopolymer runs.
  // The input lines that have a cell in each column, in line order.
  std::vector<std::vector<int>> LinesByColumn() const;
  bool LoadColumnIntoConsensor(const std::vector<int>& Lines, int col);
  bool ColumnIsUniform(const std::vector<int>& Lines, int col, char16_t& Base);
  bool ReadHasGapIn(const std::vector<int>& Lines, int col) const;
  void ShiftRunGaps(const std::vector<int>& Lines, int First, int Last);
};

} // namespace assembly
