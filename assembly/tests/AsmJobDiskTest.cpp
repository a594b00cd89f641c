/*
 * Saves and loads job projects through real files and compares jobs, logs and raw bytes. The
 * fixture holds two jobs with separate logs, so that one can be built and saved while the other
 * loads the result. OldLayout writes the older formats field by field around sample records taken
 * from a real job. The damage tests change saved bytes at computed offsets, or spoil the live job,
 * save it and repair it, and then expect a load that returns false and logs an error instead of
 * throwing.
 */
#include "assembly/AsmJobEx.h"
#include "assembly/tests/ProjectFixture.h"

#include "foundation/StreamErrors.h"

#include <sys/resource.h>

#include <array>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <random>

using namespace assembly;
using namespace asm_testing;
using foundation::TQuarnMemStream;
using testing_support::ReadFileBytes;
using testing_support::TestHome;
using testing_support::WriteTestFile;
namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

std::string Bytes(TQuarnMemStream& s) { return s.AsString(); }

// Each log is declared before the job that takes its address, so it is built first and destroyed
// last. With two logs, the lines a load writes can be compared with those of the job that was
// saved.
class ProjectFile : public ::testing::Test {
protected:
  foundation::TRamLog log;
  TAsmJobPersist job{&log};
  foundation::TRamLog log2;
  TAsmJobPersist loaded{&log2};

  std::string ProjPath(const std::string& name = "proj.WeltoProj") {
    return (TestHome() / name).string();
  }
  std::vector<std::string> Errors2() const { return LogTexts(log2, foundation::lvErrors); }
};

// Compares two jobs setting by setting and then line by line. A failed ASSERT leaves this helper
// but not the calling test; it stands before the loops so that unequal counts never lead to an
// index past the end of the shorter job.
void ExpectSameJob(TAsmJobPersist& a, TAsmJobPersist& b) {
  EXPECT_EQ(a.InitialFiles, b.InitialFiles);
  EXPECT_EQ(a.GapThreshold, b.GapThreshold);
  EXPECT_EQ(a.LowQualityInput, b.LowQualityInput);
  EXPECT_EQ(a.AutoSaveContig, b.AutoSaveContig);
  EXPECT_EQ(a.ShowVectors, b.ShowVectors);
  EXPECT_EQ(a.BaseColorC, b.BaseColorC);
  EXPECT_EQ(a.ColorBookmarkB, b.ColorBookmarkB);
  EXPECT_EQ(a.RulerOffset(), b.RulerOffset());
  EXPECT_EQ(a.EngTrim.WindLength, b.EngTrim.WindLength);
  EXPECT_EQ(a.EngScor.Match, b.EngScor.Match);
  EXPECT_EQ(a.EngAsm.IdentProc, b.EngAsm.IdentProc);
  EXPECT_EQ(a.EngSNP.OverlapArea, b.EngSNP.OverlapArea);
  EXPECT_EQ(a.FixHomopolymers, b.FixHomopolymers);
  EXPECT_EQ(a.MaximImport, b.MaximImport);
  EXPECT_EQ(a.TrusFastaFiles, b.TrusFastaFiles);
  EXPECT_EQ(a.RecomputeQVs, b.RecomputeQVs);
  EXPECT_EQ(a.RemLowQualSmpls, b.RemLowQualSmpls);
  EXPECT_EQ(a.BatchType, b.BatchType);
  EXPECT_EQ(a.MutationType, b.MutationType);
  EXPECT_EQ(a.InvalidFileOp, b.InvalidFileOp);
  EXPECT_EQ(a.SmplUnAssem, b.SmplUnAssem);
  EXPECT_EQ(a.SmplInvalid, b.SmplInvalid);
  EXPECT_EQ(a.ContigPrefix, b.ContigPrefix);
  EXPECT_EQ(a.ContigExt, b.ContigExt);
  EXPECT_EQ(a.Reference, b.Reference);
  ASSERT_EQ(a.EditCount(), b.EditCount());
  for (int e = 0; e < a.EditCount(); ++e) {
    EXPECT_EQ(a.EditMx[e].EdtBase, b.EditMx[e].EdtBase);
    EXPECT_EQ(a.EditMx[e].OrigBase, b.EditMx[e].OrigBase);
    EXPECT_EQ(a.EditMx[e].Mismatch, b.EditMx[e].Mismatch);
  }
  ASSERT_EQ(a.Count(), b.Count());
  EXPECT_EQ(a.RefExists(), b.RefExists());
  EXPECT_EQ(a.ContigExists(), b.ContigExists());
  for (int line = 0; line < a.Count(); ++line) {
    EXPECT_EQ(a.getCub(line)->AsmOffset(), b.getCub(line)->AsmOffset());
    EXPECT_EQ(a.getCub(line)->Bases(), b.getCub(line)->Bases());
    EXPECT_EQ(a.getCub(line)->IsReference, b.getCub(line)->IsReference);
    EXPECT_EQ(a.getCub(line)->IsContig, b.getCub(line)->IsContig);
    // The contig's file name is left out of the comparison; its bases and offset are still
    // compared above.
    if (!a.getCub(line)->IsContig) {
      EXPECT_EQ(a.getCub(line)->FileName(), b.getCub(line)->FileName());
    }
  }
}

// ---------------------------------------------------------------- writers of the older layouts

// The settings and sections that the older layouts share, with values unlike the defaults.
struct OldLayout {
  std::vector<std::string> Records; // sample records, one per line
  // Written to the file independently of AnsiEdits, so a test can announce one count and store
  // another. V5 does not use it and counts AnsiEdits instead.
  int32_t EditCount = 0;
  std::vector<std::array<uint8_t, 3>> AnsiEdits; // the extra record included
  int32_t MaximImport = 0;
  std::string RawLog = "#3#  An old log line\r\n#5#  An old warning\r\n";

  // Twelve integers in a fixed order: three for trimming, three scores, three for the assembly and
  // three for the SNP search. V3 stores just the first nine, and ExpectOldSettings and
  // ExpectTypedSettings look for some of these values by name.
  static void WriteEngines(TQuarnMemStream& s) {
    for (int32_t v : {61, 11, 21, 8, -7, -12, 15, 82, 33, 31, 41, 51})
      s.WriteInteger(v);
  }
  // Every colour gets its own value, so a reader that slips by one field is noticed: the first is
  // 0x010101 (RainbowTextClr), the second 0x020202 (BaseColorC) and the fourteenth 0x0E0E0E
  // (ColorBookmarkB).
  static void WriteColors(TQuarnMemStream& s) {
    for (uint32_t c = 0; c < 14; ++c)
      s.WriteCardinal(0x010101 * (c + 1));
  }
  // Three bytes per record: edited base, original base, mismatch state. No count is written here;
  // the reader has to know it from the header.
  void WriteAnsiEdits(TQuarnMemStream& s) const {
    for (const auto& e : AnsiEdits)
      for (uint8_t b : e)
        s.WriteByte(b);
  }
  void WriteSections(TQuarnMemStream& s) const {
    s.WriteStringA("\r\n#EditMX");
    WriteAnsiEdits(s);
    WriteSetAsideContigAndReference(s);
  }
  // The sections after the edits, alike in every older layout.
  static void WriteSetAsideContigAndReference(TQuarnMemStream& s) {
    s.WriteStringA("\r\n#Invalid");
    s.WriteStringList({"/old/u1.ab1"});
    s.WriteStringList({"/old/i1.scf", "/old/i2.scf"});
    s.WriteStringA("\r\n#Contig");
    s.WriteStringA("P_");
    s.WriteStringA(".seq");
    s.WriteStringA("\r\n#Reference");
    // The literal is split because a hex escape swallows all hex digits after it, and the "f"
    // would become part of it. Loading must turn the single byte E9 into the UTF-8 pair C3 A9,
    // which ExpectOldSettings checks.
    s.WriteStringA("/old/r\xE9"
                   "f.fasta"); // Windows-1252
  }
  // The length prefix comes from the record itself, so a record shortened by a test still has a
  // matching length and fails on its content size instead.
  void WriteRecords(TQuarnMemStream& s) const {
    for (const std::string& r : Records) {
      s.WriteInteger(static_cast<int32_t>(r.size()));
      s.WriteBuffer(r.data(), r.size());
    }
  }

  // Writes the settings between two blocks of 1024 padding bytes, then the marked sections, the
  // log, a checkpoint and the sample records. The order of the calls is the file format: moving
  // one shifts all fields behind it.
  std::string V4() const {
    TQuarnMemStream s;
    s.WriteMagicNo("WeltoProjectFile");
    s.WriteMagicNo("4.00.01         ");
    s.WritePadding(1024);
    s.WriteInteger(static_cast<int32_t>(Records.size()));
    s.WriteInteger(4);  // InitialFiles
    s.WriteInteger(99); // reserved
    s.WriteInteger(19); // GapThreshold
    s.WriteBoolean(true);
    s.WriteByte(opMove);
    s.WriteBoolean(false); // AutoSaveContig
    s.WriteBoolean(false); // ShowVectors
    s.WriteBoolean(true);
    s.WriteBoolean(true);
    WriteColors(s);
    s.WriteInteger(6); // FRulerOffset
    // A count of n above zero goes with n + 1 edit records in the section below: the
    // Version4WithEightBitEdits test announces 2 and supplies 3.
    s.WriteInteger(EditCount);
    WriteEngines(s);
    s.WriteByte(baBatchPtrn);
    s.WriteByte(mtMutHaplo3);
    s.WriteByte(7);
    s.WriteBoolean(false); // FixHomopolymers
    s.WriteInteger(MaximImport);
    s.WriteBoolean(true);  // TrusFastaFiles
    s.WriteBoolean(false); // RecomputeQVs
    s.WritePadding(1024);
    WriteSections(s);
    s.WriteStringA("ignored");
    s.WriteStringA(RawLog);
    s.WriteCheckPoint();
    WriteRecords(s);
    return Bytes(s);
  }

  // "5.00.00", or with Version521 "5.21.00" (the log as a log stream).
  std::string V5(bool Version521 = false) const {
    // The two versions differ in the version text and the log section alone. Unlike V4, no padding
    // follows the version or the settings; a block of 1024 bytes closes the file instead.
    TQuarnMemStream s;
    s.WriteMagicNo("WeltoProjectFile");
    s.WriteMagicNo(Version521 ? "5.21.00         " : "5.00.00         ");
    s.WriteInteger(static_cast<int32_t>(Records.size()));
    s.WriteInteger(4);
    s.WriteInteger(0);
    s.WriteInteger(19);
    s.WriteBoolean(true);
    s.WriteBoolean(false);
    s.WriteBoolean(false);
    s.WriteBoolean(false);
    s.WriteBoolean(false);
    WriteColors(s);
    s.WriteInteger(6);
    s.WriteInteger(static_cast<int32_t>(AnsiEdits.size()));
    WriteEngines(s);
    s.WriteBoolean(false); // FixHomopolymers
    s.WriteInteger(MaximImport);
    s.WriteBoolean(true);
    s.WriteBoolean(false);
    s.WriteBoolean(false);
    s.WriteBoolean(true); // RemLowQualSmpls
    s.WriteByte(baBatchPtrn);
    s.WriteByte(mtMutHaplo3);
    s.WriteByte(opMove);
    s.WriteStringA("\r\n#EditMX");
    // Six bytes per edit: two 16-bit characters, the mismatch state and a zero byte. {'A', 'C', 1}
    // becomes 41 00 43 00 01 00. The count in the header equals the number of records here,
    // without an extra one.
    for (const auto& e : AnsiEdits) {
      s.WriteWord(e[0]);
      s.WriteWord(e[1]);
      s.WriteByte(e[2]);
      s.WriteByte(0);
    }
    WriteSetAsideContigAndReference(s);
    if (Version521) {
      // The log section is produced by a real log object, so these bytes match what a job holding
      // the same lines would save. The byte-for-byte test depends on that.
      foundation::TRamLog log;
      log.importRawData(RawLog);
      log.SaveToStream(s);
    } else {
      s.WriteStringA("ignored");
      s.WriteStringU(RawLog);
    }
    s.WriteCheckPoint();
    WriteRecords(s);
    s.WritePadding(1024);
    return Bytes(s);
  }

  std::string V3() const {
    // This layout has its fields at fixed offsets, so two zeroed byte images are filled in by
    // position and written whole. A short string is a length byte followed by its text: the
    // 16-character magic takes offsets 0 to 16, the version therefore starts at 17 and ends at 33,
    // and the integer at 34 follows directly.
    std::string header(1062, '\0');
    auto shortString = [&header](size_t at, const std::string& text) {
      header[at] = static_cast<char>(text.size());
      header.replace(at + 1, text.size(), text);
    };
    shortString(0, "WeltoProjectFile");
    shortString(17, "3.00.21         ");
    // The extra record is not counted: three records give 2. Without any records the count stays 0
    // instead of becoming -1.
    const int32_t ansiCount = static_cast<int32_t>(AnsiEdits.size()) - (AnsiEdits.empty() ? 0 : 1);
    std::string block(1179, '\0');
    // Stores the lowest byte first, whatever the byte order of the machine. The unsigned cast
    // gives negative values a defined bit pattern: -7 becomes F9 FF FF FF.
    auto int32At = [](std::string& bytes, size_t at, int32_t v) {
      for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    };
    int32At(header, 34, ansiCount);
    int32At(block, 0, static_cast<int32_t>(Records.size()));
    int32At(block, 4, 4);
    int32At(block, 12, 19);
    block[17] = 1; // batch
    block[18] = 1; // copy
    block[19] = 0; // AutoSaveContig
    // Nine integers from offset 20 end at byte 55, right before the edit count at 56. They must
    // equal the first nine values of WriteEngines, because ExpectOldSettings serves both layouts.
    const int32_t engines[] = {61, 11, 21, 8, -7, -12, 15, 82, 33};
    for (int i = 0; i < 9; ++i)
      int32At(block, 20 + 4 * i, engines[i]);
    int32At(block, 56, EditCount);
    block[61] = 0; // ShowVectors
    for (int c = 0; c < 14; ++c)
      int32At(block, 64 + 4 * c, 0x010101 * (c + 1));
    int32At(block, 123, 6);

    TQuarnMemStream s;
    // These four bytes stand before the header, so the magic text begins at file offset 5, after
    // the integer and the string's length byte, and not at 0 as in the later layouts.
    s.WriteInteger(0x12345678);
    s.WriteBuffer(header.data(), header.size());
    s.WriteBuffer(block.data(), block.size());
    WriteAnsiEdits(s);
    s.WriteStringList({"/old/u1.ab1"});
    s.WriteStringList({"/old/i1.scf", "/old/i2.scf"});
    s.WriteStringA("x");
    s.WriteStringA("y");
    s.WriteStringA("P_");
    s.WriteStringA(".seq");
    s.WriteStringA("/old/r\xE9"
                   "f.fasta");
    s.WriteStringA("a");
    s.WriteStringA("b");
    s.WriteStringA("c");
    s.WriteCheckPoint();
    WriteRecords(s);
    return Bytes(s);
  }
};

// The older layouts' common settings as the reader must take them.
void ExpectOldSettings(TAsmJobPersist& job) {
  EXPECT_EQ(job.InitialFiles, 4);
  EXPECT_EQ(job.GapThreshold, 19);
  EXPECT_FALSE(job.AutoSaveContig);
  EXPECT_FALSE(job.ShowVectors);
  EXPECT_EQ(job.RainbowTextClr, 0x010101u);
  EXPECT_EQ(job.BaseColorC, 0x020202u);
  EXPECT_EQ(job.ColorBookmarkB, 0x0E0E0Eu);
  EXPECT_EQ(job.RulerOffset(), 6);
  EXPECT_EQ(job.EngTrim.GoodBasesNr, 61);
  EXPECT_EQ(job.EngScor.NonMatch, -7);
  EXPECT_EQ(job.EngAsm.MinOverlap, 33);
  EXPECT_EQ(job.BatchType, baBatchPtrn);
  EXPECT_EQ(job.SmplUnAssem, std::vector<std::string>{"/old/u1.ab1"});
  EXPECT_EQ(job.SmplInvalid, (std::vector<std::string>{"/old/i1.scf", "/old/i2.scf"}));
  EXPECT_EQ(job.ContigPrefix, "P_");
  EXPECT_EQ(job.ContigExt, ".seq");
  EXPECT_EQ(job.Reference, "/old/r\xC3\xA9"
                           "f.fasta");
  // V4 and V5 store 0 here unless a test sets MaximImport, and V3 has no such field, so 200 shows
  // the fallback being applied. The test that stores 200 expects the same number.
  EXPECT_EQ(job.MaximImport, 200);
}

// The settings that only the typed layouts ("4.00.01" and later) store.
void ExpectTypedSettings(TAsmJobPersist& job) {
  EXPECT_TRUE(job.LowQualityInput);
  EXPECT_EQ(job.InvalidFileOp, opMove);
  EXPECT_EQ(job.MutationType, mtMutHaplo3);
  EXPECT_FALSE(job.FixHomopolymers);
  EXPECT_TRUE(job.TrusFastaFiles);
  EXPECT_FALSE(job.RecomputeQVs);
  EXPECT_EQ(job.EngSNP.ScanDistance, 31);
  EXPECT_EQ(job.EngSNP.AreaRatio, 41);
  EXPECT_EQ(job.EngSNP.OverlapArea, 51);
}

// Serializes each line of the job, reference and contig included, into a stream of its own. The
// older layouts embed these records unchanged, which is why a loaded old file is expected to have
// as many lines as the job they came from.
std::vector<std::string> RecordsOf(TAsmJobPersist& job) {
  std::vector<std::string> records;
  for (int line = 0; line < job.Count(); ++line) {
    TQuarnMemStream s;
    job.getCub(line)->WriteToStream(s);
    records.push_back(s.AsString());
  }
  return records;
}

} // namespace

// ---------------------------------------------------------------- the written layout

TEST_F(ProjectFile, SavedFileHasMagicVersionAndTrailingPadding) {
  BuildRealJob(job, log);
  ASSERT_TRUE(job.SaveToFile(ProjPath()));
  const std::string bytes = ReadFileBytes(ProjPath());
  // A file of 2056 bytes or less would be refused on loading, as the SizeLimits test shows.
  ASSERT_GT(bytes.size(), 2056u);
  EXPECT_EQ(bytes.substr(0, 32), "WeltoProjectFile5.21.00         ");
  EXPECT_EQ(bytes.substr(bytes.size() - 1024), std::string(1024, '\0'));

  TQuarnMemStream s;
  s.PushData(bytes);
  // Skips the magic and the version, 16 bytes each and stored without a length. The integers that
  // follow are the line count, InitialFiles, a reserved zero and GapThreshold.
  s.SetPosition(32);
  EXPECT_EQ(s.ReadInteger(), job.Count());
  EXPECT_EQ(s.ReadInteger(), 2); // InitialFiles
  EXPECT_EQ(s.ReadInteger(), 0); // reserved
  EXPECT_EQ(s.ReadInteger(), 17);
  // The edit block: 6 bytes per entry right after the marker.
  const size_t marker = bytes.find("\r\n#EditMX");
  ASSERT_NE(marker, std::string::npos);
  // The expected bytes are rebuilt from the job's own edits. Comparing them with exactly 12 bytes
  // of the file also requires the fixture to have two edits, since each takes six. The s suffix in
  // the last check keeps the zero bytes, at which a plain literal would end.
  std::string edits;
  for (const REdit& e : job.EditMx)
    edits += std::string{static_cast<char>(e.EdtBase),  '\0', static_cast<char>(e.OrigBase), '\0',
                         static_cast<char>(e.Mismatch), '\0'};
  EXPECT_EQ(bytes.substr(marker + 9, 12), edits);
  EXPECT_EQ(edits.substr(0, 6), "C\0"s + static_cast<char>(job.EditMx[0].OrigBase) + "\0\x02\0"s);
}

// A warning is added first so that the log section has something to carry over. The verbosity must
// be lowered before the load: the extra loading line would make the logs differ, and the second
// save would write it into the file and break the byte comparison.
TEST_F(ProjectFile, SaveLoadSaveIsByteIdentical) {
  BuildRealJob(job, log);
  job.Log->AddWarn("  A warning before the save");
  ASSERT_TRUE(job.SaveToFile(ProjPath("a.WeltoProj")));

  log2.SetVerbosity(foundation::lvHints); // leaves out the verbose "Loading project" line
  ASSERT_TRUE(loaded.LoadFromFile(ProjPath("a.WeltoProj")))
      << ::testing::PrintToString(log2.Lines());
  ExpectSameJob(job, loaded);
  EXPECT_EQ(log2.Lines(), log.Lines());
  EXPECT_EQ(loaded.ProjName, ProjPath("a.WeltoProj"));
  EXPECT_TRUE(loaded.getCub(0)->IsReference);
  EXPECT_TRUE(loaded.getCub(loaded.Count() - 1)->IsContig);

  ASSERT_TRUE(loaded.SaveToFile(ProjPath("b.WeltoProj")));
  EXPECT_EQ(ReadFileBytes(ProjPath("a.WeltoProj")), ReadFileBytes(ProjPath("b.WeltoProj")));
}

TEST_F(ProjectFile, LoadAppendsToAnExistingLogAndSaveNamesTheFile) {
  BuildRealJob(job, log);
  job.ProjName = ProjPath();
  ASSERT_TRUE(job.Save());
  EXPECT_EQ(LogTexts(log, foundation::lvHints).back(), " Project saved as: " + ProjPath());
  log2.AddInfo("  earlier line");
  ASSERT_TRUE(loaded.LoadFromFile(ProjPath()));
  const auto& lines = log2.Lines();
  EXPECT_EQ(foundation::TRamLog::TextOfRawLine(lines[0]), "  earlier line");
  EXPECT_EQ(
      foundation::TRamLog::TextOfRawLine(lines[1]).rfind("  Loading project: proj.WeltoProj", 0),
      0u);
  // The file's lines follow (the save hint came after the save).
  const std::vector<std::string> fromFile(lines.end() - (log.Lines().size() - 1), lines.end());
  EXPECT_EQ(fromFile, std::vector<std::string>(log.Lines().begin(), log.Lines().end() - 1));
}

TEST_F(ProjectFile, LoadingGivesTheConsensorTheJobsRules) {
  BuildRealJob(job, log);
  ASSERT_TRUE(job.SaveToFile(ProjPath()));
  ASSERT_EQ(loaded.Consensor.MutationType, mtNone); // the creation values
  ASSERT_TRUE(loaded.LoadFromFile(ProjPath()));
  // The Consensor has its own mutation type and gap threshold, so loading has to hand the stored
  // values on to it. The assertion before the load proves that the new value does not come from
  // construction.
  EXPECT_EQ(loaded.Consensor.MutationType, mtMutSame2);
  EXPECT_EQ(loaded.Consensor.GapThreshold, 17);
}

TEST_F(ProjectFile, StoredMaximImportOfZeroReadsAs200) {
  BuildRealJob(job, log);
  job.MaximImport = 0;
  ASSERT_TRUE(job.SaveToFile(ProjPath()));
  ASSERT_TRUE(loaded.LoadFromFile(ProjPath()));
  EXPECT_EQ(loaded.MaximImport, 200);
}

TEST_F(ProjectFile, JobWithoutReferenceOrEditsWritesEmptySections) {
  job.ProjName = ProjPath();
  ASSERT_EQ(job.LoadSample(SangerRead(kReadF)), 1);
  ASSERT_TRUE(job.SaveToFile(ProjPath()));
  const std::string bytes = ReadFileBytes(ProjPath());
  // The marker takes 9 bytes, CR and LF included. With no edits the next bytes are the length of
  // the following marker, 0A for the 10 characters of "\r\n#Invalid". An empty reference is
  // likewise a zero length, right after its 12-byte marker.
  const size_t edits = bytes.find("\r\n#EditMX");
  ASSERT_NE(edits, std::string::npos);
  // The next marker's count follows at once: no edit bytes.
  EXPECT_EQ(bytes.substr(edits + 9, 4 + 10), "\x0A\x00\x00\x00\r\n#Invalid"s);
  const size_t ref = bytes.find("\r\n#Reference");
  EXPECT_EQ(bytes.substr(ref + 12, 4), std::string(4, '\0'));
  ASSERT_TRUE(loaded.LoadFromFile(ProjPath()));
  EXPECT_EQ(loaded.Count(), 1);
  EXPECT_FALSE(loaded.RefExists());
}

TEST_F(ProjectFile, FailedSaveLeavesTheOldProjectIntact) {
  BuildRealJob(job, log);
  ASSERT_TRUE(job.SaveToFile(ProjPath()));
  const std::string before = ReadFileBytes(ProjPath());
  ASSERT_EQ(job.LoadSample(SangerRead(kReadF)), 1); // the new file is larger

  // A file-size limit below the new size makes the write fail part-way.
  rlimit old{};
  getrlimit(RLIMIT_FSIZE, &old);
  // Exceeding the size limit raises SIGXFSZ, which ends the process by default. While it is
  // ignored the write fails with an error instead, and the save can report it as an exception.
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = before.size() + 100;
  setrlimit(RLIMIT_FSIZE, &small);
  // EXPECT is used and not ASSERT, so that the lines below still run after a failure. The limit
  // applies to the whole process and would otherwise make later writes fail too.
  EXPECT_THROW(job.SaveToFile(ProjPath()), foundation::EStreamError);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(ReadFileBytes(ProjPath()), before);
  // The failed attempt must not leave a partly written .tmp file beside the project either.
  for (const auto& entry : fs::directory_iterator(TestHome()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// ---------------------------------------------------------------- refusals

TEST_F(ProjectFile, SizeLimits) {
  // The two outer sizes fail on size alone; the two inner ones pass that check and fail on their
  // zero-filled content, which shows in the shorter message. The accepted range therefore runs
  // from 2057 to 52428800 bytes, the latter being 50 * 1024 * 1024.
  struct Case {
    uintmax_t Size;
    std::string Error;
  };
  const std::vector<Case> cases = {
      {2056, "  f.WeltoProj is not a valid project file! Size too small"},
      {2057, "  f.WeltoProj is not a valid project file!"},
      {52428800, "  f.WeltoProj is not a valid project file!"},
      {52428801, "  f.WeltoProj is not a valid project file! Size too large"},
  };
  for (const Case& c : cases) {
    // A fresh log and job per case, so the error list can be compared as a whole and must hold
    // exactly one message.
    foundation::TRamLog caseLog;
    TAsmJobPersist caseJob(&caseLog);
    const fs::path file = WriteTestFile("f.WeltoProj", "");
    fs::resize_file(file, c.Size);
    EXPECT_FALSE(caseJob.LoadFromFile(file.string()));
    EXPECT_EQ(LogTexts(caseLog, foundation::lvErrors), std::vector<std::string>{c.Error}) << c.Size;
  }
  // A missing file is refused with the message for one that is too small, and without an
  // exception.
  EXPECT_FALSE(loaded.LoadFromFile(ProjPath("missing.WeltoProj")));
  EXPECT_EQ(Errors2(), std::vector<std::string>{
                           "  missing.WeltoProj is not a valid project file! Size too small"});
}

TEST_F(ProjectFile, UnknownVersionIsNamed) {
  // The version text fills its 16 bytes, and the message repeats it with the trailing spaces. The
  // zeros raise the file to 3032 bytes, past the size check, so that the version is what gets
  // refused.
  const std::string bytes = "WeltoProjectFile"
                            "6.01.00 beta    "s +
                            std::string(3000, '\0');
  EXPECT_FALSE(loaded.LoadFromFile(WriteTestFile("v.WeltoProj", bytes).string()));
  EXPECT_EQ(Errors2(), std::vector<std::string>{
                           " Unrecognized file version for this project file! 6.01.00 beta    "});
}

TEST_F(ProjectFile, StructuralDamageLoadsToFalseWithTheCorruptedMessage) {
  BuildRealJob(job, log);
  ASSERT_TRUE(job.SaveToFile(ProjPath()));
  const std::string good = ReadFileBytes(ProjPath());
  // Offsets are summed from the field sizes: 32 for magic and version, four integers, five
  // booleans, fourteen colours and the ruler offset give 113. A change to the written header means
  // changing this sum as well.
  const size_t editCountAt = 32 + 4 * 4 + 5 + 14 * 4 + 4;
  // The checkpoint text is 16 characters long, so this is the position of the first record's
  // length.
  const size_t firstRecord = good.find("<*>Checkpoint<*>") + 16;

  // Both helpers damage a new copy of the good file, so one case never carries the damage of
  // another.
  const auto withInt = [&good](size_t at, int32_t v) {
    std::string bytes = good;
    for (int i = 0; i < 4; ++i)
      bytes[at + i] = static_cast<char>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF);
    return bytes;
  };
  const auto withByte = [&good](size_t at, uint8_t v) {
    std::string bytes = good;
    bytes[at] = static_cast<char>(v);
    return bytes;
  };
  // Behind the edit count come the three trimming integers, then the match score: 113 + 4 + 12 =
  // 129. From there nine engine integers (36 bytes), one boolean, MaximImport and four more
  // booleans (9 bytes) lead to the batch type at 174. The mutation type and the file operation are
  // the next two bytes.
  const size_t matchAt = editCountAt + 4 + 12;
  const size_t batchTypeAt = matchAt + 12 * 3 + 9;
  const size_t firstEdit = good.find("#EditMX") + 7;
  // These assertions prove the computed offsets on the undamaged file. Without them a shifted
  // layout could make a case damage some other field and still be refused.
  ASSERT_EQ(good.substr(batchTypeAt, 3), "\x01\x02\x02"); // the fixture's types
  ASSERT_EQ(good[firstEdit], 'C');
  ASSERT_EQ(good[matchAt], 7);
  std::string wrongMarker = good;
  // The replacement has the same length, so the length prefix and all later offsets stay right and
  // only the marker text is wrong.
  wrongMarker.replace(good.find("#Contig"), 7, "#Contog");
  std::string wrongCheckpoint = good;
  wrongCheckpoint[firstRecord - 2] = '?';

  const std::string corrupted = "  damaged.WeltoProj is corrupted!";
  const std::string path = (TestHome() / "damaged.WeltoProj").string();
  struct Case {
    std::string Name;
    std::string Bytes;
    std::string Error;
  };
  const std::vector<Case> cases = {
      {"wrong marker", wrongMarker, corrupted},
      {"wrong checkpoint", wrongCheckpoint, corrupted},
      {"huge edit count", withInt(editCountAt, 0x7FFFFFFF), corrupted},
      {"negative edit count", withInt(editCountAt, -5), corrupted},
      {"record beyond the end", withInt(firstRecord, 0x7FFFFFF0), corrupted},
      // The reader meets the zero bytes of the padding where the next record should be.
      {"huge line count", withInt(32, 0x7FFFFFFF), "CubeV5 is too small: 0" + path},
      {"cut short", good.substr(0, good.size() - 1), corrupted},
      // Settings no job can hold, which would fail the consensus or a new run later.
      {"batch type", withByte(batchTypeAt, 3), corrupted},
      {"mutation type", withByte(batchTypeAt + 1, 6), corrupted},
      {"file operation", withByte(batchTypeAt + 2, 200), corrupted},
      {"edit base", withByte(firstEdit, 'E'), corrupted},
      {"edit mismatch status", withByte(firstEdit + 4, 3), corrupted},
      {"score", withInt(matchAt, 0x7FFFFFFF), corrupted},
      {"ruler", withInt(editCountAt - 4, INT32_MIN), corrupted},
  };
  for (const Case& c : cases) {
    foundation::TRamLog caseLog;
    TAsmJobPersist caseJob(&caseLog);
    const fs::path file = WriteTestFile("damaged.WeltoProj", c.Bytes);
    // Starts as true, so a load that throws before returning a value also fails the check below.
    bool result = true;
    EXPECT_NO_THROW(result = caseJob.LoadFromFile(file.string())) << c.Name;
    EXPECT_FALSE(result) << c.Name;
    EXPECT_EQ(LogTexts(caseLog, foundation::lvErrors).back(), c.Error) << c.Name;
  }

  // Records whose roles break the line order: a second reference, a contig before a read.
  for (bool asContig : {false, true}) {
    foundation::TRamLog roleLog;
    TAsmJobPersist roleJob(&roleLog);
    sequence::TCubeStream& read = *job.getCub(1);
    (asContig ? read.IsContig : read.IsReference) = true;
    ASSERT_TRUE(job.SaveToFile(path));
    read.IsReference = read.IsContig = false;
    EXPECT_FALSE(roleJob.LoadFromFile(path)) << asContig;
    EXPECT_EQ(LogTexts(roleLog, foundation::lvErrors).back(), corrupted) << asContig;
  }

  // An offset no alignment can reach would overflow the column count.
  {
    foundation::TRamLog offsetLog;
    TAsmJobPersist offsetJob(&offsetLog);
    sequence::TCubeStream& read = *job.getCub(1);
    const int offset = read.AsmOffset();
    read.SetAsmOffset(2'000'000'000);
    ASSERT_TRUE(job.SaveToFile(path));
    read.SetAsmOffset(offset);
    EXPECT_FALSE(offsetJob.LoadFromFile(path));
    EXPECT_EQ(LogTexts(offsetLog, foundation::lvErrors).back(), corrupted);
  }

  // A record length of 99 is refused by the sample reader's own message. Comparing the whole error
  // list shows that no general "corrupted" line is added to it.
  const fs::path small = WriteTestFile("small.WeltoProj", withInt(firstRecord, 99));
  EXPECT_FALSE(loaded.LoadFromFile(small.string()));
  EXPECT_EQ(Errors2(), std::vector<std::string>{"CubeV5 is too small: 99" + small.string()});
}

// Cells that no line of a job can hold make the project corrupted at once, instead of failing
// the consensus, the double-peak search or an edit later.
TEST_F(ProjectFile, LinesWithDamagedCellsAreCorrupted) {
  BuildRealJob(job, log);
  sequence::TCubeStream& read = *job.getCub(1); // a read with traces
  // Five cells past the start of the good range, so that marking the base as trimmed contradicts
  // the range. The other cell cases work at this position as well.
  const int good = read.GoodQVStart() + 5;
  const struct {
    const char* Name;
    // Each case gets copies of one cell and one trace point and spoils one of them. The other is
    // written back unchanged.
    std::function<void(sequence::RCell5&, sequence::RSample&)> Damage;
  } cases[] = {
      {"a base outside the alphabet", [](auto& c, auto&) { c.Base = u'E'; }},
      {"an empty column in a read", [](auto& c, auto&) { c.Base = u'.'; }},
      {"a mismatch state", [](auto& c, auto&) { c.MismStatus = sequence::TMismStat(7); }},
      {"a mutation mark", [](auto& c, auto&) { c.CtgMutation = sequence::TCtgMutation(3); }},
      {"a peak beyond the trace", [&](auto& c, auto&) { c.Ptr2Smpl = read.NoOfSamples() + 1; }},
      {"a called base without a peak", [](auto& c, auto&) { c.Base = u'A', c.Ptr2Smpl = 0; }},
      {"a trimmed base in the good range", [](auto& c, auto&) { c.Trimmed = true; }},
      {"a trace point beyond the bases",
       [&](auto&, auto& p) { p.Ptr2Base = read.NoOfBases() + 1; }},
  };
  const sequence::RCell5 cell = read.Cell(good);
  const sequence::RSample point = read.getSample(10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    sequence::RCell5 damagedCell = cell;
    sequence::RSample damagedPoint = point;
    c.Damage(damagedCell, damagedPoint);
    read.CellSet(good, damagedCell);
    read.setSample(10, damagedPoint);
    ASSERT_TRUE(job.SaveToFile(ProjPath()));
    // The good values go back before the load and the checks, so the next case starts from an
    // intact read.
    read.CellSet(good, cell);
    read.setSample(10, point);
    foundation::TRamLog caseLog;
    TAsmJobPersist caseJob(&caseLog);
    EXPECT_FALSE(caseJob.LoadFromFile(ProjPath()));
    // The sample record refuses such a line with its own message, else the job does.
    const std::string last = LogTexts(caseLog, foundation::lvErrors).back();
    EXPECT_TRUE(last.starts_with("Invalid sample record: ") ||
                last == "  proj.WeltoProj is corrupted!")
        << last;
  }
  // The contig line holds '.' where a column has no consensus.
  ASSERT_EQ(job.Contig()->getBase(1), u'.');
  ASSERT_TRUE(job.SaveToFile(ProjPath()));
  EXPECT_TRUE(loaded.LoadFromFile(ProjPath()));
}

// What the windows do with a loaded project: the whole consensus recomputed, the mutation
// report, contig and project saved, a column deleted, a read removed, and a new run over the
// lines it holds. Nothing is moved or copied, and the files go to the test's own folder.
void WorkWithLoadedProject(TAsmJob& Job) {
  // Set before anything else runs: the loaded project may carry a move or copy operation and a
  // path of its own, and the steps below write files.
  Job.InvalidFileOp = opNothing;
  Job.ProjName = (TestHome() / "worked" / "fuzz.WeltoProj").string();
  fs::create_directories(TestHome() / "worked");
  Job.GetReferenceCub();
  // A project may have been saved without a contig line. In that case one is built, provided there
  // are input lines to build it from.
  if (Job.ContigExists())
    Job.ConsensFrom(0);
  else if (Job.InputLines() > 0)
    Job.BuildContigLine();
  FakeTable table;
  Job.LogMut = &table;
  Job.ShowMutations2Log();
  // The table is local to this function and the job outlives it, so the pointer must be cleared
  // before returning.
  Job.LogMut = nullptr;
  if (Job.ContigExists() && Job.ContigIsSaveable()) Job.SaveContig();
  Job.SaveToFile(Job.ProjName);
  for (int line = 0; line < Job.Count(); ++line) {
    sequence::TCubeStream& sample = *Job.getCub(line);
    sample.GoodBases();
    sample.DetectVectors();
  }
  // At least three reads are required because one is removed here. Two columns just behind the
  // start of the first read are deleted before that read goes.
  if (Job.InputLinesNoRef() >= 3 && Job.ContigExists()) {
    const int first = Job.startLine();
    Job.DeleteBases(Job.getCub(first)->AsmOffset() + 1, Job.getCub(first)->AsmOffset() + 2, first);
    Job.RemoveSample(Job.getCub(first));
  }
  // The number of lines is asked for again, since the block above may have removed one.
  if (Job.InputLines() >= 2 && Job.ContigExists()) Job.IntegrateNewSample();
}

// Random damage of a real project never crashes a load, a damaged copy that also ends early
// loads to false, and what loads can be worked with without an exception.
// QUARN_PROJECT_FUZZ_COPIES sets the number of copies.
TEST_F(ProjectFile, RandomlyDamagedCopiesLoadToFalse) {
  BuildRealJob(job, log);
  ASSERT_TRUE(job.SaveToFile(ProjPath()));
  const std::string good = ReadFileBytes(ProjPath());
  int copies = 1000;
  // Text that is not a number gives 0 through atoi, and the loop then runs no copies.
  if (const char* env = std::getenv("QUARN_PROJECT_FUZZ_COPIES")) copies = std::atoi(env);

  // The fixed seed repeats the same damage on every run with the same standard library, so the
  // copy number in a failure message is enough to find the case again.
  std::mt19937 random(20261217);
  // Returns a value from 0 to n - 1. The argument must not be 0, because n - 1 would wrap around
  // to the largest size_t.
  const auto below = [&random](size_t n) {
    return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(random));
  };
  const fs::path file = TestHome() / "fuzz.WeltoProj";
  int acceptedCut = 0;
  int acceptedWhole = 0;
  for (int copy = 0; copy < copies; ++copy) {
    std::string bytes = good;
    const int damages = 1 + static_cast<int>(below(6));
    for (int d = 0; d < damages; ++d) {
      // Staying four bytes short of the end leaves room for the four-byte overwrite below.
      const size_t at = below(bytes.size() - 4);
      switch (below(3)) {
      case 0: // a flipped byte
        // The mask is 1 to 255 and never 0, so the byte really changes.
        bytes[at] = static_cast<char>(bytes[at] ^ (1 + below(255)));
        break;
      case 1: { // a count or length replaced by an extreme value
        // The values lie around signed and unsigned limits and small record sizes; 0x3200000 is
        // 52428800, the largest accepted file size.
        static constexpr uint32_t kValues[] = {0,          1,          99,         100,
                                               0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x3200000};
        const uint32_t v = kValues[below(std::size(kValues))];
        for (int i = 0; i < 4; ++i)
          bytes[at + i] = static_cast<char>((v >> (8 * i)) & 0xFF);
        break;
      }
      default: // a stretch cut out
        bytes.erase(at, 1 + below(std::min<size_t>(4096, bytes.size() - at - 1)));
        break;
      }
    }
    // Every other copy also ends early, so that its damage cannot go unnoticed; the others
    // only have to load without harm.
    const bool cut = copy % 2 == 0;
    // The new size is smaller than the old one by at least a byte and may be 0.
    if (cut) bytes.resize(below(bytes.size()));
    testing_support::WriteTestFile("fuzz.WeltoProj", bytes);

    foundation::TRamLog fuzzLog;
    // The full TAsmJob is used here, because WorkWithLoadedProject needs more than the saving and
    // loading part of a job.
    TAsmJob fuzzJob(&fuzzLog);
    bool result = true;
    ASSERT_NO_THROW(result = fuzzJob.LoadFromFile(file.string())) << "copy " << copy;
    if (result) ++(cut ? acceptedCut : acceptedWhole);
    // What loads keeps the job's line order and can be saved again.
    if (result) {
      ASSERT_NO_THROW(fuzzJob.GetReferenceCub()) << "copy " << copy;
      if (fuzzJob.ContigExists()) {
        ASSERT_NO_THROW(fuzzJob.Contig()) << "copy " << copy;
      }
      ASSERT_NO_THROW(fuzzJob.SaveToFile((TestHome() / "again.WeltoProj").string()))
          << "copy " << copy;
      // Catching the exception here adds the copy number to the failure and ends the test at the
      // first copy that cannot be worked with.
      try {
        WorkWithLoadedProject(fuzzJob);
      } catch (const std::exception& e) {
        FAIL() << "copy " << copy << ": " << e.what();
      }
    }
  }
  EXPECT_EQ(acceptedCut, 0);
  // Damage that keeps the structure (a colour, a base, the padding) may load.
  RecordProperty("whole_copies_loaded", acceptedWhole);
}

// ---------------------------------------------------------------- older versions

class OldProjectFile : public ProjectFile {
protected:
  OldLayout layout;

  // The first job is built just for its sample records. The settings come from OldLayout and
  // differ from the defaults, so they can be told apart from what the loading job started with.
  void SetUp() override {
    BuildRealJob(job, log);
    layout.Records = RecordsOf(job);
  }
  // The fixed name old.WeltoProj matters, since the damage tests expect it in the error messages.
  bool Load(const std::string& bytes) {
    return loaded.LoadFromFile(WriteTestFile("old.WeltoProj", bytes).string());
  }
};

TEST_F(OldProjectFile, Version500) {
  layout.AnsiEdits = {{'A', 'C', 1}, {'G', 'T', 0}};
  // The opposite of the stored value, so that true after loading must have come from the file.
  loaded.RemLowQualSmpls = false;
  ASSERT_TRUE(Load(layout.V5())) << ::testing::PrintToString(log2.Lines());
  ExpectOldSettings(loaded);
  ExpectTypedSettings(loaded);
  EXPECT_TRUE(loaded.RemLowQualSmpls);
  ASSERT_EQ(loaded.EditCount(), 2);
  EXPECT_EQ(loaded.EditMx[0].EdtBase, u'A');
  EXPECT_EQ(loaded.EditMx[1].OrigBase, u'T');
  EXPECT_EQ(loaded.Count(), job.Count());
  EXPECT_TRUE(loaded.RefExists());
  EXPECT_TRUE(loaded.ContigExists());
  EXPECT_TRUE(LogHas(log2, "  An old warning"));
}

// A "5.21.00" file built field by field from the layout reads into the job, and the job writes
// it back byte for byte.
TEST_F(OldProjectFile, Version521BuiltFromTheLayoutIsWrittenBackByteForByte) {
  layout.AnsiEdits = {{'A', 'C', 1}, {'G', 'T', 0}};
  // With 0 the reader would take 200 and the job would write that back, so the two files would
  // differ. Storing 200 from the start keeps the bytes equal.
  layout.MaximImport = 200;
  const std::string bytes = layout.V5(true);
  log2.SetVerbosity(foundation::lvHints); // leaves out the verbose "Loading project" line
  ASSERT_TRUE(Load(bytes)) << ::testing::PrintToString(log2.Lines());
  ExpectOldSettings(loaded);
  ExpectTypedSettings(loaded);
  EXPECT_TRUE(loaded.RemLowQualSmpls);
  EXPECT_EQ(loaded.EditMx[1].Mismatch, sequence::msNormal);
  EXPECT_TRUE(LogHas(log2, "  An old warning"));
  ASSERT_TRUE(loaded.SaveToFile(ProjPath("again.WeltoProj")));
  EXPECT_EQ(ReadFileBytes(ProjPath("again.WeltoProj")), bytes);
}

TEST_F(OldProjectFile, Version4WithEightBitEdits) {
  layout.EditCount = 2;
  // Two edits are announced and three records stored. The last record is expected at index 0 (T
  // over A) and the middle one at index 1 (G over T); the first record does not appear in the
  // loaded edits.
  layout.AnsiEdits = {{'A', 'C', 1}, {'G', 'T', 0}, {'T', 'A', 2}};
  loaded.RemLowQualSmpls = true;
  // The viewer type is set to something else first, to show that loading switches it to the contig
  // view.
  loaded.ViewerType = viSingleChroma;
  ASSERT_TRUE(Load(layout.V4())) << ::testing::PrintToString(log2.Lines());
  ExpectOldSettings(loaded);
  ExpectTypedSettings(loaded);
  EXPECT_TRUE(loaded.RemLowQualSmpls); // not stored in this version
  EXPECT_EQ(loaded.ViewerType, viContigAsm);
  ASSERT_EQ(loaded.EditCount(), 2);
  EXPECT_EQ(loaded.EditMx[0].EdtBase, u'T');
  EXPECT_EQ(loaded.EditMx[0].OrigBase, u'A');
  EXPECT_EQ(loaded.EditMx[0].Mismatch, sequence::msMisSolved);
  EXPECT_EQ(loaded.EditMx[1].EdtBase, u'G');
  EXPECT_EQ(loaded.EditMx[1].OrigBase, u'T');
  EXPECT_EQ(loaded.EditMx[1].Mismatch, sequence::msNormal);
  EXPECT_EQ(loaded.Count(), job.Count());
  EXPECT_TRUE(LogHas(log2, "  An old log line"));
}

TEST_F(OldProjectFile, Version4DamageLoadsToFalse) {
  layout.EditCount = 5; // more records announced than the matrix can take is caught
  layout.AnsiEdits = {{'A', 'C', 1}};
  EXPECT_FALSE(Load(layout.V4()));
  EXPECT_EQ(Errors2().back(), "  old.WeltoProj is corrupted!");

  foundation::TRamLog log3;
  TAsmJobPersist third(&log3);
  layout.EditCount = 0;
  layout.AnsiEdits.clear();
  // WriteRecords takes the length from the string, so the file is consistent in itself and just
  // the record is too short. The sample reader's message must come first; later errors are not
  // checked.
  layout.Records.front().resize(100);
  EXPECT_FALSE(third.LoadFromFile(WriteTestFile("old.WeltoProj", layout.V4()).string()));
  EXPECT_EQ(LogTexts(log3, foundation::lvErrors).front(), "CubeV4 is too small: 100");
}

TEST_F(OldProjectFile, ThirdGeneration) {
  layout.EditCount = 2;
  layout.AnsiEdits = {{'A', 'C', 1}, {'G', 'T', 0}, {'T', 'A', 2}};
  // This layout has no fields for the settings changed here, so each is given an unusual value
  // first. Loading must replace them with fixed values instead of keeping them: 999 becomes 200,
  // for instance. The log line added below is the opposite case and has to survive.
  loaded.MaximImport = 999;
  loaded.RecomputeQVs = true;
  loaded.EngSNP = {1, 2, 3};
  loaded.LowQualityInput = true;
  loaded.TrusFastaFiles = true;
  loaded.FixHomopolymers = false;
  loaded.MutationType = mtMutSame1;
  log2.AddInfo("kept");
  ASSERT_TRUE(Load(layout.V3())) << ::testing::PrintToString(log2.Lines());
  ExpectOldSettings(loaded);
  EXPECT_EQ(loaded.InvalidFileOp, opCopy);
  EXPECT_EQ(loaded.MutationType, mtNone);
  EXPECT_TRUE(loaded.FixHomopolymers);
  EXPECT_FALSE(loaded.RecomputeQVs);
  EXPECT_FALSE(loaded.TrusFastaFiles);
  EXPECT_FALSE(loaded.LowQualityInput);
  // The expected ratio is taken from the default function and not written as a number, so the test
  // follows a change of the defaults.
  sequence::REngSNP defaults;
  sequence::SetDefaultEngSNP(defaults);
  EXPECT_EQ(loaded.EngSNP.AreaRatio, defaults.AreaRatio);
  EXPECT_EQ(loaded.EditMx[0].EdtBase, u'T');
  EXPECT_EQ(loaded.EditMx[1].EdtBase, u'G');
  EXPECT_EQ(loaded.Count(), job.Count());
  EXPECT_TRUE(LogHas(log2, "kept"));
}

TEST_F(OldProjectFile, ThirdGenerationDamage) {
  std::string bytes = layout.V3();
  // The replacement is as long as the original, so all later positions stay the same and the
  // checkpoint comparison alone fails.
  bytes.replace(bytes.find("<*>Checkpoint<*>"), 3, "<?>");
  EXPECT_FALSE(Load(bytes));
  // The third-generation reader's message, then the generic refusal.
  EXPECT_EQ(Errors2(), (std::vector<std::string>{"  This project file is corrupted!",
                                                 "  old.WeltoProj is not a valid project file!"}));
}
