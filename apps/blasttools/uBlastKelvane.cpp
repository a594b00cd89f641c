/*
 * Builds the catalogue from the server's listing, updates it, saves and restores it as bytes, and
 * runs the downloads. GetFtpFileList fills FListing, and both BuildFileList and CheckForUpdates
 * turn that listing into volumes through TBlastFile::BuildVolumes. ResumeDownload then checks for
 * updates, unpacks and downloads one marked database after another over the shared FTP client. Log
 * and FTP have to be set before databases are added, as Add copies both pointers into each one.
 * The recursive lock lets methods that hold it call others that take it.
 */
#include "apps/blasttools/uBlastKelvane.h"

#include "apps/blasttools/NcbiFtp.h"
#include "download/FtpClient.h"
#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/RamLog.h"
#include "foundation/ccIO.h"
#include "foundation/cmStreamMem.h"
#include "platform/Assert.h"
#include "platform/Clock.h"

#include <array>
#include <cctype>
#include <chrono>
#include <thread>

namespace blasttools {
namespace {

// Opens the resume file; LoadFromBytes refuses a file that begins differently, so changing this
// text shuts out the files already saved.
constexpr const char* kMagic = "Marvethune001";

// The position is the database ID. A new name needs kDatabaseCount raised with it: a count above
// the number of names leaves null pointers, which GetDbName would turn into a string.
constexpr std::array<const char*, kDatabaseCount> kDbNames = {"16SMicrobial",
                                                              "Representative_Genomes",
                                                              "cdd_delta",
                                                              "env_nr",
                                                              "env_nt",
                                                              "est",
                                                              "est_human",
                                                              "est_mouse",
                                                              "est_others",
                                                              "gss",
                                                              "htgs",
                                                              "human_genomic",
                                                              "nr",
                                                              "nt",
                                                              "other_genomic",
                                                              "pataa",
                                                              "patnt",
                                                              "pdbaa",
                                                              "pdbnt",
                                                              "refseq_genomic",
                                                              "refseq_protein",
                                                              "refseq_rna",
                                                              "sts",
                                                              "swissprot",
                                                              "taxdb",
                                                              "tsa_nt",
                                                              "vector",
                                                              "wgs"};

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

double ListingDate(int64_t utcSeconds) {
  if (utcSeconds <= 0) return 0;
  return platform::ToDateTime(std::chrono::system_clock::from_time_t(utcSeconds));
}

} // namespace

// Constructor and destructor are defined here because the header only declares TFtpItem, while the
// listing vector needs the complete type.
TBlastKelvane::TBlastKelvane()
    : FreeSpace(
          [](const std::filesystem::path& folder) { return foundation::DriveFreeSpace(folder); }) {}

TBlastKelvane::~TBlastKelvane() = default;

std::string TBlastKelvane::GetDbName(int ID) {
  if (ID < 0 || ID >= kDatabaseCount)
    throw std::out_of_range("Invalid DB ID: " + std::to_string(ID));
  return kDbNames[static_cast<size_t>(ID)];
}

// An exact, case-sensitive match, or null. The pointer survives sorting, which moves only the
// owning pointers, but not Clear.
TBlastFile* TBlastKelvane::Find(const std::string& Name) {
  for (auto& file : FFiles)
    if (file->Name == Name) return file.get();
  return nullptr;
}

TBlastFile& TBlastKelvane::Add() {
  auto lock = Lock();
  FFiles.push_back(std::make_unique<TBlastFile>(this));
  TBlastFile& file = *FFiles.back();
  file.Log = Log;
  file.FTP = FTP;
  return file;
}

void TBlastKelvane::Clear() {
  auto lock = Lock();
  // Reset before the databases are destroyed, so a reader that takes the lock afterwards finds
  // null and no dangling pointer.
  CurDBFile = nullptr;
  FFiles.clear();
}

// The new list is gathered in a local vector and published only at the end, so an error while
// listing leaves FListing untouched. The connection is closed on both paths.
bool TBlastKelvane::GetFtpFileList() {
  Log->AddVerb("Retrieving FTP file list...");
  bool listed = false;
  try {
    if (ConnectToNcbiFtp(*FTP, kBlastDbFolder, *Log)) {
      std::vector<download::TFtpItem> kept;
      int refused = 0;
      int undated = 0;
      for (download::TFtpItem& item : FTP->List(kBlastDbFolder)) {
        const std::string name = Lower(item.Name);
        if (!item.IsFile || name.find("tar.gz") == std::string::npos ||
            name.find("md5") != std::string::npos)
          continue;
        // Names come from the server and later become volume names, so one that fails the check is
        // logged and left out here.
        if (!IsVolumeName(item.Name)) {
          Log->AddWarn("Refused a volume name from the server: " + item.Name);
          ++refused;
          continue;
        }
        // A plain listing has no exact dates: the server is asked for each file's. A file it
        // cannot date stays in the listing without a date.
        if (item.Modified == 0 && FTP->Connected()) {
          try {
            item.Modified = FTP->ModifiedTime(kBlastDbFolder, item.Name);
          } catch (const download::EFtpError& e) {
            Log->AddWarn("No modification date for " + item.Name + ": " + e.what());
            ++undated;
          }
        }
        kept.push_back(std::move(item));
      }
      if (refused > 0)
        Log->AddWarn(std::to_string(refused) + " volume names from the server were refused.");
      if (undated > 0)
        Log->AddWarn(std::to_string(undated) + " volumes have no date from the server.");
      // Locked just for the swap, so the window is not held up during the network calls.
      auto lock = Lock();
      FListing = std::move(kept);
      listed = true;
    }
  } catch (const download::EFtpError& e) {
    Log->AddError("Cannot list the server's database folder: " + std::string(e.what()));
  }
  if (FTP->Connected()) {
    FTP->Disconnect();
    Log->AddHint("Disconnected");
  }
  if (!listed)
    Log->AddError("The database list could not be fetched from the server; the catalogue stays as "
                  "it was.");
  return listed;
}

void TBlastKelvane::BuildFileList() {
  platform::Assert(Log != nullptr, "The database catalogue has no log.");
  // Without a listing the catalogue built before (and its download state) stays.
  if (!GetFtpFileList()) return;
  // Taken after the listing has arrived and held to the end, so a reader using the lock sees the
  // old catalogue or the full new one, not a half-built list.
  auto lock = Lock();
  Clear();
  for (int id = 0; id < kDatabaseCount; ++id) {
    TBlastFile& file = Add();
    file.ID = id;
    file.Name = GetDbName(id);
    file.GetIt = false;
    file.DateOnFTP = 0;
    file.BuildVolumes();
  }
}

// A failed listing is not an error for the caller: the method returns and the databases keep their
// volumes and dates.
void TBlastKelvane::CheckForUpdates() {
  if (FFiles.empty()) throw std::runtime_error("The database list is empty!");
  if (!GetFtpFileList()) return;
  bool undated = false;
  for (auto& file : FFiles) {
    const std::string name = Lower(file->Name);
    for (const download::TFtpItem& item : FListing) {
      // Without a date there is nothing to compare, so the item cannot trigger an update.
      if (item.Modified == 0) {
        undated = true;
        continue;
      }
      const double date = ListingDate(item.Modified);
      // Strictly newer: an equal date keeps the volumes and their download state. For a stored
      // date of 10, an item dated 12 updates the database and one dated 10 does not.
      if (Lower(item.Name).starts_with(name) && date > file->DateOnFTP) {
        auto lock = Lock();
        file->DateOnFTP = date;
        file->UpdateAvailable = true;
        // Replaces the volumes, so the changed database is downloaded again. It also raises
        // DateOnFTP to the newest date among the names it matches, so later items no newer than
        // that do not rebuild it again.
        file->BuildVolumes();
      }
    }
  }
  if (undated)
    Log->AddError("Something is really odd here. The server does not support ModifiedAvail");
  Log->AddVerb("Done checking for updates.");
}

void TBlastKelvane::ResumeDownload() {
  // Comes first so that a database changed on the server loses its complete state before the loop
  // below decides what to skip. It throws when the catalogue is empty.
  CheckForUpdates();
  // Covers every database, marked or not, so volumes fetched by an earlier run are unpacked even
  // if their database needs no download now.
  for (auto& file : FFiles) {
    if (DownloadAborted) break;
    file->UnpackAllVolumes();
  }
  int incomplete = 0;
  for (auto& file : FFiles) {
    if (DownloadAborted) {
      auto lock = Lock();
      CurDBFile = nullptr;
      break;
    }
    if (!file->GetIt) continue;
    if (file->DownloadComplete()) {
      Log->AddVerb("DB already up to date: " + file->Name);
      continue;
    }
    {
      // Set before the download so that CurrentPieceSize can reach the volume under way.
      auto lock = Lock();
      CurDBFile = file.get();
    }
    if (file->DownloadVolumes()) {
      // Tested because calling an empty std::function throws.
      if (OnDBComplete) OnDBComplete(this);
    } else if (!DownloadAborted) {
      // One database that failed does not cost the others.
      Log->AddError("Database not downloaded completely: " + file->Name);
      ++incomplete;
    }
  }
  if (incomplete > 0)
    Log->AddWarn(std::to_string(incomplete) +
                 " database(s) not downloaded completely; the next download continues them.");
}

// Puts the smallest remaining entry at position i by swapping: sizes 30, 10, 20 become 10, 30, 20
// and then 10, 20, 30. The quadratic cost is small here, 378 comparisons for 28 databases. Equal
// entries may change their relative order, and after a sort the position no longer tells the ID.
template <class Less> void TBlastKelvane::ExchangeSort(Less less) {
  auto lock = Lock();
  for (size_t i = 0; i < FFiles.size(); ++i)
    for (size_t j = i + 1; j < FFiles.size(); ++j)
      if (less(*FFiles[j], *FFiles[i])) std::swap(FFiles[i], FFiles[j]);
}

void TBlastKelvane::SortBySize() {
  ExchangeSort(
      [](const TBlastFile& a, const TBlastFile& b) { return a.TotalSize() < b.TotalSize(); });
}

void TBlastKelvane::SortByName() {
  ExchangeSort(
      [](const TBlastFile& a, const TBlastFile& b) { return Lower(a.Name) < Lower(b.Name); });
}

// Compares the status texts, so complete databases come first, then partial ones, then those not
// downloaded. Among partial ones "10 of" sorts before "2 of", as characters and not numbers are
// compared.
void TBlastKelvane::SortByStat() {
  ExchangeSort([](const TBlastFile& a, const TBlastFile& b) {
    return a.DownloadStatus() < b.DownloadStatus();
  });
}

int TBlastKelvane::TotalSelected() const {
  int count = 0;
  for (const auto& file : FFiles)
    count += file->GetIt ? 1 : 0;
  return count;
}

// Adds the full size of each marked database, including volumes already downloaded.
int64_t TBlastKelvane::TotalSize() const {
  int64_t total = 0;
  for (const auto& file : FFiles)
    if (file->GetIt) total += file->TotalSize();
  return total;
}

int64_t TBlastKelvane::CurrentPieceSize() const {
  // Held over both pointer tests and the read, since Clear and DeleteVolumes reset these pointers
  // and free the objects under the same lock.
  auto lock = Lock();
  if (!CurDBFile || !CurDBFile->CurVolume) return 0;
  return CurDBFile->CurVolume->Size;
}

std::string TBlastKelvane::SaveToBytes() const {
  // Held for the whole loop so that the count written and the databases after it agree.
  auto lock = Lock();
  foundation::TQuarnMemStream stream;
  stream.WriteStringA(kMagic);
  stream.WriteCardinal(static_cast<uint32_t>(FFiles.size()));
  for (const auto& file : FFiles)
    file->WriteToStream(stream);
  return std::string(reinterpret_cast<const char*>(stream.Memory()),
                     static_cast<size_t>(stream.Size()));
}

bool TBlastKelvane::SaveToFile(const std::filesystem::path& FileName) const {
  platform::Assert(!FileName.empty(), "No file name given for the resume file.");
  std::error_code ec;
  // The error code form of exists does not throw; a file that is missing or cannot be examined
  // skips the lock test, and the save itself then decides.
  if (std::filesystem::exists(FileName, ec) && legacy::FileIsLocked(FileName)) {
    legacy::ShowError("File is locked! " + FileName.string());
    return false;
  }
  // Taken as a copy first, so the catalogue's lock is not held during the disk write.
  const std::string bytes = SaveToBytes();
  foundation::TQuarnMemStream stream;
  stream.WriteBuffer(bytes.data(), bytes.size());
  try {
    // Through a temporary file and a rename: a failed save leaves the old file.
    stream.SaveToFile(FileName);
  } catch (const std::exception& e) {
    // Log may be null here, unlike in BuildFileList, which asserts it.
    if (Log) Log->AddError("Cannot save " + FileName.string() + ": " + e.what());
    return false;
  }
  return true;
}

void TBlastKelvane::LoadFromBytes(const std::string& Bytes) {
  Clear();
  foundation::TQuarnMemStream stream;
  stream.WriteBuffer(Bytes.data(), Bytes.size());
  stream.SetPosition(0);
  const std::string magic = kMagic;
  // The text is stored behind its length, so the first integer must be 13. The size test makes
  // sure that integer can be read, and a wrong length stops the condition before any characters
  // are read.
  if (stream.Size() < 8 || stream.ReadInteger() != static_cast<int32_t>(magic.size()) ||
      stream.ReadCharactersA(static_cast<int64_t>(magic.size())) != magic)
    throw EResumeFileError("Unsupported file!");
  const uint32_t count = stream.ReadCardinal();
  // A database takes at least 19 bytes: a count beyond the bytes left is damage.
  platform::Assert(count <= stream.Size() / 19, "Invalid database count: " + std::to_string(count));
  for (uint32_t i = 0; i < count; ++i) {
    TBlastFile& file = Add();
    file.ReadFromStream(stream);
    file.FTP = FTP;
  }
}

void TBlastKelvane::LoadFromFile(const std::filesystem::path& FileName) {
  foundation::TQuarnMemStream stream;
  // Read before LoadFromBytes clears the catalogue, so a file that cannot be read leaves the
  // current databases in place.
  stream.LoadFromFile(FileName);
  LoadFromBytes(std::string(reinterpret_cast<const char*>(stream.Memory()),
                            static_cast<size_t>(stream.Size())));
}

// Sleeps in 20 ms steps, so an abort during the 3000 ms reconnect wait is noticed after about one
// step. With Ms at 0 it only reports the flag.
bool TBlastKelvane::WaitUnlessAborted(int Ms) const {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Ms);
  while (std::chrono::steady_clock::now() < end) {
    if (DownloadAborted) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Tested once more, as the abort may arrive during the last sleep.
  return !DownloadAborted;
}

} // namespace blasttools
