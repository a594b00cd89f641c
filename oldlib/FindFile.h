#pragma once
// The recursive file finder of the oldest routine library: every entry of a folder (and its
// sub-folders) that passes the attribute mask and one of the wildcard masks, in a sorted list
// that ignores letter case and drops duplicates.
#include <string>
#include <vector>

namespace oldlib {

enum TFileAttrKind {
  ffaReadOnly,
  ffaHidden,
  ffaSysFile,
  ffaVolumeID,
  ffaDirectory,
  ffaArchive,
  ffaAnyFile
};

// Wildcards * and ?, letter case ignored, matched against the whole Text.
bool MatchesMask(const std::string& Text, const std::string& Mask);

class TFindFile {
public:
  TFindFile() { SetFileAttr({ffaAnyFile}); }

  const std::string& Path() const { return FPath; }
  // Stored with a trailing delimiter; a folder that does not exist is reported and kept.
  void SetPath(const std::string& Value);
  std::string FileMask = "*.*"; // several masks separated by ";"
  bool SearchSubFolders = true;
  bool FullPath = true;
  bool ShowFolders() const { return FShowFolders; }
  void SetShowFolders(bool Value) { FShowFolders = Value; }
  // Recomputes the attribute mask (the directory bit only while ShowFolders is on).
  void SetFileAttr(const std::vector<TFileAttrKind>& Attr);
  int AttrMask() const { return FAttrMask; }

  void Execute();
  const std::vector<std::string>& Files() const { return FFiles; }

private:
  std::string FPath;
  bool FShowFolders = false;
  int FAttrMask = 0;
  std::vector<std::string> FFiles;
  void Scan(const std::string& Folder);
  void Add(const std::string& Entry);
};

} // namespace oldlib
