/*
 * Opens the shared FTP session on demand and logs how it went. A failed connection is logged and
 * returned as false.
 */
#include "apps/blasttools/NcbiFtp.h"

#include "download/FtpClient.h"
#include "foundation-legacy/RamLog.h"

namespace blasttools {

bool ConnectToNcbiFtp(download::TFtpClient& FTP, const std::string& Folder, legacy::TRamLog& Log) {
  if (FTP.Connected()) return true;
  Log.AddVerb("Connecting to " + FTP.Host);
  if (!FTP.Connect()) {
    Log.AddError(FTP.LastError());
    Log.AddError(FTP.Host + Folder);
    Log.AddWarn("Please make sure your firewall/antivirus program is not blocking this program.");
    Log.AddWarn("Also notice that NCBI FTP server is often offline but usually not for a long "
                "time. Try again in a few minutes.");
    return false;
  }
  Log.AddHint("Connected to " + FTP.Host + kBlastDbFolder);
  // Not caught here, so a folder that cannot be entered reaches the caller as an exception and not
  // as false.
  FTP.ChangeFolder(Folder);
  Log.AddVerb(FTP.ResumeSupported() ? "Resume is supported by the server"
                                    : "Resume not supported by the server");
  return true;
}

} // namespace blasttools
