/*
 * Carries the usage counters from one run to the next through a section of the INI file.
 * StartSession notes the start time and calls LoadFromFile, whose false result marks a first run.
 * SaveToFile measures the session from that start time, so StartSession has to come first.
 * GetUsageStatsAsText formats what is in memory and reads nothing from the file.
 */
#include "apps/dnawelto/ui/UsageStats.h"

#include "foundation/ccINIFile.h"
#include "platform/Clock.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace dnawelto {
namespace {

constexpr const char* kSection = "UsageStatistics";

} // namespace

void RUsageStats::StartSession() {
  SessionStart = platform::Now();
  // With nothing stored, the installation date is the moment the session began and this start is
  // number 1.
  if (!LoadFromFile()) {
    Instalat = platform::ToDateTime(SessionStart);
    NumarRulari = 1;
  }
}

bool RUsageStats::LoadFromFile() {
  foundation::TQuarnIniFile ini(kSection);
  if (!ini.SectionExists(kSection)) return false;
  Instalat = ini.ReadDateEx("Instalat", 0);
  NumarRulari = static_cast<uint16_t>(ini.Read("NumarRulari", 0));
  RunTimeTotal = ini.Read("TimpRulare", 0);
  ContigsSaved = ini.Read("CoSaved", 0);
  ContigsAtempt = ini.Read("CoAtempt", 0);
  ContigsBtch = ini.Read("CoGram", 0);
  TotalBatch = static_cast<uint16_t>(ini.Read("TotGram", 0));
  AllTools = static_cast<uint16_t>(ini.Read("AllTools", 0));
  SeqConvert = static_cast<uint16_t>(ini.Read("SeqConvert", 0));
  SingleFiles = static_cast<uint16_t>(ini.Read("SingleFiles", 0));
  // Raised after the read so that the current start is included: a stored 4 becomes 5 here and
  // reaches the file with the next SaveToFile.
  ++NumarRulari;
  return true;
}

void RUsageStats::SaveToFile() {
  // SessionStart stays where it is, so a second call in the same session would add the earlier
  // minutes again.
  const double minutes =
      std::chrono::duration<double>(platform::Now() - SessionStart).count() / 60.0;
  // A session of 150 seconds is 2.5 minutes and adds 2; one of 210 seconds is 3.5 and adds 4.
  RunTimeTotal += static_cast<int32_t>(std::nearbyint(minutes)); // the default mode: halves to even
  foundation::TQuarnIniFile ini(kSection);
  ini.WriteDateEx("Instalat", Instalat);
  ini.Write("NumarRulari", static_cast<int>(NumarRulari));
  ini.Write("TimpRulare", RunTimeTotal);
  ini.Write("CoSaved", ContigsSaved);
  ini.Write("CoAtempt", ContigsAtempt);
  ini.Write("CoGram", ContigsBtch);
  ini.Write("TotGram", static_cast<int>(TotalBatch));
  ini.Write("AllTools", static_cast<int>(AllTools));
  ini.Write("SeqConvert", static_cast<int>(SeqConvert));
  ini.Write("SingleFiles", static_cast<int>(SingleFiles));
}

std::string RUsageStats::GetUsageStatsAsText() const {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
      platform::FromDateTime(Instalat).time_since_epoch());
  // The conversion gives local time, so the day shown is that of the user's time zone.
  const QDate date = QDateTime::fromSecsSinceEpoch(seconds.count()).date();
  const std::string installed =
      QLocale::system().toString(date, QLocale::ShortFormat).toStdString();
  const auto n = [](long long v) { return std::to_string(v); };
  return "Installed on: " + installed + "\r\n" + "Total run time: " + n(RunTimeTotal) + " min" +
         "\r\n" + "Contigs assembled (manual): " + n(ContigsSaved) + "\r\n" +
         "Contig assembly attempts: " + n(ContigsAtempt) + "\r\n" +
         "Contigs assembled (batch): " + n(ContigsBtch) + "\r\n" +
         "Batch sequence processing: " + n(SeqConvert) + "\r\n" +
         "Chromas/sequences open: " + n(SingleFiles) + "\r\n" +
         "Total batch jobs: " + n(TotalBatch) + "\r\n" + "Total tools usage: " + n(AllTools) +
         "\r\n" + "Total starts: " + n(NumarRulari);
}

} // namespace dnawelto
