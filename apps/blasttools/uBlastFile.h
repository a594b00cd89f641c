#pragma once
// One BLAST database of the catalogue: its volumes on the server, whether the user wants it, and
// the dates of the server's copy and of the last complete download.
#include "apps/blasttools/uVolume.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace download {
class TFtpClient;
}
namespace legacy {
class TRamLog;
}

namespace blasttools {

class TBlastKelvane;

class TBlastFile {
public:
  explicit TBlastFile(TBlastKelvane* aParent);

  int32_t ID = -1;
  std::string Name;
  bool GetIt = false;
  legacy::TRamLog* Log = nullptr;      // not owned
  download::TFtpClient* FTP = nullptr; // not owned
  TBlastKelvane* Parent;               // not owned
  double DateOnFTP = 0;
  double DateDownloaded = 0;
  TVolume* CurVolume = nullptr; // not owned
  bool UpdateAvailable = false;

  int Count() const { return static_cast<int>(FVolumes.size()); }
  TVolume& Volume(int i) { return *FVolumes.at(static_cast<size_t>(i)); }
  const TVolume& Volume(int i) const { return *FVolumes.at(static_cast<size_t>(i)); }
  TVolume& AddVolume();
  void DeleteVolumes();

  // No current volume, no download date, every volume reset (the volumes stay).
  void Clear();
  // The volumes of the catalogue's last listing whose names begin with this database's name.
  void BuildVolumes();

  int DownloadedVolumes() const;
  bool DownloadComplete() const;
  bool Partial() const;
  int64_t TotalSize() const;
  bool DownloadIsOld() const;
  std::string DownloadStatus() const;
  bool DownloadAborted() const;
  const std::string& tempFolder() const;
  const std::string& blastDBFolder() const;

  // Downloads the missing volumes, then unpacks; false when a volume failed or the run was
  // stopped.
  bool DownloadVolumes();
  void UnpackAllVolumes();

  void WriteToStream(foundation::TQuarnMemStream& Stream) const;
  void ReadFromStream(foundation::TQuarnMemStream& Stream);

private:
  std::vector<std::unique_ptr<TVolume>> FVolumes;
};

} // namespace blasttools
