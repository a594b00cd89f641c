/*
 * Imports sequence, chromatogram and GenBank files into one list, either as plain text records or
 * as full samples, and gives the result out as FASTA or as a summary. AppendSamples picks the
 * reader by the kind of file, and BuildCubes decides which of the two lists the reader fills. Text
 * records are made in two steps, ReserveRecords for the room and then FillRecord for each slot,
 * with LastItem as the shared write position. The import calls return 1 for success, 0 for a file
 * with too many records and -1 for a failure that was logged.
 */
#include "sequence/ImporterUnivRec.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "platform/Utf8.h"
#include "sequence/ParseGenBankMulti.h"
#include "sequence/ReadFastaM.h"
#include "sequence/VectorProcessing.h"

#include <filesystem>
#include <new>

using platform::Assert;

namespace sequence {

namespace {

constexpr const char* kCrLf = "\r\n";

// Keeps a title on one line, since in FASTA whatever follows a line break is read as bases. CR LF
// becomes two blanks.
std::string BlankLineBreaks(std::string text) {
  for (char& c : text)
    if (c == '\r' || c == '\n') c = ' ';
  return text;
}

// CR LF after every Wrap bases, the last group included when it is full.
std::string WrapBases(const std::string& bases, int Wrap) {
  std::string out;
  // At least 1, because a step of 0 would never advance the loop. With a wrap of 50, 120 bases
  // give 50, 50 and an unbroken 20, while 100 bases end with a break of their own.
  const size_t step = size_t(std::max(Wrap, 1));
  for (size_t i = 0; i < bases.size(); i += step) {
    const std::string group = bases.substr(i, step);
    out += group;
    if (group.size() == step) out += kCrLf;
  }
  return out;
}

} // namespace

TUniversalImporter::TUniversalImporter(foundation::TRamLog* aLog) : RamLog(aLog) {
  Assert(aLog != nullptr, "TUniversalImporter: the log is NIL!");
  SetDefaultEngTrim(TrimEng);
  Clear();
}

TUniversalImporter::~TUniversalImporter() = default;

// Empties the results only; settings such as the trimming and the import limit stay for the next
// file.
void TUniversalImporter::Clear() {
  FileName.clear();
  LastItem = 0;
  FRecords.clear();
  FreeAllCubs();
}

// Destroys the sample, so references from getCub to it die here, and the samples behind it move
// down by one index.
void TUniversalImporter::FreeCub(int Index) {
  Assert(Index >= 0 && Index < Cubes(), "FreeCub: " + std::to_string(Index));
  FCubes.erase(FCubes.begin() + Index);
}

// Goes backwards so that no index still to be visited shifts.
void TUniversalImporter::FreeAllCubs() {
  for (int i = Cubes() - 1; i >= 0; --i)
    FreeCub(i);
}

int TUniversalImporter::ImportSamples(const std::string& sFileName, bool CleanSeq) {
  // The difference from AppendSamples: whatever was imported before is dropped first, even if the
  // new file then fails.
  Clear();
  FileName = sFileName;
  return AppendSamples(sFileName, CleanSeq);
}

std::string TUniversalImporter::TooManyRecordsText(int Maximum) {
  return "    This file contains more than " + std::to_string(Maximum) + " samples. Dropped. " +
         "Note: You can change this threshold in the Settings window";
}

bool TUniversalImporter::TooManyRecords(int Records) {
  // The limit itself is still accepted: with a maximum of 100, a file of 100 records passes and
  // one of 101 is dropped as a whole.
  if (Records <= MaximImport) return false;
  RamLog->AddWarn(TooManyRecordsText(MaximImport));
  return true;
}

int TUniversalImporter::AppendSamples(const std::string& sFileName, bool CleanSeq) {
  Assert(MaximImport > 0, "Invalid 'MaximImport' value.");
  // Only a regular file is opened (a pipe would block for good); the message says what it is.
  if (const std::string problem = foundation::InputFileProblem(sFileName); !problem.empty()) {
    RamLog->AddError(problem == foundation::kNoSuchFile ? "    File does not exist: " + sFileName
                                                        : "    " + problem + ": " + sFileName);
    return -1;
  }
  // Set before the readers run because FillRecord takes the parent name, and if asked the title,
  // from it.
  FileName = sFileName;
  // Only a lack of memory is turned into a result here; other exceptions reach the caller.
  try {
    if (IsPlainSequenceFile(sFileName)) return AppendSequenceFile(sFileName, CleanSeq);
    if (IsChromatogramFile(sFileName)) return AppendChromatogram(sFileName);
    if (IsGenBankFile(sFileName)) return AppendGenBank(sFileName);
    RamLog->AddError(std::string("    Unsupported file!") + kCrLf + sFileName);
    return -1;
  } catch (const std::bad_alloc&) {
    RamLog->AddError(std::string("Not enough resources available to process this file.") + kCrLf +
                     sFileName);
    return -1;
  }
}

// Every sample of an import starts here, so a setting that all kinds of file share belongs in this
// method. The chromatogram reader adds trimming and N re-calling itself.
std::unique_ptr<TCubeStream> TUniversalImporter::NewCube() const {
  auto cube = std::make_unique<TCubeStream>(RamLog);
  cube->SetRecomputeQVs(RecomputeQVs);
  return cube;
}

int TUniversalImporter::AppendSequenceFile(const std::string& sFileName, bool CleanSeq) {
  // Counted before loading, so an oversized file costs neither the parsing nor the samples. Plain
  // text import (btNone) has no limit.
  if (BuildCubes != btNone && TooManyRecords(CountFastaRecords(sFileName))) return 0;
  if (foundation::FileIsLocked(sFileName)) {
    RamLog->AddError("    The file cannot be opened: " + sFileName);
    return -1;
  }
  TMultiFasta multi(RamLog);
  if (!multi.LoadFromFile(sFileName, CleanSeq)) return -1;
  if (BuildCubes == btAll) {
    const int before = Cubes();
    for (int i = 0; i < multi.Count(); ++i) {
      std::unique_ptr<TCubeStream> cube = NewCube();
      // A record that cannot become a sample is left out and the rest go on, so one bad entry does
      // not cost the whole file.
      if (cube->AssignSecv(multi.getFasta(i))) FCubes.push_back(std::move(cube));
    }
    // A file of which no record became a sample was not imported.
    if (Cubes() == before) return -1;
  } else {
    // With any setting but btAll, sequence files stay text records.
    ReserveRecords(multi.Count());
    for (int i = 0; i < multi.Count(); ++i) {
      TFastaObj& fasta = multi.getFasta(i);
      FillRecord(fasta.Bases(), fasta.Comment());
    }
  }
  return 1;
}

int TUniversalImporter::AppendChromatogram(const std::string& sFileName) {
  std::unique_ptr<TCubeStream> cube = NewCube();
  // The trimming and the re-calling must be set before Import, whose finishing steps use them.
  cube->EngTrim1 = TrimEng;
  cube->SetRecallNPeaks(RecallNPeaks);
  if (!cube->Import(sFileName)) return -1;
  // Follows the import, which would otherwise put the file's own comment over this one.
  if (UseNameAsComment) cube->SetComment(">" + foundation::ExtractOnlyName(sFileName));
  // The bases can only be had through a sample, so one is built even when text is wanted and is
  // then given up. Unlike sequence files, chromatograms stay samples with every setting but
  // btNone.
  if (BuildCubes == btNone) {
    ReserveRecords(1);
    FillRecord(cube->Bases(), cube->Comment());
  } else
    FCubes.push_back(std::move(cube));
  return 1;
}

int TUniversalImporter::AppendGenBank(const std::string& sFileName) {
  // The same order as in AppendSequenceFile: count, load, then build samples or text records, with
  // -1 when no record became a sample.
  if (BuildCubes != btNone && TooManyRecords(CountGenBankRecords(sFileName))) return 0;
  TMultiGbk multi(RamLog);
  if (!multi.LoadFromFile(sFileName)) return -1;
  if (BuildCubes == btAll) {
    const int before = Cubes();
    for (int i = 0; i < multi.Count(); ++i) {
      std::unique_ptr<TCubeStream> cube = NewCube();
      if (cube->AssignGBK(multi.getBank(i))) FCubes.push_back(std::move(cube));
    }
    if (Cubes() == before) return -1;
  } else {
    ReserveRecords(multi.Count());
    for (int i = 0; i < multi.Count(); ++i) {
      const TGbkObjExp& bank = multi.getBank(i);
      FillRecord(bank.Records.ORIGIN, bank.Comment());
    }
  }
  return 1;
}

// ---------------------------------------------------------------- text records

void TUniversalImporter::ReserveRecords(int n) {
  // Points LastItem at the first new slot. With 3 records and n = 2 it becomes 3, the list grows
  // to 5, and two calls of FillRecord fill slots 3 and 4 and leave LastItem at 5.
  LastItem = Records();
  FRecords.resize(FRecords.size() + size_t(std::max(n, 0)));
}

void TUniversalImporter::FillRecord(const std::string& Bases, const std::string& Comment) {
  // Throws when no slot was reserved, so each call needs its share of a preceding ReserveRecords.
  TFastaRec& rec = FRecords.at(size_t(LastItem));
  rec.ParentName = FileName;
  rec.Bases = Bases;
  if (UseNameAsComment)
    rec.Comment = ">" + foundation::ExtractOnlyName(FileName);
  else {
    // Makes the comment a FASTA title: "seq1" becomes "> seq1", an empty comment becomes "> ", and
    // one that already begins with ">" keeps its form.
    const std::string clean = foundation::RemoveControlChars(Comment);
    rec.Comment = clean.starts_with(">") ? clean : "> " + clean;
  }
  rec.DetectedVectors.clear();
  ++LastItem;
}

TFastaRec TUniversalImporter::GetRecord(int Index) const {
  // Refused for btAll because such an importer fills only the sample list. The record is returned
  // as a copy, so changing it does not change the importer.
  Assert(BuildCubes != btAll, "GetRecord: this importer builds samples only");
  return FRecords.at(size_t(Index));
}

std::unique_ptr<TCubeObj> TUniversalImporter::GetRecordAsCube(int Index) const {
  Assert(BuildCubes != btAll, "GetRecordAsCube: this importer builds samples only");
  // The length is checked here, in characters and not bytes, before a sample is built. A record
  // that is too long gives a log line and a null pointer, which callers must test for.
  const TFastaRec& rec = FRecords.at(size_t(Index));
  if (const size_t length = platform::CharCount(rec.Bases);
      length > size_t(TCubeImport::MaxPlainBases)) {
    RamLog->AddError(TCubeImport::TooLongText(length));
    return nullptr;
  }
  auto cube = std::make_unique<TCubeObj>(RamLog);
  cube->BuildFromScratch(rec.Bases, foundation::ExtractOnlyName(FileName), rec.Comment);
  return cube;
}

void TUniversalImporter::RemoveRecord(int Index) {
  Assert(Index >= 0 && Index < Records(), "RemoveRecord: " + std::to_string(Index));
  // The last record takes the free place, which avoids moving the others but changes their order:
  // removing index 1 from A, B, C, D leaves A, D, C. LastItem goes down with the size.
  FRecords[size_t(Index)] = FRecords.back();
  FRecords.pop_back();
  --LastItem;
}

// ---------------------------------------------------------------- samples

TCubeStream& TUniversalImporter::getCub(int Index) {
  // Both checks guard the plain indexing below. The importer keeps ownership, so the reference
  // holds only until the sample is freed or taken.
  Assert(BuildsSamples(), "getCub: this importer builds text records only");
  Assert(Index >= 0 && Index < Cubes(), "getCub: " + std::to_string(Index));
  return *FCubes[size_t(Index)];
}

std::unique_ptr<TCubeStream> TUniversalImporter::TakeCub(int Index) {
  // Called only for its checks; the returned reference is not needed. The sample then passes to
  // the caller, and its emptied slot is erased so that no null pointer stays in the list.
  getCub(Index);
  std::unique_ptr<TCubeStream> cube = std::move(FCubes[size_t(Index)]);
  FCubes.erase(FCubes.begin() + Index);
  return cube;
}

// ---------------------------------------------------------------- output

void TUniversalImporter::RemoveVectors() {
  // The stored detector has a more general type, so the cast gives null both for a missing
  // detector and for one of another kind; either way nothing is changed.
  const auto* detector = dynamic_cast<const TVectorDetector*>(Vectors.Detector);
  if (detector == nullptr) {
    RamLog->AddError("Vector processor is NIL!");
    return;
  }
  for (TFastaRec& rec : FRecords) {
    std::string names;
    // Text records lose the vector bases here, whereas the samples below only have their vectors
    // detected. The names found come back through the third argument.
    rec.Bases = detector->CleanVectors(rec.Bases, detector->Keep(), names);
    rec.DetectedVectors = names;
  }
  for (const auto& cube : FCubes) {
    // Each sample works with its own copy of the vector settings, so they must be handed over
    // before the detection.
    cube->Vectors = Vectors;
    cube->DetectVectors();
  }
}

std::string TUniversalImporter::GetAsMultiFasta() {
  std::string text;
  // One layout for both lists: title, wrapped bases, then the optional blank line. Text records
  // come before samples, whatever order they were imported in.
  auto addItem = [&](const std::string& comment, const std::string& bases) {
    if (AddComments) text += comment + kCrLf;
    text += WrapBases(bases, WrapAfter) + kCrLf;
    if (ExtraSeparator) text += kCrLf;
  };
  for (const TFastaRec& rec : FRecords)
    addItem(BlankLineBreaks(rec.Comment), rec.Bases);
  for (const auto& cube : FCubes)
    addItem(cube->Comment(), cube->Bases());
  return text;
}

std::unique_ptr<TMultiFasta> TUniversalImporter::GetAsMultiFastaObj() {
  auto multi = std::make_unique<TMultiFasta>(RamLog);
  for (const TFastaRec& rec : FRecords)
    multi->Add(rec.ParentName, rec.Bases, rec.Comment);
  for (const auto& cube : FCubes)
    multi->Add(cube->FileName(), cube->Bases(), cube->Comment());
  return multi;
}

std::string TUniversalImporter::Properties() {
  // Several entries give only their number and the file size, a single one gives its details, and
  // an empty importer gives an empty text.
  if (Count() > 1)
    return "File contains " + std::to_string(Count()) + " samples" + kCrLf +
           "File size: " + foundation::FileSizeAsText(FileName) + kCrLf;
  if (Count() == 0) return "";
  std::string bases, comment;
  if (Records() > 0) {
    bases = FRecords[0].Bases;
    comment = FRecords[0].Comment;
  } else {
    bases = FCubes[0]->Bases();
    comment = FCubes[0]->Comment();
  }
  const double gc = GCPercent(bases);
  // The length is counted in characters, not in bytes of the text. AT is not counted but taken as
  // the rest to 100, so a GC of 41.5 shows an AT of 58.5.
  return "Number of bases: " + std::to_string(TextToChars(bases).size()) + kCrLf +
         "GC: " + foundation::FormatRealDigits(1, true, gc) +
         "%.    AT: " + foundation::FormatRealDigits(2, true, 100.0L - gc) + "%" + kCrLf + kCrLf +
         comment + kCrLf + bases;
}

} // namespace sequence
