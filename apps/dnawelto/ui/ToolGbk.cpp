/*
 * Turns the records of the selected GenBank files into FASTA files. Convert checks the output
 * folder, then hands the files one by one to ProcessFile, which names, checks and saves the
 * records. Both write to the same log and share the two counters, which Convert resets at its
 * start and prints at its end. A record that cannot be saved is logged and the run goes on.
 */
#include "apps/dnawelto/ui/ToolGbk.h"

#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "platform/Utf8.h"
#include "sequence/ParseGenBankMulti.h"

#include <filesystem>

namespace dnawelto {

namespace {

// Two limits in different units: characters for the whole path, bytes for the file name alone. The
// name limit includes the six bytes of ".FASTA", so the part made from the fields can have 249
// bytes at most.
constexpr size_t kMaxFullNameChars = 259;
constexpr size_t kMaxNameBytes = 255;

} // namespace

std::string TGbkConverter::OutputFolderOf(const std::string& Folder) {
  return foundation::TrailPathDelimiter(Folder) + kConvertedGbkFolder;
}

bool TGbkConverter::Convert(const std::string& Folder, const std::vector<std::string>& Selected) {
  FWritten = 0;
  FOverwritten = 0;
  const std::string output = OutputFolderOf(Folder);
  if (!foundation::ForceDirectoriesMsg(output) || !foundation::CanWriteToFolderMsg(output))
    return false;
  if (Selected.empty()) {
    FLog.AddInfo("\r\nNo files selected.");
    return false;
  }
  FLog.AddInfo("Processing file(s)...\r\n");
  for (const std::string& name : Selected) {
    ProcessFile(foundation::TrailPathDelimiter(Folder) + name, output);
    // Called also for a file that did not load, so a progress count over the selection still
    // reaches its end.
    if (OnFileDone) OnFileDone();
  }
  FLog.AddInfo("\r\n__________________________");
  FLog.AddInfo("Done\r\n");
  FLog.AddInfo("Total FASTA file created (including overwritten files): " +
               std::to_string(FWritten));
  FLog.AddInfo("Overwritten files: " + std::to_string(FOverwritten));
  FLog.AddImpo("The output has been saved to " + output);
  return true;
}

void TGbkConverter::ProcessFile(const std::string& FullName, const std::string& OutputFolder) {
  FLog.AddEmptyRow();
  sequence::TMultiGbk container(&FLog);
  if (!container.LoadFromFile(FullName)) return;
  const int count = container.Count();
  if (OnFileStarted) OnFileStarted(count);
  FLog.AddInfo(" File contains " + std::to_string(count) + " parts.");
  for (int i = 0; i < count; ++i) {
    sequence::TGbkObjExp& record = container.getBank(i);
    record.Wrap = true;
    record.SetNameFields(Naming);

    const std::string fieldsName = record.GenerateNameFromField();
    const std::string fileName = fieldsName + ".FASTA";
    // The name comes from the record: it stays one file inside the output folder.
    const std::string target = foundation::SafeChildPath(OutputFolder, fileName).string();
    const std::string intended = foundation::TrailPathDelimiter(OutputFolder) + fileName;
    std::error_code ec;
    if (std::filesystem::exists(target, ec)) {
      ++FOverwritten;
      if (ShowDuplicates) FLog.AddWarn(" File already exists! Overwritten - " + target);
    }
    if (fieldsName.empty()) {
      FLog.AddError(
          " Cannot generate FASTA name because the selected fields are empty.    Input file: " +
          std::filesystem::path(FullName).filename().string());
    } else if (platform::CharCount(intended) > kMaxFullNameChars ||
               fileName.size() > kMaxNameBytes) {
      FLog.AddWarn(" File name is too long: " + intended);
      FLog.AddError(" Cannot save FASTA file: " + intended);
    } else {
      try {
        record.SaveAsFasta(target);
        ++FWritten;
      } catch (const foundation::EFileError& e) {
        FLog.AddError(" Cannot save FASTA file: " + target + " " + e.what());
      }
    }
    // Runs for a refused or failed record too, so the last call for a file equals the count given
    // to OnFileStarted.
    if (OnRecordDone) OnRecordDone(i + 1);
  }
}

} // namespace dnawelto
