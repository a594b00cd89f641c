#pragma once
// Texts the workbench window shows: its caption and the file-details text of a processed file.
#include "apps/quillon/NGCubeProc.h"

#include <string>
#include <vector>

namespace quillon {

// Program + " v" + version, then " - " + Text when there is one, then " -  Mem: " + MemText
// when there is one.
std::string CaptionText(const std::string& Program, const std::string& Version,
                        const std::string& Text, const std::string& MemText);

struct RFileDetails {
  std::vector<std::string> Details;  // mmoDetails
  std::vector<std::string> Details2; // mmoDetails2 (SFF flow characters)
  bool Sff = false;                  // the second memo shows
  std::string EncodingText;          // FASTQ: "Detected encoding: <name>"
  std::string Hint;                  // SFF: whether the file is indexed
};
// The details of the engine's open file after a pass; FastRefresh: the kept reads are an
// estimate from every 50th read.
RFileDetails FileDetailsOf(const TCubeProces& Engine, bool FastRefresh);

} // namespace quillon
