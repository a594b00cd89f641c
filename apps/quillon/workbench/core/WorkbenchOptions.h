#pragma once
// The option panels of the workbench as values, and how they become the settings of an engine:
// the common part every engine gets (buffers, FASTQ record length and encoding), and the
// clipping, filter and statistics settings of a processing pass.
#include "apps/quillon/NGCubeProc.h"
#include "foundation-legacy/FastqParser.h"

#include <string>

namespace quillon {

// The seven encoding radio buttons, in the order they are tested.
struct REncodingChoice {
  bool Solexa = false, Illumina10 = false, Illumina13 = false, Illumina15 = false,
       Illumina18 = false, Sanger = false, AutoDetect = true;
};
// The first checked button's encoding; none checked raises "Invalid encoding selected".
legacy::TFastqEncoding SelectedEncoding(const REncodingChoice& Choice);

struct RWorkbenchOptions {
  // Settings tab
  int BufferSizeR = 320; // KB
  int BufferSizeW = 512; // KB
  int BufMaxSeq = 42000;
  bool CompactFsq = true;
  int RefreshEvery = 3000; // ms
  REncodingChoice Encoding;
  // Fast refresh
  bool SkipSamples = false;
  // Trimming
  bool TrimEnds = false;
  bool QvClipCustom = true;
  int GoodBasesNr = 63, WindLength = 14, QVTreshold = 20;
  // Adaptor
  bool DetectAdapt = false;
  bool AdaptClipCstm = true, AdaptClipSFF = false, CutBases = false, AdaptCutFrom = false;
  int AdaptCutFromPos = 400;
  int CutBasesNo = 10;
  int CutBasesEnd = 0; // 0 start, 1 end
  bool AdaptorFast = true;
  bool AdaptorRC = false;
  std::string AdaptSeq = "CACACCCCTGC";
  int AdaptorFltr = 0; // afKeepSeq, afThrowSeq, afKeepBoth
  int AdaptorPos = 0;  // apLeft, apRight, apUnknown
  // Duplication
  bool SeqDupeGraph = true; // chkGraph6
  double Overrep = 0.2;
  int MaxUniqueSeq = 8000;
  // Filters
  bool CutReadsQV = false;
  int CutAvQv = 16;
  bool TrimPoly = false;
  int Poly = 5;
  bool CutShortReads = true;
  int ShortReads = 25;
  bool CutLongReads = false;
  int LongReads = 350;
  bool CutNreads = false, CutNReads1 = false, CutNReads2 = true;
  int MaxNPercent = 5;
  bool CutLowComplex = true;
  int LowComplex = 50;
  bool CutGcPercent = false;
  int CutGCUnder = 15, CutGCOver = 85;
  // Statistics computed (the graph check boxes)
  bool PerSeqQualScr = true, SeqLenDistrib = true, PerBaseQual = true, PerBaseContent = true,
       PerSeqGC = true;
};

// Buffers, compact FASTQ, record length and encoding (the events and the log are the window's).
void ApplyCubeSettings(const RWorkbenchOptions& Options, legacy::TNgCube& Engine);
// ApplyCubeSettings, then the refresh interval, fast refresh, clipping, filters and the
// statistics to compute. Without "Clip adaptor" the adaptor operation is none, whatever button is
// checked; with it and none of the four checked the operation stays as it was.
void ApplyFilterSettings(const RWorkbenchOptions& Options, TCubeProces& Engine);

} // namespace quillon
