#pragma once
// The file operations on an open read file, each one sequential pass that copies reads into
// other files in the format of the output's extension: demultiplexing by barcode or by the
// multiplex ID of the read names, conversion, a range of reads, parts of a given size and compact
// FASTQ. Also the settings these operations share with the processing engine built on them.
// A read that the reader refuses is logged and left out; the count is logged at the end.
#include "foundation-legacy/NgCube.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

using legacy::TAdaptorPos;
using namespace legacy::adaptor_values;

class TCubeEx : public legacy::TNgCube {
public:
  TCubeEx();

  int RefreshEvery = 10000; // ms between progress reports (and abort tests)
  TAdaptorPos BarcodePos = apLeft;
  bool BarCodeClip = false;
  bool BarcodeRC = false;
  int AdaptorSlack = 0;

  // One file per barcode (BarCodes: barcode sequences), or per multiplex ID of the read names
  // when BarCodes is null. True when at least one read had a barcode (or a decoded ID).
  bool SplitMultiplex(const std::string& OutputFile, const std::vector<std::string>* BarCodes);
  bool Convert(const std::string& OutputFile);
  // Reads KeepFrom..KeepTo (1-based, both included).
  bool Cut(const std::string& OutputFile, uint32_t KeepFrom, uint32_t KeepTo);
  // Parts of ChunkSize reads, named OutputFile with 001, 002, ... before the extension.
  bool Cut(const std::string& OutputFile, int ChunkSize);
  bool SaveAsCompactFastQ(const std::string& OutputFile);

protected:
  // The reader's next read; null for a read it refused (logged and counted).
  legacy::TSample* NextRead();
  // Logs how many reads were refused in the pass, if any.
  void LogRefused();
  void StartClock();
  uint32_t ElapsedMs() const;
  // True when RefreshEvery ms have passed since the last report (which it then remembers).
  bool RefreshDue();
  int PercentRead() const;
  uint64_t FRefused = 0;

private:
  std::chrono::steady_clock::time_point FStart, FLastReport;
};

} // namespace quillon
