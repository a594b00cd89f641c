#include "apps/pipeline/PipelineSettings.h"

#include "platform/IniFile.h"

namespace pipeline {
namespace {

std::string WithoutTrailingSlash(std::string url) {
  while (!url.empty() && url.back() == '/')
    url.pop_back();
  return url;
}

} // namespace

void TPipelineSettings::Load(const platform::IniFile& ini) {
  EUtilitiesUrl =
      WithoutTrailingSlash(ini.ReadString(kServicesSection, "EUtilities", kDefaultEUtilitiesUrl));
  NcbiFtpUrl =
      WithoutTrailingSlash(ini.ReadString(kServicesSection, "NcbiFtp", kDefaultNcbiFtpUrl));
  NcbiContact = ini.ReadString(kServicesSection, "NcbiContact", kDefaultNcbiContact);
  PhastUrl = WithoutTrailingSlash(ini.ReadString(kServicesSection, "Phast", ""));
  BlastBinFolder = ini.ReadString(kServicesSection, "BlastBinFolder", "");
}

void TPipelineSettings::Save(platform::IniFile& ini) const {
  ini.WriteString(kServicesSection, "EUtilities", EUtilitiesUrl);
  ini.WriteString(kServicesSection, "NcbiFtp", NcbiFtpUrl);
  ini.WriteString(kServicesSection, "NcbiContact", NcbiContact);
  ini.WriteString(kServicesSection, "Phast", PhastUrl);
  ini.WriteString(kServicesSection, "BlastBinFolder", BlastBinFolder);
}

} // namespace pipeline
