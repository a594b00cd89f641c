/*
 * Keeps one database's volume list and drives its download: the list is built from the catalogue's
 * listing or read from the resume stream, then each incomplete volume is fetched over one FTP
 * client and all are unpacked. Completeness and status are computed from the volumes' flags on
 * each call, so no separate total can go stale. Changes to the list and to CurVolume are made
 * under the parent's lock, which is recursive, so a method holding it can call another that takes
 * it. Log, FTP and Parent must be set before a download starts.
 */
#include "apps/blasttools/uBlastFile.h"

#include "apps/blasttools/NcbiFtp.h"
#include "apps/blasttools/uBlastKelvane.h"
#include "download/FtpClient.h"
#include "foundation-legacy/RamLog.h"
#include "foundation/cmStreamMem.h"
#include "platform/Assert.h"
#include "platform/Clock.h"

#include <chrono>

namespace blasttools {
namespace {

// Written at the start of each database block and compared on reading; changing it makes existing
// resume files fail with EResumeFileError.
constexpr const char* kFileHeader = "\r\nTBlastFile001";

// Zero stands for "no date" throughout: such an item can never raise DateOnFTP, which starts at 0
// too.
double ListingDate(int64_t utcSeconds) {
  if (utcSeconds <= 0) return 0;
  return platform::ToDateTime(std::chrono::system_clock::from_time_t(utcSeconds));
}

} // namespace

TBlastFile::TBlastFile(TBlastKelvane* aParent) : Parent(aParent) {}

// The list holds pointers, so the returned reference stays valid when later additions make the
// vector grow; it ends with DeleteVolumes.
TVolume& TBlastFile::AddVolume() {
  auto lock = Parent->Lock();
  FVolumes.push_back(std::make_unique<TVolume>(this));
  return *FVolumes.back();
}

void TBlastFile::DeleteVolumes() {
  auto lock = Parent->Lock();
  // Cleared before the volumes are destroyed, since CurrentPieceSize follows this pointer under
  // the same lock.
  CurVolume = nullptr;
  FVolumes.clear();
}

void TBlastFile::Clear() {
  auto lock = Parent->Lock();
  CurVolume = nullptr;
  DateDownloaded = 0;
  for (auto& volume : FVolumes)
    volume->ResetVolume();
}

void TBlastFile::BuildVolumes() {
  const auto& listing = Parent->Listing();
  // Without a listing (the server could not be reached) the volumes known so far stay.
  if (listing.empty()) {
    Log->AddWarn("No database list from the server; the volumes of " + Name + " are kept.");
    return;
  }
  auto lock = Parent->Lock();
  // The new volumes start without the old ones' download state, so a rebuilt database counts as
  // not downloaded.
  DeleteVolumes();
  for (const download::TFtpItem& item : listing) {
    if (!item.Name.starts_with(Name) || item.Name.ends_with(".md5")) continue;
    TVolume& volume = AddVolume();
    volume.Name = item.Name;
    volume.Size = item.Size;
    const double date = ListingDate(item.Modified);
    // Keeps the newest date: volumes dated 10, 12 and 11 leave 12. The value held before is never
    // lowered.
    if (date > DateOnFTP) DateOnFTP = date;
  }
  if (FVolumes.empty()) Log->AddError("No volumes were found for this database on server: " + Name);
}

int TBlastFile::DownloadedVolumes() const {
  int count = 0;
  for (const auto& volume : FVolumes)
    count += volume->DownComplete ? 1 : 0;
  return count;
}

// A database without volumes is not complete, although 0 of 0 would match.
bool TBlastFile::DownloadComplete() const {
  return !FVolumes.empty() && DownloadedVolumes() == Count();
}

bool TBlastFile::Partial() const {
  const int done = DownloadedVolumes();
  return done > 0 && done < Count();
}

int64_t TBlastFile::TotalSize() const {
  int64_t total = 0;
  for (const auto& volume : FVolumes)
    total += volume->Size;
  return total;
}

bool TBlastFile::DownloadIsOld() const {
  // A volume date of 0 means no download and is skipped. With DateOnFTP 12, volumes dated 0 and 12
  // are not old, but one dated 11 is.
  for (const auto& volume : FVolumes)
    if (volume->DateDownloaded > 0 && volume->DateDownloaded < DateOnFTP) return true;
  return false;
}

std::string TBlastFile::DownloadStatus() const {
  const int done = DownloadedVolumes();
  // Tested before the comparison with Count(), so a database with no volumes reads as not
  // downloaded.
  if (done == 0) return "Not downloaded";
  if (done == Count()) return "Download complete";
  return "Download partial (" + std::to_string(done) + " of " + std::to_string(Count()) +
         " volumes";
}

bool TBlastFile::DownloadAborted() const { return Parent->DownloadAborted; }
const std::string& TBlastFile::tempFolder() const { return Parent->TempFolder; }
const std::string& TBlastFile::blastDBFolder() const { return Parent->BlastDBFolder; }

bool TBlastFile::DownloadVolumes() {
  platform::Assert(GetIt, "Internal error. Trying to download a DB that was not marked for "
                          "download.");
  platform::Assert(FTP != nullptr, "The database has no FTP client.");
  platform::Assert(!FTP->Connected(), "FTP connection already open!");
  const auto disconnect = [this] {
    if (FTP->Connected()) {
      FTP->Disconnect();
      Log->AddHint("Disconnected");
    }
  };
  bool result = true;
  for (int i = 0; i < Count(); ++i) {
    TVolume& volume = Volume(i);
    {
      auto lock = Parent->Lock();
      CurVolume = &volume;
    }
    // Skipped before connecting, so a database whose volumes are all complete goes on to unpacking
    // without opening a connection.
    if (volume.DownComplete) continue;
    // Retries without a limit on attempts; only an abort, noticed here or during the wait, ends
    // the loop.
    while (!ConnectToNcbiFtp(*FTP, kBlastDbFolder, *Log)) {
      if (DownloadAborted() || !Parent->WaitUnlessAborted(Parent->ReconnectDelayMs)) {
        Log->AddWarn("Cannot connect to NCBI");
        return false;
      }
    }
    // A stopped run leaves no connection open: the next download starts with a fresh one.
    if (DownloadAborted()) {
      Log->AddWarn("User abort on: " + volume.Name);
      disconnect();
      return false;
    }
    // One failed volume does not stop the others, but the database is not complete then.
    if (!volume.Download()) result = false;
    if (DownloadAborted()) {
      disconnect();
      return false;
    }
  }
  // Checks every volume and not just this run's, so the date is set also when earlier runs fetched
  // some of them.
  if (DownloadComplete()) {
    auto lock = Parent->Lock();
    DateDownloaded = platform::NowAsDateTime();
  }
  disconnect();
  // Reached after failed volumes too: the others are still unpacked, and the result remains false.
  UnpackAllVolumes();
  return result;
}

void TBlastFile::UnpackAllVolumes() {
  for (int i = 0; i < Count(); ++i) {
    if (DownloadAborted()) return;
    Volume(i).Unpack();
  }
}

// Layout: block length, block, volume count, then each volume's own data. The block is built apart
// because its length must be written ahead of it.
void TBlastFile::WriteToStream(foundation::TQuarnMemStream& Stream) const {
  foundation::TQuarnMemStream block;
  block.WriteStringA(kFileHeader);
  block.WriteInteger(ID);
  block.WriteStringU(Name);
  block.WriteByte(GetIt ? 1 : 0);
  block.WriteDate(DateOnFTP);
  block.WriteDate(DateDownloaded);
  // ReadFromStream reads this integer and the string after it and drops both, so the two methods
  // must change together.
  block.WriteInteger(0);
  block.WriteStringU("");
  Stream.WriteCardinal(static_cast<uint32_t>(block.Size()));
  Stream.WriteBuffer(block.Memory(), static_cast<size_t>(block.Size()));
  Stream.WriteCardinal(static_cast<uint32_t>(FVolumes.size()));
  for (const auto& volume : FVolumes)
    volume->WriteToStream(Stream);
}

void TBlastFile::ReadFromStream(foundation::TQuarnMemStream& Stream) {
  Clear();
  DeleteVolumes();
  const uint32_t length = Stream.ReadCardinal();
  // Checked before the length is used to read, so a damaged value cannot ask for a huge block.
  platform::Assert(length >= 11 && length <= 4999,
                   "Invalid database block length: " + std::to_string(length));
  foundation::TQuarnMemStream block;
  const std::string bytes = Stream.ReadCharactersA(length);
  block.WriteBuffer(bytes.data(), bytes.size());
  // Writing left the position at the end; reading has to start at the front.
  block.SetPosition(0);
  if (block.ReadStringA() != kFileHeader)
    throw EResumeFileError("TBlastFile - Invalid file header");
  ID = block.ReadInteger();
  Name = block.ReadStringU();
  GetIt = block.ReadByte() != 0;
  DateOnFTP = block.ReadDate();
  DateDownloaded = block.ReadDate();
  block.ReadInteger();
  block.ReadStringU();
  const uint32_t volumes = Stream.ReadCardinal();
  // Each volume takes at least its length and 21 bytes: a count beyond the bytes left is damage.
  platform::Assert(volumes <= Stream.Size() / 25,
                   "Invalid volume count: " + std::to_string(volumes));
  for (uint32_t i = 0; i < volumes; ++i)
    AddVolume().ReadFromStream(Stream);
}

} // namespace blasttools
