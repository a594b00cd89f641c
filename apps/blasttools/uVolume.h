#pragma once
// One volume of a BLAST database: a compressed archive ("nt.00.tar.gz") in NCBI's database folder,
// with how far its download and unpacking have come.
#include <cstdint>
#include <string>

namespace foundation {
class TQuarnMemStream;
}

namespace blasttools {

class TBlastFile;

// True for a name that may come from the server's listing: letters, digits, '.', '_', '+' and
// '-' only, ending in ".tar.gz" (so it stays one plain file name in the temporary folder).
bool IsVolumeName(const std::string& Name);

class TVolume {
public:
  explicit TVolume(TBlastFile* aParent) : Parent(aParent) {}

  TBlastFile* Parent; // not owned
  std::string Name;
  int64_t Size = 0;
  bool DownComplete = false;
  bool Unpacked = false;
  double DateDownloaded = 0;

  void ResetVolume();

  // Paths in the catalogue's temporary folder: the archive, the tar file (the name without its
  // last extension) and the extractor's two logs.
  std::string ArchivePath() const;
  std::string TarPath() const;

  // Fetches the archive (continuing a partial one) and checks its size and its published MD5;
  // false (logged) when it is not complete afterwards. The client must be connected.
  bool Download();
  // Unpacks a downloaded archive into the database folder; false (logged, or silently when there
  // is nothing to unpack) when it is not unpacked afterwards.
  bool Unpack();

  void WriteToStream(foundation::TQuarnMemStream& Stream) const;
  // Raises on a damaged block (see TBlastKelvane::LoadFromFile).
  void ReadFromStream(foundation::TQuarnMemStream& Stream);

private:
  bool VerifyChecksum();
  bool EnoughSpaceToUnpack();
  // One run of the extractor (archive into folder, its output into the log file); false
  // (logged) when it could not run, refused the archive or was stopped.
  bool ExtractStep(const std::string& Archive, const std::string& Folder,
                   const std::string& LogFile, const std::string& NotStartedMessage);
};

} // namespace blasttools
