#pragma once
// The connection to NCBI's anonymous FTP server that the database catalogue and the downloads
// share: one client, connected on demand, its folder checked and its resume support logged.
#include <string>

namespace download {
class TFtpClient;
}
namespace legacy {
class TRamLog;
}

namespace blasttools {

// The databases' folder on the server.
inline constexpr const char* kBlastDbFolder = "/blast/db/";
// The default of the "NCBI FTP address" setting.
inline constexpr const char* kDefaultNcbiFtpAddress = "ftp://ftp.ncbi.nlm.nih.gov";

// Connects FTP when it is not connected (anonymous login to FTP.Host) and checks that Folder
// exists; true when connected afterwards. A connection that fails is logged with hints and
// gives false; a missing folder after a good login raises download::EFtpError. A client that is
// connected already returns true at once (the folder is not checked again).
bool ConnectToNcbiFtp(download::TFtpClient& FTP, const std::string& Folder, legacy::TRamLog& Log);

} // namespace blasttools
