/*
 * Moves the service settings between the INI file and the running program. Load fills the struct
 * from the "Services" section and Save writes the same keys back. ApplyLimits then sets
 * program-wide values in foundation, while ApplyTo copies addresses into a single task, so a later
 * change of the settings reaches that task only through another call.
 */
#include "apps/pipeline/PipelineSettings.h"

#include "apps/pipeline/Genome.h"
#include "apps/pipeline/PhastSend.h"
#include "apps/pipeline/eUtilsTask.h"
#include "foundation/ciInternet.h"
#include "platform/IniFile.h"

#include <algorithm>

namespace pipeline {
namespace {

std::string WithoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/')
    url.pop_back();
  return url;
}

} // namespace

void TPipelineSettings::Load(const platform::IniFile& ini) {
  // A missing key sets its field to the built-in default, whatever the struct held before the
  // call.
  EUtilitiesUrl =
      WithoutTrailingSlash(ini.ReadString(kServicesSection, "EUtilities", kDefaultEUtilitiesUrl));
  NcbiFtpUrl =
      WithoutTrailingSlash(ini.ReadString(kServicesSection, "NcbiFtp", kDefaultNcbiFtpUrl));
  NcbiContact = ini.ReadString(kServicesSection, "NcbiContact", kDefaultNcbiContact);
  PhastUrl = WithoutTrailingSlash(ini.ReadString(kServicesSection, "Phast", ""));
  BlastBinFolder = ini.ReadString(kServicesSection, "BlastBinFolder", "");
  InternetTestUrl =
      ini.ReadString(kServicesSection, "InternetTest", foundation::kDefaultInternetTestPage);
  // A negative number in the file becomes 0, which means no limit.
  DownloadTimeLimitSec =
      std::max(0, ini.ReadInteger(kServicesSection, "DownloadTimeLimit",
                                  static_cast<int>(kDefaultDownloadTimeLimitSec)));
}

void TPipelineSettings::Save(platform::IniFile& ini) const {
  ini.WriteString(kServicesSection, "EUtilities", EUtilitiesUrl);
  ini.WriteString(kServicesSection, "NcbiFtp", NcbiFtpUrl);
  ini.WriteString(kServicesSection, "NcbiContact", NcbiContact);
  ini.WriteString(kServicesSection, "Phast", PhastUrl);
  ini.WriteString(kServicesSection, "BlastBinFolder", BlastBinFolder);
  ini.WriteString(kServicesSection, "InternetTest", InternetTestUrl);
  ini.WriteInteger(kServicesSection, "DownloadTimeLimit", static_cast<int>(DownloadTimeLimitSec));
}

void TPipelineSettings::ApplyLimits() const {
  foundation::HttpLimits().TotalTimeoutSec = DownloadTimeLimitSec;
  foundation::SetInternetTestPage(InternetTestUrl);
}

void TPipelineSettings::ApplyTo(TTask& Task) const {
  // Each cast also matches classes derived from the named one; a task of no listed kind is left
  // unchanged.
  if (auto* eutils = dynamic_cast<TeUtilsTask*>(&Task)) {
    eutils->EUtilitiesUrl = EUtilitiesUrl;
    eutils->NcbiContact = NcbiContact;
  } else if (auto* genome = dynamic_cast<TGenome*>(&Task)) {
    genome->NcbiFtpUrl = NcbiFtpUrl;
  } else if (auto* send = dynamic_cast<TPhastSend*>(&Task)) {
    send->PhastUrl = PhastUrl;
  }
}

} // namespace pipeline
