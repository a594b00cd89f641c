/*
 * Takes one archive from the FTP server to usable database files and records how far it came.
 * Download must succeed first, since Unpack returns at once unless DownComplete is set; Unpack
 * then runs the extractor twice, from archive to tar and from tar to database files. The log, FTP
 * client and folders come from Parent, the callbacks, abort flag and lock from Parent->Parent, so
 * both pointers must be set. Both methods do their slow work unlocked and take the catalogue's
 * lock just to change the state fields.
 */
#include "apps/blasttools/uVolume.h"

#include "apps/blasttools/NcbiFtp.h"
#include "apps/blasttools/uBlastFile.h"
#include "apps/blasttools/uBlastKelvane.h"
#include "download/FtpClient.h"
#include "download/Md5.h"
#include "download/SevenZip.h"
#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/RamLog.h"
#include "foundation/ccCore.h"
#include "foundation/cmStreamMem.h"
#include "platform/Assert.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace blasttools {
namespace {

// WriteToStream puts this text, leading CR LF included, at the start of a block and ReadFromStream
// demands an exact match, so changing it makes stored volumes unreadable.
constexpr const char* kVolumeHeader = "\r\nTVolume001";
// In bytes: 50 * 1024 * 1024 here and 35 * 1024 * 1024 below. They only choose the wording of the
// log message and limit nothing.
constexpr int64_t kLargeDownload = 52428800;
constexpr int64_t kLargeUnpack = 36700160;

// Gives -1 when the size cannot be read, so callers test for a missing file with "< 0".
int64_t FileSizeOf(const std::string& path) {
  std::error_code ec;
  const auto size = fs::file_size(path, ec);
  return ec ? -1 : static_cast<int64_t>(size);
}

// Errors are dropped: a missing file is fine, and one that cannot be deleted simply stays.
void RemoveFile(const std::string& path) {
  std::error_code ec;
  fs::remove(path, ec);
}

void AddFileLines(legacy::TRamLog& log, const std::string& fileName, int level) {
  std::error_code ec;
  if (!fs::is_regular_file(fileName, ec)) return;
  try {
    for (const std::string& line : legacy::FileToTSL(fileName))
      log.AddMsgLvl(line, level);
  } catch (const std::exception&) {
    // A log that cannot be read adds nothing.
  }
}

} // namespace

bool IsVolumeName(const std::string& Name) {
  constexpr std::string_view suffix = ".tar.gz";
  // The suffix alone is refused: ".tar.gz" has 7 characters and the name must be longer.
  if (Name.size() <= suffix.size() || Name.size() > 255 || !Name.ends_with(suffix)) return false;
  return std::all_of(Name.begin(), Name.end(), [](char c) {
    // The cast is needed because isalnum is undefined for negative values, which a plain char can
    // hold.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '+' ||
           c == '-';
  });
}

// Clears the record only: Name and Size stay, and files on disk are not touched. It takes no lock
// itself.
void TVolume::ResetVolume() {
  DownComplete = false;
  Unpacked = false;
  DateDownloaded = 0;
}

// Nothing is put between folder and name, so tempFolder() has to end with a separator.
std::string TVolume::ArchivePath() const { return Parent->tempFolder() + Name; }

// "nt.00.tar.gz" becomes "nt.00.tar", the name Unpack expects the first extraction to leave
// behind.
std::string TVolume::TarPath() const {
  const size_t dot = Name.rfind('.');
  return Parent->tempFolder() + (dot == std::string::npos ? Name : Name.substr(0, dot));
}

bool TVolume::Download() {
  platform::Assert(Parent != nullptr && Parent->Parent != nullptr, "The volume has no database.");
  TBlastKelvane& catalogue = *Parent->Parent;
  legacy::TRamLog& log = *Parent->Log;
  download::TFtpClient* ftp = Parent->FTP;
  platform::Assert(ftp != nullptr && ftp->Connected(), "Not connected to FTP!");
  // ReadFromStream stores a name unchecked, so it is tested here before it becomes part of a local
  // path and a remote request.
  if (!IsVolumeName(Name)) {
    log.AddError("Refused the volume name " + Name + ": not a plain archive name.");
    return false;
  }
  const std::string size = legacy::FormatBytes(1, Size);
  log.AddInfo(Size <= kLargeDownload
                  ? "Downloading " + Name + ". (" + size + ")"
                  : "Downloading " + Name + " (" + size + "-This may take a while).");
  const int64_t free = catalogue.FreeSpace(Parent->tempFolder());
  // A negative value does not stop the download. The whole Size is asked for, even when part of
  // the archive is already on disk.
  if (free >= 0 && free < Size) {
    log.AddError("Not enough free space to download " + Name + " - " + std::to_string(Size) +
                 " required.");
    return false;
  }
  log.AddVerb(ftp->Connected() ? "Still connected to FTP." : "Not connected to FTP.");

  const std::string archive = ArchivePath();
  if (catalogue.OnWorkBegin) catalogue.OnWorkBegin(*this);
  std::string failure;
  try {
    ftp->DownloadResume(kBlastDbFolder, Name, archive);
  } catch (const download::EFtpError& e) {
    // Keeping the text instead of returning here lets OnWorkEnd follow a failed transfer too.
    failure = e.what();
  }
  if (catalogue.OnWorkEnd) catalogue.OnWorkEnd(*this);
  // Tested before the failure text, so a transfer the user stopped is logged as stopped even if it
  // also raised an error.
  if (catalogue.DownloadAborted) {
    auto lock = catalogue.Lock();
    DownComplete = false;
    DateDownloaded = 0;
    if (catalogue.KeepPartialVolume) {
      log.AddWarn("Download interrupted: " + Name + "; it continues at the next download.");
      return false;
    }
    // A stopped volume starts again at the next download.
    RemoveFile(archive);
    log.AddWarn("Download stopped by the user: " + Name);
    return false;
  }
  if (!failure.empty()) {
    // What arrived stays in the temporary folder and is continued next time.
    log.AddError(Name + " download failed: " + failure);
    return false;
  }
  // A missing archive counts as -1 and fails here as well. The file is left in place.
  if (FileSizeOf(archive) != Size) {
    log.AddError(Name + " download failed! File size doesn't match. Try to reset data for this DB "
                        "or to search for updates.");
    return false;
  }
  // Fetching and hashing happen before the lock is taken, and the volume counts as complete only
  // once they have passed.
  if (!VerifyChecksum()) return false;
  auto lock = catalogue.Lock();
  DateDownloaded = platform::NowAsDateTime();
  DownComplete = true;
  return true;
}

bool TVolume::VerifyChecksum() {
  legacy::TRamLog& log = *Parent->Log;
  download::TFtpClient& ftp = *Parent->FTP;
  const std::string sumFile = ArchivePath() + ".md5";
  try {
    ftp.Download(kBlastDbFolder, Name + ".md5", sumFile);
  } catch (const download::EFtpError& e) {
    // The connection tells two failures apart: if it is lost the volume fails, if it still stands
    // the checksum file is taken as absent and the volume is accepted with a warning.
    if (!ftp.Connected()) {
      log.AddError("Cannot fetch the checksum of " + Name + ": " + e.what());
      return false;
    }
    log.AddWarn("The server has no checksum (.md5) for " + Name + "; the volume is not verified.");
    return true;
  }
  std::ifstream in(sumFile, std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Windows does not delete a file that is still open, and RemoveFile would hide that failure.
  in.close();
  RemoveFile(sumFile);
  const std::string expected = download::Md5FromChecksumText(text);
  if (expected.empty()) {
    log.AddError("The checksum file of " + Name + " cannot be read: " + Name + ".md5");
    return false;
  }
  if (download::Md5OfFile(ArchivePath()) != expected) {
    // A damaged copy cannot be continued: the next download fetches it whole.
    RemoveFile(ArchivePath());
    log.AddError(Name + " is damaged: its MD5 checksum does not match the server's. It will be "
                        "downloaded again.");
    return false;
  }
  log.AddVerb("MD5 checksum verified: " + Name);
  return true;
}

bool TVolume::EnoughSpaceToUnpack() {
  TBlastKelvane& catalogue = *Parent->Parent;
  // The tar file lands in the temporary folder, the database files in the database folder.
  for (const std::string& folder : {Parent->blastDBFolder(), Parent->tempFolder()}) {
    const int64_t free = catalogue.FreeSpace(folder);
    // Each folder needs three times the archive's size. With Size 100, 299 free gives 99 and is
    // refused, while 300 passes. Dividing the free space avoids overflow in Size * 3.
    if (free >= 0 && free / 3 < Size) {
      Parent->Log->AddWarn("Not enough free space to unpack " + Name + " in " + folder +
                           ". You need to free AT LEAST " + legacy::FormatBytes(1, Size));
      return false;
    }
  }
  return true;
}

// True means only that the extractor ran to its end; the caller must still ask ExtractorSucceeded
// about the log file.
bool TVolume::ExtractStep(const std::string& Archive, const std::string& Folder,
                          const std::string& LogFile, const std::string& NotStartedMessage) {
  TBlastKelvane& catalogue = *Parent->Parent;
  legacy::TRamLog& log = *Parent->Log;
  // A configured extractor path wins; the search is made only when none is set.
  const std::string sevenZip =
      catalogue.SevenZip.empty() ? download::FindSevenZip() : catalogue.SevenZip;
  std::string reason;
  // The extractor is given the same DownloadAborted flag that marks a stopped download, so one
  // stop request covers both stages.
  switch (download::ExtractFlat(
      sevenZip, Archive, Folder, LogFile, [&catalogue] { return catalogue.DownloadAborted.load(); },
      reason)) {
  case download::TExtractStatus::NotStarted:
    log.AddError(NotStartedMessage);
    return false;
  case download::TExtractStatus::Refused:
    log.AddError("Cannot unpack file: " + Archive + " (" + reason + ")");
    return false;
  case download::TExtractStatus::Stopped:
    log.AddWarn("Unpacking stopped by the user: " + Name);
    return false;
  case download::TExtractStatus::Extracted:
    break;
  }
  return true;
}

bool TVolume::Unpack() {
  if (!DownComplete || Unpacked) return false;
  TBlastKelvane& catalogue = *Parent->Parent;
  legacy::TRamLog& log = *Parent->Log;
  if (!IsVolumeName(Name)) {
    log.AddError("Refused the volume name " + Name + ": not a plain archive name.");
    return false;
  }
  log.AddInfo(Size <= kLargeUnpack ? "Unpacking database..."
                                   : "Unpacking database. This may take a while...");
  const std::string archive = ArchivePath();
  const std::string tar = TarPath();
  const std::string temp = Parent->tempFolder();
  const std::string dbFolder = Parent->blastDBFolder();
  if (FileSizeOf(archive) >= 0)
    log.AddVerb("Archive (GZ) size on FTP: " + std::to_string(Size) +
                ".  Size on disk: " + std::to_string(FileSizeOf(archive)));
  if (!EnoughSpaceToUnpack()) return false;
  if (FileSizeOf(archive) < 0) {
    log.AddError("Volume file does not exist: " + archive);
    return false;
  }
  const std::string gzLog = temp + "GZ.log";
  if (!ExtractStep(archive, temp, gzLog, "Cannot execute unpack command.")) return false;
  // On failure the archive and the log stay on disk, and the log's lines are copied at error
  // level.
  if (!download::ExtractorSucceeded(gzLog)) {
    log.AddError("Cannot unpack file: " + archive);
    log.AddWarn("Error details:");
    AddFileLines(log, gzLog, legacy::lvlErrors);
    return false;
  }
  AddFileLines(log, gzLog, legacy::lvlHints);
  // Deleting the archive now gives back its space before the second extraction writes the database
  // files.
  RemoveFile(archive);
  RemoveFile(gzLog);
  // The tar name was derived from the archive's name, not reported by the extractor, so its
  // presence is checked.
  if (FileSizeOf(tar) < 0) {
    log.AddError("Volume file does not exist: " + tar);
    return false;
  }

  const std::string tarLog = temp + "TAR.log";
  if (!ExtractStep(tar, dbFolder, tarLog, "Cannot extract file to " + dbFolder)) return false;
  log.AddPath("Database saved to " + dbFolder);
  bool result = false;
  if (download::ExtractorSucceeded(tarLog)) {
    AddFileLines(log, tarLog, legacy::lvlHints);
    RemoveFile(tar);
    RemoveFile(tarLog);
    result = true;
  } else {
    // The tar file and its log are kept in this case, and Unpacked ends up false.
    log.AddWarn("Cannot unpack file: " + tar);
    AddFileLines(log, tarLog, legacy::lvlHints);
  }
  auto lock = catalogue.Lock();
  Unpacked = result;
  return result;
}

void TVolume::WriteToStream(foundation::TQuarnMemStream& Stream) const {
  // The fields go into a separate block first because its length has to be written ahead of it.
  foundation::TQuarnMemStream block;
  block.WriteStringA(kVolumeHeader);
  block.WriteStringU(Name);
  block.WriteInt64(Size);
  block.WriteByte(DownComplete ? 1 : 0);
  block.WriteByte(Unpacked ? 1 : 0);
  block.WriteDate(DateDownloaded);
  // These two bytes and the 60 below are padding that ReadFromStream does not read, though the
  // block length counts them.
  block.WriteByte(0);
  block.WriteByte(0);
  const uint8_t reserved[60] = {};
  block.WriteBuffer(reserved, sizeof reserved);
  Stream.WriteCardinal(static_cast<uint32_t>(block.Size()));
  Stream.WriteBuffer(block.Memory(), static_cast<size_t>(block.Size()));
}

void TVolume::ReadFromStream(foundation::TQuarnMemStream& Stream) {
  const uint32_t length = Stream.ReadCardinal();
  // Both bounds are allowed. The check comes before the read, so a damaged length does not decide
  // how many bytes are taken.
  platform::Assert(length >= 21 && length <= 999,
                   "Invalid volume block length: " + std::to_string(length));
  foundation::TQuarnMemStream block;
  // The whole block is taken from Stream at once, which leaves Stream at the next item however
  // many fields are read below.
  const std::string bytes = Stream.ReadCharactersA(length);
  block.WriteBuffer(bytes.data(), bytes.size());
  // Writing left the position at the end, so it has to go back before reading.
  block.SetPosition(0);
  // Checked before the first field is assigned, so a wrong header leaves this volume as it was.
  if (block.ReadStringA() != kVolumeHeader) throw EResumeFileError("TVolume - Invalid file header");
  Name = block.ReadStringU();
  Size = block.ReadInt64();
  DownComplete = block.ReadByte() != 0;
  Unpacked = block.ReadByte() != 0;
  DateDownloaded = block.ReadDate();
}

} // namespace blasttools
