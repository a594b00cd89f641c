/*
 * Copies the options record into the engine's fields. ApplyFilterSettings first applies the shared
 * settings through ApplyCubeSettings, which ends by resolving the encoding. If no encoding is
 * chosen, the exception leaves there, with the buffer fields already set and the filter fields
 * untouched.
 */
#include "apps/quillon/workbench/core/WorkbenchOptions.h"

#include <stdexcept>

namespace quillon {

// The flags are tested in turn and the first one set wins. Automatic detection is passed on as
// encUnknown; no flag at all is an error.
legacy::TFastqEncoding SelectedEncoding(const REncodingChoice& C) {
  if (C.Solexa) return legacy::encSolexa;
  if (C.Illumina10) return legacy::encIllumina10;
  if (C.Illumina13) return legacy::encIllumina13;
  if (C.Illumina15) return legacy::encIllumina15;
  if (C.Illumina18) return legacy::encIllumina18;
  if (C.Sanger) return legacy::encSanger;
  if (C.AutoDetect) return legacy::encUnknown;
  throw std::runtime_error("Invalid encoding selected");
}

void ApplyCubeSettings(const RWorkbenchOptions& O, legacy::TNgCube& Engine) {
  // The options give buffer sizes in units of 1024 bytes: 320 becomes 327680. The cast comes
  // before the product, so the multiplication is unsigned.
  Engine.ReadBufSize = static_cast<uint32_t>(O.BufferSizeR) * 1024;
  Engine.WriteBufSize = static_cast<uint32_t>(O.BufferSizeW) * 1024;
  Engine.CompactFastQ = O.CompactFsq;
  Engine.MaxSeqLen = static_cast<uint32_t>(O.BufMaxSeq);
  Engine.Encoding = SelectedEncoding(O.Encoding);
}

void ApplyFilterSettings(const RWorkbenchOptions& O, TCubeProces& E) {
  ApplyCubeSettings(O, E);
  E.RefreshEvery = O.RefreshEvery;
  E.SetSkipReads(O.SkipSamples);
  E.TrimEnds = O.TrimEnds;
  E.TrimEndsCustom = O.QvClipCustom;
  E.EngTrim.GoodBasesNr = O.GoodBasesNr;
  E.EngTrim.WindLength = O.WindLength;
  E.EngTrim.GoodQVTresh = O.QVTreshold;

  // DetectAdapt switched off overrides the choices below it. When it is on, the first set flag
  // wins, and with none set AdaptorOpp keeps the value the engine had.
  if (!O.DetectAdapt)
    E.AdaptorOpp = aoNone;
  else if (O.AdaptClipCstm)
    E.AdaptorOpp = aoSeqDetection;
  else if (O.AdaptClipSFF)
    E.AdaptorOpp = aoSffAdaptInfo;
  else if (O.CutBases)
    E.AdaptorOpp = aoCutBases;
  else if (O.AdaptCutFrom)
    E.AdaptorOpp = aoCutFrom;
  // The details of every adaptor mode are copied, whichever one was picked above.
  E.AdaptCutFrom = O.AdaptCutFromPos;
  E.AdaptCutCount = O.CutBasesNo;
  E.AdaptCutLocation = static_cast<uint8_t>(O.CutBasesEnd);
  E.AdaptPerfMatch = O.AdaptorFast;
  E.AdaptorRC = O.AdaptorRC;
  E.AdaptorSeq = O.AdaptSeq;
  // The casts do not check the numbers, so AdaptorFltr and AdaptorPos must already be values of
  // these enums.
  E.AdaptorFilter = static_cast<TAdaptorFilter>(O.AdaptorFltr);
  E.AdaptorPos = static_cast<TAdaptorPos>(O.AdaptorPos);

  E.DoSeqDupeGraph = O.SeqDupeGraph;
  E.OverrepThresh = O.Overrep;
  E.MaxUniqueSeq = O.MaxUniqueSeq;

  // Switches and their limits are copied independently; a limit reaches the engine even when its
  // switch is off.
  E.CutLowQVReads = O.CutReadsQV;
  E.MinAverageQv = O.CutAvQv;
  E.TrimPolyAT = O.TrimPoly;
  E.PolyATLength = O.Poly;
  E.CutShortReads = O.CutShortReads;
  E.CutSeqUnder = O.ShortReads;
  E.CutLongReads = O.CutLongReads;
  E.CutSeqOver = O.LongReads;
  E.CutAmbigReads = O.CutNreads;
  E.CutAmbigReads1 = O.CutNReads1;
  E.CutAmbigReads2 = O.CutNReads2;
  E.MaxNPercent = O.MaxNPercent;
  E.CutLowComplex = O.CutLowComplex;
  E.LowComplPercent = O.LowComplex;
  E.CutGcPercent = O.CutGcPercent;
  E.CutGCPercentUn = O.CutGCUnder;
  E.CutGCPercentOv = O.CutGCOver;

  E.PerSeqQualScr = O.PerSeqQualScr;
  E.SeqLenDistrib = O.SeqLenDistrib;
  E.PerBaseQual = O.PerBaseQual;
  E.PerBaseContent = O.PerBaseContent;
  E.PerSeqGC = O.PerSeqGC;
}

} // namespace quillon
