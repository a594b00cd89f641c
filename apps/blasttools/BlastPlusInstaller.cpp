/*
 * Finds, downloads, verifies and installs the BLAST+ archive for this machine.
 * CheckForLatestVersion has to come first, because it fills FtpFile, FtpFileSize and FInstallers,
 * which DownloadInstaller needs; UnpackAndRegister then works on the file left in TempFolder. The
 * two network steps each open their own FTP session and close it on leaving. Most failures are
 * logged and returned as false or an empty string, while EInstallError reports a listing or a
 * choice that gives nothing to install. The free functions hold the rules for platform, name and
 * version.
 */
#include "apps/blasttools/BlastPlusInstaller.h"

#include "apps/pipeline/TorvaneCommon.h"
#include "download/FtpClient.h"
#include "download/Md5.h"
#include "download/SevenZip.h"
#include "foundation-legacy/FoundationServices.h"
#include "foundation-legacy/RamLog.h"
#include "foundation-legacy/StringList.h"
#include "foundation/cvStringGrid.h"
#include "platform/ConsoleRunner.h"
#include "platform/Folders.h"
#include "platform/Registry.h"

#include <sys/utsname.h>

#include <algorithm>
#include <cctype>
#include <ctime>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace blasttools {
namespace {

std::string Lower(std::string text) {
  // The unsigned char parameter matters, since tolower is undefined for negative char values other
  // than EOF.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Gives the day in the machine's local time zone, so it can differ from the UTC day. Zero and
// negative times count as unknown and give an empty text.
std::string ShortDate(int64_t utcSeconds) {
  if (utcSeconds <= 0) return "";
  const std::time_t t = static_cast<std::time_t>(utcSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

// Reads at most the first 4096 bytes, which bounds the memory used whatever the server sent. A
// file that cannot be opened leaves gcount at 0 and so gives an empty text.
std::string ReadSmallFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::string text;
  text.resize(4096);
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<size_t>(in.gcount()));
  return text;
}

// Errors are dropped on purpose: this is used for clean-up, where a path that does not exist is no
// problem. Folders go with all their contents.
void RemoveQuietly(const fs::path& path) {
  std::error_code ec;
  fs::remove_all(path, ec);
}

// The extractor's log, line by line, into the program log.
void AddLogLines(legacy::TRamLog& log, const std::string& fileName) {
  std::ifstream in(fileName, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) log.AddHint(line);
  }
}

// Each step connects anew and disconnects at its end, however it ends.
struct TDisconnectAtEnd {
  download::TFtpClient& ftp;
  ~TDisconnectAtEnd() {
    // The connection may have failed or been closed already, so the state is asked first.
    if (ftp.Connected()) ftp.Disconnect();
  }
};

} // namespace

// The result is matched against archive names by FilterInstallers, so it must be spelled as it
// appears in them. Both common spellings of each machine name are accepted.
std::string PlatformTag() {
  utsname name{};
  if (::uname(&name) != 0) return "";
  const std::string machine = name.machine;
  if (machine == "x86_64" || machine == "amd64") return "x64-linux";
  if (machine == "aarch64" || machine == "arm64") return "aarch64-linux";
  return "";
}

std::vector<download::TFtpItem> FilterInstallers(const std::vector<download::TFtpItem>& Listing,
                                                 const std::string& PlatformTag) {
  std::vector<download::TFtpItem> kept;
  // Every name contains the empty string, so without this return an unsupported machine would be
  // offered the archives of all platforms.
  if (PlatformTag.empty()) return kept;
  const std::string tag = Lower(PlatformTag);
  for (const download::TFtpItem& item : Listing) {
    const std::string name = Lower(item.Name);
    // For x64-linux, "ncbi-blast-2.16.0+-x64-linux.tar.gz" passes, while the same name with ".md5"
    // added fails the ending test. The name check uses the original spelling, because that is what
    // later becomes part of a local path.
    if (Contains(name, "blast") && Contains(name, tag) && name.ends_with(".tar.gz") &&
        !Contains(name, "md5") && download::IsSafeFtpName(item.Name))
      kept.push_back(item);
  }
  return kept;
}

// A single pass that keeps the greatest name so far; the strict comparison leaves the first of
// equal names chosen. Comparing numbers rather than characters puts 2.16.0 above 2.9.0, which
// plain text order would reverse.
int ChooseInstaller(const std::vector<download::TFtpItem>& Installers) {
  int chosen = -1;
  for (size_t i = 0; i < Installers.size(); ++i)
    if (chosen < 0 ||
        foundation::gridutil::CompareLogical(Installers[i].Name, Installers[chosen].Name) > 0)
      chosen = static_cast<int>(i);
  return chosen;
}

std::string BlastKeyOfFolder(const std::string& TopFolder) {
  constexpr std::string_view prefix = "ncbi-blast-";
  // The size test guarantees at least one character after the prefix, which version.front() below
  // relies on.
  if (!TopFolder.starts_with(prefix) || TopFolder.size() == prefix.size()) return "";
  const std::string version = TopFolder.substr(prefix.size());
  if (!std::isdigit(static_cast<unsigned char>(version.front()))) return "";
  // The version becomes one level of a key path, so slashes and backslashes are refused along with
  // everything else outside this set.
  for (char c : version)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '+' && c != '-') return "";
  return "blast-" + version;
}

// Runs the program found on the PATH and cuts the word after "blastn:" from its output. For
// "blastn: 2.12.0+" and a line end, from moves from 7 to 8, end stops at 15, and the 7 characters
// between are returned. A non-zero exit code or output without the marker gives an empty text.
std::string BlastnVersionOnPath() {
  const fs::path blastn = platform::FindProgramOnPath("blastn");
  if (blastn.empty()) return "";
  int code = -1;
  const std::string text =
      platform::ConsoleRunner::RunAndCapture({blastn.string(), "-version"}, code, 20000);
  // "blastn: 2.12.0+"
  const size_t colon = text.find("blastn:");
  if (code != 0 || colon == std::string::npos) return "";
  size_t from = colon + 7;
  while (from < text.size() && text[from] == ' ')
    ++from;
  size_t end = from;
  while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
    ++end;
  return text.substr(from, end - from);
}

TBlastPlusInstaller::TBlastPlusInstaller(download::TFtpClient& Ftp, legacy::TRamLog& Log)
    : FFtp(Ftp), FLog(Log) {}

// Only logs and changes no state. The key store is asked first, and blastn is run for its version
// only when no key is recorded there.
void TBlastPlusInstaller::ReportBlastInstall() {
  const std::string key = pipeline::GetLatestBlastKey();
  std::string folder;
  if (!key.empty()) {
    folder = pipeline::GetBlastInstallFolder();
    FLog.AddInfo(key + " was detected in your computer.");
  } else if (const std::string version = BlastnVersionOnPath(); !version.empty()) {
    folder = pipeline::FindProgramFolderOnPath("blastn");
    FLog.AddInfo("BLAST+ " + version + " was detected in your computer.");
  } else {
    FLog.AddInfo("Blast was not detected in your computer.");
  }
  FLog.AddInfo("Location: " + folder);
  // The package advice is shown only when neither source gave anything.
  if (key.empty() && folder.empty())
    FLog.AddHint("On Debian and Ubuntu the system's own package can be installed instead: " +
                 std::string(kAptAdvice));
  FLog.AddMsg("");
}

// Logs its own failures and returns false, so callers need not add a message. On success the
// session is open and kBlastPlusFolder is known to exist.
bool TBlastPlusInstaller::Connect() {
  if (FFtp.Connected()) return true;
  FLog.AddVerb("Connecting to " + FFtp.Host);
  if (!FFtp.Connect()) {
    FLog.AddError(FFtp.LastError());
    FLog.AddError(FFtp.Host + kBlastPlusFolder);
    FLog.AddInfo("Please make sure your firewall/antivirus program is not blocking the Internet "
                 "access.");
    return false;
  }
  try {
    FFtp.ChangeFolder(kBlastPlusFolder);
  } catch (const download::EFtpError& e) {
    FLog.AddError(e.what());
    // Leaving the session open would make the next call return true at the top without having
    // checked the folder.
    FFtp.Disconnect();
    return false;
  }
  FLog.AddVerb(FFtp.ResumeSupported() ? "Resume is supported by the server"
                                      : "Resume not supported by the server");
  return true;
}

bool TBlastPlusInstaller::CheckForLatestVersion() {
  // Declared before Connect so that each return and each exception below closes the session.
  const TDisconnectAtEnd disconnect{FFtp};
  // The earlier result is cleared before anything can fail; after a failed check DownloadInstaller
  // then raises an error instead of fetching an old choice.
  FtpFile.clear();
  FtpFileSize = -1;
  FInstallers.clear();
  if (!Connect()) return false;
  std::vector<download::TFtpItem> listing;
  try {
    listing = FFtp.List(kBlastPlusFolder);
  } catch (const download::EFtpError& e) {
    throw EInstallError(std::string("Cannot get FTP list of files! ") + e.what());
  }
  // A listing with fewer than two entries is treated as a failed one.
  if (listing.size() < 2) throw EInstallError("Cannot get FTP list of files!");
  FInstallers = FilterInstallers(listing, PlatformTag());
  if (FInstallers.empty()) throw EInstallError("No installers left after filtering!");
  // Logged from the end of the listing to its start; the choice below does not depend on this
  // order.
  for (auto it = FInstallers.rbegin(); it != FInstallers.rend(); ++it) {
    FLog.AddInfo("Latest Blast installer found online is: ");
    FLog.AddInfo("  " + it->Name + " - " + ShortDate(it->Modified) + " (" +
                 legacy::FormatBytes(1, it->Size) + ")");
  }
  const int chosen = ChooseInstaller(FInstallers);
  if (chosen < 0) return false;
  FtpFile = FInstallers[chosen].Name;
  FtpFileSize = FInstallers[chosen].Size;
  FLog.AddMsg("");
  FLog.AddInfo("Press \"Download & install\" to retrieve: " + FtpFile);
  FLog.AddInfo("File will be downloaded to: " + InstallerTempPath());
  return true;
}

// Plain concatenation, which is why TempFolder needs its trailing '/'. The result changes whenever
// FtpFile does.
std::string TBlastPlusInstaller::InstallerTempPath() const { return TempFolder + FtpFile; }

// The size is compared before the checksum, so a short file is rejected without another request to
// the server. Returning true means that the archive has passed both checks and lies at
// InstallerTempPath.
bool TBlastPlusInstaller::DownloadInstaller() {
  const TDisconnectAtEnd disconnect{FFtp};
  if (FtpFile.empty() || FInstallers.empty())
    throw EInstallError("Could not detect any Linux installer!");
  if (!Connect()) return false;
  const std::string archive = InstallerTempPath();
  FLog.AddInfo("Downloading " + FtpFile + " (" + legacy::FormatBytes(1, FtpFileSize) + ")");
  try {
    FFtp.Download(kBlastPlusFolder, FtpFile, archive);
  } catch (const download::EFtpError& e) {
    FLog.AddError(FtpFile + " download failed: " + e.what());
    return false;
  }
  std::error_code ec;
  const auto size = fs::file_size(archive, ec);
  // The expected size comes from the listing read by CheckForLatestVersion. When ec is set, size
  // holds no usable value, so ec is tested first.
  if (ec || static_cast<int64_t>(size) != FtpFileSize) {
    FLog.AddError("Incomplete download!");
    RemoveQuietly(archive);
    return false;
  }
  if (!VerifyChecksum(archive)) {
    RemoveQuietly(archive);
    return false;
  }
  return true;
}

// Uses the session that DownloadInstaller has opened, and leaves deleting a rejected archive to
// it. A checksum that is missing, unreadable or different counts as a failure alike.
bool TBlastPlusInstaller::VerifyChecksum(const std::string& Archive) {
  const std::string sumFile = Archive + ".md5";
  try {
    FFtp.Download(kBlastPlusFolder, FtpFile + ".md5", sumFile);
  } catch (const download::EFtpError& e) {
    // Without the published checksum the archive cannot be trusted.
    FLog.AddError("Cannot fetch the checksum " + FtpFile + ".md5: " + e.what());
    FLog.AddError("The download is not verified and will not be installed.");
    return false;
  }
  const std::string expected = download::Md5FromChecksumText(ReadSmallFile(sumFile));
  // Removed before the result is judged, so the small file stays behind on neither outcome.
  RemoveQuietly(sumFile);
  if (expected.empty()) {
    FLog.AddError("The checksum file " + FtpFile + ".md5 cannot be read.");
    return false;
  }
  if (download::Md5OfFile(Archive) != expected) {
    FLog.AddError(FtpFile + " is damaged: its MD5 checksum does not match the server's. It is "
                            "not installed.");
    return false;
  }
  FLog.AddInfo("MD5 checksum verified: " + FtpFile);
  return true;
}

// Works in two passes, first the tar out of the gzip file and then the tree out of the tar. The
// programs move to their final folder only after the layout has been checked, and the key is
// written last, so it is not recorded for a failed move. It does not repeat the checksum test and
// therefore relies on DownloadInstaller having returned true.
std::string TBlastPlusInstaller::UnpackAndRegister() {
  const std::string archive = InstallerTempPath();
  const std::string sevenZip = SevenZip.empty() ? download::FindSevenZip() : SevenZip;
  if (sevenZip.empty()) {
    FLog.AddError("The 7-Zip extractor (7za) was not found.");
    return "";
  }
  std::error_code ec;
  fs::create_directories(InstallRoot, ec);
  // Unpacked into a fresh folder first, so a failed run leaves no half installation behind.
  const fs::path staging = fs::path(InstallRoot) / (".unpack-" + FtpFile);
  const fs::path tarFolder = fs::path(TempFolder) / (".tar-" + FtpFile);
  // A run that was killed may have left these folders behind, and old entries would upset the
  // search for the tar and the count of top folders.
  RemoveQuietly(staging);
  RemoveQuietly(tarFolder);
  fs::create_directories(staging, ec);
  fs::create_directories(tarFolder, ec);
  // Removes both work folders on each return below. After a successful rename the programs are no
  // longer in staging, so they are not touched.
  struct TCleanUp {
    fs::path a, b;
    ~TCleanUp() {
      RemoveQuietly(a);
      RemoveQuietly(b);
    }
  } cleanUp{staging, tarFolder};

  FLog.AddInfo("Unpacking " + FtpFile + "...");
  const auto step = [&](const std::string& from, const fs::path& to, bool tree) {
    // The log goes to tarFolder in both passes. In staging it would count as a second top entry,
    // and its extension keeps it out of the search for the tar.
    const std::string logFile = (tarFolder / "unpack.log").string();
    std::string reason;
    const auto status =
        tree ? download::ExtractTree(sevenZip, from, to.string() + "/", logFile, StopCheck, reason)
             : download::ExtractFlat(sevenZip, from, to.string() + "/", logFile, StopCheck, reason);
    switch (status) {
    case download::TExtractStatus::NotStarted:
      FLog.AddError("Cannot execute unpack command: " + reason);
      return false;
    case download::TExtractStatus::Refused:
      FLog.AddError("Cannot unpack file: " + from + " (" + reason + ")");
      return false;
    case download::TExtractStatus::Stopped:
      FLog.AddWarn("Unpacking stopped by the user: " + FtpFile);
      return false;
    case download::TExtractStatus::Extracted:
      break;
    }
    // The status Extracted alone is not enough; the extractor's log decides whether the pass
    // succeeded.
    if (!download::ExtractorSucceeded(logFile)) {
      FLog.AddError("Cannot unpack file: " + from);
      AddLogLines(FLog, logFile);
      return false;
    }
    return true;
  };
  if (!step(archive, tarFolder, false)) return "";
  std::string tar;
  for (const auto& entry : fs::directory_iterator(tarFolder, ec))
    if (entry.path().extension() == ".tar") tar = entry.path().string();
  if (tar.empty()) {
    FLog.AddError("Cannot unpack file: " + archive + " (no tar archive inside)");
    return "";
  }
  if (!step(tar, staging, true)) return "";

  // The archive holds one folder "ncbi-blast-<version>" with the programs in "bin".
  std::vector<fs::path> top;
  for (const auto& entry : fs::directory_iterator(staging, ec))
    top.push_back(entry.path());
  // With no entry or several, folderName stays empty and so does key; the test below then stops
  // before it reaches top.front().
  const std::string folderName = top.size() == 1 ? top.front().filename().string() : "";
  // The folder names the version recorded in the key store, so it must be the archive's own.
  const std::string key =
      FtpFile.starts_with(folderName + "-") ? BlastKeyOfFolder(folderName) : std::string();
  if (key.empty() || !fs::is_directory(top.front() / "bin", ec)) {
    FLog.AddError("Unexpected archive layout in " + FtpFile +
                  ": one folder \"ncbi-blast-<version>\" with \"bin\" inside was expected.");
    return "";
  }
  const fs::path target = fs::path(InstallRoot) / folderName;
  if (fs::exists(target, ec)) {
    FLog.AddWarn("Replacing the earlier copy in " + target.string());
    RemoveQuietly(target);
  }
  fs::rename(top.front(), target, ec);
  if (ec) {
    FLog.AddError("Cannot move the programs to " + target.string() + ": " + ec.message());
    return "";
  }
  const std::string folder = platform::WithTrailingDelimiter(target).string();
  platform::Registry registry;
  if (!registry.OpenKey(std::string("\\") + pipeline::kNcbiRegKey + "\\" + key, true) ||
      !registry.WriteString("", folder)) {
    FLog.AddError("Cannot record the installation in the key store: " + key);
    return "";
  }
  // The archive is deleted only once the installation is recorded, so after an earlier failure it
  // is still there for another try.
  RemoveQuietly(archive);
  FLog.AddPath("BLAST+ installed to " + folder);
  FLog.AddHint("Done");
  return folder;
}

// A relative XDG_DATA_HOME is ignored, as the XDG rules ask. With "/data" the result is
// "/data/ncbi-blast/".
std::string DefaultInstallRoot() {
  const char* data = std::getenv("XDG_DATA_HOME");
  fs::path root = data && *data == '/' ? fs::path(data) : platform::HomeFolder() / ".local/share";
  return platform::WithTrailingDelimiter(root / "ncbi-blast").string();
}

} // namespace blasttools
