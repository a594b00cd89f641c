#include "assembly/AsmJobEx.h"
#include "assembly/NeighborSearch.h"

#include "JobFixture.h"
#include "foundation/clRamLog.h"
#include "foundation/tests/RecordingLogDisplay.h"
#include "platform/Clock.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/RtfReader.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/QuarnDNA.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using assembly::TAsmJob;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::TestHome;

// Raw log lines without the ones that depend on the clock (the run's time, the start's date).
std::vector<std::string> LogWithoutTimes(const foundation::TRamLog& log) {
  static const std::regex clock(R"(.*(Time: .* sec\.|\d{4}-\d\d-\d\d \d\d:\d\d.*))");
  std::vector<std::string> lines;
  for (const std::string& raw : log.Lines())
    if (!std::regex_match(raw, clock)) lines.push_back(raw);
  return lines;
}

bool HasLine(const foundation::TRamLog& log, const std::string& text) {
  for (const std::string& raw : log.Lines())
    if (raw != foundation::TRamLog::EmptyRow && foundation::TRamLog::TextOfRawLine(raw) == text)
      return true;
  return false;
}

std::string ContigText(TAsmJob& job) {
  std::string bases;
  for (char c : job.Contig()->ContigBases())
    if (c != '-' && c != '.') bases += c;
  return bases;
}

// A contig seeded by a reverse read comes out reverse-complemented: turn it to the genome's strand.
std::string ForwardStrand(const std::string& Contig, const std::string& Genome) {
  return Genome.find(Contig) != std::string::npos ? Contig : sequence::ReverseComplement(Contig);
}

// The contig or its reverse complement, whichever lies closer to the region's strand.
std::string ForwardStrandOf(const std::string& Contig, const std::string& Region) {
  const std::string reverse = sequence::ReverseComplement(Contig);
  const auto shared = [&](const std::string& Text) {
    return Region.find(Text.substr(Text.size() / 2, std::min<size_t>(30, Text.size() / 2))) !=
           std::string::npos;
  };
  return shared(Contig) || !shared(reverse) ? Contig : reverse;
}

std::string ReadGenome(const fs::path& fasta) {
  std::ifstream in(fasta);
  std::string line, bases;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '>') bases += line;
  }
  return bases;
}

// Reads of Length bases every Step bases across Region, every second one reverse-complemented,
// written as FASTA files into Folder.
std::vector<std::string> CutReads(const std::string& Region, int Length, int Step,
                                  const fs::path& Folder) {
  fs::create_directories(Folder);
  std::vector<std::string> files;
  const int size = static_cast<int>(Region.size());
  for (int start = 0, k = 0;; ++k) {
    std::string read = Region.substr(size_t(start), size_t(Length));
    if (k % 2 == 1) read = sequence::ReverseComplement(read);
    const fs::path file = Folder / ("read" + std::to_string(k) + ".fasta");
    std::ofstream(file, std::ios::binary) << ">read" << k << "\r\n" << read << "\r\n";
    files.push_back(file.string());
    if (start + Length >= size) break;
    start = std::min(start + Step, size - Length);
  }
  return files;
}

uint32_t NextRandom(uint32_t& Seed) {
  Seed = Seed * 1664525u + 1013904223u;
  return Seed;
}

// Substitutions, insertions and deletions, each at about Rate / 3 per base; with Cover (reads
// over each base of Read), none where fewer than three reads could outvote it.
std::string WithErrors(const std::string& Read, double Rate, uint32_t& Seed,
                       const int* Cover = nullptr) {
  std::string out;
  const auto next = [&Seed] { return NextRandom(Seed); };
  for (size_t k = 0; k < Read.size(); ++k) {
    const char base = Read[k];
    if ((Cover && Cover[k] < 3) || (next() >> 8) % 100000 >= static_cast<uint32_t>(Rate * 100000)) {
      out += base;
      continue;
    }
    const uint32_t kind = (next() >> 12) % 3;
    if (kind == 0) out += base == 'A' ? 'C' : 'A';
    if (kind == 1) out += std::string{base, "ACGT"[(next() >> 20) & 3]};
  }
  return out;
}

struct RunOutcome {
  bool Ok = false;
  std::string Contig;
  std::vector<std::string> Log;
  std::vector<std::string> SetAside;
  std::vector<std::string> Invalid;
  std::string Project;               // bytes of the saved project file
  std::vector<std::string> Progress; // the progress texts, when asked for
};

class AssemblyRun : public ::testing::Test {
protected:
  fs::path out;
  void SetUp() override {
    out = TestHome() / "project";
    fs::create_directories(out);
    // The start banner's date goes into the log and the project: both runs see the same one.
    platform::PinClock(platform::FromDateTime(46000.5));
  }
  void TearDown() override { platform::UnpinClock(); }

  // One job over Files; AutoSaveProj and the others keep the job's defaults.
  RunOutcome Run(std::vector<std::string> Files, bool Exact, const fs::path& Folder,
                 bool WithProgress = false) {
    foundation::TRamLog log;
    TAsmJob job(&log);
    job.InputSamples = &Files;
    fs::create_directories(Folder);
    job.ProjName = (Folder / "project").string();
    job.Engine.Exact = Exact;
    job.Engine.Threads = Exact ? 1 : 4;
    RunOutcome outcome;
    if (WithProgress)
      job.OnAsmblProgress = [&](assembly::TAsmJobAbst*, const std::string& Text) {
        outcome.Progress.push_back(Text);
      };
    outcome.Ok = job.StartAssembly(false);
    if (outcome.Ok) outcome.Contig = ContigText(job);
    outcome.Log = LogWithoutTimes(log);
    outcome.SetAside = job.SmplUnAssem;
    outcome.Invalid = job.SmplInvalid;
    outcome.Project = ReadFileBytes(Folder / "project");
    fs::remove(Folder / "project");
    return outcome;
  }
};

TEST_F(AssemblyRun, EverySangerPairFormsOneContigAndTheFastRunEqualsTheExactOne) {
  const fs::path folder = TestDataDir() / "sanger-pairs";
  std::vector<std::string> forwards;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().string().ends_with("_1_F.ab1")) forwards.push_back(entry.path().string());
  ASSERT_EQ(forwards.size(), 5u);
  for (const std::string& forward : forwards) {
    SCOPED_TRACE(forward);
    std::string reverse = forward;
    reverse.replace(reverse.size() - 8, 8, "_2_R.ab1");
    const RunOutcome fast = Run({forward, reverse}, false, out);
    ASSERT_TRUE(fast.Ok);
    EXPECT_GE(fast.Contig.size(), 550u);
    EXPECT_TRUE(std::find(fast.Log.begin(), fast.Log.end(),
                          foundation::TRamLog::LevelTag(foundation::lvInfos) +
                              " All samples assembled.") != fast.Log.end());
    const RunOutcome exact = Run({forward, reverse}, true, out);
    EXPECT_EQ(exact.Contig, fast.Contig);
    EXPECT_EQ(exact.Log, fast.Log);
    EXPECT_FALSE(fast.Project.empty());
    EXPECT_TRUE(exact.Project == fast.Project);
  }
}

TEST_F(AssemblyRun, ReadsCutFromAPlasmidGiveBackTheRegion) {
  const std::string genome = ReadGenome(TestDataDir() / "genbank" / "NC_005816.fna");
  ASSERT_GT(genome.size(), 6000u);
  const std::string region = genome.substr(1000, 4000);
  const auto files = CutReads(region, 600, 250, TestHome() / "reads");
  const RunOutcome fast = Run(files, false, out);
  ASSERT_TRUE(fast.Ok);
  EXPECT_EQ(fast.Contig, region);
  // The auto-saves: project and log beside each other.
  EXPECT_FALSE(fast.Project.empty());
  EXPECT_TRUE(fs::exists(out / "Log - project.txt"));
  const RunOutcome exact = Run(files, true, out);
  EXPECT_EQ(exact.Contig, fast.Contig);
  EXPECT_EQ(exact.Log, fast.Log);
  EXPECT_TRUE(exact.Project == fast.Project);
}

// Count FASTA files of trace-less reads of Length bases that tile Region every Step bases (the
// last ones flush with its end) with the given error rate; every second read is reversed.
std::vector<std::string> TilingReadFiles(const std::string& Region, int Count, int Length, int Step,
                                         double ErrorRate, uint32_t Seed) {
  std::vector<std::string> files;
  for (int k = 0; k < Count; ++k) {
    const int start = std::min(k * Step, static_cast<int>(Region.size()) - Length);
    std::string read = WithErrors(Region.substr(size_t(start), size_t(Length)), ErrorRate, Seed);
    if (k % 2 == 1) read = sequence::ReverseComplement(read);
    const fs::path file = TestHome() / "reads" / ("r" + std::to_string(k) + ".fasta");
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << ">r\r\n" << read << "\r\n";
    files.push_back(file.string());
  }
  return files;
}

// Count reads of Length bases at starts Step apart, each moved by up to Jitter either way (not
// the first and the last), in the order of their starts, every second one reversed, with errors
// at ErrorRate where at least three reads cover a base.
std::vector<std::string> GenomeOrderReadFiles(const std::string& Region, int Count, int Length,
                                              int Step, int Jitter, double ErrorRate,
                                              uint32_t Seed) {
  const int span = static_cast<int>(Region.size()) - Length;
  std::vector<int> starts;
  for (int k = 0; k < Count; ++k) {
    int start = std::min(k * Step, span);
    if (Jitter > 0 && k > 0 && k + 1 < Count)
      start = std::clamp(
          start + static_cast<int>((NextRandom(Seed) >> 16) % uint32_t(2 * Jitter + 1)) - Jitter, 0,
          span);
    starts.push_back(start);
  }
  std::vector<int> cover(Region.size(), 0);
  for (int start : starts)
    for (int p = start; p < start + Length; ++p)
      ++cover[size_t(p)];
  std::vector<std::string> files;
  const fs::path folder = TestHome() / "reads";
  fs::create_directories(folder);
  for (int k = 0; k < Count; ++k) {
    const size_t start = size_t(starts[size_t(k)]);
    std::string read =
        WithErrors(Region.substr(start, size_t(Length)), ErrorRate, Seed, &cover[start]);
    if (k % 2 == 1) read = sequence::ReverseComplement(read);
    char name[32];
    std::snprintf(name, sizeof name, "r%04d.fasta", k);
    std::ofstream(folder / name, std::ios::binary) << ">r\r\n" << read << "\r\n";
    files.push_back((folder / name).string());
  }
  return files;
}

// Reads named in genome order: each read's first neighbours are the farthest ones to one side, so
// the walk grows the precontig over short overlaps and reaches reads beyond its end or where a
// stretch elsewhere aligns better than their short true overlap. Those are tried again once the
// walk has ended: every read joins, and the contig is the region.
TEST_F(AssemblyRun, ReadsInGenomeOrderAllJoinOneContig) {
  const struct {
    const char* Coverage;
    int RegionLength, Step, Jitter;
    uint32_t Seed;
  } cases[] = {{"8x", 30700, 100, 45, 7}, {"16x", 15100, 48, 12, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Coverage);
    const std::string region = asm_testing::RandomBases(c.RegionLength, c.Seed);
    const std::vector<std::string> files =
        GenomeOrderReadFiles(region, 300, 800, c.Step, c.Jitter, 0.01, c.Seed);
    const RunOutcome fast = Run(files, false, out);
    ASSERT_TRUE(fast.Ok);
    EXPECT_TRUE(fast.SetAside.empty());
    EXPECT_NE(
        std::find(fast.Log.begin(), fast.Log.end(),
                  foundation::TRamLog::LevelTag(foundation::lvInfos) + " All samples assembled."),
        fast.Log.end());
    // Compared whole, not printed whole: a contig of thousands of letters.
    EXPECT_TRUE(ForwardStrandOf(fast.Contig, region) == region)
        << fast.Contig.size() << " letters against " << region.size();
  }
}

// 140 reads of one 500-base region: every read's disagreements turn precontig columns into marks
// for good, until a read's best local alignment can be a short stretch on a wrong diagonal, which
// the read's differences from the precontig's remaining letters give away. Such a read is left
// out instead of doubling part of the precontig, and the contig is the region.
TEST_F(AssemblyRun, ADeepStackOfReadsGivesTheRegionBack) {
  const std::string region = asm_testing::RandomBases(500, 21);
  const std::vector<std::string> files = GenomeOrderReadFiles(region, 140, 500, 0, 0, 0.01, 21);
  const RunOutcome fast = Run(files, false, out);
  ASSERT_TRUE(fast.Ok);
  EXPECT_LE(fast.SetAside.size(), 1u);
  EXPECT_EQ(ForwardStrandOf(fast.Contig, region), region);
}

TEST_F(AssemblyRun, ReadsWithErrorsGiveTheSameResultOnBothPaths) {
  const std::string region = asm_testing::RandomBases(5000, 99);
  const std::vector<std::string> files = TilingReadFiles(region, 40, 500, 115, 0.02, 5);
  const RunOutcome fast = Run(files, false, out);
  ASSERT_TRUE(fast.Ok);
  const RunOutcome exact = Run(files, true, out);
  EXPECT_EQ(exact.Contig, fast.Contig);
  EXPECT_EQ(exact.Log, fast.Log);
  EXPECT_EQ(exact.SetAside, fast.SetAside);
  EXPECT_FALSE(fast.Project.empty());
  EXPECT_TRUE(exact.Project == fast.Project);
}

// The fast run imports its files side by side: refused, damaged and multi-record files among
// good ones still come out in file order, as the exact run imports them one by one; the
// progress texts come in the same order too.
TEST_F(AssemblyRun, BadFilesAmongGoodOnesAreReportedInFileOrderOnBothPaths) {
  const std::string region = asm_testing::RandomBases(2000, 31);
  std::vector<std::string> files = TilingReadFiles(region, 6, 500, 300, 0.0, 7);
  const fs::path reads = TestHome() / "reads";
  const std::string pair =
      ">p1\r\n" + region.substr(100, 400) + "\r\n>p2\r\n" + region.substr(1300, 400) + "\r\n";
  std::ofstream(reads / "pair.fasta", std::ios::binary) << pair;
  std::ofstream(reads / "damaged.ab1", std::ios::binary) << "ABIF" << std::string(300, '\x07');
  std::ofstream(reads / "empty.fasta", std::ios::binary) << "";
  std::ofstream(reads / "notes.doc", std::ios::binary) << "not a read";
  files.insert(files.begin() + 1, (reads / "missing.fasta").string());
  files.insert(files.begin() + 3, (reads / "damaged.ab1").string());
  files.insert(files.begin() + 4, (reads / "pair.fasta").string());
  files.insert(files.begin() + 5, (reads / "notes.doc").string());
  files.push_back((reads / "empty.fasta").string());
  const RunOutcome fast = Run(files, false, out, true);
  ASSERT_TRUE(fast.Ok);
  EXPECT_EQ(fast.Invalid, (std::vector<std::string>{files[1], files[3], files.back()}));
  const RunOutcome exact = Run(files, true, out, true);
  EXPECT_EQ(exact.Contig, fast.Contig);
  EXPECT_EQ(exact.Log, fast.Log);
  EXPECT_EQ(exact.Invalid, fast.Invalid);
  EXPECT_TRUE(exact.Project == fast.Project);
  ASSERT_FALSE(fast.Progress.empty());
  EXPECT_EQ(fast.Progress.front(), "Current task: Importing sample r0.fasta   [1/11]");
  EXPECT_EQ(exact.Progress, fast.Progress);
}

// Edit distance of two texts (two rows of the full table).
size_t EditDistance(const std::string& A, const std::string& B) {
  std::vector<size_t> previous(B.size() + 1), current(B.size() + 1);
  for (size_t j = 0; j <= B.size(); ++j)
    previous[j] = j;
  for (size_t i = 1; i <= A.size(); ++i) {
    current[0] = i;
    for (size_t j = 1; j <= B.size(); ++j)
      current[j] = std::min(
          {previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (A[i - 1] == B[j - 1] ? 0 : 1)});
    std::swap(previous, current);
  }
  return previous[B.size()];
}

// Trace-less reads at 1 % errors: every read joins the precontig, and the contig keeps a base
// wherever most reads call one, so it gives the region back at 99.9 % or better.
TEST_F(AssemblyRun, ReadsWithoutQualitiesGiveTheWholeRegionBack) {
  const std::string region = asm_testing::RandomBases(6000, 77);
  const std::vector<std::string> files = TilingReadFiles(region, 72, 600, 76, 0.01, 9);
  const RunOutcome fast = Run(files, false, out);
  ASSERT_TRUE(fast.Ok);
  EXPECT_TRUE(fast.SetAside.empty());
  const std::string contig = ForwardStrandOf(fast.Contig, region);
  EXPECT_LE(EditDistance(contig, region), region.size() / 1000);
}

// A saved project, loaded into a new job, recomputes the same contig in every job mode: the
// consensus follows the loaded job's rules, not those of a job that never ran.
TEST_F(AssemblyRun, AReloadedProjectRecomputesTheSameContig) {
  const std::string folder = (TestDataDir() / "sanger-pairs").string();
  std::vector<std::string> files = {folder + "/Dmel_BBDCN941-10_1_F.ab1",
                                    folder + "/Dmel_BBDCN941-10_2_R.ab1"};
  using namespace assembly;
  for (TMutationType mode : {mtNone, mtMutSame1, mtMutSame2, mtMutHaplo3, mtMutDiff4, mtMutDiff5}) {
    SCOPED_TRACE(static_cast<int>(mode));
    foundation::TRamLog log;
    TAsmJob job(&log);
    job.InputSamples = &files;
    job.ProjName = (out / "project").string();
    job.MutationType = mode;
    job.GapThreshold = 30;
    ASSERT_TRUE(job.StartAssembly(false));
    foundation::TRamLog log2;
    TAsmJob reopened(&log2);
    ASSERT_TRUE(reopened.LoadFromFile(job.ProjName));
    reopened.ConsensFrom(0);
    const sequence::TCubeObj& before = *job.Contig();
    const sequence::TCubeObj& after = *reopened.Contig();
    ASSERT_EQ(after.NoOfBases(), before.NoOfBases());
    int marks = 0;
    for (int p = 1; p <= before.NoOfBases(); ++p) {
      EXPECT_EQ(after.getBase(p), before.getBase(p)) << p;
      EXPECT_EQ(after.Cell(p).CtgMutation, before.Cell(p).CtgMutation) << p;
      EXPECT_EQ(after.getMismatch(p), before.getMismatch(p)) << p;
      marks += before.Cell(p).CtgMutation != sequence::cmNone;
    }
    if (mode == mtMutSame1) {
      EXPECT_GT(marks, 0);
    }
  }
}

TEST_F(AssemblyRun, AReadThatOverlapsNothingIsSetAside) {
  const std::string genome = ReadGenome(TestDataDir() / "genbank" / "NC_005816.fna");
  auto files = CutReads(genome.substr(0, 900), 600, 300, TestHome() / "reads");
  const fs::path lonely = TestHome() / "reads" / "lonely.fasta";
  std::ofstream(lonely, std::ios::binary) << ">lonely\r\n"
                                          << asm_testing::RandomBases(500, 7) << "\r\n";
  files.push_back(lonely.string());
  foundation::TRamLog log;
  TAsmJob job(&log);
  job.InputSamples = &files;
  job.ProjName = (out / "project").string();
  ASSERT_TRUE(job.StartAssembly(false));
  EXPECT_TRUE(HasLine(log, "    Sample 'lonely' cannot be assembled because it has no neighbors."));
  EXPECT_TRUE(
      HasLine(log, "      You may want to relax the Assembler/Trimming settings and retry."));
  EXPECT_TRUE(HasLine(log, " Only 2 of 3 samples assembled."));
  EXPECT_EQ(job.SmplUnAssem, std::vector<std::string>{lonely.string()});
  EXPECT_EQ(job.InputLines(), 2);
  EXPECT_TRUE(fs::exists(out / "Unassembled" / "lonely.fasta"));
  EXPECT_TRUE(fs::exists(lonely));
}

TEST_F(AssemblyRun, EscapeStopsTheRunAndNothingIsWritten) {
  const std::string genome = ReadGenome(TestDataDir() / "genbank" / "NC_005816.fna");
  auto files = CutReads(genome.substr(0, 2000), 600, 250, TestHome() / "reads");
  const int lines = static_cast<int>(files.size());
  // The second check falls in the neighbour search, check lines + 1 after the second placed line.
  // Both paths log the same up to the stop.
  for (int abortAt : {2, lines + 1}) {
    std::vector<std::string> logs[2];
    for (bool exact : {false, true}) {
      SCOPED_TRACE(std::to_string(abortAt) + (exact ? " exact" : " fast"));
      const fs::path folder = out / (std::to_string(abortAt) + (exact ? "exact" : "fast"));
      fs::create_directories(folder);
      foundation::TRamLog log;
      TAsmJob job(&log);
      job.InputSamples = &files;
      job.ProjName = (folder / "project").string();
      job.Engine.Exact = exact;
      int checks = 0, aborts = 0;
      job.EscapeHeld = [&] { return ++checks == abortAt; };
      job.OnAbort = [&](TAsmJob*) { ++aborts; };
      bool failed = false;
      job.OnAsmFailed = [&](TAsmJob*, const std::string&) { failed = true; };
      std::string progress;
      job.OnAsmblProgress = [&](assembly::TAsmJobAbst*, const std::string& Text) {
        progress = Text;
      };
      EXPECT_FALSE(job.StartAssembly(false));
      EXPECT_TRUE(job.JobAborted);
      EXPECT_EQ(aborts, 1);
      EXPECT_FALSE(failed);
      EXPECT_EQ(foundation::TRamLog::TextOfRawLine(log.Lines().back()), "Task aborted");
      EXPECT_FALSE(job.ContigExists());
      EXPECT_TRUE(fs::is_empty(folder));
      // Work computed ahead of the check is dropped: nothing is reported past the stop.
      EXPECT_EQ(progress,
                abortAt == 2
                    ? "Current task: Finding neighbors. Progress: 1-" + std::to_string(lines - 1) +
                          " of " + std::to_string(lines - 1)
                    : "Current task: Alignment. Progress: 1 of " + std::to_string(lines - 1));
      logs[exact] = LogWithoutTimes(log);
    }
    EXPECT_EQ(logs[0], logs[1]) << abortAt;
  }
}

TEST_F(AssemblyRun, TheReadWithMostNeighboursSeedsThePrecontigUnlessForced) {
  // Four reads in a chain: 1, 2, 2 and 1 neighbours.
  const std::string genome = ReadGenome(TestDataDir() / "genbank" / "NC_005816.fna");
  const auto files = CutReads(genome.substr(0, 1800), 600, 400, TestHome() / "reads");
  ASSERT_EQ(files.size(), 4u);
  for (bool force : {false, true}) {
    auto inputs = files;
    foundation::TRamLog log;
    TAsmJob job(&log);
    job.InputSamples = &inputs;
    job.ProjName = (out / "project").string();
    ASSERT_TRUE(job.StartAssembly(force));
    EXPECT_TRUE(HasLine(log, force ? " Precontig: read0.fasta" : " Precontig: read1.fasta"));
    EXPECT_EQ(ForwardStrand(ContigText(job), genome), genome.substr(0, 1800));
  }
}

TEST_F(AssemblyRun, TheSeedsGroupFormsTheContigAndTheOtherGroupIsHandedOn) {
  const std::string genome = ReadGenome(TestDataDir() / "genbank" / "NC_005816.fna");
  // Three linked reads (the middle one seeds), and two linked reads from elsewhere.
  auto files = CutReads(genome.substr(0, 1400), 600, 400, TestHome() / "first");
  ASSERT_EQ(files.size(), 3u);
  for (const std::string& file : CutReads(genome.substr(4000, 900), 600, 300, TestHome() / "other"))
    files.push_back(file);
  foundation::TRamLog log;
  TAsmJob job(&log);
  job.InputSamples = &files;
  job.ProjName = (out / "project").string();
  ASSERT_TRUE(job.StartAssembly(false));
  EXPECT_TRUE(HasLine(log, " Precontig: read1.fasta"));
  EXPECT_EQ(job.InputLines(), 3);
  EXPECT_TRUE(job.SmplUnAssem.empty());
  EXPECT_TRUE(HasLine(log, " Only 3 of 5 samples assembled."));
  EXPECT_EQ(ForwardStrand(ContigText(job), genome), genome.substr(0, 1400));
  const fs::path second = job.SecondContigFolder();
  EXPECT_TRUE(fs::exists(second / "read0.fasta"));
  EXPECT_TRUE(fs::exists(second / "read1.fasta"));
}

TEST_F(AssemblyRun, AReferenceThatOverlapsNoReadIsDropped) {
  const std::string genome = ReadGenome(TestDataDir() / "genbank" / "NC_005816.fna");
  auto files = CutReads(genome.substr(0, 1200), 600, 300, TestHome() / "reads");
  const fs::path reference = TestHome() / "ref.fasta";
  std::ofstream(reference, std::ios::binary) << ">ref\r\n"
                                             << asm_testing::RandomBases(2000, 17) << "\r\n";
  foundation::TRamLog log;
  TAsmJob job(&log);
  job.InputSamples = &files;
  job.Reference = reference.string();
  job.ProjName = (out / "project").string();
  ASSERT_TRUE(job.StartAssembly(false));
  EXPECT_TRUE(HasLine(log, "    No sample can be assembled to reference."));
  EXPECT_FALSE(job.RefExists());
  EXPECT_EQ(ForwardStrand(ContigText(job), genome), genome.substr(0, 1200));
  EXPECT_TRUE(HasLine(log, " All samples assembled."));
}

TEST_F(AssemblyRun, TooFewReadsWithNeighboursAbandonTheJob) {
  std::vector<std::string> files;
  for (uint32_t seed : {1u, 2u}) {
    const fs::path file = TestHome() / ("r" + std::to_string(seed) + ".fasta");
    std::ofstream(file, std::ios::binary) << ">r\r\n"
                                          << asm_testing::RandomBases(400, seed) << "\r\n";
    files.push_back(file.string());
  }
  foundation::TRamLog log;
  TAsmJob job(&log);
  job.InputSamples = &files;
  job.ProjName = (out / "project").string();
  std::string reason;
  job.OnAsmFailed = [&](TAsmJob*, const std::string& Reason) { reason = Reason; };
  EXPECT_FALSE(job.StartAssembly(false));
  EXPECT_EQ(reason, "Quality of the input samples is too low.");
  const std::string rule = "    " + std::string(31, '=');
  const std::vector<std::string> abandoned = {
      "  Current job has been abandoned.",
      "  Activate the 'Optimize for low quality samples' option and try again.",
      " ",
      rule,
      "              JOB ABORTED         ",
      rule};
  const std::vector<std::string>& lines = log.Lines();
  ASSERT_GE(lines.size(), abandoned.size());
  for (size_t k = 0; k < abandoned.size(); ++k)
    EXPECT_EQ(lines[lines.size() - abandoned.size() + k],
              foundation::TRamLog::LevelTag(foundation::lvErrors) + abandoned[k]);
  EXPECT_EQ(job.SmplUnAssem.size(), 2u);
}

TEST_F(AssemblyRun, AnAddedReadIsIntegratedWithoutImportingAgain) {
  const std::string genome = ReadGenome(TestDataDir() / "genbank" / "NC_005816.fna");
  const std::string region = genome.substr(2000, 2000);
  auto files = CutReads(region, 600, 250, TestHome() / "reads");
  const std::string added = files.back();
  files.pop_back();
  const fs::path reference = TestHome() / "reference.fasta";
  std::ofstream(reference, std::ios::binary) << ">reference\r\n" << region << "\r\n";
  for (bool withReference : {false, true}) {
    SCOPED_TRACE(withReference ? "with a reference" : "without a reference");
    foundation::TRamLog log;
    TAsmJob job(&log);
    job.InputSamples = &files;
    if (withReference) job.Reference = reference.string();
    job.ProjName = (out / "project").string();
    ASSERT_TRUE(job.StartAssembly(false));
    EXPECT_EQ(job.RefExists(), withReference);
    // The reference is no sample: every read in the contig counts as all of them.
    EXPECT_TRUE(HasLine(log, " All samples assembled."));
    const int lines = job.InputLines();
    auto extra = std::make_unique<sequence::TCubeStream>(&log);
    ASSERT_TRUE(extra->Import(added));
    job.Insert(job.ContigLine(), std::move(extra));
    log.Clear(false);
    ASSERT_TRUE(job.IntegrateNewSample());
    EXPECT_EQ(job.InputLines(), lines + 1);
    EXPECT_EQ(job.RefExists(), withReference);
    EXPECT_EQ(job.InitialFiles, static_cast<int>(files.size()) + 1);
    EXPECT_TRUE(job.ContigExists());
    EXPECT_EQ(ContigText(job), region);
    EXPECT_TRUE(HasLine(log, " All samples assembled."));
    EXPECT_FALSE(HasLine(log, "   Loading input samples: "));
    EXPECT_FALSE(HasLine(log, " Loading reference: " + reference.string()));
  }
}

TEST_F(AssemblyRun, ARunLogsItsStepsAtTheirLevels) {
  const std::string genome = ReadGenome(TestDataDir() / "genbank" / "NC_005816.fna");
  auto files = CutReads(genome.substr(0, 1800), 600, 400, TestHome() / "reads");
  foundation::TRamLog log;
  TAsmJob job(&log);
  job.InputSamples = &files;
  job.ProjName = (out / "project").string();
  job.RecomputeQVs = false;
  job.AutoSaveContig = false;
  ASSERT_TRUE(job.StartAssembly(false));
  using foundation::TRamLog;
  const auto at = [](foundation::TLogVerb Level, const std::string& Text) {
    return TRamLog::LevelTag(Level) + Text;
  };
  const std::string neighbours = at(foundation::lvVerbose, " Neighbors for '");
  // From the seed's banner to the contig notice, one line each; a neighbour line is matched by
  // its beginning.
  const std::vector<std::string> expected = {
      at(foundation::lvVerbose, " "),
      at(foundation::lvVerbose, " "),
      at(foundation::lvVerbose, " Precontig: read1.fasta"),
      at(foundation::lvVerbose, " "),
      neighbours + "read0'  ->  ",
      neighbours + "read1'  ->  ",
      neighbours + "read2'  ->  ",
      neighbours + "read3'  ->  ",
      at(foundation::lvVerbose, " "),
      at(foundation::lvInfos, " "),
      at(foundation::lvInfos, " All samples assembled."),
      at(foundation::lvHints, " "),
      at(foundation::lvHints, " JOB PARAMETERS:"),
      at(foundation::lvHints, "  Assembler engine settings "),
      at(foundation::lvHints, "    * Word size: " + std::to_string(job.EngAsm.WordSize)),
      at(foundation::lvHints, "    * Identity percent: " + std::to_string(job.EngAsm.IdentProc)),
      at(foundation::lvHints, "    * Minimum overlap: " + std::to_string(job.EngAsm.MinOverlap)),
      at(foundation::lvHints, "    * Gap threshold: 22"),
      at(foundation::lvHints, "  Trimming engine settings"),
      at(foundation::lvHints, "    * Trim percent: " + std::to_string(job.EngTrim.GoodBasesNr)),
      at(foundation::lvHints, "    * Window size: " + std::to_string(job.EngTrim.WindLength)),
      at(foundation::lvHints,
         "    * QV threshold for good base: " + std::to_string(job.EngTrim.GoodQVTresh)),
      at(foundation::lvHints, "  Assembly scores "),
      at(foundation::lvHints, "    * Match: 10"),
      at(foundation::lvHints, "    * Non match: -9"),
      at(foundation::lvHints, "    * Gap opening: -11"),
      at(foundation::lvInfos, "  Enbedded base caller: DISABLED!"),
      at(foundation::lvHints, "  Hint: Enabling the base caller may give more accurate contigs "
                              "resulting in less manual ambiguity correction."),
      at(foundation::lvImportant,
         " Information about contig is shown only if the 'Auto save contig to disk' (located in "
         "'Project Options' tab) is active."),
  };
  const std::vector<std::string>& lines = log.Lines();
  const auto seed = std::find(lines.begin(), lines.end(), expected[2]);
  ASSERT_NE(seed, lines.end());
  ASSERT_GE(seed - lines.begin(), 2);
  ASSERT_GE(lines.end() - seed, static_cast<long>(expected.size()) - 2);
  for (size_t k = 0; k < expected.size(); ++k) {
    const std::string& line = *(seed - 2 + static_cast<long>(k));
    if (expected[k].rfind(neighbours, 0) == 0)
      EXPECT_EQ(line.substr(0, expected[k].size()), expected[k]) << k;
    else
      EXPECT_EQ(line, expected[k]) << k;
  }
}

TEST_F(AssemblyRun, ALogThatCannotBeSavedIsAWarningBoxNotAFailure) {
  const std::string genome = ReadGenome(TestDataDir() / "genbank" / "NC_005816.fna");
  auto files = CutReads(genome.substr(0, 1200), 600, 300, TestHome() / "reads");
  // A folder in the log file's place.
  const fs::path logFile = out / "Log - project.txt";
  fs::create_directories(logFile);
  platform::ScopedRecordingUI ui;
  foundation::TRamLog log;
  TAsmJob job(&log);
  job.InputSamples = &files;
  job.ProjName = (out / "project").string();
  EXPECT_EQ(job.LogFileName(), logFile.string());
  ASSERT_TRUE(job.StartAssembly(false));
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "Cannot save log. Please make sure that the program has write "
                                "permissions to that folder and that the file is not open.\r\n" +
                                    logFile.string());
  EXPECT_TRUE(fs::is_directory(logFile));
}

// With a rich view attached the log goes under an ".rtf" name, so it is written as RTF even
// when the view cannot save itself.
TEST_F(AssemblyRun, AnRtfLogIsRichTextWithoutTheViewsOwnWriter) {
  const std::string genome = ReadGenome(TestDataDir() / "genbank" / "NC_005816.fna");
  auto files = CutReads(genome.substr(0, 1200), 600, 300, TestHome() / "reads");
  foundation::TRamLog log;
  foundation::testing_doubles::RecordingLogDisplay view;
  log.RichLog = &view;
  TAsmJob job(&log);
  job.InputSamples = &files;
  job.ProjName = (out / "project").string();
  ASSERT_TRUE(job.StartAssembly(false));
  const std::string bytes = ReadFileBytes(out / "Log - project.rtf");
  std::vector<platform::RtfLine> lines;
  ASSERT_TRUE(platform::ReadRtf(bytes, lines));
  EXPECT_EQ(lines.size(), log.Lines().size());
}

// The run's project and log never replace an input of the job, whatever their names.
TEST_F(AssemblyRun, TheProjectAndTheLogNeverReplaceAnInput) {
  const std::string genome = ReadGenome(TestDataDir() / "genbank" / "NC_005816.fna");
  auto files = CutReads(genome.substr(0, 1200), 600, 300, TestHome() / "reads");
  const struct {
    std::string Input; // an input of the job, in the project's folder
    std::string What;
  } cases[] = {{"reads.fasta", "project"}, {"Log - reads.txt", "log"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Input);
    const fs::path input = out / c.Input;
    std::ofstream(input, std::ios::binary) << ">read\r\n" << genome.substr(200, 600) << "\r\n";
    const std::string before = ReadFileBytes(input);
    auto inputs = files;
    inputs.push_back(input.string());
    foundation::TRamLog log;
    TAsmJob job(&log);
    job.InputSamples = &inputs;
    job.ProjName = (out / "reads.fasta").string();
    ASSERT_TRUE(job.StartAssembly(false));
    EXPECT_EQ(ReadFileBytes(input), before);
    EXPECT_TRUE(HasLine(log, "  The " + c.What +
                                 " was not saved: its file name is that of an input file of this "
                                 "job: " +
                                 input.string()));
    fs::remove_all(out);
    fs::create_directories(out);
  }
}

// ---------------------------------------------------------------- steps on a hand-made matrix

class RunSteps : public ::testing::Test {
protected:
  foundation::TRamLog log;
  TAsmJob job{&log};

  sequence::TCubeStream& AddLine(const std::string& bases, int offset = 0,
                                 const std::string& name = "read") {
    return *job.getCub(job.Add(asm_testing::MakeLine(log, bases, offset, 30, name)));
  }
  std::string LineText(int line) { return job.getCub(line)->Bases(); }
};

TEST_F(RunSteps, GapsOfAHomopolymerRunMoveToItsLastColumn) {
  // Columns 2-5 are a run of A; read 0 has its gap in the run's first column, read 1 in the
  // second column.
  AddLine("CG-AAAAT", 0, "r0");
  AddLine("CGA-AAAT", 0, "r1");
  AddLine("CGAAAA", 0, "r2");
  job.FixHomopolymerRuns();
  EXPECT_EQ(LineText(0), "CGAAAA-T");
  EXPECT_EQ(LineText(1), "CGA-AAAT");
  EXPECT_EQ(LineText(2), "CGAAAA");
  EXPECT_EQ(job.getCub(0)->getQV(7), 1);
}

TEST_F(RunSteps, ARunRightAfterAShiftedRunIsShiftedOnItsOwn) {
  // A run of A (columns 1-3), then at once a run of C (columns 4-6).
  AddLine("G-AAC-CT", 0, "r0");
  AddLine("GAAACCCT", 0, "r1");
  AddLine("GAAA-CCT", 0, "r2");
  job.FixHomopolymerRuns();
  EXPECT_EQ(LineText(0), "GAA-C-CT");
  EXPECT_EQ(LineText(1), "GAAACCCT");
  EXPECT_EQ(LineText(2), "GAAACC-T");
}

TEST_F(RunSteps, ARunThatReachesTheLastColumnEndsTheScan) {
  AddLine("CG-TTT", 0, "r0");
  AddLine("CGTTTT", 0, "r1");
  job.FixHomopolymerRuns();
  EXPECT_EQ(LineText(0), "CGTTT-");
}

TEST_F(RunSteps, DefaultQualitiesOnlyInTheModesThatAskForThem) {
  using assembly::TMutationType;
  const struct {
    TMutationType Mode;
    int BaseQV;
  } cases[] = {{assembly::mtNone, 0},       {assembly::mtMutSame1, 75}, {assembly::mtMutSame2, 0},
               {assembly::mtMutHaplo3, 75}, {assembly::mtMutDiff4, 75}, {assembly::mtMutDiff5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    job.ClearLines();
    job.Add(asm_testing::MakeLine(log, "AC-G", 0, 0, "plain"));
    AddLine("ACTG", 0, "traced");
    job.MutationType = c.Mode;
    job.AssignDefaultQVs();
    const sequence::TCubeObj& plain = *job.getCub(0);
    EXPECT_EQ(plain.getQV(1), c.BaseQV);
    EXPECT_EQ(plain.getQV(4), c.BaseQV);
    EXPECT_EQ(plain.getQV(3), 0); // the gap keeps its value
    EXPECT_FALSE(plain.QVExist());
    EXPECT_EQ(job.getCub(1)->getQV(2), 30);
  }
}

TEST_F(RunSteps, DeleteBasesOnReadsAndOnTheContig) {
  AddLine(std::string(20, 'A'), 0, "r0");
  AddLine("ACGTACGTACGT", 4, "r1");
  job.BuildContigLine();
  job.DeleteBases(0, 9, 0);
  EXPECT_EQ(job.getCub(0)->NoOfBases(), 10);
  // Five columns in the middle of a 12-base read: three go, then a read may not shrink further.
  job.DeleteBases(7, 11, 1);
  EXPECT_EQ(job.getCub(1)->NoOfBases(), 9);
  const int contig = job.ContigLine();
  const int before = job.getCub(contig)->NoOfBases();
  job.DeleteBases(2, 3, contig);
  EXPECT_EQ(job.getCub(contig)->NoOfBases(), before);
  EXPECT_EQ(job.getCub(contig)->getBase(3), u'-');
  // At the contig's ends too: it keeps its length and every base its column.
  const char16_t fifth = job.getCub(contig)->getBase(5);
  job.DeleteBases(0, 1, contig);
  job.DeleteBases(before - 2, before - 1, contig);
  EXPECT_EQ(job.getCub(contig)->NoOfBases(), before);
  EXPECT_EQ(job.getCub(contig)->getBase(1), u'-');
  EXPECT_EQ(job.getCub(contig)->getBase(before), u'-');
  EXPECT_EQ(job.getCub(contig)->getBase(5), fifth);
}

TEST_F(RunSteps, CuttingAReadsTailTrimsTheContigToTheColumnsStillCovered) {
  AddLine(std::string(20, 'A'), 0, "r0");
  AddLine("ACGTACGTACGT", 4, "r1");
  job.BuildContigLine();
  int repaints = 0;
  job.OnAfterConsens = [&](TAsmJob*) { ++repaints; };
  job.DeleteBases(10, 19, 0);
  EXPECT_EQ(job.getCub(0)->NoOfBases(), 10);
  EXPECT_EQ(job.Contig()->NoOfBases(), 16);
  EXPECT_EQ(job.CellCount(), 16);
  EXPECT_EQ(repaints, 1);
  EXPECT_FALSE(job.TrimContigTail());
}

TEST_F(RunSteps, RemovedSampleLeavesTheSmallestOffsetAtZero) {
  AddLine("ACGTACGTAC", 0, "r0");
  AddLine("GTACGTACGTAA", 3, "r1");
  AddLine("CGTACGTAAT", 5, "r2");
  job.BuildContigLine();
  job.RemoveSample(job.getCub(0));
  EXPECT_EQ(job.getCub(0)->AsmOffset(), 0);
  EXPECT_EQ(job.getCub(1)->AsmOffset(), 2);
  EXPECT_TRUE(job.ContigExists());
  EXPECT_EQ(job.Contig()->NoOfBases(), 12);
  EXPECT_TRUE(HasLine(log, " Sample r0.ab1 was manually removed from contig."));
}

TEST_F(RunSteps, DuplicateAndContigNamesIgnoreTheCaseOfLetters) {
  AddLine("ACGT", 0, "Read1");
  job.ProjName = "/data/proj/Job.WeltoProj";
  job.ContigPrefix = "Contig - ";
  job.ContigExt = ".FASTA";
  EXPECT_TRUE(job.CheckDuplicateSample("/DATA/read1.AB1"));
  EXPECT_FALSE(job.CheckDuplicateSample("/data/read2.ab1"));
  EXPECT_TRUE(job.CheckSampleIsContig("/data/proj/contig - job.fasta"));
}

TEST_F(RunSteps, AWordAtTheLastStartOfTheSecondReadIsNotTried) {
  const std::string a = asm_testing::RandomBases(60, 3);
  const std::string tail = a.substr(0, 20);
  // B's only shared word starts at its last possible position.
  const std::string b = asm_testing::RandomBases(40, 11) + tail;
  auto& A = AddLine(a, 0, "a");
  auto& B = AddLine(b, 0, "b");
  job.EngAsm.MinOverlap = 5;
  job.EngAsm.IdentProc = 10;
  EXPECT_FALSE(job.AreNeighbors(A, B, job.EngAsm, job.EngScor));
  auto& C = AddLine(b + "G", 0, "c");
  EXPECT_TRUE(job.AreNeighbors(A, C, job.EngAsm, job.EngScor));
  EXPECT_EQ(A.VeciniList, std::vector<sequence::TCubeObj*>{&C});
}

TEST_F(RunSteps, AFailedForwardOverlapStillTriesTheReverseComplement) {
  const std::string a = asm_testing::RandomBases(300, 21);
  // B's first word is A's, but only the reverse complement of the rest overlaps A.
  const std::string word = a.substr(100, 20);
  const std::string lure = word + asm_testing::RandomBases(300, 23);
  const std::string both = word + sequence::ReverseComplement(a);
  for (bool exact : {false, true}) {
    SCOPED_TRACE(exact ? "exact" : "fast");
    job.ClearLines();
    job.Engine.Exact = exact;
    auto& A = AddLine(a, 0, "a");
    auto& L = AddLine(lure, 0, "lure");
    auto& B = AddLine(both, 0, "both");
    EXPECT_FALSE(job.AreNeighbors(A, L, job.EngAsm, job.EngScor));
    EXPECT_TRUE(job.AreNeighbors(A, B, job.EngAsm, job.EngScor));
    // The hashed search gives the same answers.
    const assembly::TNeighborSearch search({&A, &L, &B}, job.EngAsm, job.EngScor, &log, 2);
    const auto outcomes = search.TestRows(0, 1); // (a, lure), (a, both)
    ASSERT_EQ(search.Partners(0).size(), 2u);
    ASSERT_EQ(outcomes.size(), 2u);
    EXPECT_FALSE(outcomes[0].Linked);
    EXPECT_TRUE(outcomes[1].Linked);
  }
}

} // namespace

namespace {

// Strands (bit 0 forward, bit 1 reverse complement) on which a tried word of B (every start but
// the last) occurs in A, found by plain substring search.
uint8_t SharedStrands(const std::string& A, const std::string& B, int W) {
  uint8_t strands = 0;
  const std::string texts[] = {B, sequence::ReverseComplement(B)};
  for (int strand = 0; strand < 2; ++strand)
    for (size_t p = 0; p + size_t(W) < texts[strand].size(); ++p)
      if (A.find(texts[strand].substr(p, size_t(W))) != std::string::npos) {
        strands |= static_cast<uint8_t>(1 << strand);
        break;
      }
  return strands;
}

} // namespace

// The partners of each line are exactly the later lines that share a tried word with it, on the
// strands that share one, whatever the word length.
TEST_F(RunSteps, PartnersAreTheLinesThatShareAWord) {
  const std::string region = asm_testing::RandomBases(3000, 41);
  std::vector<std::string> reads;
  uint32_t seed = 7;
  for (int k = 0; k < 30; ++k) {
    seed = seed * 1664525u + 1013904223u;
    const std::string read = region.substr((seed >> 8) % 2700, 300);
    reads.push_back(k % 3 == 1 ? sequence::ReverseComplement(read) : read);
  }
  reads.push_back(asm_testing::RandomBases(300, 43)); // shares nothing long
  for (int W : {20, 9}) {
    SCOPED_TRACE(W);
    job.ClearLines();
    std::vector<sequence::TCubeObj*> lines;
    for (const std::string& read : reads)
      lines.push_back(&AddLine(read));
    job.EngAsm.WordSize = W;
    const assembly::TNeighborSearch search(lines, job.EngAsm, job.EngScor, &log, 4);
    for (size_t i = 0; i < reads.size(); ++i) {
      std::vector<std::pair<int, int>> expected, found;
      for (size_t j = i + 1; j < reads.size(); ++j)
        if (const uint8_t strands = SharedStrands(reads[i], reads[j], W))
          expected.emplace_back(int(j), strands);
      for (const auto& partner : search.Partners(int(i)))
        found.emplace_back(partner.Line, partner.Strands);
      EXPECT_EQ(found, expected) << "line " << i;
    }
  }
}

// A column the consensus cannot decide raises its error once the columns above it are set, as
// when the columns are decided one by one from the last down; the columns below stay unset. The
// columns span several pieces of work, with a second bad column in a lower piece.
TEST_F(RunSteps, AnUndecidableColumnStopsTheConsensusAfterTheColumnsAboveIt) {
  const std::string bases = asm_testing::RandomBases(9000, 53);
  std::string bad = bases;
  bad[5000] = bad[1000] = '*';
  AddLine(bases, 0, "r0");
  AddLine(bad, 0, "r1");
  const std::string expected = std::string(5001, '.') + bases.substr(5001);
  for (const bool exact : {true, false}) {
    SCOPED_TRACE(exact);
    job.Engine.Exact = exact;
    job.Engine.Threads = 8;
    std::string message;
    try {
      job.BuildContigLine();
    } catch (const std::exception& e) {
      message = e.what();
    }
    EXPECT_EQ(message, "Invalid consensor input base.\r\nBase: *");
    ASSERT_TRUE(job.ContigExists());
    EXPECT_EQ(job.Contig()->Bases(), expected);
  }
}
