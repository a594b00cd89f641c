/*
 * Runs one batch conversion: it prepares the output folder, feeds the listed files one by one to a
 * single importer, collects the resulting sequences in a multi-FASTA object and writes them out at
 * the end. Progress lines go to the log passed first, while the importer and the FASTA object
 * report to the second one. Nothing is saved inside the loop, so a batch that is stopped early
 * still writes what it has gathered. The escape callback has to be set before the run, because it
 * is polled only between files.
 */
#include "apps/dnawelto/ui/BatchSeqProc.h"
#include "apps/dnawelto/ui/BatchSets.h"

#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "platform/Clock.h"
#include "platform/UserInteraction.h"
#include "platform/Utf8.h"
#include "sequence/ImporterUnivRec.h"
#include "sequence/ReadFastaM.h"

#include <filesystem>

namespace dnawelto {

namespace {

std::string VectorLine(const std::string& Names) {
  return Names.empty() ? "    No vectors removed."
                       : "    Vector cleaned using the following recognition sequence: " + Names;
}

} // namespace

// The options are tried in a fixed order. NoComments wins over everything, then switching off
// KeepOrigComments forces the file name, and only after that does the original header count. With
// both KeepOrigComments and UseFileNameIfNone set, an empty header on sample "a1.scf" gives ">
// a1", while a filled header is returned unchanged, without an added "> ".
std::string OutputComment(const RBatchSeqOptions& Options, const std::string& FileName,
                          const std::string& Original) {
  if (Options.NoComments) return {};
  const std::string fromName = "> " + foundation::ExtractOnlyName(FileName);
  if (!Options.KeepOrigComments) return fromName;
  if (!sequence::IsEmptyFastaHeader(Original)) return Original;
  return Options.UseFileNameIfNone ? fromName : std::string();
}

TBatchSeqProcessor::TBatchSeqProcessor(foundation::TRamLog& Log, foundation::TRamLog& ManagerLog)
    : FLog(Log), FManagerLog(ManagerLog) {}

RBatchSeqResult TBatchSeqProcessor::Run(const RBatchSeqOptions& Options) {
  RBatchSeqResult result;
  FManagerLog.Clear(true);
  FLog.Clear(true);
  FLog.AddEmptyRow();
  FLog.AddMsg("     ======================================");
  FLog.AddMsg("            BATCH SEQ PROCESSING STARTED   ");
  FLog.AddMsg("               " + platform::LocalTimeText(platform::Now()));
  FLog.AddMsg("     ======================================");
  FLog.AddEmptyRow();

  // The parts are joined as plain text, so ProjectFolder must already end in '/': "/p/" becomes
  // "/p/Output/", or stays "/p/" without the sub-folder.
  result.OutputFolder = Options.ProjectFolder + (Options.SubFolder ? "Output/" : "");
  FLog.AddImpo("Input folder:  " + Options.InputFolder);
  FLog.AddImpo("Output folder: " + result.OutputFolder);
  // A folder that cannot be made ends the run before any import. Ran is then still false, which is
  // how the caller tells this case from a batch that converted nothing.
  if (!foundation::ForceDirectoriesMsg(result.OutputFolder)) {
    FLog.AddError("Cannot create output folder: " + result.OutputFolder);
    return result;
  }
  result.Ran = true;
  FLog.AddInfo("\r\n\r\n");
  FLog.AddInfo("PROCESSING...");

  sequence::TMultiFasta multi(&FManagerLog);
  sequence::TUniversalImporter importer(&FManagerLog);
  // The importer is set up once and reused, so these options hold for the whole batch and must be
  // in place before the first import.
  importer.MaximImport = Options.MaximImport;
  importer.TrimEng = Options.Trim;
  importer.WrapAfter = Options.WrapAfter;
  importer.UseNameAsComment = Options.FileNameAsComment;
  importer.Vectors.Detector = Options.Vectors;
  importer.RecomputeQVs = Options.RecomputeQVs;
  importer.RecallNPeaks = Options.RecallNPeaks;
  importer.BuildCubes = Options.TrimEnds ? sequence::btOnlyChroma : sequence::btNone;
  multi.OutputFolder = result.OutputFolder;
  multi.Name_UseIncrement = Options.NameIncrement;
  multi.Name_UseOrigName = Options.NameOrigName;
  multi.Name_UseComments = Options.NameComments;
  multi.ExtraSeparator = Options.ExtraSeparator;
  multi.NoComments = Options.NoComments;
  // "Wrap after" shapes the written files, not only the importer's own text.
  multi.WrapAfter = Options.WrapAfter;
  multi.Name_CustomName = Options.CustomName;

  std::string invalidFiles;
  int j = 0;
  for (const std::string& file : Options.Files) {
    // Counted before any check, so the sample number in the log is the file's place in the list
    // even when earlier files were rejected.
    ++j;
    // The loop runs without returning to the caller, so pending window events are handled once per
    // file.
    platform::UI().ProcessMessages();
    if (EscapeHeld && EscapeHeld()) {
      FLog.AddWarn("\r\n\r\nJob aborted by user.");
      result.Aborted = true;
      // Leaves only the loop: the saving and the totals below still run.
      break;
    }
    FLog.AddEmptyRow();
    FLog.AddInfo(" Sample " + std::to_string(j) + ": " +
                 std::filesystem::path(file).filename().string());
    if (!sequence::IsSequenceFile(file)) {
      // Gathered instead of logged at once, so that the rejected files appear together after the
      // results.
      invalidFiles += file + "   - NOT PROCESSED. File format not supported.\r\n";
      continue;
    }
    importer.ImportSamples(file, true);
    if (importer.Count() > 0) {
      // Vectors go before the loops below, which read the bases and the names of the vectors
      // found.
      if (Options.RemoveVectors && Options.Vectors) importer.RemoveVectors();
      for (int i = 0; i < importer.Cubes(); ++i) {
        sequence::TCubeStream& cube = importer.getCub(i);
        const std::string bases = Options.TrimEnds ? cube.GoodBases() : cube.Bases();
        multi.Add(cube.FileName(), bases, OutputComment(Options, cube.FileName(), cube.Comment()));
        FLog.AddInfo("    Total: " + std::to_string(cube.NoOfBases()) + " bases.");
        if (cube.QVExist()) FLog.AddInfo("    Low quality regions trimmed.");
        FLog.AddInfo(VectorLine(cube.DetectedVectors()));
        if (cube.NoOfGoodBases() != cube.NoOfBases())
          FLog.AddInfo("    Bases left after cleaning: " + std::to_string(cube.NoOfGoodBases()));
        // Counts sequences, not files: an input that yields three records adds three.
        ++result.Converted;
      }
      for (int i = 0; i < importer.Records(); ++i) {
        const sequence::TFastaRec record = importer.GetRecord(i);
        multi.Add(record.ParentName, record.Bases,
                  OutputComment(Options, record.ParentName, record.Comment));
        FLog.AddInfo("    Total: " + std::to_string(platform::CharCount(record.Bases)) + " bases.");
        FLog.AddInfo(VectorLine(record.DetectedVectors));
        ++result.Converted;
      }
    }
    // The same importer serves the next file, so it is emptied to keep this file's samples from
    // being added a second time.
    importer.Clear();
  }

  if (Options.SingleMultiFasta) {
    // If an earlier "Output (multiFASTA).FASTA" is itself in the Job List, the new one is saved as
    // "Output (multiFASTA) (2).FASTA".
    multi.SaveToFile(
        NameBesideInputs(result.OutputFolder + "Output (multiFASTA).FASTA", Options.Files));
    FLog.AddHint("MultiFASTA files saved to disk.");
  } else {
    // A sequence file never takes the place of an input file in the same folder.
    for (const std::string& file : Options.Files)
      if (foundation::ExtractFolder(file, true) == result.OutputFolder)
        multi.ReservedNames.insert(std::filesystem::path(file).filename().string());
    // The reserved names have to be complete before this call, since the separate files get
    // written by it.
    multi.Split2Fasta();
    FLog.AddHint(std::to_string(multi.Count()) + " files saved to disk.");
  }

  FLog.AddMsg(" ");
  if (!invalidFiles.empty()) FLog.AddError("\r\nInvalid files: \r\n" + invalidFiles + "\r\n\r\n");
  FLog.AddInfo(" ");
  // This is the length of the Job List, so it includes rejected files and those not reached after
  // an abort. It need not match the converted total below.
  FLog.AddInfo("Total input files: " + std::to_string(Options.Files.size()));
  FLog.AddInfo("Total converted files: " + std::to_string(result.Converted));
  FLog.AddInfo(" ");
  FLog.AddInfo(" ");
  FLog.AddInfo("   ========== BATCH COVERSION DONE ==========\r\n");
  return result;
}

} // namespace dnawelto
