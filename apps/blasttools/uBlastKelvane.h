#pragma once
// The catalogue of NCBI's BLAST databases: one TBlastFile per database of the name table, filled
// from the listing of the server's database folder, refreshed by comparing modification dates,
// kept across runs in the resume file "ResumeData.bin", and the download of the marked databases.
//
// The download runs on a worker thread: everything the window reads while it runs (the lists, the
// flags, the current database) is changed under Lock(), and the window's events are called on
// that thread (the window queues them to its own). DownloadAborted, set from any thread, stops
// the run at its next test; the window also aborts the client's transfer.
#include "apps/blasttools/uBlastFile.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace download {
struct TFtpItem;
}

namespace blasttools {

// A resume file that cannot be read ("Unsupported file!", "TBlastFile - Invalid file header").
class EResumeFileError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kResumeFileName = "ResumeData.bin";
// The databases of the name table (IDs 0 to 27).
inline constexpr int kDatabaseCount = 28;

class TBlastKelvane {
public:
  TBlastKelvane();
  ~TBlastKelvane();

  legacy::TRamLog* Log = nullptr;      // not owned
  download::TFtpClient* FTP = nullptr; // not owned
  TBlastFile* CurDBFile = nullptr;     // not owned
  // Folders with a trailing delimiter, set before each download.
  std::string TempFolder;
  std::string BlastDBFolder;
  // The 7-Zip extractor (download::FindSevenZip unless set).
  std::string SevenZip;
  std::atomic<bool> DownloadAborted{false};
  // Set with DownloadAborted when the program closes: the volume under way keeps what arrived
  // and continues at the next start (a Stop by the user starts it again from nothing).
  std::atomic<bool> KeepPartialVolume{false};
  // Called when a database has been downloaded completely (on the download's thread).
  std::function<void(TBlastKelvane* Sender)> OnDBComplete;
  // Called before and after each volume's transfer (on the download's thread).
  std::function<void(const TVolume& Volume)> OnWorkBegin;
  std::function<void(const TVolume& Volume)> OnWorkEnd;
  // Free bytes of the drive that holds a folder; the system's unless replaced (tests).
  std::function<int64_t(const std::filesystem::path& Folder)> FreeSpace;
  // The wait between connection attempts.
  int ReconnectDelayMs = 3000;

  static std::string GetDbName(int ID);

  int Count() const { return static_cast<int>(FFiles.size()); }
  TBlastFile& File(int i) { return *FFiles.at(static_cast<size_t>(i)); }
  const TBlastFile& File(int i) const { return *FFiles.at(static_cast<size_t>(i)); }
  TBlastFile* Find(const std::string& Name);
  TBlastFile& Add();
  void Clear();

  // Held while the lists and the download state change; the window holds it while it reads them.
  std::unique_lock<std::recursive_mutex> Lock() const {
    return std::unique_lock<std::recursive_mutex>(FLock);
  }

  // The server's volumes and checksum files ("tar.gz" names, "md5" left out), as the last
  // successful listing gave them.
  const std::vector<download::TFtpItem>& Listing() const { return FListing; }
  // Lists the server's database folder; false (logged, the previous listing kept) when the
  // server cannot be reached.
  bool GetFtpFileList();
  // A new catalogue from the server; without a listing the old catalogue stays (logged).
  void BuildFileList();
  void CheckForUpdates();
  // Downloads every marked database that is not complete.
  void ResumeDownload();

  void SortBySize();
  void SortByName();
  void SortByStat();
  int TotalSelected() const;
  int64_t TotalSize() const;
  int64_t CurrentPieceSize() const;

  // False when the file is locked (error box, the old file stays) or cannot be written (logged).
  bool SaveToFile(const std::filesystem::path& FileName) const;
  // Raises EResumeFileError, platform::EAssertionFailed or a read error on a damaged file; the
  // catalogue then holds what was read before.
  void LoadFromFile(const std::filesystem::path& FileName);
  // The bytes SaveToFile writes.
  std::string SaveToBytes() const;
  void LoadFromBytes(const std::string& Bytes);

  // Waits Ms milliseconds in short steps; false at once when the download is aborted.
  bool WaitUnlessAborted(int Ms) const;

private:
  template <class Less> void ExchangeSort(Less less);

  std::vector<std::unique_ptr<TBlastFile>> FFiles;
  std::vector<download::TFtpItem> FListing;
  mutable std::recursive_mutex FLock;
};

} // namespace blasttools
