/*
 * Clips and filters the reads of a file and gathers statistics on them before and after. Process
 * may run repeatedly: the first pass fills the "before" side, and later passes keep it and recount
 * only the "after" side. Reads kept whole on the first pass go into Both, which FoldBoth adds to
 * the two sides before figures are drawn from them. FirstPass decides which side is rebuilt, so it
 * is cleared only once a pass has completed. RemOverrepresented is a separate pass that drops
 * listed sequences.
 */
#include "apps/quillon/NGCubeProc.h"

#include "foundation-legacy/SffParser.h"
#include "foundation-legacy/WorkbenchRoutines.h"
#include "platform/Assert.h"

#include <cmath>
#include <stdexcept>

namespace quillon {

using legacy::TSample;

namespace {

std::string Trimmed(const std::string& text) {
  const size_t from = text.find_first_not_of(" \t\r\n");
  // Blank text must leave here, as from would be npos in the length below. For " ACGT\r" from is 1
  // and the last position 4, giving 4 characters.
  if (from == std::string::npos) return {};
  return text.substr(from, text.find_last_not_of(" \t\r\n") - from + 1);
}

} // namespace

std::string EncodingAsString(legacy::TFastqEncoding Encoding) {
  switch (Encoding) {
  case legacy::encUnknown:
    return "Unknown";
  case legacy::encSanger:
    return "Sanger";
  case legacy::encSolexa:
    return "Solexa";
  case legacy::encIllumina10:
    return "Illumina1";
  case legacy::encIllumina13:
    return "Illumina1.3";
  case legacy::encIllumina15:
    return "Illumina1.5";
  case legacy::encIllumina18:
    return "Illumina1.8";
  }
  // Reached only by a value outside the named encodings; a new one needs its own case above.
  throw std::invalid_argument("EncodingAsString: Invalid encoding.");
}

TCubeProces::TCubeProces() = default;
TCubeProces::~TCubeProces() = default;

// Sampled and full counts cannot be compared, so a change makes the next Process count the
// "before" side afresh. Setting the same value keeps it.
void TCubeProces::SetSkipReads(bool Value) {
  if (Value != FSkipReads) {
    FirstPass = true;
    UniqueMX1.reset();
    UniqueMX2.reset();
  }
  FSkipReads = Value;
}

void TCubeProces::Clear() {
  TCubeEx::Clear();
  UniqueMX1.reset();
  UniqueMX2.reset();
  Before.Clear(1);
  After.Clear(1);
  Both.Clear(1);
  MXPerBaseQV1.clear(), MXPerBaseQV2.clear();
  MXPerBsCont1.clear(), MXPerBsCont2.clear();
  MXSeqDupe1.clear(), MXSeqDupe2.clear();
  OverrepRows.clear();
  ReadsProcessed = ReadsProcessedBefore = NReads = 0;
}

void TCubeProces::PrepareStatistics(const TSample& First) {
  // The growth step is a fifth of the first read's length, rounded: 151 bases give 30. The worker
  // pool is started with the same value.
  const int growth = static_cast<int>(std::lround(std::max(First.NoOfBases, 0) / 5.0));
  FGrowth = growth;
  After.Clear(growth);
  Both.Clear(growth);
  Both.SizeFrom(First);
  if (FirstPass) {
    Before.Clear(growth);
    Before.SizeFrom(First);
  }
  After.SizeFrom(First);
}

// Needs FoldBoth first; otherwise the reads counted in Both are missing from these arrays. Refresh
// and CompleteStatistics both keep that order.
void TCubeProces::MakeArrays() {
  if (PerBaseQual) {
    MXPerBaseQV1 = Before.QualityMatrix();
    MXPerBaseQV2 = After.QualityMatrix();
    Before.CalcPerBaseQuality();
    After.CalcPerBaseQuality();
  }
  if (PerBaseContent) {
    MXPerBsCont1 = Before.BaseContent();
    MXPerBsCont2 = After.BaseContent();
  }
}

void TCubeProces::Refresh(uint32_t RunningNumber) {
  FoldBoth();
  MakeArrays();
  ParserR->setCount();
  if (OnProgress) OnProgress(this, RunningNumber, PercentRead());
  if (OnProgrGraphs) {
    if (DoSeqDupeGraph) {
      // UniqueMX1 gains counts on the first pass only, so later its curve need not be calculated
      // again.
      if (FirstPass) MXSeqDupe1 = CalcDupeLevels(UniqueMX1.get());
      MXSeqDupe2 = CalcDupeLevels(UniqueMX2.get());
    }
    OnProgrGraphs(this);
  }
}

bool TCubeProces::Process(const std::string& OutputFile) {
  platform::Assert(ParserR != nullptr, "No file is open");
  AbortIt = false;
  NoOfGoodSamples = 0;
  NReads = 0;
  ReadsProcessed = 0;
  StartClock();
  // Checkpoints keep the clock and abort tests out of most reads. Read 401 is the first to pass
  // 400 and moves the next one to 40401.
  uint32_t nextCheckpoint = 400;
  // A named output gets every read: sampling is for a quick look only.
  const bool skip = FSkipReads && OutputFile.empty();

  // The first read that can be read sizes the statistics; a file without one leaves them empty.
  ParserR->GoToFirstSample();
  const TSample* first = nullptr;
  while (!first && !ParserR->ReadCompleted) {
    // NextRead is not used here: the main loop meets the same refused reads again, and they would
    // be logged and counted twice.
    try {
      first = ParserR->ReadNextSample();
    } catch (const legacy::ENgsBadRead&) {
    }
  }
  if (first) {
    PrepareStatistics(*first);
  } else {
    if (FirstPass) Before.Clear(1);
    After.Clear(1);
    Both.Clear(1);
  }
  if (DoSeqDupeGraph) {
    if (FirstPass || !UniqueMX1) UniqueMX1 = std::make_unique<TDuplicationCounter>(MaxUniqueSeq);
    // The counter for the filtered reads starts anew on each pass, while the one for the
    // unfiltered reads is kept after the first.
    UniqueMX2 = std::make_unique<TDuplicationCounter>(MaxUniqueSeq);
  }
  // Worth threads only when positions are counted; the pool ends with the pass.
  struct RPoolEnd {
    std::unique_ptr<TStatisticsPool>& Pool;
    // A destructor ends the pool on early returns and exceptions too. Once it is gone, Count adds
    // directly again.
    ~RPoolEnd() { Pool.reset(); }
  } poolEnd{FPool};
  if (StatThreads > 0 && (PerBaseQual || PerBaseContent)) {
    FPool = std::make_unique<TStatisticsPool>(*this, StatThreads);
    // first is passed before the reader goes back to the start below; it is null when no read
    // could be read.
    FPool->Start(FGrowth, first);
  }
  TReadClipper clipper(*this);
  clipper.Prepare();
  TReadFilter filter(*this);

  std::unique_ptr<legacy::TParserW> writer;
  if (!OutputFile.empty()) {
    writer = OpenFileW(OutputFile);
    if (!writer) return false;
    // FASTA and FASTQ hold only the good bases once anything clips; SFF keeps the clip points.
    writer->TrimEnds = clipper.AnyClip() && writer->OutType != legacy::ftSFF;
  }

  const bool sff = dynamic_cast<legacy::TSffParser*>(ParserR.get()) != nullptr;
  const bool dupes = DoSeqDupeGraph;
  ParserR->GoToFirstSample();
  while (!ParserR->ReadCompleted) {
    TSample* read = NextRead();
    if (!read) continue;
    const uint32_t running = ParserR->CountTemp;
    // When sampling, the reads numbered 50, 100, 150 and so on are used; a file with fewer than 50
    // reads yields none.
    if (skip && running % 50 != 0) continue;
    if (running > nextCheckpoint) {
      nextCheckpoint = running + 40000;
      if (RefreshDue()) Refresh(running);
      if (AbortIt) {
        if (writer) writer->Close();
        // FirstPass stays as it was, so after an aborted first pass the next one clears and
        // recounts the "before" side.
        return false;
      }
    }
    ++ReadsProcessed;
    // Taken before clipping, so the GC filter judges the whole read, not its good part.
    const double gc = CutGcPercent ? ReadGCPercent(read->Bases) : 0;
    if (FirstPass && dupes) UniqueMX1->Add(read->Bases);
    const bool kept = ClipAndFilter(*read, clipper, filter, sff, gc);
    // The "before" statistics take the whole read (clipping moves only the clip points); a read
    // kept whole on the first pass is counted once for both sides.
    const bool whole = kept && read->ClipLeft() == 1 && read->ClipRight() == read->NoOfBases;
    if (FirstPass)
      Count(whole ? TStatisticsPool::sdBoth : TStatisticsPool::sdBefore, *read, 1, read->NoOfBases);
    if (!kept) continue;
    // A 100-base read clipped to 5..90 on the first pass counts 1..100 as before and 5..90 as
    // after. On later passes even a whole read is counted here, since Before is no longer filled.
    if (!(whole && FirstPass))
      Count(TStatisticsPool::sdAfter, *read, read->ClipLeft(), read->ClipRight());
    if (dupes) UniqueMX2->Add(read->GoodBasesView());
    if (writer) writer->WriteSample(*read);
    ++NoOfGoodSamples;
  }
  NReads = filter.NReads;
  const bool written = !writer || writer->Close();
  ParserR->setCount();
  // Must precede CompleteStatistics, whose table of overrepresented sequences divides by this
  // number.
  if (FirstPass) ReadsProcessedBefore = ReadsProcessed;
  if (NoOfGoodSamples == 0) Log.AddWarn("All reads were filtered.");
  if (CutAmbigReads) Log.AddInfo("Number of reads containing N bases: " + std::to_string(NReads));
  LogRefused();
  CompleteStatistics();
  ProcessingTime = ElapsedMs();
  if (OnProgressDone) OnProgressDone(this);
  if (OnProgrGraphs) OnProgrGraphs(this);
  Log.AddVerb("Done filtering.");
  // Comes after CompleteStatistics, which still has to know whether the "before" side belongs to
  // this pass.
  FirstPass = false;
  return written;
}

// The order matters: adaptors go first, then poor ends, and the filter sees the read with its
// final clip points. A read rejected by the adaptor step or left with fewer than 2 good bases
// never reaches the filter.
bool TCubeProces::ClipAndFilter(TSample& Read, TReadClipper& Clipper, TReadFilter& Filter,
                                bool SffInput, double Gc) {
  if (!Clipper.ClipAdaptor(Read, SffInput)) return false;
  Clipper.ClipQualityEnds(Read, SffInput);
  if (Read.NoOfGoodBases() < 2) return false;
  if (TrimPolyAT) Clipper.ClipPolyRun(Read);
  return Filter.Keep(Read, TrimEnds, Gc);
}

void TCubeProces::Count(TStatisticsPool::TSide Side, const TSample& Read, int From, int To) {
  if (FPool) {
    FPool->Add(Side, Read, From, To);
    return;
  }
  // Indexed by TSide, so the order here must match that enumeration.
  TReadStatistics* sides[3] = {&Before, &After, &Both};
  sides[Side]->Add(Read, From, To);
}

// Brings in the pool's counts first, then adds Both to either side. Emptying Both afterwards keeps
// a read from being added twice, as Refresh may fold many times in one pass.
void TCubeProces::FoldBoth() {
  if (FPool) FPool->FoldInto(Before, After, Both);
  Before.Absorb(Both);
  After.Absorb(Both);
  Both.Empty();
}

void TCubeProces::CompleteStatistics() {
  FoldBoth();
  // Before is completed first because After is completed from it; on later passes it already is.
  if (FirstPass) Before.CompleteFrom(Before);
  After.CompleteFrom(Before);
  MakeArrays();
  if (DoSeqDupeGraph) {
    if (FirstPass) MXSeqDupe1 = CalcDupeLevels(UniqueMX1.get());
    MXSeqDupe2 = CalcDupeLevels(UniqueMX2.get());
    FillOverrepGrid();
  }
}

// Lists the sequences above the threshold before filtering, then those that pass it only
// afterwards. A share equal to OverrepThresh is not listed.
void TCubeProces::FillOverrepGrid() {
  OverrepRows.clear();
  // Shares of the reads the passes looked at (with SkipReads, the sampled ones).
  const auto percent = [](int64_t count, uint64_t total) {
    return total == 0 ? 0.0 : double(count) * 100.0 / double(total);
  };
  const auto text = [](double x) { return legacy::FloatToTextCut(3, x); };
  size_t before = 0;
  if (UniqueMX1 && ReadsProcessedBefore > 0)
    for (const auto& [sequence, count] : UniqueMX1->Entries()) {
      const double p = percent(count, ReadsProcessedBefore);
      if (p <= OverrepThresh) continue;
      const int64_t after = UniqueMX2 ? UniqueMX2->CountOf(sequence) : 0;
      OverrepRows.push_back(
          {std::string(sequence), count, after, text(p), text(percent(after, ReadsProcessed))});
      ++before;
    }
  size_t afterOnly = 0;
  if (UniqueMX2 && ReadsProcessed > 0)
    for (const auto& [sequence, count] : UniqueMX2->Entries()) {
      const double p = percent(count, ReadsProcessed);
      if (p <= OverrepThresh) continue;
      bool listed = false;
      // Only the rows of the first loop need searching: the entries of UniqueMX2 are distinct, so
      // the second loop cannot repeat itself.
      for (size_t r = 0; r < before && !listed; ++r)
        listed = OverrepRows[r].Sequence == sequence;
      if (listed) continue;
      const int64_t countBefore = UniqueMX1 ? UniqueMX1->CountOf(sequence) : 0;
      OverrepRows.push_back({std::string(sequence), countBefore, count,
                             text(percent(countBefore, ReadsProcessedBefore)), text(p)});
      ++afterOnly;
    }
  Log.AddInfo("Overrepresented sequences before filtering: " + std::to_string(before));
  Log.AddInfo("Overrepresented sequences after filtering: " + std::to_string(afterOnly));
}

// The mean GC percent weighted by reads, with index i of PerSeqGCMX as the percent: 10 reads at 40
// and 30 at 60 give 2200 / 40 = 55. Returns 0 when there is nothing to average.
double TCubeProces::PerFileGCPercent() const {
  if (!PerSeqGC || Before.PerSeqGCMX.empty() || ReadsProcessedBefore == 0) return 0;
  double sum = 0;
  for (size_t i = 0; i < Before.PerSeqGCMX.size(); ++i)
    sum += double(i) * double(Before.PerSeqGCMX[i]);
  return sum / double(ReadsProcessedBefore);
}

// Copies the reads except those whose whole sequence equals a listed one. List lines hold a
// sequence, a comma and a percentage; a cutoff of 0 or less switches that list off, and a null
// contaminant list switches off the other.
bool TCubeProces::RemOverrepresented(const std::string& OutputFile,
                                     const std::vector<std::string>& OverrepList,
                                     float DupeLevelCutoff,
                                     const std::vector<std::string>* ConataminantList) {
  platform::Assert(ParserR != nullptr, "No file is open");
  StartClock();
  struct RListed {
    std::string Sequence;
    double Percent = 0;
  };
  std::vector<RListed> listed;
  for (const std::string& line : OverrepList) {
    // Only the first comma separates, so a decimal comma survives: "ACGT, 0,25" gives ACGT and
    // "0,25", read as 0.25. Without a comma the percentage stays 0.
    const size_t comma = line.find(',');
    RListed entry;
    entry.Sequence = Trimmed(line.substr(0, comma));
    if (comma != std::string::npos) {
      std::string number = Trimmed(line.substr(comma + 1));
      for (char& c : number)
        if (c == ',') c = '.';
      try {
        entry.Percent = std::stod(number);
      } catch (const std::exception&) {
        // A line without a number removes nothing.
        entry.Percent = 0;
        Log.AddWarn("No percentage in the line: " + line);
      }
    }
    listed.push_back(std::move(entry));
  }
  std::unique_ptr<legacy::TParserW> writer = OpenFileW(OutputFile);
  if (!writer) return false;
  uint32_t overrep = 0;
  uint32_t contaminants = 0;
  ParserR->GoToFirstSample();
  while (!ParserR->ReadCompleted) {
    TSample* read = NextRead();
    if (!read) continue;
    bool removed = false;
    if (DupeLevelCutoff > 0) {
      for (const RListed& entry : listed)
        if (read->Bases == entry.Sequence) {
          // The first entry with this sequence decides, even if a later duplicate has a higher
          // percentage; one equal to the cutoff keeps the read.
          removed = entry.Percent > DupeLevelCutoff;
          break;
        }
      if (removed) ++overrep;
    }
    // Skipped for a read already removed, so no read is in both totals.
    if (!removed && ConataminantList) {
      for (const std::string& contaminant : *ConataminantList)
        if (read->Bases == contaminant) {
          removed = true;
          ++contaminants;
          break;
        }
    }
    if (!removed) writer->WriteSample(*read);
    if (RefreshDue()) {
      if (AbortIt) {
        writer->Close();
        if (OnProgressDone) OnProgressDone(this);
        return false;
      }
      // The number reported is that of the reads removed so far, not of those read.
      if (OnProgress) OnProgress(this, overrep + contaminants, PercentRead());
    }
  }
  const bool written = writer->Close();
  LogRefused();
  if (OnProgressDone) OnProgressDone(this);
  ProcessingTime = ElapsedMs();
  if (DupeLevelCutoff > 0) Log.AddInfo(std::to_string(overrep) + " overrepresented seq removed");
  if (ConataminantList) Log.AddInfo(std::to_string(contaminants) + " contaminants removed");
  return written;
}

} // namespace quillon
