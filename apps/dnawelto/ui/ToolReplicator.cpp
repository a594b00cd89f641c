/*
 * Compares the files of a folder by their loaded sequences and copies or moves one file of each
 * distinct sequence to an output folder. Run keeps a fixed order: prepare the output folder, list
 * and sort the files, read them all, group them, place the first of each group, save the report.
 * The sequences and groups refer to files by their index in FFiles, so its order must not change
 * after the sort.
 */
#include "apps/dnawelto/ui/ToolReplicator.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "platform/UserInteraction.h"
#include "sequence/ReadFasta.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string_view>
#include <unordered_map>

namespace dnawelto {

namespace fs = std::filesystem;

namespace {

char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

// Names ignoring letter case, then byte by byte: the same order on every file system, so that
// "the first file" of a group does not depend on how the folder happens to be stored.
bool NameLess(const std::string& a, const std::string& b) {
  // Only the last path part counts, not the folder. "a.fa" comes before "B.fa" because case is
  // ignored first; "A.fa" and "a.fa" tie there, and the byte comparison at the end puts "A.fa"
  // first.
  const std::string na = fs::path(a).filename().string(), nb = fs::path(b).filename().string();
  const auto cmp =
      std::lexicographical_compare(na.begin(), na.end(), nb.begin(), nb.end(),
                                   [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
  if (cmp) return true;
  const bool reverse =
      std::lexicographical_compare(nb.begin(), nb.end(), na.begin(), na.end(),
                                   [](char x, char y) { return LowerAscii(x) < LowerAscii(y); });
  return !reverse && na < nb;
}

// The folder as it really is on disk (links resolved, no trailing delimiter).
fs::path RealFolder(const std::string& folder) {
  std::error_code ec;
  // weakly_canonical also accepts a path whose last parts do not exist yet, as may be so for an
  // output folder. If resolving fails, the path is only tidied as text, with its links unresolved.
  fs::path real = fs::weakly_canonical(fs::absolute(fs::path(folder)), ec);
  if (ec) real = fs::absolute(fs::path(folder)).lexically_normal();
  if (!real.has_filename() && real.has_parent_path() && real != real.root_path())
    real = real.parent_path();
  return real;
}

} // namespace

std::vector<std::vector<size_t>>
GroupIdenticalSequences(const std::vector<std::string>& Sequences) {
  std::vector<std::vector<size_t>> groups;
  std::unordered_map<std::string_view, size_t> groupOf; // sequence -> its group
  groupOf.reserve(Sequences.size());
  for (size_t i = 0; i < Sequences.size(); ++i) {
    // groups.size() is the index the new group is about to get, and it is ignored when the
    // sequence is already known. For "AC", "GT", "AC" the result is {0, 2} and {1}. The keys are
    // views into Sequences, so the strings must stay unchanged while the map is in use.
    const auto [it, isNew] = groupOf.try_emplace(Sequences[i], groups.size());
    if (isNew) groups.emplace_back();
    groups[it->second].push_back(i);
  }
  return groups;
}

bool OutputFolderHoldsInput(const std::string& Input, const std::string& Output) {
  const fs::path input = RealFolder(Input), output = RealFolder(Output);
  // Walks from the input folder up to the root. With input /data/in, the outputs /data/in and
  // /data give true, while /data/in/out gives false: an output folder below the input is allowed.
  for (fs::path p = input;; p = p.parent_path()) {
    if (p == output) return true;
    if (p == p.parent_path() || p.empty()) return false;
  }
}

bool EmptyFolderContent(const std::string& Folder) {
  std::error_code ec;
  fs::path folder(Folder);
  // A trailing delimiter would make the link test look at the folder behind the link, so it is cut
  // off first.
  if (!folder.has_filename()) folder = folder.parent_path();
  if (fs::is_symlink(folder, ec)) return false;
  for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code removeError;
    // remove_all never follows a link: a link to a folder goes, the folder stays.
    fs::remove_all(it->path(), removeError);
  }
  return true;
}

bool TDereplicator::PrepareOutputFolder(const TDereplicatorSettings& Settings) {
  const std::string& output = Settings.OutputFolder;
  if (!output.empty() && OutputFolderHoldsInput(Settings.InputFolder, output)) {
    foundation::ShowError(kOutputHoldsInput);
    return false;
  }
  if (!output.empty() && !foundation::FolderExists(output)) foundation::ForceDirectories(output);
  if (!foundation::CanWriteToFolderMsg(foundation::TrailPathDelimiter(output))) return false;
  std::error_code ec;
  if (fs::is_empty(output, ec) || ec) return true;
  // Yes empties the folder, No keeps its files and goes on, anything else stops the run. The third
  // button, Cancel, is the default, so pressing Enter deletes nothing.
  const int answer = foundation::ShowMsgBox(kOutputFolderNotEmpty, "",
                                            platform::MB_YESNOCANCEL | platform::MB_ICONQUESTION |
                                                platform::MB_DEFBUTTON3);
  if (answer == platform::IDYES && !EmptyFolderContent(output)) {
    foundation::ShowError(kOutputIsLink + output);
    return false;
  }
  return answer == platform::IDYES || answer == platform::IDNO;
}

bool TDereplicator::ReadSequences(std::vector<std::string>& Sequences) {
  // Each file is read once; a file that does not load leaves the loader empty, so all such
  // files count as the same, empty sequence.
  sequence::TFastaObj loader(&FLog);
  Sequences.clear();
  Sequences.reserve(FFiles.size());
  for (const std::string& file : FFiles) {
    loader.LoadFromFile(file, true);
    // One entry is added per file whether it loaded or not, which keeps Sequences[i] matched to
    // FFiles[i].
    Sequences.push_back(loader.Bases());
    platform::UI().ProcessMessages();
    if (Cancelled && Cancelled()) return false;
  }
  return true;
}

void TDereplicator::PlaceGroups(const TDereplicatorSettings& Settings,
                                const std::vector<std::vector<size_t>>& Groups) {
  for (const std::vector<size_t>& group : Groups) {
    // Groups hold ascending indices of the sorted list, so the front is the first file by name. It
    // alone is copied or moved; the others stay in place and are only listed.
    const std::string& first = FFiles[group.front()];
    FLog.AddEmptyRow();
    FLog.AddWarn(first);
    const bool placed = Settings.Move
                            ? foundation::MoveFileToFolder(first, Settings.OutputFolder, true)
                            : foundation::CopyFileToFolder(first, Settings.OutputFolder, true);
    if (!placed)
      FLog.AddError((Settings.Move ? "Cannot move the file to " : "Cannot copy the file to ") +
                    Settings.OutputFolder);
    for (size_t k = 1; k < group.size(); ++k)
      FLog.AddInfo("  -> " + FFiles[group[k]] + "\t\t" + " <DUPLICATE>");
  }
}

TDereplicationResult TDereplicator::Run(const TDereplicatorSettings& Settings) {
  FFiles.clear();
  if (!foundation::DirectoryExistMsg(Settings.InputFolder)) return TDereplicationResult::Stopped;
  if (!PrepareOutputFolder(Settings)) return TDereplicationResult::Stopped;
  FFiles = foundation::ListFilesOf(Settings.InputFolder, Settings.Masks, true, false);
  if (FFiles.size() < 2) {
    foundation::ShowError("The input folder contains less than two " + Settings.FilterText + "!");
    return TDereplicationResult::Stopped;
  }
  std::sort(FFiles.begin(), FFiles.end(), NameLess);

  if (OnStarted) OnStarted();
  const auto start = std::chrono::steady_clock::now();
  FLog.AddEmptyRow();
  FLog.AddBold("DEREPLICATION STARTED:");

  std::vector<std::string> sequences;
  if (!ReadSequences(sequences)) {
    // Files not compared yet would all count as unique: stop before anything is placed.
    FLog.AddEmptyRow();
    FLog.AddWarn(kDereplicationCancelled);
    return TDereplicationResult::Cancelled;
  }
  PlaceGroups(Settings, GroupIdenticalSequences(sequences));

  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const std::string report =
      foundation::TrailPathDelimiter(Settings.InputFolder) + kGroupingReportName;
  FLog.AddInfo("\r\n___________________");
  FLog.AddEmptyRow();
  FLog.AddInfo("Done in " + foundation::FormatRealDigits(1, true, seconds) + " sec.");
  FLog.AddImpo("Report saved as: " + report);
  try {
    // Saving comes last, after the closing lines have been logged. If it fails, the files are
    // already placed, so the error is logged and the result is still Done.
    FLog.SaveAsRtfFile(report);
  } catch (const foundation::EFileError& e) {
    FLog.AddError(e.what());
  }
  return TDereplicationResult::Done;
}

} // namespace dnawelto
