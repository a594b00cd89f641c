/*
 * Collects folder entries in two stages: Execute empties the list and lets Scan walk the tree,
 * then erases what fits none of the masks. Scan passes each name through Add, which keeps FFiles
 * sorted at every moment. SetPath has to come before Execute, because an empty path ends the run
 * with an error box.
 */
#include "oldlib/FindFile.h"

#include "oldlib/OldRoutines.h"
#include "oldlib/OldStrings.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace fs = std::filesystem;

namespace oldlib {

namespace {

constexpr int DirectoryBit = 16;

// The cast is needed because std::tolower is undefined for negative values, which bytes from 128
// up have where char is signed.
char Low(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Low(x) < Low(y); });
}

// On a mismatch the last '*' swallows one more character and matching resumes behind it. "aab"
// against "*ab": 'a' fits, then 'b' fails on the second 'a', so the text restarts at index 1 and
// "ab" fits.
bool Match(const char* t, const char* m) {
  // Iterative wildcard match with one back-track point for the last '*'.
  const char *star = nullptr, *resume = nullptr;
  while (*t) {
    if (*m == '*') {
      star = m++;
      resume = t;
    } else if (*m == '?' || (*m && Low(*m) == Low(*t))) {
      ++m;
      ++t;
    } else if (star) {
      m = star + 1;
      t = ++resume;
    } else {
      return false;
    }
  }
  // Stars left over match the empty rest of the text.
  while (*m == '*')
    ++m;
  return *m == 0;
}

} // namespace

bool MatchesMask(const std::string& Text, const std::string& Mask) {
  return Match(Text.c_str(), Mask.c_str());
}

void TFindFile::SetPath(const std::string& Value) {
  FPath = TrailPathDelimiter(Value);
  if (!FolderExists(FPath)) MsgBugReport("TFindFile.setPath", "Path does not exist: " + Value);
}

void TFindFile::SetFileAttr(const std::vector<TFileAttrKind>& Attr) {
  // Indexed by TFileAttrKind, so the order must follow the enum. The default ffaAnyFile gives 63,
  // which becomes 47 once the directory bit is taken out while FShowFolders is off.
  static constexpr int bits[] = {1, 2, 4, 0, DirectoryBit, 32, 63};
  FAttrMask = 0;
  for (TFileAttrKind kind : Attr)
    FAttrMask |= bits[kind];
  if (!FShowFolders) FAttrMask &= ~DirectoryBit;
}

void TFindFile::Add(const std::string& Entry) {
  // lower_bound finds the first entry not less than Entry; if Entry is not less than it either,
  // the two are equal apart from letter case.
  const auto at = std::lower_bound(FFiles.begin(), FFiles.end(), Entry, LessIgnoringCase);
  if (at != FFiles.end() && !LessIgnoringCase(Entry, *at)) return; // a duplicate
  FFiles.insert(at, Entry);
}

// Folder must end with '/', since names are appended directly. Sub-folders are gathered first and
// visited after the loop, so no directory stays open during the recursion. A folder that cannot be
// opened adds no entries from inside it and raises no exception.
void TFindFile::Scan(const std::string& Folder) {
  std::error_code ec;
  std::vector<std::string> subFolders;
  const bool listFolders = (FAttrMask & DirectoryBit) != 0;
  if (listFolders) {
    Add(FullPath ? Folder + "." : ".");
    Add(FullPath ? Folder + ".." : "..");
  }
  for (fs::directory_iterator it(Folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    const bool isDir = it->is_directory(ec);
    if (isDir) {
      if (listFolders) Add(FullPath ? Folder + name : name);
      // Folders whose name begins with a dot may be listed but are not entered.
      if (!name.starts_with('.')) subFolders.push_back(Folder + name + "/");
    } else if (FAttrMask != 0) {
      Add(FullPath ? Folder + name : name);
    }
  }
  if (SearchSubFolders)
    for (const std::string& sub : subFolders)
      Scan(sub);
}

void TFindFile::Execute() {
  FFiles.clear();
  if (FPath.empty()) {
    ShowError("TFindFile-Path is empty");
    return;
  }
  Scan(FPath);
  // Taken as "everything": a name without a dot, such as "README", stays, though the wildcard
  // itself would demand a dot.
  if (FileMask == "*.*") return;
  const std::vector<std::string> masks = SplitToStringList(FileMask, ";");
  // An empty FileMask splits into no masks at all, so every entry is erased.
  std::erase_if(FFiles, [&](const std::string& entry) {
    return std::none_of(masks.begin(), masks.end(),
                        [&](const std::string& m) { return MatchesMask(entry, m); });
  });
}

} // namespace oldlib
