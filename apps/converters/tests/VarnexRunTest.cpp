/*
 * Tests Varnex in three ways: as a separate program started through the shell, as a TVarnexRun
 * inside the test process, and through the functions that compose a command line or shell script
 * from TVarnexSettings. The program tests look at exit code, printed text and files; the
 * in-process ones also read the settings, caption and run log. The generator tests close the
 * circle by parsing the composed line or running the written script. Files go to the test home,
 * which is also the working folder of the started program.
 */
#include "apps/converters/VarnexRun.h"

#include "ConvertersTestSupport.h"
#include "foundation/ccIO.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/RegularFile.h"
#include "platform/testing/TestEnvironment.h"
#include "platform/testing/TestFifo.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

using namespace converters;
using namespace converters_test;
using testing_support::ReadFileBytes;
using testing_support::TestDataDir;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace fs = std::filesystem;

namespace {

std::string Real(const std::string& name) { return (TestDataDir() / name).string(); }

// Runs Varnex as a user's script does, without a display; stdout and stderr together.
int RunVarnex(const std::string& args, std::string* output = nullptr) {
  // The working folder matters: without --OutputFolder the result is written there. Removing the
  // display variables keeps the program from opening a window even when the tests run on a
  // desktop.
  return RunCommand("cd " + Quote(TestHome().string()) +
                        " && env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                        Quote(VarnexProgram()) + " " + args + " 2>&1",
                    output);
}

// An in-process run whose parse errors are recorded.
struct TRun {
  // Declared before run, so it is in place before the run is built and is destroyed after it.
  platform::ScopedRecordingUI ui;
  TVarnexRun run;
  int code = 0;
  explicit TRun(const std::vector<std::string>& args) { code = run.RunFromArguments(args); }
};

} // namespace

TEST(VarnexRun, ConvertsWithoutADisplay) {
  std::string out;
  EXPECT_EQ(RunVarnex("--InputFile=" + Quote(Real("abi/3730.ab1")) + " --OutputFormat=FASTA", &out),
            0)
      << out;
  // A successful run prints nothing, neither to stdout nor to stderr.
  EXPECT_EQ(out, "");
  const std::string fasta = ReadFileBytes(TestHome() / "3730.FASTA");
  // Nine characters: ">", a blank, the four digits, two blanks and the carriage return of the line
  // end.
  EXPECT_EQ(fasta.substr(0, 9), "> 3730  \r");
  // A value may follow its option after a blank as well as after "=". The folder "out" does not
  // exist yet; the run creates it under the working folder.
  EXPECT_EQ(RunVarnex("--InputFile " + Quote(Real("abi/3730.ab1")) +
                      " --OutputFormat SCF --OutputFolder out"),
            0);
  // io_lib reads the written SCF with the bases an independent ABIF reader finds.
  std::ifstream in(TestDataDir() / "abi-expected.json");
  const std::string pbas1 = nlohmann::json::parse(in)["abi/3730.ab1"]["PBAS1"];
  std::string letters;
  // Each line of the dumped section starts with the letter of its base.
  for (const std::string& line : ScfDumpSection(TestHome() / "out/3730.SCF", "Bases"))
    letters += line[0];
  EXPECT_EQ(letters, pbas1);

  // A damaged chromatogram: exit code 1 and the reason on stderr, no output file.
  const std::string bytes = ReadFileBytes(Real("abi/3730.ab1"));
  // The first third of the file keeps the ABIF start but loses data that the directory refers to.
  const std::string damaged = WriteTestFile("bad.ab1", bytes.substr(0, bytes.size() / 3)).string();
  EXPECT_EQ(RunVarnex("--InputFile=" + Quote(damaged) + " --OutputFormat=FASTA", &out), 1);
  EXPECT_NE(out.find("This ABI file is corrupt!"), std::string::npos) << out;
  EXPECT_FALSE(fs::exists(TestHome() / "bad.FASTA"));
}

TEST(VarnexRun, WithoutArgumentsOrDisplayItSaysHowToCallIt) {
  std::string out;
  // An empty call without a display cannot open the generator window, so it ends with code 1 and
  // the usage text.
  EXPECT_EQ(RunVarnex("", &out), 1);
  EXPECT_NE(out.find("Usage: Varnex --InputFile=FILE"), std::string::npos) << out;
  EXPECT_NE(out.find("--goodbasesno=\tGoodBasesNo parameter for trimming engine."),
            std::string::npos);
}

TEST(VarnexRun, NumbersThatAreNoneFailTheRun) {
  std::string out;
  EXPECT_EQ(RunVarnex("--InputFile=" + Quote(Real("abi/3730.ab1")) +
                          " --OutputFormat=FASTA --GoodBasesNo=abc",
                      &out),
            1);
  // The message is the whole output, and the run stops before any file is written.
  EXPECT_EQ(out, "'abc' is not a valid integer value\n");
  EXPECT_FALSE(fs::exists(TestHome() / "3730.FASTA"));

  EXPECT_EQ(
      RunVarnex("--InputFile=" + Quote(Real("abi/3730.ab1")) + " --OutputFormat=FASTA --Nothing=1",
                &out),
      1);
  // An option that was not declared stops the parser, and the message quotes the text from the
  // point where it stopped.
  EXPECT_NE(out.find("Parse error at this position: =1\r\n"), std::string::npos) << out;
}

TEST(VarnexRun, OptionsPassThroughTheSpinRanges) {
  TRun r({"--InputFile=" + Real("abi/3730.ab1"), "--OutputFormat=FASTA", "--GoodBasesNo=500",
          "--WindLength=0", "--GoodQVTresh=999", "--OutputFolder=" + TestHome().string()});
  EXPECT_EQ(r.code, 0) << r.run.RunLog;
  // Values outside a range are moved to its nearest end: 500 becomes 100, 0 becomes 1 and 999
  // becomes 255.
  EXPECT_EQ(r.run.Settings.GoodBasesNr, 100);
  EXPECT_EQ(r.run.Settings.WindLength, 1);
  EXPECT_EQ(r.run.Settings.GoodQVTresh, 255);
  EXPECT_EQ(r.run.Caption, "Varnex.     Output: " + (TestHome() / "3730.FASTA").string());
  // The values are corrected silently, without a message box.
  EXPECT_TRUE(r.ui.Boxes().empty());
}

TEST(VarnexRun, ScfToFastaAndRefusedOutputs) {
  const std::string scf = WriteTestFile("in/a.scf", ReadFileBytes(Real("scf/310.scf"))).string();
  const std::string out = TestHome().string();
  TRun fasta({"--InputFile=" + scf, "--OutputFormat=FASTA", "--OutputFolder=" + out});
  EXPECT_EQ(fasta.code, 0);
  EXPECT_TRUE(fs::exists(TestHome() / "a.FASTA"));

  TRun gbk({"--InputFile=" + scf, "--OutputFormat=GBK", "--OutputFolder=" + out});
  EXPECT_EQ(gbk.code, 1);
  // The format is used as the file extension as typed, hence a.GBK. The log names the input first
  // and then the reason.
  EXPECT_EQ(gbk.run.RunLog, "\r\n\r\nFile: " + scf + "\r\nERROR: Cannot save: " + out + "/a.GBK");

  // Never over the input file.
  const std::string before = ReadFileBytes(scf);
  // The lower-case "scf" is needed: it makes the output in/a.scf, exactly the input's name, where
  // "SCF" would name a different file on a case-sensitive file system.
  TRun same({"--InputFile=" + scf, "--OutputFormat=scf", "--OutputFolder=" + out + "/in"});
  EXPECT_EQ(same.code, 1);
  // Comparing the bytes shows that the input was not even rewritten.
  EXPECT_EQ(ReadFileBytes(scf), before);

  TRun missing({"--InputFile=" + out + "/none.ab1", "--OutputFormat=FASTA"});
  EXPECT_EQ(missing.code, 1);
  EXPECT_NE(missing.run.RunLog.find("File does not exist: " + out + "/none.ab1"),
            std::string::npos);
}

TEST(VarnexRun, WriteLogAppendsEachRun) {
  const std::vector<std::string> args = {"--InputFile=" + Real("abi/310.ab1"), "--OutputFormat=SEQ",
                                         "--enable-WriteLog",
                                         "--OutputFolder=" + (TestHome() / "o").string()};
  TRun first(args);
  TRun second(args);
  // The second run succeeds although the output file of the first one already exists.
  EXPECT_EQ(second.code, 0);
  const std::string log = ReadFileBytes(TestHome() / "o/Varnex.Log");
  // The log file holds both run logs one after the other with nothing between them.
  EXPECT_EQ(log, first.run.RunLog + second.run.RunLog);
  EXPECT_NE(log.find("File: " + Real("abi/310.ab1")), std::string::npos);
}

// The program's arguments reach the options as they are: a file name that looks like options
// converts that file (named with both kinds of quote and blanks), and a quote after "=" starts
// a quoted value.
TEST(VarnexRun, FileNamesCannotInjectOptions) {
  const std::string abi = ReadFileBytes(Real("abi/310.ab1"));
  WriteTestFile("in/other.ab1", abi);
  // If this name were split up again as options, it would name another input and the parent folder
  // as output. The checks below therefore look for other.FASTA in both places.
  const std::string name = "x\"' --InputFile=other.ab1 --OutputFolder=.. --y='";
  const std::string hostile = WriteTestFile("in/" + name + ".ab1", abi).string();
  std::string out;
  // ShellQuote gets the name through the shell as one unchanged argument, so what is tested is
  // Varnex's own reading of it.
  EXPECT_EQ(RunVarnex("--InputFile=" + ShellQuote(hostile) + " --OutputFormat=FASTA", &out), 0)
      << out;
  EXPECT_TRUE(fs::exists(TestHome() / (name + ".FASTA")));
  EXPECT_FALSE(fs::exists(TestHome() / "other.FASTA"));
  EXPECT_FALSE(fs::exists(TestHome().parent_path() / "other.FASTA"));

  // The shell removes the single quotes, so the double quotes reach Varnex, which takes them as
  // quotes around the value. The folder is thus "q dir" without a quote mark in its name.
  EXPECT_EQ(RunVarnex("--InputFile=" + ShellQuote(hostile) +
                          " --OutputFormat=SEQ '--OutputFolder=\"q dir/\"'",
                      &out),
            0)
      << out;
  EXPECT_TRUE(fs::exists(TestHome() / "q dir" / (name + ".SEQ")));
  EXPECT_FALSE(fs::exists(TestHome() / "\"q dir"));
}

// Only text is read as a sequence: a chromatogram or a program named .fasta, a folder or a pipe
// gives an error in the run log and no output.
TEST(VarnexRun, WhatIsNoTextIsNoSequence) {
  const std::string out = (TestHome() / "o").string();
  const struct {
    const char* name;
    // Real binary contents under a .fasta name, so the extension alone would let them through.
    std::string bytes;
  } binaries[] = {{"abi.fasta", ReadFileBytes(Real("abi/3730.ab1"))},
                  {"program.fasta", ReadFileBytes("/bin/true")}};
  for (const auto& b : binaries) {
    const std::string in = WriteTestFile(b.name, b.bytes).string();
    TRun r({"--InputFile=" + in, "--OutputFormat=SEQ", "--OutputFolder=" + out});
    EXPECT_EQ(r.code, 1) << b.name;
    // The run log gives the reason first and the file on the next line.
    EXPECT_NE(r.run.RunLog.find(std::string(foundation::kBinaryNotText) + "\r\n" + in),
              std::string::npos)
        << r.run.RunLog;
    EXPECT_FALSE(fs::exists(r.run.OutputFile)) << b.name;
  }

  // Opening a pipe that has no writer would block. Finishes reports whether the run came to an
  // end, and the ASSERT leaves the test if it did not.
  const testing_support::TTestFifo fifo(TestHome() / "pipe.fasta");
  // The extension makes the folder look like a chromatogram.
  fs::create_directory(TestHome() / "folder.ab1");
  for (const std::string& in : {fifo.Name(), (TestHome() / "folder.ab1").string()}) {
    // The constructor of TRun does the conversion, so the object must be built inside the lambda
    // and still be there for the checks after it.
    std::unique_ptr<TRun> r;
    ASSERT_TRUE(fifo.Finishes([&] {
      r = std::make_unique<TRun>(std::vector<std::string>{"--InputFile=" + in, "--OutputFormat=SEQ",
                                                          "--OutputFolder=" + out});
    })) << in;
    EXPECT_EQ(r->code, 1);
    EXPECT_NE(r->run.RunLog.find(platform::NotRegularFileReason(in) + "\r\n" + in),
              std::string::npos)
        << r->run.RunLog;
  }
}

TEST(VarnexRun, MultiFastaConvertsItsFirstRecord) {
  const std::string in = WriteTestFile("m.fasta", ">first\nACGTACGT\n>second\nTTTT\n").string();
  TRun r({"--InputFile=" + in, "--OutputFormat=FASTA",
          "--OutputFolder=" + (TestHome() / "o").string()});
  EXPECT_EQ(r.code, 0);
  // The record "second" is left out, and the file ends without a line break.
  EXPECT_EQ(ReadFileBytes(TestHome() / "o/m.FASTA"), ">first  \r\nACGTACGT");
}

TEST(VarnexGenerator, CommandLineOfTheWindow) {
  TVarnexSettings s;
  s.InputFile = "/data/a b.ab1";
  s.OutputFormat = "FASTA";
  // These are the defaults: no trimming, but a log. An empty output folder is left out, and the
  // trimming numbers appear only when trimming is on.
  EXPECT_EQ(GenerateCommandLine(s, "Varnex"),
            "Varnex  --InputFile=\"/data/a b.ab1\"  --OutputFormat=FASTA  --disable-TrimEnds"
            "  --enable-WriteLog");
  s.OutputFolder = "/out";
  s.TrimEnds = true;
  s.WriteLog = false;
  s.GoodBasesNr = 80;
  // With trimming on, all three numbers are written, also the two that keep their defaults, 18 and
  // 25.
  EXPECT_EQ(GenerateCommandLine(s, "Varnex"),
            "Varnex  --InputFile=\"/data/a b.ab1\"  --OutputFormat=FASTA  --OutputFolder=\"/out\""
            "  --enable-TrimEnds  --GoodBasesNo=80  --WindLength=18  --GoodQVTresh=25"
            "  --disable-WriteLog");
}

TEST(VarnexGenerator, ShellScriptRunsTheSameConversion) {
  TVarnexSettings s;
  // A name that a shell would otherwise expand or split.
  const std::string in =
      WriteTestFile("it's $HOME `x`.ab1", ReadFileBytes(Real("abi/310.ab1"))).string();
  s.InputFile = in;
  s.OutputFormat = "FASTA";
  s.OutputFolder = (TestHome() / "out dir").string();
  const std::string script = GenerateShellScript(s, VarnexProgram());
  EXPECT_EQ(script.substr(0, 10), "#!/bin/sh\n");
  // The folder "scripts" does not exist yet; WriteShellScript creates it and returns the path it
  // wrote.
  const std::string path = WriteShellScript(script, (TestHome() / "scripts/run it.sh").string());
  ASSERT_EQ(path, (TestHome() / "scripts/run it.sh").string());
  // The owner may execute the file, which the direct call below needs.
  EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_exec, fs::perms::none);
  std::string out;
  EXPECT_EQ(RunCommand(Quote(path) + " 2>&1", &out), 0) << out;
  // The name came through the shell literally: neither $HOME nor the backquotes were expanded.
  EXPECT_TRUE(fs::exists(TestHome() / "out dir/it's $HOME `x`.FASTA"));
}

// A name with a double quote is put in single quotes; one with both kinds gives no command line
// (the window then offers the script). The script goes to the output folder unless the user
// chooses another place.
TEST(VarnexGenerator, QuotesThatACommandLineCanHold) {
  TVarnexSettings s;
  s.InputFile = "/data/say \"x\".ab1";
  s.OutputFormat = "SCF";
  s.OutputFolder = "/out";
  const std::string line = GenerateCommandLine(s, "Varnex");
  EXPECT_TRUE(line.starts_with("Varnex  --InputFile='/data/say \"x\".ab1'  --OutputFormat=SCF"))
      << line;
  // Reads the composed line back with the program's own options, which must be declared before
  // ParseText. The value must come out with its double quotes and without the single quotes around
  // it.
  TCommandLineReader reader;
  DeclareVarnexOptions(reader);
  reader.ParseText(line);
  EXPECT_EQ(reader.GetString("InputFile"), s.InputFile);
  EXPECT_EQ(UnquotableField(s), "");

  s.OutputFolder = "/it's \"out\"";
  // No kind of quote is left to enclose this folder, so the whole line is empty rather than wrong.
  EXPECT_EQ(GenerateCommandLine(s, "Varnex"), "");
  EXPECT_EQ(UnquotableField(s), "Output folder");
  s.InputFile = "/it's \"in\"";
  // When both fields hold both kinds of quote, the input file is the one named.
  EXPECT_EQ(UnquotableField(s), "Input file");

  s.OutputFolder = "/out";
  EXPECT_EQ(DefaultScriptPath(s), "/out/test.sh");
  s.OutputFolder = "rel";
  // A relative output folder is resolved against the current folder.
  EXPECT_EQ(DefaultScriptPath(s), (fs::current_path() / "rel/test.sh").string());
}

TEST(VarnexGenerator, StoredValuesUseTheirKey) {
  // Before anything is stored, the output folder defaults to "output/" in the home folder.
  EXPECT_EQ(ReadStoredOutput(), (TestHome() / "output/").string());
  StoreGeneratorValues("/a.ab1", "/b/");
  EXPECT_EQ(ReadStoredInput(), "/a.ab1");
  EXPECT_EQ(ReadStoredOutput(), "/b/");
  const std::string store = ReadFileBytes(TestHome() / ".config/QuarnDesign/registry.ini");
  // The registry key becomes a section of an ini file, with the values as lines below it.
  EXPECT_NE(store.find("[Software\\Tumbra\\Varnex]"), std::string::npos) << store;
  EXPECT_NE(store.find("Input=/a.ab1"), std::string::npos);
}
