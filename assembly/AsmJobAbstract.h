#pragma once
// The data model of one assembly job: an ordered list of sample lines (the optional reference on
// line 0, the reads, the contig as the last line) that together form one alignment matrix, plus
// the job's settings and the record of the user's contig edits. Columns are numbered from 0; a
// line's AsmOffset is the column of its base 1.
#include "assembly/AsmConsensor.h"
#include "assembly/AsmJobTypes.h"
#include "assembly/MutationTable.h"
#include "sequence/AlignmentLocal.h"
#include "sequence/CubeStream.h"
#include "sequence/QuarnDNA.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace foundation {
class TRamLog;
}

namespace assembly {

// The text of a mutation type, as window captions show it.
std::string MutationTypeToText(TMutationType Value);

class TAsmJobAbst {
public:
  using TLine = sequence::TCubeStream;

  explicit TAsmJobAbst(foundation::TRamLog* aLog);
  TAsmJobAbst(const TAsmJobAbst&) = delete;
  TAsmJobAbst& operator=(const TAsmJobAbst&) = delete;
  virtual ~TAsmJobAbst();

  virtual void Reset_();

  // ---- Settings and state ----
  bool IntBsCalFlip = false;
  uint32_t Performance = 0;
  bool LowQualityInput = false;
  std::function<void(TAsmJobAbst* Sender, const std::string& sProgress)> OnAsmblProgress;
  std::function<void(TAsmJobAbst* Sender)> OnAsmblDone;
  TEditMatrix EditMx;
  bool AutoSaveLog = true;
  std::vector<std::string>* InputSamples = nullptr; // the caller's list
  std::string Reference;                            // empty: no reference
  bool AutoSaveContig = true;
  bool AutoSaveProj = true;
  bool UseAlternBsClr = false;
  TBatchType BatchType = baManual;
  TMutationType MutationType = mtNone;
  TViewerType ViewerType = viContigAsm;
  bool FixHomopolymers = true;
  int DirectionChrPos = 0;
  bool RecomputeQVs = true;
  bool RecallNPeaks = true;
  bool TrusFastaFiles = false;
  TInvalidFileOp InvalidFileOp = opCopy;
  bool RemLowQualSmpls = false;
  bool ShowVectors = true;
  std::string ContigPrefix = "?";
  std::string ContigExt = "?";
  std::string ProjName = "?";
  sequence::REngTrim EngTrim;
  sequence::REngScor EngScor;
  sequence::REngAsm EngAsm;
  sequence::REngSNP EngSNP;
  sequence::IVectorDetector* VectorDetector = nullptr; // not owned
  foundation::TRamLog* Log;                            // not owned
  IMutationTable* LogMut = nullptr;                    // not owned
  int CurrentSet = 0;
  int GapThreshold = 22;
  int MaximImport = 600;
  int InitialFiles = 0;
  int InvalidSmples = 0;
  std::vector<std::string> SmplUnAssem;
  std::vector<std::string> SmplInvalid;
  uint32_t RainbowTextClr = 0x0078FF;
  uint32_t ColorBookmarkT = 0xFFFFFF;
  uint32_t ColorBookmarkB = 0x000000;
  uint32_t BaseColorC = 0, BaseColorG = 0, BaseColorA = 0, BaseColorT = 0, BaseColorN = 0,
           BaseColorGap = 0;
  uint32_t ColorVector = 0xFEF800;
  uint32_t ColorSolvedBkg = 0x3EE5E5;
  uint32_t ColorEErrorB = 0xAAAAF2;
  uint32_t FontColor = 0x000000;
  uint32_t ColorBkg = 0xF7F7F7;

  // Threads for the work of the job that is split into independent pieces (0: one per
  // processor core).
  virtual unsigned WorkerThreads() const { return 0; }

  // The consensus of one column at a time (owned by the job).
  TConsensor Consensor;

  int RulerOffset() const { return FRulerOffset; }
  // Stores Value - 1.
  void SetRulerOffset(int Value) { FRulerOffset = Value - 1; }
  bool InMutationMode() const { return MutationType != mtNone; }

  // ---- Lines (the list owns them) ----
  int Count() const { return static_cast<int>(FLines.size()); }
  int Add(std::unique_ptr<TLine> Line);
  void Insert(int Index, std::unique_ptr<TLine> Line);
  // Takes a line out of the list and hands it to the caller.
  std::unique_ptr<TLine> Extract(int Index);
  // Moves a line from one place to another, shifting the lines between.
  void Move(int FromIndex, int ToIndex);
  void ClearLines();

  TLine* getCub(int MatrixLine) const;
  bool RefExists() const;
  bool ContigExists() const;
  int ContigLine() const;
  int InputLines() const;
  int InputLinesNoRef() const;
  int startLine() const { return RefExists() ? 1 : 0; }
  // Width of the matrix: 1 + the largest AsmEnd of all lines; 0 without lines.
  int CellCount() const;
  TLine* GetReferenceCub() const;
  TLine* ReferenceCub() const { return GetReferenceCub(); }
  TLine* Contig() const;
  void RemoveLine(int MatrixLine);
  void RemoveCub(const TLine* Item);
  void RemoveContigLine();
  // Stable sort of the reads by AsmOffset; the reference and the contig keep their places.
  void SortByOffset();
  // Shifts every input line so that the smallest AsmOffset becomes 0.
  void NormalizeOffsets();
  // Gives ContigClass 'A' to every read reachable from Cube through neighbour links.
  void MarkContigClass(sequence::TCubeObj* Cube);
  void ApplyColors(sequence::TCubeObj& Sample) const;

  // ---- Cells (col = matrix column, line = line index) ----
  bool CellHasBase(int col, int line) const;
  bool CellHasBase(const sequence::TCubeObj& Sample, int col) const;
  int Cell2CubBasePos(int col, int line) const;
  int Cell2CubBasePos(int col, const sequence::TCubeObj& Sample) const;
  sequence::RCell5 Cell(int col, int line) const;
  void CellSet(int col, const sequence::RCell5& Value);
  void CellSet(int col, int line, const sequence::RCell5& Value);
  char16_t getBase(int col, int line) const;
  void setBase(int col, int line, char16_t Base);
  char16_t getCntgBase(int col) const;
  void setCntgBase(int col, char16_t Base);
  char16_t getSnpOrig(int col, int line) const;
  int CellQV(int col, int line) const;
  bool CellGray(int col, int line) const;
  bool CellGrayEx(int col, int line) const;
  bool CellIsNotBlank(int col, int line) const;
  bool CellIsMutant(int col, int line) const;
  bool ColumnIsEmpty(int col) const;
  bool ColumnIsAllGray(int col) const;
  bool ColumnHasQv(int col) const;
  int ColumnHasGap(int col) const;
  bool AllLinesHaveQV() const;

  // ---- Mismatch marks ----
  sequence::TMismStat getCellMism(int col, int line) const;
  void setCellMism(int col, int line, sequence::TMismStat Status);
  void SetMismatch(int col, sequence::TMismStat Status);
  void SetMismatchRef(int col, sequence::TMismStat Status);
  bool MarkRefMismatch(int col);
  void MarkRefMismatches(int FromCol, int ToCol);

  // ---- Edits (numbered from 1) ----
  int EditCount() const { return static_cast<int>(EditMx.size()); }
  void SetEditCount(int n);
  int LastEdit() const { return EditCount() - 1; }
  void EditContigBase(int col, char16_t NewBase, sequence::TMismStat Mismatch);
  void EditBase(int col, int line, sequence::TMismStat Mismatch, char16_t NewBase);
  void RestoreEdits(int FromColumn);

  // The contig cell of one column from the read cells of that column.
  void ConsensColumn(int col, sequence::RCell5& Result);
  // The same from the given input lines only: those that have a cell in col, in line order.
  void ConsensColumn(int col, std::span<const int> Lines, sequence::RCell5& Result);
  // The same for a column the caller has checked against CellCount() (a loop over the columns
  // checks its ends once instead of counting the cells, which reads every line, per column).
  void ConsensCheckedColumn(int col, std::span<const int> Lines, sequence::RCell5& Result) {
    ConsensCheckedColumn(col, Lines, Result, Consensor);
  }
  // The same with a consensor of the caller's (a copy of Consensor), so that columns can be
  // decided side by side; the lines are only read.
  void ConsensCheckedColumn(int col, std::span<const int> Lines, sequence::RCell5& Result,
                            TConsensor& With) const;

  // ---- Input files, contig files, set-aside inputs and reports (AsmJobAbstractIO.cpp) ----
  // Imports one file as read lines: -1 when refused before the import, else the importer's
  // result (1 loaded, 0 too many records, -1 failed).
  int LoadSample(const std::string& FileName);
  void LoadInputSamples();
  // Imports Reference into line 0.
  void LoadReference();
  // ContigPrefix + the project's bare name + ContigExt, and the same in the project's folder.
  std::string ContigName() const;
  std::string ContigFullName() const;
  bool ContigIsSaveable() const;
  void SaveContig();
  void SaveContigAs(const std::string& NewName);
  // Writes the contig as sequence files, one per stretch between '.' columns.
  void SaveContig(bool SaveAsReverse, const std::string& NewName);
  void MoveInvalidSamples();
  void MoveUnassembledSamples();
  void MoveSecondContigSamples(const sequence::TCubeObj* Sample);
  // Copies or moves Source into the folder of Target (by InvalidFileOp) without ever replacing
  // a different file: a taken name becomes "name (2).ext" and so on. Returns the file written,
  // or an empty text when nothing was done.
  std::string CopyOrMoveFile(const std::string& Source, const std::string& Target);
  // "moved" or "copied".
  std::string FileOpVerb() const;
  void LogAssemblyStarted();
  void LogAssemblyDone();
  // The engine settings of a run, at hint level.
  void LogJobParameters();
  void ShowMutations2Log();
  // The folders for set-aside inputs, beside the project (ending with '/').
  std::string InvalidSamplesFolder() const;
  std::string UnassembledFolder() const;
  std::string SecondContigFolder() const;

  // The file is the reference, a line's file or a file the job was given or set aside: the job
  // never writes over it.
  bool IsInputFile(const std::string& FileName) const;

protected:
  int FRulerOffset = 0;

  // Logs why a file of the job was not written: its name is that of an input (What: "contig").
  void RefuseToOverwriteInput(const std::string& What, const std::string& FileName);

private:
  std::vector<std::unique_ptr<TLine>> FLines;

  // Checks of a column against a width computed once by the caller.
  static void CheckCol(int col, int Width);
  void CheckLine(int line) const;
  // Base position of a column in a sample; no checks.
  static int BasePosOf(const sequence::TCubeObj& Sample, int col) {
    return col - Sample.AsmOffset() + 1;
  }
  static bool HasBaseAt(const sequence::TCubeObj& Sample, int col) {
    return Sample.AsmOffset() <= col && col <= Sample.AsmEnd();
  }
  static bool GrayAt(const sequence::TCubeObj& Sample, int col);
  static bool NotBlankAt(const sequence::TCubeObj& Sample, int col) {
    return HasBaseAt(Sample, col) && !GrayAt(Sample, col);
  }
  bool MarkRefMismatchAt(int col);
  void RestoreEditAt(int col);
  void AddConsensInput(const TLine& Read, int col, TConsensor& With) const;

  // One input file imported into Into: the importer's result and its samples (none when the
  // file is refused before the import). AlternateQVs: the importer's qualities alternate from
  // one call to the next.
  struct RImportedSample {
    int Result = -1;
    std::vector<std::unique_ptr<TLine>> Lines;
  };
  RImportedSample ImportSample(const std::string& FileName, foundation::TRamLog& Into,
                               bool AlternateQVs);
  // Adds the samples that the job accepts, in their order, and logs their facts.
  void AddImportedSample(RImportedSample& Imported);

  // Pieces of the file and report operations.
  bool AcceptImportedSample(TLine& Sample);
  void LogSampleFacts(TLine& Sample);
  void SaveContigPiece(const std::string& Piece, int Number, bool SaveAsReverse,
                       const std::string& NewName);
  // Makes Folder and copies or moves the files there; false when the folder cannot be made.
  // Only the job's own inputs are touched (IsOwnInput).
  bool SetAsideFiles(const std::string& Folder, const std::vector<std::string>& Files);
  // A file that the user gave a job (LoadSample, LoadReference) since the program started, or
  // one that lies where the job recorded it inside the project's folder.
  bool IsOwnInput(const std::string& FileName) const;
  void ShowSingleChromaMutations();
  void FillMutationTable();
};

} // namespace assembly
