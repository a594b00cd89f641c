// The operations of TAsmJobAbst that reach files and the log: importing the inputs and the
// reference, writing the contig, setting aside the input files of reads left out, and the
// reports of a run.
#include "assembly/AsmJobAbstract.h"

#include "assembly/ParallelRun.h"
#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "platform/Clock.h"
#include "platform/RegularFile.h"
#include "sequence/ImporterUnivRec.h"
#include "sequence/ReadFasta.h"
#include "sequence/VectorProcessing.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string_view>

namespace assembly {

namespace fs = std::filesystem;
using foundation::FormatRealDigits;
using platform::Assert;

namespace {

// A sample counts as extremely poor only when it is below both this percentage and kLowGoodBases:
// one with 20% but 60 good bases gives no warning.
constexpr double kLowGoodBasesPercent = 25.0;
constexpr int kLowGoodBases = 50;
// The limit itself is refused: with RemLowQualSmpls set, a sample at exactly 92.5% is removed and
// one at 92.6% stays.
constexpr double kTrustedBasesPercentNeeded = 92.5;
// Free names "name (2).ext" .. are tried up to this number.
constexpr int kMaxNameVariants = 10000;
// Input files imported side by side in one go.
constexpr size_t kImportBlock = 256;

std::string OneDecimal(double Value) { return FormatRealDigits(1, true, Value); }

// The last component of the path; a path that ends in '/' gives an empty text.
std::string BareFileName(const std::string& Path) { return fs::path(Path).filename().string(); }

// Milliseconds of the steady clock cut to 32 bits, so a change of the system time does not disturb
// a measured duration. The value wraps after about 49.7 days and has meaning only as a difference
// of two readings.
uint32_t TickCountMs() {
  using namespace std::chrono;
  return static_cast<uint32_t>(
      duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// Local time by way of localtime_r, which fills the caller's own struct instead of a buffer shared
// between threads. The text takes 19 characters and the end mark, which fits the 32 bytes.
std::string NowText() {
  const std::time_t t = std::chrono::system_clock::to_time_t(platform::Now());
  std::tm local{};
  localtime_r(&t, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// A read taken out of a multi-record file carries "[" + digits + "] " in front of its file name;
// it has no file of its own.
bool IsRecordEntry(const std::string& Path) {
  // "[12] reads.fasta" passes: the digits end at index 3, where "] " follows. "[] reads.fasta"
  // fails because i is still 1. The shortest text that can pass is "[1] ", hence the test for 4
  // characters.
  const std::string name = BareFileName(Path);
  if (name.size() < 4 || name[0] != '[') return false;
  size_t i = 1;
  while (i < name.size() && name[i] >= '0' && name[i] <= '9')
    ++i;
  return i > 1 && name.compare(i, 2, "] ") == 0;
}

// Compares sizes first, then the bytes in blocks of 64 KB. Any error on the way gives false, so
// CopyOrMoveFile treats a file it cannot read as different and goes on to another name instead of
// dropping the source.
bool SameContent(const fs::path& A, const fs::path& B) {
  std::error_code ec;
  const auto sizeA = fs::file_size(A, ec);
  // Read from left to right: the first ec belongs to A, the last one to B, whose size is taken in
  // the middle of the test.
  if (ec || sizeA != fs::file_size(B, ec) || ec) return false;
  std::ifstream a(A, std::ios::binary), b(B, std::ios::binary);
  if (!a || !b) return false;
  char bufA[65536], bufB[65536];
  // The last, partly filled block sets the end and fail flags of the stream, so its bytes are
  // still compared through gcount() before the loop ends.
  while (a && b) {
    a.read(bufA, sizeof bufA);
    b.read(bufB, sizeof bufB);
    if (a.gcount() != b.gcount() || !std::equal(bufA, bufA + a.gcount(), bufB)) return false;
  }
  // A stream that stopped on a read error has not reached its end, so that case counts as
  // different.
  return a.eof() && b.eof();
}

// SameFile of one file against many: its identity on disk and its normal absolute name are
// found once, and a file that does not exist is never looked up again.
class TSameFileAs {
public:
  // stat follows links, so a link to a file has the identity of that file. A file that does not
  // exist yet, such as a contig about to be written, is still known by its normal name.
  explicit TSameFileAs(const std::string& File) {
    std::error_code ec;
    FExists = ::stat(File.c_str(), &FStat) == 0;
    FNormal = fs::absolute(File, ec).lexically_normal();
    FName = PlainLastName(FNormal.string());
  }
  // Tests from the surest to the weakest: device and inode numbers first, which also find hard
  // links and links under other names, then the last name, then the whole path. The cheap test of
  // the last name saves building an absolute path for names that cannot match.
  bool operator()(const std::string& Other) const {
    struct stat other {};
    if (FExists && ::stat(Other.c_str(), &other) == 0 && other.st_dev == FStat.st_dev &&
        other.st_ino == FStat.st_ino)
      return true;
    // Two names that end in different file names never become one another.
    const std::string_view name = PlainLastName(Other);
    // An empty last name (a path ending in '/', "." or "..") says nothing about where the path
    // leads, so it goes on to the full comparison.
    if (!name.empty() && !FName.empty() && name != FName) return false;
    std::error_code ec;
    // A comparison of text: "in/../a.fasta" and "a.fasta" are equal after normalizing, whether or
    // not the file exists.
    return fs::absolute(Other, ec).lexically_normal() == FNormal;
  }

private:
  bool FExists = false;
  struct stat FStat {};
  fs::path FNormal;
  std::string FName;

  // The text after the last '/', or nothing when that is empty, "." or "..".
  static std::string_view PlainLastName(std::string_view Path) {
    const size_t slash = Path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? Path : Path.substr(slash + 1);
    return name == "." || name == ".." ? std::string_view() : name;
  }
};

// The files the user gave a job since the program started: the inputs of its runs and the
// samples added to it. Keys are absolute paths with the folders resolved.
class TUserInputs {
public:
  // One set for the whole program, shared by all jobs and filled for as long as the program runs;
  // its first use from several threads creates it once.
  static TUserInputs& Instance() {
    static TUserInputs inputs;
    return inputs;
  }
  // Keys are found outside the lock: that reaches the file system.
  void Note(const std::string& Path) {
    std::string key = Key(Path);
    const std::lock_guard<std::mutex> lock(FMutex);
    FPaths.insert(std::move(key));
  }
  bool Has(const std::string& Path) const {
    const std::string key = Key(Path);
    const std::lock_guard<std::mutex> lock(FMutex);
    return FPaths.count(key) > 0;
  }

private:
  // Mutable, because Has() is const and must still take the lock.
  mutable std::mutex FMutex;
  std::set<std::string> FPaths;

  static std::string Key(const std::string& Path) {
    std::error_code ec;
    // weakly_canonical resolves links in the part of the path that exists and normalizes the rest,
    // so a missing file has a key as well. When it fails, the plain absolute name is the key. Note
    // and Has must both use this function, or the same file would be missed.
    const fs::path path = fs::weakly_canonical(fs::absolute(Path, ec), ec);
    return (ec ? fs::absolute(Path, ec).lexically_normal() : path).string();
  }
};

// A regular file (not a link) whose folder lies in Folder or below it.
bool IsFileInside(const fs::path& File, const fs::path& Folder) {
  std::error_code ec;
  // symlink_status looks at the entry itself: a link inside the folder is refused, since the file
  // it names may lie elsewhere.
  if (fs::symlink_status(File, ec).type() != fs::file_type::regular) return false;
  // Resolves the parent folder, so that ".." parts and linked folders in the path cannot make an
  // outside file look as if it were inside.
  const fs::path parent = fs::canonical(fs::absolute(File, ec).parent_path(), ec);
  if (ec) return false;
  const fs::path folder = fs::canonical(Folder, ec);
  if (ec) return false;
  // Compares component by component: for folder /p/job the parent /p/job/in matches to the end of
  // the folder, while /p/job2 does not, though it begins with the same text.
  const auto [inFolder, inParent] =
      std::mismatch(folder.begin(), folder.end(), parent.begin(), parent.end());
  (void)inParent;
  return inFolder == folder.end();
}

// NameTaken sends CopyOrMoveFile on to the next free name; Failed makes it give up, because
// another name would not help.
enum class TPlaced { Done, NameTaken, Failed };

// Copies without replacing anything: the target is created exclusively.
TPlaced CopyExclusive(const fs::path& Source, const fs::path& Target) {
  std::error_code ec;
  // With copy_options::none an existing target is an error, which the return below tells apart
  // from other failures.
  fs::copy_file(Source, Target, fs::copy_options::none, ec);
  if (!ec) return TPlaced::Done;
  return ec == std::errc::file_exists ? TPlaced::NameTaken : TPlaced::Failed;
}

// Moves without replacing anything. Across file systems the file is copied and the source is
// removed only once the copy is complete.
TPlaced MoveExclusive(const fs::path& Source, const fs::path& Target) {
  // RENAME_NOREPLACE makes the test for an existing target and the rename one step, so a file that
  // appears after the caller's own check is not overwritten.
  if (::renameat2(AT_FDCWD, Source.c_str(), AT_FDCWD, Target.c_str(), RENAME_NOREPLACE) == 0)
    return TPlaced::Done;
  if (errno == EEXIST) return TPlaced::NameTaken;
  // These three codes mean that a rename of this kind is not possible here: different file
  // systems, a file system without support for the flag, or a kernel without the call. They lead
  // to the copy below; any other error ends the move.
  if (errno != EXDEV && errno != EINVAL && errno != ENOSYS) return TPlaced::Failed;
  const TPlaced copied = CopyExclusive(Source, Target);
  if (copied != TPlaced::Done) return copied;
  std::error_code ec;
  // An error of the removal is ignored: the target is complete by then, so the file counts as
  // placed even if the source stays behind.
  fs::remove(Source, ec);
  return TPlaced::Done;
}

} // namespace

// A value outside the listed types gives an empty text.
std::string MutationTypeToText(TMutationType Value) {
  switch (Value) {
  case mtNone:
    return "Sequence assembly";
  case mtMutSame1:
    return "Mutation det, Same org multiploid";
  case mtMutSame2:
    return "Mutation det, Same org diploid";
  case mtMutHaplo3:
    return "Mutation det, Diff org haploids";
  case mtMutDiff4:
    return "Mutation det, Diff org multiploids";
  case mtMutDiff5:
    return "Mutation det, Diff org diploids";
  }
  return "";
}

// ---------------------------------------------------------------- names

std::string TAsmJobAbst::ContigName() const {
  // Prefix and extension may come from a project file: the name stays one component of the
  // project's folder.
  std::string name = ContigPrefix + foundation::ExtractOnlyName(ProjName) + ContigExt;
  // With a prefix of "../" the name begins with ".._" and no longer leads out of the folder.
  std::replace(name.begin(), name.end(), '/', '_');
  return name;
}

// Builds a name without looking at the disk; SaveContigPiece compares the finished name with the
// inputs before it writes.
std::string TAsmJobAbst::ContigFullName() const {
  return foundation::ExtractFolder(ProjName, true) + ContigName();
}

// The closing '/' of this and the two folders below is needed: SetAsideFiles puts the file name
// directly behind it.
std::string TAsmJobAbst::InvalidSamplesFolder() const {
  return foundation::ExtractFolder(ProjName, true) + "Invalid samples/";
}

std::string TAsmJobAbst::UnassembledFolder() const {
  return foundation::ExtractFolder(ProjName, true) + "Unassembled/";
}

std::string TAsmJobAbst::SecondContigFolder() const {
  return foundation::ExtractFolder(ProjName, true) + "Second contig/";
}

// True for plain assembly and for the two mutation types within one organism. SaveContig does not
// ask this itself, so the decision lies with its caller.
bool TAsmJobAbst::ContigIsSaveable() const {
  return MutationType == mtNone || MutationType == mtMutSame1 || MutationType == mtMutSame2;
}

// ---------------------------------------------------------------- input

int TAsmJobAbst::LoadSample(const std::string& FileName) {
  // Noted before the import, so that a file refused as invalid also counts as an input of the job
  // and can be set aside by MoveInvalidSamples.
  TUserInputs::Instance().Note(FileName);
  RImportedSample imported = ImportSample(FileName, *Log, UseAlternBsClr);
  AddImportedSample(imported);
  // The importer's result, which says nothing about acceptance: 1 is also returned when
  // AcceptImportedSample has turned the sample away and no line was added.
  return imported.Result;
}

// Imports without touching the list of lines or the job's log: messages go to Into and the samples
// into the returned record. The job itself is changed only with AlternateQVs, through
// IntBsCalFlip; without it, calls for different files can run side by side. The early returns
// leave Result at its initial -1 and Lines empty.
TAsmJobAbst::RImportedSample TAsmJobAbst::ImportSample(const std::string& FileName,
                                                       foundation::TRamLog& Into,
                                                       bool AlternateQVs) {
  RImportedSample imported;
  Into.AddInfo("    " + FileName);
  std::error_code ec;
  if (!fs::exists(FileName, ec)) {
    Into.AddWarn("    File does not exist!");
    return imported;
  }
  if (sequence::IsProjectFile(FileName)) {
    Into.AddInfo("    This is a project file. You cannot assemble it.");
    Into.AddHint("    Hint: Double click a project file to load it.");
    return imported;
  }
  if (!sequence::IsSequenceFile(FileName)) {
    Into.AddInfo("    This is not a valid sequence file.");
    return imported;
  }

  // A new importer for each call, so that concurrent imports share no importer state.
  sequence::TUniversalImporter importer(&Into);
  importer.TrimEng = EngTrim;
  importer.RecallNPeaks = RecallNPeaks;
  importer.BuildCubes = sequence::btAll;
  importer.UseNameAsComment = false;
  importer.MaximImport = MaximImport;
  importer.RecomputeQVs = RecomputeQVs;
  // This overrides the RecomputeQVs setting copied above. Starting with IntBsCalFlip at false,
  // successive calls get false, true, false. The flag turns before the import is tried, so a file
  // that then fails to load takes its turn as well.
  if (AlternateQVs) {
    // Successive samples alternate between recomputed and stored qualities.
    importer.RecomputeQVs = IntBsCalFlip;
    IntBsCalFlip = !IntBsCalFlip;
  }
  // The importer gives 1 for a loaded file. With 0 or -1 the record is returned without samples,
  // and LoadInputSamples counts only -1 as an invalid file.
  imported.Result = importer.AppendSamples(FileName, false);
  if (imported.Result != 1) {
    Into.AddWarn("    Sample cannot be loaded. Removed from current job.");
    Into.AddWarn(" ");
    return imported;
  }
  // The samples are made ready here, where nothing is logged, so that this runs side by side.
  const bool fromText =
      sequence::IsPlainSequenceFile(FileName) || sequence::IsGenBankFile(FileName);
  // The loop relies on TakeCub taking the sample out of the importer: the next one moves up to
  // index 0 and Cubes() falls to 0. Each sample belongs to the returned record from here on.
  while (importer.Cubes() > 0) {
    std::unique_ptr<TLine> sample = importer.TakeCub(0);
    sample->IsReference = false;
    sample->EngSNP = EngSNP;
    if (fromText) sample->Ulimination();
    ApplyColors(*sample);
    imported.Lines.push_back(std::move(sample));
  }
  return imported;
}

// Changes the list of lines and writes to the job's log, so it must run on one thread at a time,
// in file order. Accepted samples move into the list; refused ones are destroyed by the clear() at
// the end.
void TAsmJobAbst::AddImportedSample(RImportedSample& Imported) {
  for (std::unique_ptr<TLine>& sample : Imported.Lines) {
    // A sample imported into a log of its own logs into the job's from now on.
    sample->RamLog = Log;
    if (!AcceptImportedSample(*sample)) continue;
    // The reference is taken before the move: afterwards the pointer in Imported is null, while
    // the line itself stays at the same address under its new owner.
    TLine& added = *sample;
    if (ContigExists())
      Insert(std::max(startLine(), ContigLine() - 1), std::move(sample));
    else
      Add(std::move(sample));
    LogSampleFacts(added);
  }
  Imported.Lines.clear();
}

// Poor quality by itself only gives a warning; a sample is refused only under RemLowQualSmpls. The
// test for double peaks comes last, so that no work is spent on a refused sample.
bool TAsmJobAbst::AcceptImportedSample(TLine& Sample) {
  // Set anew for each sample, so after several imports the flag describes the last one checked and
  // not the whole job.
  LowQualityInput =
      Sample.GoodBasesPercent() < kLowGoodBasesPercent && Sample.NoOfGoodBases() < kLowGoodBases;
  if (LowQualityInput)
    Log->AddWarn("    The quality of this sample is extremely poor. Only " +
                 OneDecimal(Sample.GoodBasesPercent()) +
                 "% of the bases have been left after end trimming.");

  if (RemLowQualSmpls) {
    const double trusted = Sample.TrustedBasesPercent();
    if (trusted <= kTrustedBasesPercentNeeded) {
      Log->AddWarn("    The sample was removed because only " + OneDecimal(trusted) +
                   "% of the bases have good quality (over \"trusted\" threshold of " +
                   std::to_string(EngTrim.GoodQVTresh) + ").");
      return false;
    }
  }
  // Peaks can be searched only where trace data exist, hence the test of NoOfSamples().
  // ShowSingleChromaMutations makes the same test before it reports the number of SNPs.
  if (InMutationMode() && ViewerType == viSingleChroma && Sample.NoOfSamples() > 0)
    Sample.DetectDoublePeaks();
  return true;
}

void TAsmJobAbst::LogSampleFacts(TLine& Sample) {
  const std::string indent = "     ";
  Log->AddInfo(indent + Sample.ShowBases());
  if (Sample.QVExist()) Log->AddInfo(indent + Sample.ShowBasesAfterTrim());
  Log->AddVerb(indent + Sample.ShowQVExist());
  Log->AddInfo(indent + Sample.ShowEstimatedQuality());
  Log->AddInfo(" ");
}

// Both ways of importing below give the same order of lines, log and invalid files; they differ in
// whether the files are read one after another or side by side. Changes to the job are made on the
// calling thread in both.
void TAsmJobAbst::LoadInputSamples() {
  Assert(InputSamples != nullptr, "LoadInputSamples: the list of input files is not set!");
  Log->AddInfo(" ");
  Log->AddInfo("   Loading input samples: ");
  // A new load starts its record of invalid files from nothing; MoveInvalidSamples adds to the
  // count at the end.
  SmplInvalid.clear();
  InvalidSmples = 0;
  // A copy, because the progress handler runs foreign code during the loop: if it changed the
  // caller's list, indexes and references into that list would no longer hold.
  const std::vector<std::string> files = *InputSamples;
  InitialFiles = static_cast<int>(files.size());
  auto progress = [&](size_t i) {
    if (OnAsmblProgress)
      OnAsmblProgress(this, "Current task: Importing sample " + BareFileName(files[i]) + "   [" +
                                std::to_string(i + 1) + "/" + std::to_string(files.size()) + "]");
  };
  // 0 asks for one thread per processor core, so only an explicit 1 chooses the sequential way.
  const unsigned threads = WorkerThreads();
  if (UseAlternBsClr || threads == 1) {
    // Qualities that alternate from sample to sample follow the order of the imports.
    for (size_t i = 0; i < files.size(); ++i) {
      Log->AddInfo(" ");
      progress(i);
      // A file that is not a sequence file is passed over without being listed as invalid, and so
      // is one with too many records (0).
      if (sequence::IsSequenceFile(files[i]) && LoadSample(files[i]) == -1)
        SmplInvalid.push_back(files[i]);
    }
  } else {
    // Files are imported side by side, a block at a time, each into a log of its own; their
    // log lines and samples are then taken in file order, as if imported one by one.
    for (size_t first = 0; first < files.size(); first += kImportBlock) {
      // Limits how many imported samples and logs wait outside the job: 600 files give blocks of
      // 256, 256 and 88.
      const size_t end = std::min(files.size(), first + kImportBlock);
      // The three lists get their full size before the threads start. Each piece writes only its
      // own slot k, so they need no lock and never grow while in use.
      std::vector<RImportedSample> imported(end - first);
      std::vector<std::vector<std::string>> logLines(end - first);
      std::vector<std::exception_ptr> errors(end - first);
      ParallelFor(end - first, threads, [&](size_t k) {
        if (!sequence::IsSequenceFile(files[first + k])) return;
        // This log ends with the piece. Samples imported into it must not log until
        // AddImportedSample has given them the job's log.
        foundation::TRamLog local;
        local.SetVerbosity(Log->Verbosity());
        try {
          // AlternateQVs is false because this way is taken only without UseAlternBsClr; the
          // shared flag IntBsCalFlip is therefore not touched by the threads.
          imported[k] = ImportSample(files[first + k], local, false);
        } catch (...) {
          // Kept until the file's turn comes below, so that the first failure in file order is
          // reported and not the one that happened to occur first.
          errors[k] = std::current_exception();
        }
        // Reached after an exception too: the messages logged up to the failure are replayed
        // before it is thrown again.
        logLines[k] = local.Lines();
      });
      for (size_t i = first; i < end; ++i) {
        // Turns the file number back into the slot of this block: with first at 256, file 300 is
        // in slot 44.
        const size_t k = i - first;
        Log->AddInfo(" ");
        progress(i);
        if (!sequence::IsSequenceFile(files[i])) continue;
        // Noted here, in file order, so that a failed import leaves the later files unnoted.
        TUserInputs::Instance().Note(files[i]);
        ReplayLog(*Log, logLines[k]);
        // Samples of earlier files are already in the job at this point; those of later files in
        // the block are dropped, although they were imported.
        if (errors[k]) std::rethrow_exception(errors[k]);
        AddImportedSample(imported[k]);
        // AddImportedSample empties Lines but leaves Result as it was, so it can still be read
        // here.
        if (imported[k].Result == -1) SmplInvalid.push_back(files[i]);
      }
    }
  }
  Log->AddInfo(" ");
  if (!AllLinesHaveQV())
    Log->AddHint(" Not all samples have quality values (QV) attached! Better results can be "
                 "generated if all assembled samples contain QV information.");
  // Comes after all imports, because it may move files that would otherwise still be waiting to be
  // read.
  MoveInvalidSamples();
}

// A reference that cannot be used is logged and the method returns without one; the caller learns
// of it through RefExists().
void TAsmJobAbst::LoadReference() {
  Assert(!Reference.empty(), "LoadReference: no reference file name!");
  TUserInputs::Instance().Note(Reference);
  Log->AddInfo("\r\n Loading reference: " + Reference);
  std::error_code ec;
  if (!fs::exists(Reference, ec)) {
    Log->AddWarn("    Reference file does not exist!");
    return;
  }
  if (sequence::IsProjectFile(Reference)) {
    Log->AddInfo("    This is a project file. You cannot assemble it.");
    Log->AddHint("    Hint: Double click a project file to load it.");
    return;
  }
  if (!sequence::IsSequenceFile(Reference)) {
    Log->AddInfo("    This is not a valid sequence file.");
    return;
  }
  bool multiRecord = false;
  try {
    multiRecord = sequence::IsMultiFastaFile(Reference) || sequence::IsMultiGenBankFile(Reference);
  } catch (const std::exception&) {
    // An unreadable file is refused by the import below.
  }
  if (multiRecord) {
    Log->AddError(" You cannot use multiFasta/multiGbk files as reference!");
    Log->AddWarn(" Reference file dropped.");
    Log->AddWarn(" ");
    return;
  }
  Assert(!RefExists(), "Reference already loaded!");
  // Owned here until Insert takes it, so a failed import destroys the sample and leaves the lines
  // as they were.
  auto sample = std::make_unique<TLine>(Log);
  if (!sample->Import(Reference)) {
    Log->AddWarn("Cannot load reference file: " + Reference);
    return;
  }
  // Set before the insertion, so that the line is marked as the reference from the moment it is in
  // the list. Inserting at 0 moves all other lines down by one, and line numbers kept from before
  // no longer fit.
  sample->IsReference = true;
  Insert(0, std::move(sample));
}

// ---------------------------------------------------------------- contig files

void TAsmJobAbst::SaveContig() { SaveContig(false, ""); }

// With several stretches, NewName is the name of the first file; the later ones get "-2", "-3" and
// so on added to it.
void TAsmJobAbst::SaveContigAs(const std::string& NewName) { SaveContig(false, NewName); }

// Needs a contig. One made up of '.' cells alone, or an empty one, writes no file.
void TAsmJobAbst::SaveContig(bool SaveAsReverse, const std::string& NewName) {
  Assert(ContigExists(), "NOT ContigExists");
  TLine& contig = *Contig();
  const std::string bases = contig.Bases();
  // Doubling the length avoids a fraction: 49 of 100 bases left gives the warning, 50 does not.
  if (2 * bases.size() < static_cast<size_t>(contig.NoOfBases()))
    Log->AddWarn(" Over 50% of contig was truncated after cleaning the recognition sequence. "
                 "Please check if your recognition sequence is ok.");

  // A '.' cell is a column without consensus: the contig is written as the stretches between.
  int number = 0;
  // "ACG..TT" gives "ACG" as piece 1; the empty stretch between the two dots is skipped without
  // using a number; "TT" becomes piece 2. Then start is 8, beyond the length of 7, and the loop
  // ends.
  size_t start = 0;
  while (start <= bases.size()) {
    size_t end = bases.find('.', start);
    if (end == std::string::npos) end = bases.size();
    if (end > start)
      SaveContigPiece(bases.substr(start, end - start), ++number, SaveAsReverse, NewName);
    start = end + 1;
  }
}

// The order of the steps matters: gaps go first, as one inside a recognition sequence would hide
// it, then vectors are cut from the forward strand, and only then is the piece reversed. Without a
// database detector the bases stay as they are.
void TAsmJobAbst::SaveContigPiece(const std::string& Piece, int Number, bool SaveAsReverse,
                                  const std::string& NewName) {
  TLine& contig = *Contig();
  std::string bases = sequence::RemoveGaps(Piece);
  // Counted without gaps, so that the two lengths in the log differ only by what the detector has
  // cut.
  const size_t lengthBefore = bases.size();
  std::string cutVectors;
  // Only the database detector can cut recognition sequences out of a plain text.
  if (const auto* detector = dynamic_cast<const sequence::TVectorDetector*>(VectorDetector))
    bases = detector->CleanVectors(bases, cutVectors);
  if (SaveAsReverse) bases = sequence::ReverseComplement(bases);

  std::string fileName = NewName.empty() ? ContigFullName() : NewName;
  // The first piece keeps the plain name. Piece 2 of "contig.fasta" written in reverse becomes
  // "contig-2 [RC].fasta".
  if (Number > 1) fileName = foundation::AppendToFileName(fileName, "-" + std::to_string(Number));
  if (SaveAsReverse) fileName = foundation::AppendToFileName(fileName, " [RC]");
  // Tested on the finished name, since a suffix can turn a free name into that of an input. Only
  // this piece is given up; SaveContig goes on with the next.
  if (IsInputFile(fileName)) return RefuseToOverwriteInput("contig", fileName);

  sequence::TFastaObj fasta(Log);
  fasta.SetComment(contig.Comment());
  fasta.SetBases(bases);
  fasta.SetFileName(fileName);
  const bool saved = fasta.Save_AutoDetect();

  Log->AddInfo(" ");
  Log->AddInfo(" ");
  Log->AddInfo("  CONTIG " + std::to_string(Number));
  Log->AddInfo("    Name: " + foundation::ExtractOnlyName(fileName));
  Log->AddInfo("    Length (before vector removal): " + std::to_string(lengthBefore) + " bases");
  if (!cutVectors.empty()) {
    Log->AddInfo("    Length  (after vector removal): " + std::to_string(bases.size()) + " bases");
    Log->AddInfo("    Vectors removed using the following recognition sequence: " + cutVectors);
  } else {
    Log->AddInfo("    Vectors removed: none.");
  }
  Log->AddInfo("    Quality ");
  // Mismatch count and ratio belong to the whole contig and are the same under each of its pieces.
  Log->AddInfo("       No. of ambiguities/mismatches: " + std::to_string(contig.Mismatches()));
  const double ratio = contig.MismatchesPercent();
  Log->AddInfo("       Mismatch ratio: " + OneDecimal(ratio) + "%");
  if (ratio > 1) Log->AddWarn("       Mismatch ratio is higher than 1% !");
  // Only a file that was written is reported as saved.
  if (saved) Log->AddInfo("    Contig saved as: " + fileName);
}

// The identity of FileName is found once and compared with the reference, the files of the input
// lines and the three lists. It covers lines whose files are in none of the lists as well.
bool TAsmJobAbst::IsInputFile(const std::string& FileName) const {
  const TSameFileAs sameFile(FileName);
  if (!Reference.empty() && sameFile(Reference)) return true;
  for (int line = 0; line < InputLines(); ++line)
    if (sameFile(getCub(line)->FileName())) return true;
  // Pointers, because InputSamples belongs to the caller and may be null; the loop skips a null
  // list.
  const std::vector<std::string>* lists[] = {InputSamples, &SmplUnAssem, &SmplInvalid};
  for (const std::vector<std::string>* files : lists)
    if (files)
      for (const std::string& input : *files)
        if (sameFile(input)) return true;
  return false;
}

void TAsmJobAbst::RefuseToOverwriteInput(const std::string& What, const std::string& FileName) {
  Log->AddError("  The " + What + " was not saved: its file name is that of an input file of " +
                "this job: " + FileName);
}

// ---------------------------------------------------------------- set-aside inputs

std::string TAsmJobAbst::FileOpVerb() const {
  // Callers must leave early on opNothing, as the three methods below do before they build their
  // messages.
  Assert(InvalidFileOp != opNothing, "FileOpVerb: no file operation!");
  return InvalidFileOp == opMove ? "moved" : "copied";
}

// If "a.fasta" is taken by a different file, "a (2).fasta" is tried next, and so on. A file with
// the same content ends the search, so repeating a job does not pile up numbered copies.
std::string TAsmJobAbst::CopyOrMoveFile(const std::string& Source, const std::string& Target) {
  if (InvalidFileOp == opNothing) return "";
  std::error_code ec;
  // Missing files and folders end here with an empty text.
  if (!fs::is_regular_file(Source, ec)) return "";
  for (int n = 1; n <= kMaxNameVariants; ++n) {
    const std::string candidate =
        n == 1 ? Target : foundation::AppendToFileName(Target, " (" + std::to_string(n) + ")");
    // symlink_status counts a link as a taken name even when its target is missing.
    if (fs::exists(fs::symlink_status(candidate, ec))) {
      // Must come before the comparison of content: a file has the same content as itself, and a
      // move would then delete the only copy.
      if (platform::IsSameFile(Source, candidate)) return candidate;
      // The same input set aside before: nothing new to keep.
      if (SameContent(Source, candidate)) {
        // For a move the source goes even though nothing was written, since an equal file is
        // already in place.
        if (InvalidFileOp == opMove) fs::remove(Source, ec);
        return candidate;
      }
      continue;
    }
    const TPlaced placed = InvalidFileOp == opMove ? MoveExclusive(Source, candidate)
                                                   : CopyExclusive(Source, candidate);
    // Only NameTaken goes on with the loop: the name was free at the check above but was taken
    // before the file could be placed.
    if (placed == TPlaced::Done) return candidate;
    if (placed == TPlaced::Failed) return "";
  }
  return "";
}

// True means that the folder exists and the list was gone through; single files may have been left
// where they were.
bool TAsmJobAbst::SetAsideFiles(const std::string& Folder, const std::vector<std::string>& Files) {
  // A negative result is the failure; any other value lets the work go on.
  if (foundation::ForceDirectories(Folder) < 0) {
    Log->AddError("  Cannot create folder: " + Folder);
    return false;
  }
  for (const std::string& file : Files) {
    if (IsRecordEntry(file)) continue;
    if (!IsOwnInput(file)) {
      Log->AddWarn("  " + file + " was left where it is: it is not an input given to this job.");
      continue;
    }
    // The original folders are dropped, so two different inputs named "x.ab1" from different
    // folders end up as "x.ab1" and "x (2).ab1".
    CopyOrMoveFile(file, Folder + BareFileName(file));
  }
  return true;
}

bool TAsmJobAbst::IsOwnInput(const std::string& FileName) const {
  // File names kept in a project are for showing and for finding the job's inputs: a project
  // can name any file, so only its files in the project's own folder are taken as inputs.
  return TUserInputs::Instance().Has(FileName) ||
         IsFileInside(FileName, foundation::ExtractFolder(ProjName, true));
}

// The number of invalid samples is logged even when no file operation is chosen, but InvalidSmples
// grows only once the folder is there.
void TAsmJobAbst::MoveInvalidSamples() {
  if (SmplInvalid.empty()) return;
  Log->AddWarn("  " + std::to_string(SmplInvalid.size()) + " invalid sample(s) detected.");
  if (InvalidFileOp == opNothing) return;
  const std::string folder = InvalidSamplesFolder();
  // The folder is made here already, so that the message about moved or copied files does not
  // appear when it cannot be created.
  if (foundation::ForceDirectories(folder) < 0) {
    Log->AddError("  Cannot create folder: " + folder);
    return;
  }
  Log->AddImpo("  Invalid samples " + FileOpVerb() + " to \"" + folder + "\" folder");
  InvalidSmples += static_cast<int>(SmplInvalid.size());
  SetAsideFiles(folder, SmplInvalid);
}

void TAsmJobAbst::MoveUnassembledSamples() {
  if (SmplUnAssem.empty() || InvalidFileOp == opNothing) return;
  const std::string folder = UnassembledFolder();
  Log->AddInfo(" ");
  Log->AddInfo("  Unassembled samples have been " + FileOpVerb() + " to \"" + folder +
               "\" folder:");
  // The heading is logged first, so that warnings about single files stand below it.
  if (!SetAsideFiles(folder, SmplUnAssem)) return;
  if (std::any_of(SmplUnAssem.begin(), SmplUnAssem.end(), IsRecordEntry))
    Log->AddInfo("  Note: Samples belonging to a multiFASTA/multiGBK file cannot be moved to "
                 "'Unassembled' folder.");
}

void TAsmJobAbst::MoveSecondContigSamples(const sequence::TCubeObj* Sample) {
  Assert(Sample != nullptr, "MoveSecondContigSamples: no sample!");
  // Must precede FileOpVerb(), which asserts that an operation is chosen.
  if (InvalidFileOp == opNothing) return;
  const std::string folder = SecondContigFolder();
  if (!SetAsideFiles(folder, {Sample->FileName()})) return;
  Log->AddInfo("  Sequence \"" + Sample->ScreenName() + "\" belongs to a different contig. " +
               "Sequence was " + FileOpVerb() + " to \"" + folder + "\" folder.");
}

// ---------------------------------------------------------------- reports

void TAsmJobAbst::LogAssemblyStarted() {
  Log->AddMsg(" ");
  Log->AddMsg(" ");
  Log->AddMsg(" ");
  Log->AddMsg("  " + foundation::AppName + " " + foundation::TAppData::GetVersionInfo(false));
  Log->AddMsg("    =================================");
  Log->AddMsg("       SEQUENCE ASSEMBLY STARTED");
  if (BatchType != baManual) Log->AddMsg("         [Set " + std::to_string(CurrentSet) + "]");
  Log->AddInfo("         " + NowText());
  Log->AddMsg("    =================================");
  Log->AddHint("    (Press and hold Escape to abort the job)");
  Log->AddInfo("");
  // Taken last, so that writing the heading is not part of the measured time. LogAssemblyDone
  // depends on this value.
  Performance = TickCountMs();
}

void TAsmJobAbst::LogAssemblyDone() {
  Log->AddMsg(" ");
  Log->AddMsg("    ===============================");
  Log->AddMsg("         SEQUENCE ASSEMBLY DONE    ");
  // Unsigned subtraction stays right across one wrap of the counter: from 0xFFFFFF00 to 0x00000100
  // are 512 ms. An elapsed 1534 is shown as 1.534 seconds.
  const uint32_t elapsed = TickCountMs() - Performance;
  Log->AddInfo("            Time: " + FormatRealDigits(3, true, elapsed / 1000.0L) + " sec.");
  Log->AddMsg("    ===============================");
}

void TAsmJobAbst::LogJobParameters() {
  const auto item = [this](const std::string& Name, int Value) {
    Log->AddHint("    * " + Name + ": " + std::to_string(Value));
  };
  Log->AddHint(" ");
  Log->AddHint(" JOB PARAMETERS:");
  Log->AddHint("  Assembler engine settings ");
  item("Word size", EngAsm.WordSize);
  item("Identity percent", EngAsm.IdentProc);
  item("Minimum overlap", EngAsm.MinOverlap);
  item("Gap threshold", GapThreshold);
  Log->AddHint("  Trimming engine settings");
  item("Trim percent", EngTrim.GoodBasesNr);
  item("Window size", EngTrim.WindLength);
  item("QV threshold for good base", EngTrim.GoodQVTresh);
  Log->AddHint("  Assembly scores ");
  item("Match", EngScor.Match);
  item("Non match", EngScor.NonMatch);
  item("Gap opening", EngScor.GapOpen);
  if (RecomputeQVs) {
    Log->AddInfo("  Enbedded base caller: enabled");
  } else {
    Log->AddInfo("  Enbedded base caller: DISABLED!");
    Log->AddHint("  Hint: Enabling the base caller may give more accurate contigs resulting in "
                 "less manual ambiguity correction.");
  }
}

// A single chromatogram is reported as text in the log, the other viewers fill the table in
// LogMut. Without a table only the heading and the SNP settings are logged.
void TAsmJobAbst::ShowMutations2Log() {
  if (MutationType == mtNone) return;
  Log->AddInfo(" ");
  Log->AddInfo("    ===============================");
  Log->AddInfo("                 Mutations: ");
  Log->AddInfo("    ===============================");
  Log->AddInfo("     SNP scan distance: " + std::to_string(EngSNP.ScanDistance));
  Log->AddInfo("     SNP area ratio: " + std::to_string(EngSNP.AreaRatio));
  Log->AddInfo("     SNP overlap area: " + std::to_string(EngSNP.OverlapArea));
  Log->AddInfo(" ");
  if (ViewerType == viSingleChroma)
    ShowSingleChromaMutations();
  else if (LogMut)
    FillMutationTable();
}

void TAsmJobAbst::ShowSingleChromaMutations() {
  if (Count() == 0) return;
  TLine& sample = *getCub(0);
  Log->AddInfo(" ");
  if (sample.NoOfSamples() > 0)
    Log->AddInfo("      Total SNPs: " + std::to_string(sample.TotalMutations));
  else
    Log->AddInfo("      SNP not computed (SNP can only be detected in chromatogram files)");
  Log->AddInfo(" ");
  // Base positions in a sample count from 1, unlike matrix columns.
  for (int p = 1; p <= sample.NoOfBases(); ++p) {
    if (!sample.CellIsIUPAC(p)) continue;
    const std::string orig = sequence::CharToText(sample.Cell(p).BaseOrig());
    Log->AddMsg("      SNP at pos " + std::to_string(p) + ": " +
                sequence::CharToText(sample.getBase(p)) + "  (" + orig + "/" + orig + ")");
    Log->AddMsg("      Mutant peak to reference peak area ratio: " +
                std::to_string(sample.CellSnpArea(p)) + "%");
    Log->AddMsg("      Overlap between mutant peak & reference peak: " +
                std::to_string(sample.CellSnpOverlap(p)) + "%");
    Log->AddEmptyRow();
  }
}

// Builds the header first, then one row for each column in which the contig cell is a mutant.
// Columns are a fixed part followed by a group of k columns for each input line.
void TAsmJobAbst::FillMutationTable() {
  IMutationTable& table = *LogMut;
  const bool wide = MutationType == mtMutSame2 || MutationType == mtMutDiff5;
  const int k = wide ? 7 : 4;
  const bool refColumn = RefExists();
  const bool contigColumn = MutationType != mtMutDiff5;

  int col = 0;
  // Numbers are given out in order, so a column left out moves the later ones up. With reference
  // and contig the fixed part is 0 to 4 and d is 5; in wide mode two lines then need 5 + 2 * 7 =
  // 19 columns, the second group starting at 12. A column left out has -1, and each use is guarded
  // by the same flag.
  const int colNo = col++;
  const int colRuler = col++;
  const int colRef = refColumn ? col++ : -1;
  const int colContig = contigColumn ? col++ : -1;
  const int colConsens = col++;
  const int d = col;
  const int lines = InputLines();

  table.Reset(d + lines * k);
  table.SetHeaderCell(colNo, "No.");
  table.SetColWidth(colNo, 32);
  table.SetHeaderCell(colRuler, "Position to ruler");
  if (refColumn) table.SetHeaderCell(colRef, "Pos to reference");
  if (contigColumn) table.SetHeaderCell(colContig, "Pos to contig");
  table.SetHeaderCell(colConsens, "Consens base");
  for (int line = 0; line < lines; ++line) {
    const int c = d + line * k;
    const std::string n = std::to_string(line + 1);
    table.SetCell(c, 0, "Seq" + n + " name");
    table.SetColWidth(c, 75);
    table.SetHeaderCell(c + 1, "Seq" + n + " base");
    table.SetHeaderCell(c + 2, "Seq pos" + n);
    table.SetHeaderCell(c + 3, "Seq" + n + " QV");
    if (wide) {
      table.SetHeaderCell(c + 4, "SNP Area Ratio");
      table.SetCell(c + 5, 0, "SNP Overlap Ratio");
      table.SetColWidth(c + 5, 80);
      table.SetHeaderCell(c + 6, "Peak height");
    }
  }
  // Without a contig the table keeps its header and has no rows.
  if (!ContigExists()) return;

  const int contigLine = ContigLine();
  const TLine& contig = *Contig();
  int running = 0;
  for (int mcol = 0; mcol < CellCount(); ++mcol) {
    if (!CellIsMutant(mcol, contigLine)) continue;
    table.AddRow();
    const int row = table.RowCount() - 1;
    table.SetCell(colNo, row, std::to_string(++running));
    // FRulerOffset holds the value given to SetRulerOffset less 1: after SetRulerOffset(11) it is
    // 10, and matrix column 10 is shown as position 1.
    table.SetCell(colRuler, row, std::to_string(mcol + 1 - FRulerOffset));
    if (refColumn) table.SetCell(colRef, row, std::to_string(mcol - getCub(0)->AsmOffset()));
    if (contigColumn)
      table.SetCell(colContig, row, std::to_string(mcol + 1 - contig.ContigStarts() + 1));
    table.SetCell(colConsens, row, sequence::CharToText(getCntgBase(mcol)));
    for (int line = 0; line < lines; ++line) {
      // A line that does not reach this column leaves its group in the row empty.
      if (!CellHasBase(mcol, line)) continue;
      TLine& sample = *getCub(line);
      // From matrix column to base position: a read with AsmOffset 5 has base 8 in column 12.
      const int pos = Cell2CubBasePos(mcol, line);
      const bool mutant = sample.CellIsMutant(pos);
      std::string base = sequence::CharToText(sample.getBase(pos));
      // A mutant cell shows the present base and the original one, for example "R:A".
      if (mutant) base += ":" + sequence::CharToText(sample.Cell(pos).BaseOrig());
      const int c = d + line * k;
      table.SetCell(c, row, sample.ShortName());
      table.SetCell(c + 1, row, base);
      table.SetCell(c + 2, row, std::to_string(pos));
      table.SetCell(c + 3, row, std::to_string(sample.getQV(pos)));
      // Area, overlap and peak height are filled in for mutant cells only; for the others these
      // three columns stay empty.
      if (wide && mutant) {
        table.SetCell(c + 4, row, std::to_string(sample.CellSnpArea(pos)));
        table.SetCell(c + 5, row, std::to_string(sample.CellSnpOverlap(pos)));
        table.SetCell(c + 6, row, sample.GetPeakHeightRatio(pos));
      }
    }
  }
}

} // namespace assembly
