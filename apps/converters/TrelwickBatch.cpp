/*
 * Converts chromatograms to FASTA through the older library's sample class, one at a time or as a
 * batch. Run builds the folder paths, has OutputFileFor reserve an output name for each entry and
 * passes both to ConvertTrelwick, which imports, optionally trims and exports. The names reserved
 * by the current batch are kept in FWritten, and messages end up in the caller's log. Run does not
 * create the output folder, so CreateOutputFolder has to come first.
 */
#include "apps/converters/TrelwickBatch.h"

#include "foundation-legacy/Cube.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/ShellRoutines.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"

#include <filesystem>

namespace converters {

// The inner call lets Folder come with or without its delimiter; the outer one lets callers append
// a file name directly.
std::string TTrelwickBatch::OutputFolderOf(const std::string& Folder) {
  return foundation::TrailPathDelimiter(foundation::TrailPathDelimiter(Folder) + kConvertedFolder);
}

std::string TTrelwickBatch::SingleOutputFile(const std::string& Folder, const std::string& Entry) {
  return OutputFolderOf(Folder) + foundation::ExtractOnlyName(Entry) + ".FASTA";
}

bool TTrelwickBatch::CreateOutputFolder(const std::string& Folder) {
  return foundation::ForceDirectoriesMsg(OutputFolderOf(Folder));
}

void TTrelwickBatch::ViewResults(const std::string& Folder) {
  if (legacy::FolderExistsMsg(OutputFolderOf(Folder))) legacy::ShellExplore(OutputFolderOf(Folder));
}

void TTrelwickBatch::UseProgramName() { legacy::AppName = kTrelwickName; }

std::string TTrelwickBatch::IniFileName() { return legacy::GetAppIniFileName(false).string(); }

bool TTrelwickBatch::ConvertTrelwick(const std::string& InputFile, const std::string& OutputFile) {
  // The sample logs into a log of its own (an import clears it) that shows in the window's log.
  foundation::TRamLog sampleLog;
  // The display is lent to the sample's log for the import, so its messages show while it runs; it
  // is taken back before the lines are appended to the batch's log.
  sampleLog.RichLog = FLog.RichLog;
  legacy::TCubeObj sample(&sampleLog);
  FLog.AddInfo("Current file: " + InputFile);
  sample.EngTrim1 = Settings.Trim;
  sample.SetRecallNPeaks(Settings.RecallNs);
  sample.SetRecomputeQVs(Settings.RecomputeQV);
  const bool imported = sample.ImportChromatogram(InputFile);
  sampleLog.RichLog = nullptr;
  FLog.Append(sampleLog);
  if (imported) {
    int basesLeft = 0;
    sample.ExportAs(OutputFile, Settings.TrimEnabled, basesLeft);
    if (Settings.TrimEnabled)
      FLog.AddInfo("Bases left after cleaning: " + std::to_string(basesLeft));
  } else {
    FLog.AddWarn("Cannot import file: " + InputFile);
  }
  return imported;
}

// The name is reserved before the conversion, so an entry that then fails still holds it. After
// "a.ab1", the entry "a.scf" gets "a (2).FASTA" and a third "a" gets "a (3).FASTA". Just the names
// of this batch are compared; files already on disk are not looked at.
std::string TTrelwickBatch::OutputFileFor(const std::string& OutputFolder,
                                          const std::string& Entry) {
  const std::string name = foundation::ExtractOnlyName(Entry);
  std::string file = OutputFolder + name + ".FASTA";
  for (int n = 2; FWritten.contains(file); ++n)
    file = OutputFolder + name + " (" + std::to_string(n) + ").FASTA";
  if (file != OutputFolder + name + ".FASTA")
    FLog.AddWarn("Another file of this batch was also named " + name + ".FASTA; " + Entry +
                 " is saved as " + std::filesystem::path(file).filename().string());
  FWritten.insert(file);
  return file;
}

TBatchResult TTrelwickBatch::Run(const std::string& Folder,
                                 const std::vector<std::string>& Entries) {
  TBatchResult result;
  FWritten.clear();
  const std::string folder = foundation::TrailPathDelimiter(Folder);
  const std::string output = OutputFolderOf(Folder);
  for (size_t i = 0; i < Entries.size(); ++i) {
    const std::string& entry = Entries[i];
    if (OnFile) OnFile(int(i), entry);
    // The try block lies inside the loop, so an exception costs one file and the batch goes on.
    try {
      if (ConvertTrelwick(folder + entry, OutputFileFor(output, entry)))
        ++result.Converted;
      else
        ++result.Errors;
    } catch (const std::exception& e) {
      FLog.AddError("Error converting " + entry);
      FLog.AddError(e.what());
      ++result.Errors;
    }
    // A stop asked for during the last file does not count as one, since nothing was left out.
    // With three files, a stop after the second logs "Stopped after 2 of 3 files."
    if (StopRequested && StopRequested() && i + 1 < Entries.size()) {
      result.Stopped = true;
      FLog.AddWarn("Stopped after " + std::to_string(i + 1) + " of " +
                   std::to_string(Entries.size()) + " files.");
      break;
    }
  }
  FLog.AddInfo("Done. " + std::to_string(result.Errors) + " errors.");
  return result;
}

} // namespace converters
