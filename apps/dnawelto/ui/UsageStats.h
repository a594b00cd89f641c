#pragma once
// Usage counters of the assembler, kept by the main window and stored in the section
// "UsageStatistics" of the program's INI file. The session is started and the stored counters
// loaded when the program starts, so every run adds to them instead of writing over them.
#include "platform/Clock.h"

#include <cstdint>
#include <string>

namespace dnawelto {

struct RUsageStats {
  double Instalat = 0; // date-time of the first run
  uint16_t NumarRulari = 0;
  int32_t RunTimeTotal = 0; // minutes
  platform::TimePoint SessionStart{};
  int32_t ContigsSaved = 0;
  int32_t ContigsAtempt = 0;
  int32_t ContigsBtch = 0;
  uint16_t TotalBatch = 0;
  uint16_t SeqConvert = 0;
  uint16_t AllTools = 0;
  uint16_t SingleFiles = 0;

  // At program start: the session begins now and the stored counters are loaded (a first run
  // gets its installation date); counts this start.
  void StartSession();
  // False when nothing is stored yet; else reads every counter and counts one more start.
  bool LoadFromFile();
  // Adds the session's minutes (rounded, halves to even) and writes every counter.
  void SaveToFile();
  std::string GetUsageStatsAsText() const;
};

} // namespace dnawelto
