/*
 * Carries out one tool run on an engine handed in by the caller and sums it up in an RToolOutcome.
 * A run opens the input with OpenToolInput, calls the engine's split, convert, cut or removal
 * method, and lets Finish turn the result into a status. The file checks are separate and come
 * first, since they may show messages or make the output folder. The reader in Engine.ParserR may
 * be asked for its type or counts after a successful opening.
 */
#include "apps/quillon/tools/ToolRuns.h"

#include "apps/quillon/tools/ToolRoutines.h"
#include "foundation-legacy/FastqParser.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/FoundationServices.h"

namespace quillon {
namespace {

RToolOutcome Finish(const legacy::TNgCube& Engine, bool Ok, const std::string& Success) {
  RToolOutcome outcome;
  outcome.Ok = Ok;
  // A run that succeeded although a stop was asked for counts as done, not as aborted.
  outcome.Aborted = !Ok && Engine.AbortIt;
  outcome.TimeMs = Engine.ProcessingTime;
  if (Ok)
    outcome.Status = Success;
  else if (outcome.Aborted)
    outcome.Status = "Aborted";
  else
    outcome.Status = "Operation failed. The log tells why.";
  return outcome;
}

RToolOutcome NotOpened() {
  RToolOutcome outcome;
  outcome.Status = "Operation failed. The log tells why.";
  return outcome;
}

} // namespace

bool CheckDemuxFiles(const std::string& Input, const std::string& Output) {
  // The && stops at the first locked file, so one box at most is shown.
  return !CheckFileLocked(Input) && !CheckFileLocked(Output);
}

bool CheckToolFiles(const std::string& Input, const std::string& Output) {
  if (!legacy::FileExistsMsg(Input)) return false;
  const std::string folder = foundation::ExtractFolder(Output, true);
  // An output without a folder part skips this step, as there is nothing to make.
  if (!folder.empty() && !legacy::ForceDirectoriesMsg(folder)) return false;
  return !CheckFileLocked(Input) && !CheckFileLocked(Output);
}

bool OpenToolInput(legacy::TNgCube& Engine, const std::string& Input) {
  bool opened = false;
  try {
    opened = Engine.OpenFileR(Input);
  } catch (const std::exception& e) {
    // An exception and a plain false end alike: one error box, and false to the caller.
    Engine.Log.AddError(e.what());
  }
  if (!opened) legacy::ShowError("Cannot open file " + Input);
  return opened;
}

RToolOutcome RunDemultiplex(TCubeEx& Engine, const std::string& Input, const std::string& Output,
                            const RDemuxOptions& Options) {
  Engine.BarCodeClip = Options.ClipBarcode;
  Engine.BarcodePos = Options.Position;
  Engine.BarcodeRC = Options.BarcodeRC;
  Engine.AdaptorSlack = Options.Slack;
  if (!OpenToolInput(Engine, Input)) return NotOpened();
  if (Options.ByBarcodes) {
    const bool ok = Engine.SplitMultiplex(Output, &Options.Barcodes);
    RToolOutcome outcome = Finish(Engine, ok, "Demultiplexing op successful.");
    // A split that ran through but found no barcode wrote every read to the " [None]" file.
    if (!ok && !outcome.Aborted && Engine.NoOfGoodSamples == 0 && Engine.ParserR->ReadCompleted)
      outcome.Status = "No read holds one of the barcodes.";
    return outcome;
  }
  const auto* fastq = dynamic_cast<const legacy::TFSQParser*>(Engine.ParserR.get());
  // The cast gives null for a reader of another type, so such input gets the same warning as a
  // FASTQ file without the info.
  if (!fastq || !fastq->IDDecoder.HasDemultiplexInfo()) {
    legacy::ShowWarning(kNoDemuxInfoWarning);
    RToolOutcome outcome;
    outcome.Status = "Task aborted.";
    return outcome;
  }
  const bool ok = Engine.SplitMultiplex(Output, nullptr);
  return Finish(Engine, ok, "Demultiplexing op successful.");
}

RToolOutcome RunConvert(TCubeEx& Engine, const std::string& Input, const std::string& Output) {
  if (!OpenToolInput(Engine, Input)) return NotOpened();
  return Finish(Engine, Engine.Convert(Output), "Saved as: " + Output);
}

RToolOutcome RunCut(TCubeEx& Engine, const std::string& Input, const std::string& Output,
                    const RCutOptions& Options) {
  if (!OpenToolInput(Engine, Input)) return NotOpened();
  if (!Options.KeepRange) {
    // The int argument picks the block overload of Cut; larger sizes are capped at INT32_MAX
    // first.
    const int block = static_cast<int>(std::min<int64_t>(Options.BlockSize, INT32_MAX));
    return Finish(Engine, Engine.Cut(Output, block), "Saved as: " + Output);
  }
  int64_t to = Options.To;
  int64_t corrected = 0;
  // SFF and FASTA readers know their count when opened; a FASTQ file's is known after the cut.
  const int64_t known = Engine.ParserR->Count;
  // A count of 0 means not known yet. With 5000 known reads and To 100000, the cut runs to 5000
  // and reports that limit.
  if (known > 0 && to > known) {
    legacy::ShowWarning(CutRangeWarning(to, known));
    to = corrected = known;
  }
  const auto from = static_cast<uint32_t>(std::clamp<int64_t>(Options.From, 1, UINT32_MAX));
  const auto upper = static_cast<uint32_t>(std::clamp<int64_t>(to, 0, UINT32_MAX));
  const bool ok = Engine.Cut(Output, from, upper);
  const int64_t counted = Engine.ParserR->CountTemp;
  // The count is compared after a complete reading alone, since a partial count would give a false
  // limit. The file is already cut here; the correction just goes back to the caller.
  if (ok && known == 0 && Engine.ParserR->ReadCompleted && counted > 0 && to > counted) {
    legacy::ShowWarning(CutRangeWarning(to, counted));
    corrected = counted;
  }
  RToolOutcome outcome = Finish(Engine, ok, "Saved as: " + Output);
  outcome.CorrectedTo = corrected;
  return outcome;
}

RToolOutcome RunRemoval(TCubeProces& Engine, const std::string& Input, const std::string& Output,
                        const RRemovalOptions& Options) {
  if (!OpenToolInput(Engine, Input)) return NotOpened();
  const bool ok =
      Engine.RemOverrepresented(Output, Options.Overrepresented, Options.Cutoff,
                                Options.UseContaminants ? &Options.Contaminants : nullptr);
  return Finish(Engine, ok, "Saved as: " + Output);
}

} // namespace quillon
