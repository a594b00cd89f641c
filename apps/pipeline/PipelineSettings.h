#pragma once
// Where the pipeline program finds the outside services and programs it uses: settings of its INI
// file, section "Services". The E-utilities default to their https address and the genome server
// to its ftp address; PHAST is not a public NCBI service, so its address is empty until the user
// sets one (the PHAST tasks then say that no server is set). Tests point the addresses at
// 127.0.0.1.
#include "foundation/ciInternet.h"

#include <string>

namespace platform {
class IniFile;
}

namespace pipeline {

class TTask;

inline constexpr const char* kServicesSection = "Services";
inline constexpr const char* kDefaultEUtilitiesUrl = "https://eutils.ncbi.nlm.nih.gov";
inline constexpr const char* kDefaultNcbiFtpUrl = "ftp://ftp.ncbi.nlm.nih.gov";
// NCBI's contact address, named in the messages about a server that is down or failing.
inline constexpr const char* kDefaultNcbiContact = "info@ncbi.nlm.nih.gov";
// The tool name that E-utilities requests carry when the user has set none.
inline constexpr const char* kDefaultNcbiToolName = "Quenby";
// The longest any one download may take (answers, result files, genome files), in seconds.
inline constexpr long kDefaultDownloadTimeLimitSec = 300;

struct TPipelineSettings {
  // Base address of the E-utilities; requests append "/entrez/eutils/...".
  std::string EUtilitiesUrl = kDefaultEUtilitiesUrl;
  // NCBI's genome server; the genome task appends "/genomes/all/..." and speaks FTP to its host
  // and port whatever the scheme.
  std::string NcbiFtpUrl = kDefaultNcbiFtpUrl;
  // Where NCBI can be reached when its server fails.
  std::string NcbiContact = kDefaultNcbiContact;
  // The PHAST service's address (scheme, host, port); the PHAST jobs append
  // "/cgi-bin/phage_command_line.cgi". Empty = not set.
  std::string PhastUrl;
  // The page that "Check Internet status" downloads ("InternetTest").
  std::string InternetTestUrl = foundation::kDefaultInternetTestPage;
  // The folder of the BLAST+ programs; empty = look it up (TorvaneCommon.h).
  std::string BlastBinFolder;
  // The overall limit of every download, in seconds ("DownloadTimeLimit"); 0 = none. A server
  // that sends a byte now and then passes the stall time-out but not this limit.
  long DownloadTimeLimitSec = kDefaultDownloadTimeLimitSec;

  // Missing keys keep the defaults; a trailing '/' of an address is dropped.
  void Load(const platform::IniFile& ini);
  void Save(platform::IniFile& ini) const;
  // Makes the download limit the program's (foundation::HttpLimits, which the web download and
  // the FTP client read), and the connection test's page.
  void ApplyLimits() const;
  // Points the task at the services it talks to (E-utilities, NCBI's FTP server, PHAST).
  void ApplyTo(TTask& Task) const;
};

} // namespace pipeline
