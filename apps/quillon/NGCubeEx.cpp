/*
 * Runs sequential passes over the open reader. A pass starts the clock, goes back to the first
 * read and takes reads through NextRead until ReadCompleted, handing them to writers from
 * OpenFileW. In the passes that report progress, RefreshDue limits how often that happens, and
 * AbortIt is looked at on the same occasions. Closing a writer can fail, so the results of Close
 * go into the return value.
 */
#include "apps/quillon/NGCubeEx.h"

#include "foundation-legacy/FastaParser.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/SeqIDDecoder.h"
#include "foundation-legacy/SffParser.h"
#include "foundation-legacy/WorkbenchRoutines.h"
#include "foundation/ccIO.h"
#include "platform/Assert.h"

#include <cmath>
#include <filesystem>
#include <memory>

namespace quillon {

using legacy::TParserW;
using legacy::TSample;

TCubeEx::TCubeEx() { StartClock(); }

// Null means that this read was refused, not that the file has ended; callers go on to the next
// read and leave the end to ReadCompleted.
TSample* TCubeEx::NextRead() {
  try {
    return ParserR->ReadNextSample();
  } catch (const legacy::ENgsBadRead& e) {
    Log.AddError(e.what());
    ++FRefused;
    return nullptr;
  }
}

void TCubeEx::LogRefused() {
  if (FRefused > 0)
    Log.AddWarn(std::to_string(FRefused) + (FRefused == 1 ? " read was" : " reads were") +
                " refused and left out.");
}

// Also zeroes the refused count, so a pass must call this before its first NextRead. The last
// report is set to now, which puts the first progress report a full RefreshEvery after the start.
void TCubeEx::StartClock() {
  FStart = FLastReport = std::chrono::steady_clock::now();
  FRefused = 0;
}

uint32_t TCubeEx::ElapsedMs() const {
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - FStart)
                                   .count());
}

// A true result uses up the interval: a second call right after it returns false. Call it once per
// read and do the report and the abort test under that one result.
bool TCubeEx::RefreshDue() {
  const auto now = std::chrono::steady_clock::now();
  if (now - FLastReport <= std::chrono::milliseconds(RefreshEvery)) return false;
  FLastReport = now;
  ProcessingTime = ElapsedMs();
  return true;
}

int TCubeEx::PercentRead() const {
  const int64_t size = FileSize();
  // An empty file counts as fully read, which also avoids dividing by zero. Otherwise address 250
  // of 1000 gives 25.
  if (size <= 0) return 100;
  return static_cast<int>(std::lround(double(ParserR->LastAddress) * 100.0 / double(size)));
}

namespace {

// The writer of each barcode, found by a linear search; all are closed on every way out (freeing
// an open writer while an exception unwinds drops its file).
struct RBarcodeWriters {
  std::vector<std::unique_ptr<TParserW>> List;
  TParserW* Find(const std::string& Barcode) {
    for (auto& w : List)
      if (w->BarcodeID == Barcode) return w.get();
    return nullptr;
  }
  // Close stands before the &&, so the remaining writers are still closed after one has failed.
  bool CloseAll() {
    bool ok = true;
    for (auto& w : List)
      ok = w->Close() && ok;
    return ok;
  }
};

} // namespace

// Finds a barcode for each accepted read and writes the read to that barcode's file, opened when
// its first read arrives. An empty barcode is a key like the others and collects the reads without
// one. An abort or an output that cannot be opened closes the files opened so far and returns
// false.
bool TCubeEx::SplitMultiplex(const std::string& OutputFile,
                             const std::vector<std::string>* BarCodes) {
  platform::Assert(ParserR != nullptr, "No file is open");
  AbortIt = false;
  NoOfGoodSamples = 0;
  uint32_t counter = 0;
  uint32_t undecoded = 0;
  StartClock();
  RBarcodeWriters writers;
  legacy::TSeqIDDecoder decoder;
  ParserR->GoToFirstSample();
  while (!ParserR->ReadCompleted) {
    TSample* read = NextRead();
    if (!read) continue;
    ++counter;
    std::string barcode;
    if (BarCodes) {
      // The first code in the list that matches wins, so the order matters when several codes fit
      // one read. With apUnknown the left end is tried before the right.
      for (const std::string& code : *BarCodes) {
        bool found = false;
        if (BarcodePos == apLeft || BarcodePos == apUnknown) {
          found = read->FindAdaptorLeft(code, BarcodeRC, AdaptorSlack);
          // Clip points are 1-based: an 8-base code at the left makes base 9 the first one kept.
          if (found && BarCodeClip) read->SetClipAdaptLeft(uint32_t(code.size()) + 1);
        }
        if (!found && (BarcodePos == apRight || BarcodePos == apUnknown)) {
          found = read->FindAdaptorright(code, BarcodeRC, AdaptorSlack);
          if (found && BarCodeClip) {
            // With 100 good bases and an 8-base code the right clip is set to 92. When the code
            // takes up all the good bases, the left clip goes one past the last base instead, so
            // nothing of the read is kept.
            const int right = read->NoOfGoodBases() - static_cast<int>(code.size());
            if (right > 0)
              read->SetClipAdaptRight(static_cast<uint32_t>(right));
            else
              read->SetClipAdaptLeft(static_cast<uint32_t>(read->NoOfBases) + 1);
          }
        }
        if (found) {
          barcode = code;
          ++NoOfGoodSamples;
          break;
        }
      }
    } else {
      decoder.Decode(read->Name);
      if (decoder.IDType == legacy::siUnknown || decoder.IDType == legacy::siNCBIArchive) {
        // One name of no known type must not end the split: the read goes with the reads
        // without barcode, the first such name is logged and all are counted.
        if (undecoded++ == 0)
          Log.AddError(std::string(decoder.IDType == legacy::siUnknown
                                       ? "Undetermined sequence identifier type!"
                                       : "siNCBIArchive not implemented yet!") +
                       " (" + read->Name + ")");
      } else {
        barcode = decoder.IDRec.MultiplexID;
        // A read whose name carries its multiplex ID has a barcode.
        if (!barcode.empty()) ++NoOfGoodSamples;
      }
    }
    TParserW* writer = writers.Find(barcode);
    if (!writer) {
      const std::string name = foundation::AppendToFileName(
          OutputFile,
          barcode.empty() ? " [None]" : " " + foundation::CorrectFilename(barcode, "_"));
      std::unique_ptr<TParserW> opened;
      try {
        opened = OpenFileW(name);
      } catch (const std::exception& e) {
        // A file that cannot be created: the reason in the log, then the message below.
        Log.AddError(e.what());
      }
      if (!opened) {
        legacy::ShowError("Operation aborted becuase cannot write to output file!");
        writers.CloseAll();
        return false;
      }
      opened->BarcodeID = barcode;
      opened->BarCodeClip = BarCodeClip;
      // The raw pointer stays valid after the move below, which hands over ownership but leaves
      // the writer where it is.
      writer = opened.get();
      writers.List.push_back(std::move(opened));
    }
    writer->WriteSample(*read);
    if (RefreshDue()) {
      if (AbortIt) {
        writers.CloseAll();
        return false;
      }
      if (OnProgress) OnProgress(this, counter, PercentRead());
    }
  }
  Log.AddPath("Splitting multiplexed file");
  Log.AddInfo(" File name: " + ShortFileName());
  Log.AddInfo(" Total reads: " + std::to_string(counter));
  Log.AddInfo(" Total reads with barcodes: " + std::to_string(NoOfGoodSamples));
  Log.AddInfo(" ");
  for (const auto& w : writers.List) {
    const std::string file = std::filesystem::path(w->FileName).filename().string();
    Log.AddInfo(" " + std::to_string(w->NoOfSamplesTemp) +
                (w->BarcodeID.empty() ? " reads without barcode saved as " : " reads saved as ") +
                file);
  }
  Log.AddInfo(" ");
  if (undecoded > 0)
    Log.AddWarn(std::to_string(undecoded) +
                (undecoded == 1 ? " read name was" : " read names were") +
                " of no known type; saved without barcode.");
  LogRefused();
  const bool closed = writers.CloseAll();
  ParserR->setCount();
  ProcessingTime = ElapsedMs();
  if (OnProgressDone) OnProgressDone(this);
  Log.AddVerb("Done.");
  // False also when the files were written well but no read had a barcode.
  return closed && NoOfGoodSamples > 0;
}

// The upper bound is the largest uint32_t, so the range takes in the reads from the first on.
bool TCubeEx::Convert(const std::string& OutputFile) { return Cut(OutputFile, 1, 4294967295u); }

namespace {

// The count is asked only of an SFF reader; other formats go on to the read loop, which ends at
// once if there is nothing to read.
bool SffWithoutReads(const legacy::TParserR& reader) {
  return dynamic_cast<const legacy::TSffParser*>(&reader) && reader.Count == 0;
}

} // namespace

bool TCubeEx::Cut(const std::string& OutputFile, uint32_t KeepFrom, uint32_t KeepTo) {
  platform::Assert(ParserR != nullptr, "No file is open");
  if (SffWithoutReads(*ParserR)) {
    legacy::ShowError("Cannot cut. File has 0 reads!");
    return false;
  }
  if (KeepTo < KeepFrom) {
    legacy::ShowWarning("Invalid range!\r\nOperation aborted.");
    return false;
  }
  AbortIt = false;
  StartClock();
  ParserR->GoToFirstSample();
  std::unique_ptr<TParserW> writer = OpenFileW(OutputFile);
  if (!writer) return false;
  // The end of the file is tested before each read: a file without reads writes none.
  uint64_t i = 1;
  // The 64-bit i matters for Convert: a 32-bit one would wrap to 0 after 4294967295 and never
  // exceed KeepTo. Refused reads do not advance i, so positions count accepted reads. For 3 to 5,
  // two reads are passed over, three written, and the loop stops at i = 6.
  while (!ParserR->ReadCompleted && i <= KeepTo) {
    TSample* read = NextRead();
    if (!read) continue;
    if (i >= KeepFrom) writer->WriteSample(*read);
    if (OnProgress && RefreshDue()) {
      if (AbortIt) {
        writer->Close();
        return false;
      }
      OnProgress(this, static_cast<uint32_t>(i), PercentRead());
    }
    ++i;
  }
  LogRefused();
  const bool closed = writer->Close();
  ProcessingTime = ElapsedMs();
  if (OnProgressDone) OnProgressDone(this);
  return closed;
}

bool TCubeEx::Cut(const std::string& OutputFile, int ChunkSize) {
  platform::Assert(ParserR != nullptr, "No file is open");
  if (SffWithoutReads(*ParserR)) {
    legacy::ShowError("Cannot cut. File is empty!");
    return false;
  }
  if (ChunkSize < 1) {
    legacy::ShowWarning("Invalid range!\r\nOperation aborted.");
    return false;
  }
  AbortIt = false;
  StartClock();
  ParserR->GoToFirstSample();
  int64_t part = 0;
  // Reads still to go into the current part; 0 at the start makes the first read open part 1. Ten
  // reads with ChunkSize 4 give parts of 4, 4 and 2.
  int left = 0;
  uint32_t reads = 0;
  std::unique_ptr<TParserW> writer;
  bool closed = true;
  while (!ParserR->ReadCompleted) {
    TSample* read = NextRead();
    if (!read) continue;
    // A part is opened only for a read to write, so no part is empty.
    if (left == 0) {
      ++part;
      // The finished part is closed before its writer is replaced, and closed keeps an earlier
      // failure.
      if (writer) closed = writer->Close() && closed;
      writer = OpenFileW(legacy::NumberedFileName(OutputFile, part, 3));
      if (!writer) return false;
      left = ChunkSize;
    }
    writer->WriteSample(*read);
    --left;
    ++reads;
    if (OnProgress && RefreshDue()) {
      if (AbortIt) {
        writer->Close();
        return false;
      }
      OnProgress(this, reads, PercentRead());
    }
  }
  LogRefused();
  // Without a readable read no part was opened; the result is then true and no file is written.
  if (writer) closed = writer->Close() && closed;
  ProcessingTime = ElapsedMs();
  if (OnProgressDone) OnProgressDone(this);
  return closed;
}

bool TCubeEx::SaveAsCompactFastQ(const std::string& OutputFile) {
  platform::Assert(ParserR != nullptr, "No file is open");
  StartClock();
  AbortIt = false;
  ParserR->GoToFirstSample();
  std::unique_ptr<TParserW> writer = OpenFileW(OutputFile);
  if (!writer) return false;
  writer->CompactFastQ = true;
  bool ok = true;
  try {
    while (!ParserR->ReadCompleted)
      if (TSample* read = NextRead()) writer->WriteSample(*read);
    LogRefused();
    // Close is inside the try as well, so an exception from it also leads to Abandon rather than a
    // half-written result passing as good.
    ok = writer->Close();
  } catch (const std::exception& e) {
    Log.AddError(e.what());
    writer->Abandon();
    ok = false;
  }
  ProcessingTime = ElapsedMs();
  return ok;
}

} // namespace quillon
