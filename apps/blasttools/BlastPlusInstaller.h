#pragma once
// Ostrel's engine: reports the BLAST+ programs installed for the user, finds the newest BLAST+
// archive for this machine in NCBI's "LATEST" folder, downloads it with its published MD5
// checksum, verifies it and unpacks it into the user's data folder, then records the
// installation in the key store ("Software\NCBI\blast-<version>", default value = folder), where
// every BLAST tool looks first. Nothing downloaded is ever run.
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace download {
class TFtpClient;
struct TFtpItem;
} // namespace download
namespace legacy {
class TRamLog;
}

namespace blasttools {

// The BLAST+ archives' folder on the server.
inline constexpr const char* kBlastPlusFolder = "/blast/executables/blast+/LATEST/";
// What a user of a Debian system may run instead; shown, never run.
inline constexpr const char* kAptAdvice = "sudo apt install ncbi-blast+";

// A step that cannot go on; the text is for the user.
class EInstallError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// "x64-linux" on x86-64, "aarch64-linux" on 64-bit ARM; empty on machines NCBI builds nothing
// for.
std::string PlatformTag();

// The archives of a listing for PlatformTag, in listing order: names holding "blast", the tag and
// ".tar.gz" (case ignored), without "md5", plain file names only.
std::vector<download::TFtpItem> FilterInstallers(const std::vector<download::TFtpItem>& Listing,
                                                 const std::string& PlatformTag);
// Index of the greatest name (versions compared by their numbers); -1 for an empty list.
int ChooseInstaller(const std::vector<download::TFtpItem>& Installers);

// "blast-2.16.0+" of the archive's top folder "ncbi-blast-2.16.0+"; empty when the name is not
// of that form.
std::string BlastKeyOfFolder(const std::string& TopFolder);

// Where installations go: "ncbi-blast/" in the user's data folder ($XDG_DATA_HOME, else
// ~/.local/share), with a trailing '/'.
std::string DefaultInstallRoot();

// The version blastn on the PATH reports ("2.12.0+"); empty when there is none.
std::string BlastnVersionOnPath();

class TBlastPlusInstaller {
public:
  TBlastPlusInstaller(download::TFtpClient& Ftp, legacy::TRamLog& Log);

  // Where archives are downloaded to and where installations go (trailing '/'); set before use.
  std::string TempFolder;
  std::string InstallRoot;
  // The extractor; empty: download::FindSevenZip().
  std::string SevenZip;
  // Asked while unpacking; true stops it.
  std::function<bool()> StopCheck;

  // The chosen archive: its name on the server (empty until a check finds one) and size.
  std::string FtpFile;
  int64_t FtpFileSize = -1;

  // Logs the newest installation of the key store, else blastn on the PATH, else that none was
  // found with the advice for Debian systems.
  void ReportBlastInstall();

  // Connects, lists the folder, logs the archives for this machine and chooses the greatest.
  // False when the connection failed (logged); raises EInstallError for a listing that holds no
  // archive. Disconnects at its end.
  bool CheckForLatestVersion();

  // TempFolder + FtpFile.
  std::string InstallerTempPath() const;

  // Downloads FtpFile and its ".md5" and verifies size and checksum. False (logged) on any
  // failure; a download that fails its checks is deleted.
  bool DownloadInstaller();

  // Unpacks the verified archive below InstallRoot (its one top folder "ncbi-blast-<version>",
  // with the version of the archive's name) and writes the key store entry. Returns the
  // installation folder, empty on failure (logged).
  std::string UnpackAndRegister();

private:
  bool Connect();
  bool VerifyChecksum(const std::string& Archive);

  download::TFtpClient& FFtp;
  legacy::TRamLog& FLog;
  std::vector<download::TFtpItem> FInstallers;
};

} // namespace blasttools
