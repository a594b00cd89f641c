#pragma once
// The work of the tool tabs on one engine of their own: the checks of their files before a run
// (on the window's thread, since they may ask the user), and the runs themselves, which may go
// on a worker thread (their messages go through platform::UI(), which shows them on the
// window's thread). No widgets.
#include "apps/quillon/NGCubeProc.h"

#include <cstdint>
#include <string>
#include <vector>

namespace quillon {

// What a run leaves for the status bar.
struct RToolOutcome {
  bool Ok = false;
  bool Aborted = false;
  std::string Status;      // status panel 4
  uint32_t TimeMs = 0;     // the engine's processing time
  int64_t CorrectedTo = 0; // a keep-range cut's new upper limit (0: unchanged)
};

struct RDemuxOptions {
  bool ByBarcodes = true; // else by the multiplex ID of the read names
  std::vector<std::string> Barcodes;
  bool ClipBarcode = false;
  legacy::TAdaptorPos Position = legacy::apLeft;
  bool BarcodeRC = false;
  int Slack = 6;
};

struct RCutOptions {
  bool KeepRange = false; // else parts of BlockSize reads
  int64_t From = 1, To = 100000, BlockSize = 100000;
};

struct RRemovalOptions {
  std::vector<std::string> Overrepresented; // "sequence,percent" lines
  float Cutoff = 0;                         // 0: by the contaminant list only
  bool UseContaminants = false;
  std::vector<std::string> Contaminants;
};

// Checks before a run; each shows its own message and answers false when the run must not start.
// Demultiplexing: neither file locked (input first).
bool CheckDemuxFiles(const std::string& Input, const std::string& Output);
// The others: the input exists, the output's folder exists or is made, neither file is locked.
bool CheckToolFiles(const std::string& Input, const std::string& Output);

// Opens the engine's reader; "Cannot open file <input>" (and the reason in the engine's log)
// when it cannot.
bool OpenToolInput(legacy::TNgCube& Engine, const std::string& Input);

// The runs. The engine's settings (buffers, encoding, filters) are already set.
RToolOutcome RunDemultiplex(TCubeEx& Engine, const std::string& Input, const std::string& Output,
                            const RDemuxOptions& Options);
RToolOutcome RunConvert(TCubeEx& Engine, const std::string& Input, const std::string& Output);
RToolOutcome RunCut(TCubeEx& Engine, const std::string& Input, const std::string& Output,
                    const RCutOptions& Options);
RToolOutcome RunRemoval(TCubeProces& Engine, const std::string& Input, const std::string& Output,
                        const RRemovalOptions& Options);

inline constexpr const char* kNoDemuxInfoWarning =
    "This file does not contain demultiplexing info. Please try the other method (List of "
    "barcodes).\r\nTask aborted.";

} // namespace quillon
