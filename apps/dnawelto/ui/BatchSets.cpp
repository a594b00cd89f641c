/*
 * Groups the input reads of a batch assembly into sets, either by sub-folder or by a key cut out
 * of the file names, and describes the outcome as text. The batch type and its settings are filled
 * in first, then the sets are made, and only then do the listing, name and folder queries have
 * something to report. Each grouping run starts by dropping the previous result. A set holds at
 * least two files; whatever stays alone goes to the unpaired list. Positions in names count
 * characters, not bytes, so names outside ASCII are cut cleanly.
 */
#include "apps/dnawelto/ui/BatchSets.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "platform/Assert.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

namespace dnawelto {

namespace {

// Count characters from the 1-based position Start, clamped to the text.
std::string CopyChars(const std::string& text, int Start, int Count) {
  const std::u32string chars = platform::Utf8ToU32(text);
  const int length = static_cast<int>(chars.size());
  // Raising Start does not shorten Count: Start 0 with Count 3 still returns characters 1 to 3.
  Start = std::max(Start, 1);
  if (Count <= 0 || Start > length) return {};
  // The count is cut to what remains: with 5 characters, Start 4 and Count 9, min(9, 2) leaves
  // characters 4 and 5.
  return platform::U32ToUtf8(std::u32string_view(chars).substr(
      static_cast<size_t>(Start - 1), static_cast<size_t>(std::min(Count, length - Start + 1))));
}

std::string NameOf(const std::string& path) {
  return std::filesystem::path(path).filename().string();
}

// The shown name of an entry: a folder (ending in '/') by its own name, a file without folder
// and extension.
std::string ShownName(const std::string& entry) {
  if (!entry.empty() && entry.back() == '/') return foundation::ExtractLastFolder(entry);
  return foundation::ExtractOnlyName(entry);
}

} // namespace

// The number is added to Path each time, not to the previous try, so suffixes do not pile up: with
// "a.fa" and "a (2).fa" among the inputs the result is "a (3).fa". Paths are compared as exact
// text and the disk is not looked at, so an existing file that is not an input keeps its name in
// the result.
std::string NameBesideInputs(const std::string& Path, const std::vector<std::string>& Inputs) {
  std::string name = Path;
  for (int copy = 2; std::find(Inputs.begin(), Inputs.end(), name) != Inputs.end(); ++copy)
    name = foundation::AppendToFileName(Path, " (" + std::to_string(copy) + ")");
  return name;
}

// Clears only the results; the folder, filter and pattern settings stay for the next run.
void TBatchSets::ResetSets() {
  TotalSets = 0;
  UnPaired.clear();
  Sets.clear();
}

// An unsupported batch type throws before anything is reset, so the earlier sets survive the
// exception.
void TBatchSets::MakeSets() {
  if (BatchType == assembly::baBatchFold)
    SetsFromFolders();
  else if (BatchType == assembly::baBatchPtrn)
    SetsFromPattern();
  else
    throw std::runtime_error("MakeSets - Invalid batch type!");
}

void TBatchSets::SetsFromFolders() {
  ResetSets();
  // The reset came first, so a missing folder leaves empty results rather than those of the
  // previous run.
  if (!foundation::FolderExists(InputFolder)) return;
  platform::Assert(!Filter.empty(), "Invalid filter!");
  std::vector<std::string> folders = foundation::ListSubFolders(InputFolder, true, false);
  // The file system lists in no particular order; sets follow the names.
  std::sort(folders.begin(), folders.end());
  for (const std::string& folder : folders) {
    std::vector<std::string> files = foundation::ListFilesOf(folder, Filter, true, false);
    // Sorting also decides which file is first in the set, and that file supplies the set's name
    // and folder.
    std::sort(files.begin(), files.end());
    if (files.size() < 2) {
      UnPaired.push_back(foundation::TrailPathDelimiter(folder));
    } else {
      Sets.push_back(std::move(files));
      ++TotalSets;
    }
  }
}

void TBatchSets::SetsFromPattern() {
  ResetSets();
  if (!InputFiles || SelStart <= 0 || SelStart == SelStop) return;
  // Works on a copy, because names are removed as they are grouped and the caller's list must stay
  // as it is.
  std::vector<std::string> work(InputFiles->begin(), InputFiles->end());
  while (!work.empty()) {
    const std::string first = work.front();
    work.erase(work.begin());
    const std::string key = PatternGetFixedPart(NameOf(first));
    // A name without the key (no separator, too short) pairs with nothing: grouping all such
    // names under the empty key would assemble unrelated reads together.
    bool found = false;
    if (!key.empty()) {
      // Going backwards lets erase remove an entry without shifting those still to be visited. The
      // matches therefore join in reverse: a list of a1, a2, a3 with one common key gives the set
      // a1, a3, a2.
      for (int i = static_cast<int>(work.size()) - 1; i >= 0; --i) {
        if (PatternGetFixedPart(NameOf(work[static_cast<size_t>(i)])) != key) continue;
        if (!found) {
          // The set is opened at the first match, so a file without a partner never leaves a set
          // of one behind.
          Sets.push_back({first});
          ++TotalSets;
          found = true;
        }
        Sets.back().push_back(work[static_cast<size_t>(i)]);
        work.erase(work.begin() + i);
      }
    }
    if (!found) UnPaired.push_back(first);
  }
}

// In fixed mode SelStop is exclusive: SelStart 3 and SelStop 6 take characters 3, 4 and 5 of the
// name without its extension.
std::string TBatchSets::PatternGetFixedPart(const std::string& FileName) const {
  if (PatternType == ptFixed)
    return CopyChars(foundation::ExtractOnlyName(FileName), SelStart, SelStop - SelStart);
  return PatLocation == plStart ? GetPart1(FileName) : GetPart2(FileName);
}

namespace {
// 1-based character position of Separator in Name ignoring case; 0 when absent or empty.
int SeparatorPos(const std::string& Separator, const std::string& Name) {
  if (Separator.empty()) return 0;
  return foundation::PosInsensitive(Separator, Name);
}
} // namespace

// The key runs up to and including the separator's first character: "ab_F.scf" with "_" has p = 3
// and gives "ab_". Without a separator p is 0 and the key is empty, which leaves the file
// unpaired.
std::string TBatchSets::GetPart1(const std::string& FileName) const {
  const int p = SeparatorPos(Separator, FileName);
  return CopyChars(FileName, 1, p);
}

// The key starts just after the whole separator and leaves out the extension: for "ab_F.scf" with
// "_", p = 3, so the copy starts at character 4 and gives "F". The large count is cut by CopyChars
// to the end of the name.
std::string TBatchSets::GetPart2(const std::string& FileName) const {
  const int p = SeparatorPos(Separator, FileName);
  return CopyChars(foundation::ExtractOnlyName(FileName),
                   p + static_cast<int>(platform::CharCount(Separator)), 7777);
}

std::vector<std::string> TBatchSets::ShowSets() const {
  std::vector<std::string> lines;
  if (Sets.empty()) {
    lines.emplace_back("No paires detected.");
  } else {
    for (size_t s = 0; s < Sets.size(); ++s) {
      // The divider goes in front of every set but the first, so none trails the list.
      if (s > 0) lines.emplace_back(" ---");
      for (const std::string& file : Sets[s])
        lines.push_back("    " + foundation::ExtractOnlyName(file));
    }
  }
  if (!UnPaired.empty()) {
    lines.emplace_back(" ");
    lines.emplace_back("Unpaired: ");
    for (const std::string& entry : UnPaired)
      lines.push_back("    " + ShownName(entry));
  }
  return lines;
}

std::string TBatchSets::ShowSetsS() const {
  std::string text;
  for (const std::string& line : ShowSets())
    text += line + "\r\n";
  return text;
}

void TBatchSets::CheckSetIndex(int Index) const {
  // The range is tested first because the second check already indexes Sets with this value.
  platform::Assert(Index >= 0 && Index < static_cast<int>(Sets.size()),
                   "Invalid set index: " + std::to_string(Index));
  platform::Assert(Sets[static_cast<size_t>(Index)].size() >= 2,
                   "A set needs at least two files: " + std::to_string(Index));
}

std::string TBatchSets::GetSetName(int Index) const {
  CheckSetIndex(Index);
  const std::string& first = Sets[static_cast<size_t>(Index)].front();
  const std::string name = BatchType == assembly::baBatchFold ? foundation::ExtractLastFolder(first)
                                                              : foundation::ExtractOnlyName(first);
  // Index counts from 0 but the shown number from 1, so the set at index 0 is number 1.
  return "Set " + foundation::LeadingZeros(std::to_string(Index + 1), 99) + " " + name;
}

std::string TBatchSets::GetSetFolder(int Index) const {
  CheckSetIndex(Index);
  // Only the first file counts. Pattern keys come from names alone, so the other files of such a
  // set may lie in different folders.
  return foundation::ExtractFolder(Sets[static_cast<size_t>(Index)].front(), true);
}

} // namespace dnawelto
