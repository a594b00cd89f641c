#include "apps/converters/CmdLineParser.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace converters;
using testing_support::MessageOf;
using testing_support::TestHome;
using testing_support::WriteTestFile;

namespace {

// The reader as Varnex declares part of it; errors are collected, not shown.
struct TReader : TCommandLineReader {
  std::vector<std::string> Errors;
  TReader() {
    ShowErrorsAutomatically = false;
    OnError = [this](const std::string& e) { Errors.push_back(e); };
    AddFileOption("InputFile", "The input.");
    AddStringOption("OutputFormat", "Format.", "");
    AddIntOption("GoodBasesNo", "Good bases.", 75);
    AddFlagOption("TrimEnds", "Trim.", false);
    AddFlagOption("Verbose", "More.", false, 'v');
  }
};

} // namespace

TEST(CmdLineParser, IntegerOptionsInEveryForm) {
  for (const char* text : {"--GoodBasesNo 80", "--GoodBasesNo=80", "--goodbasesno=80"}) {
    TReader r;
    r.ParseText(text);
    EXPECT_EQ(r.GetInt("GoodBasesNo"), 80) << text;
    EXPECT_EQ(r.GetString("goodbasesno"), "80") << text;
    EXPECT_TRUE(r.Errors.empty()) << text;
  }
  TReader r;
  r.ParseText("");
  EXPECT_EQ(r.GetInt("GoodBasesNo"), 75);
}

TEST(CmdLineParser, FlagSwitches) {
  const struct {
    const char* text;
    bool value;
  } cases[] = {{"--enable-TrimEnds", true},   {"--ENABLE-trimends", true},
               {"--disable-TrimEnds", false}, {"--TrimEnds", true},
               {"/TrimEnds", true},           {"", false}};
  for (const auto& c : cases) {
    TReader r;
    r.ParseText(c.text);
    EXPECT_EQ(r.GetFlag("TrimEnds"), c.value) << c.text;
  }
  TReader r;
  r.ParseText("-xyz");
  EXPECT_FALSE(r.GetFlag("Verbose"));
  r.ParseText("-av");
  EXPECT_TRUE(r.GetFlag("Verbose"));
  EXPECT_TRUE(r.Errors.empty());
}

TEST(CmdLineParser, UnknownSwitchIsIgnoredUnknownOptionIsAnError) {
  TReader r;
  r.ParseText("--enable-Nothing --OutputFormat=SCF");
  EXPECT_TRUE(r.Errors.empty());
  EXPECT_EQ(r.GetString("OutputFormat"), "SCF");

  TReader bad;
  bad.ParseText("--Nothing=1 --OutputFormat=SCF");
  ASSERT_EQ(bad.Errors.size(), 1u);
  EXPECT_EQ(bad.Errors[0], "Parse error at this position: =1 --OutputFormat=SCF\r\n"
                           "The following command line options are valid: \r\n"
                           "--inputfile=\tThe input.\r\n"
                           "--outputformat=\tFormat.\r\n"
                           "--goodbasesno=\tGood bases.\r\n"
                           "--trimends\tTrim.\r\n"
                           "--verbose or -v\tMore.\r\n");
  EXPECT_EQ(bad.Unnamed, std::vector<std::string>{"1"});
  EXPECT_EQ(bad.GetString("OutputFormat"), "SCF");
}

TEST(CmdLineParser, ParseErrorsAreShownToTheUser) {
  platform::ScopedRecordingUI ui;
  TCommandLineReader none;
  none.ParseText("- x");
  ASSERT_EQ(ui.Boxes().size(), 1u);
  EXPECT_EQ(ui.Boxes()[0].text, "you are not allowed to use command line options starting with -");
  EXPECT_EQ(none.Unnamed, std::vector<std::string>{"x"});
}

TEST(CmdLineParser, FileNamesWithBlanks) {
  const std::string file = WriteTestFile("My Files/a.scf", "x").string();
  TReader r;
  r.AllowSlashPrefix = false; // the paths begin with "/"
  r.ParseText("--InputFile=" + file + " --OutputFormat=FASTA");
  EXPECT_EQ(r.GetString("InputFile"), file);
  EXPECT_EQ(r.GetString("OutputFormat"), "FASTA");

  // No such file: the rest of the line is the value and nothing after it is seen.
  const std::string missing = (TestHome() / "No Files/b.scf").string();
  TReader m;
  m.AllowSlashPrefix = false;
  m.ParseText("--InputFile=" + missing + " --OutputFormat=FASTA");
  EXPECT_EQ(m.GetString("InputFile"), missing + " --OutputFormat=FASTA");
  EXPECT_EQ(m.GetString("OutputFormat"), "");

  TReader q;
  q.ParseText("--OutputFormat 'C:\\out dir\\' --InputFile \"a b\"");
  EXPECT_EQ(q.GetString("OutputFormat"), "C:\\out dir\\");
  EXPECT_EQ(q.GetString("InputFile"), "a b");
}

// The program's arguments are taken as they are: one argument is one option or one value, so
// no character of a file name can start an option.
TEST(CmdLineParser, ArgumentsAreTakenAsTheyAre) {
  TReader r;
  r.AllowSlashPrefix = false;
  r.SetArguments({"--InputFile=/tmp/x y/a.ab1", "--OutputFormat", "SCF", "/data/z.txt"});
  EXPECT_EQ(r.GetString("InputFile"), "/tmp/x y/a.ab1");
  EXPECT_EQ(r.GetString("OutputFormat"), "SCF");
  EXPECT_EQ(r.Unnamed, std::vector<std::string>{"/data/z.txt"});
  EXPECT_TRUE(r.Errors.empty());

  const struct {
    std::string argument;
    std::string value;
  } cases[] = {
      {"--InputFile=x\"' --InputFile=other.ab1 --OutputFolder=.. --y='.ab1",
       "x\"' --InputFile=other.ab1 --OutputFolder=.. --y='.ab1"},
      {"--InputFile='a.ab1", "'a.ab1"},           // a quote that encloses nothing stays
      {"--InputFile=\"a b\".ab1", "\"a b\".ab1"}, // as does one inside the name
      {"--InputFile=\"q dir/\"", "q dir/"},       // a quote after "=" starts a quoted value
      {"--InputFile='it\"s'", "it\"s"},
      {"--InputFile=-x.ab1", "-x.ab1"},
      {"--InputFile=", ""},
  };
  for (const auto& c : cases) {
    TReader q;
    q.AllowSlashPrefix = false;
    q.SetArguments({c.argument, "--OutputFormat=FASTA"});
    EXPECT_EQ(q.GetString("InputFile"), c.value) << c.argument;
    EXPECT_EQ(q.GetString("OutputFormat"), "FASTA") << c.argument;
    EXPECT_TRUE(q.Unnamed.empty()) << c.argument;
    EXPECT_TRUE(q.Errors.empty()) << c.argument;
  }

  // Switches, short flags and the errors as in a text.
  TReader f;
  f.ParseArguments({"--enable-TrimEnds", "-v", "--Nothing=1", "-", "--GoodBasesNo", "80"});
  EXPECT_TRUE(f.GetFlag("TrimEnds"));
  EXPECT_TRUE(f.GetFlag("Verbose"));
  EXPECT_EQ(f.GetInt("GoodBasesNo"), 80);
  EXPECT_EQ(f.Unnamed, std::vector<std::string>{"1"});
  ASSERT_EQ(f.Errors.size(), 2u);
  EXPECT_EQ(f.Errors[0].substr(0, 53), "Parse error at this position: =1 - --GoodBasesNo 80\r\n");
  EXPECT_EQ(f.Errors[1].substr(0, 50), "Parse error at this position: - --GoodBasesNo 80\r\n");
}

// A path with blanks given without quotes arrives in pieces: they are joined when that names an
// existing file; a file whose name really holds the quotes keeps them.
TEST(CmdLineParser, FileNameArgumentsInPiecesOrInQuotes) {
  const std::string file = WriteTestFile("My Files/a b.scf", "x").string();
  const std::string head = file.substr(0, file.find(' '));
  const std::string tail = file.substr(file.find(' ') + 1);
  TReader r;
  r.AllowSlashPrefix = false;
  r.ParseArguments({"--InputFile=" + head, tail.substr(0, tail.find(' ')),
                    tail.substr(tail.find(' ') + 1), "--OutputFormat=SCF", "rest"});
  EXPECT_EQ(r.GetString("InputFile"), file);
  EXPECT_EQ(r.GetString("OutputFormat"), "SCF");
  EXPECT_EQ(r.Unnamed, std::vector<std::string>{"rest"});

  TReader m; // no such file: the pieces stay apart
  m.AllowSlashPrefix = false;
  m.ParseArguments({"--InputFile=/none/x", "y", "--OutputFormat=SCF"});
  EXPECT_EQ(m.GetString("InputFile"), "/none/x");
  EXPECT_EQ(m.Unnamed, std::vector<std::string>{"y"});
  EXPECT_EQ(m.GetString("OutputFormat"), "SCF");

  // Names relative to the current folder: one whose file really holds the quotes keeps them.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(TestHome());
  WriteTestFile("\"q\"", "x");
  TReader q;
  q.ParseArguments({"--InputFile", "\"q\""});
  EXPECT_EQ(q.GetString("InputFile"), "\"q\"");
  q.ParseArguments({"--InputFile", "\"none\""});
  EXPECT_EQ(q.GetString("InputFile"), "none");
  std::filesystem::current_path(before);
}

// What a text box or the program's own file holds is quoted so that it reads back whole; a value
// with both kinds of quote cannot be.
TEST(CmdLineParser, TextQuotingReadsBack) {
  for (const std::string value : {"/a b/c.ab1", "it's here", "say \"x\"", "-dash", "a=b", ""}) {
    std::string quoted;
    ASSERT_TRUE(TCommandLineReader::QuoteForText(value, quoted)) << value;
    TReader r;
    r.ParseText("--InputFile=" + quoted + " --OutputFormat " + quoted);
    EXPECT_EQ(r.GetString("InputFile"), value);
    EXPECT_EQ(r.GetString("OutputFormat"), value);
  }
  std::string quoted = "kept";
  EXPECT_FALSE(TCommandLineReader::QuoteForText("it's \"x\"", quoted));
  EXPECT_EQ(quoted, "kept");
}

TEST(CmdLineParser, ReadingErrors) {
  TReader r;
  r.ParseText("");
  EXPECT_EQ(MessageOf([&] { r.GetString("Missing"); }), "Property not found: missing");
  EXPECT_EQ(MessageOf([&] { r.GetInt("TrimEnds"); }), "No integer property: trimends");
  EXPECT_EQ(MessageOf([&] { r.GetFlag("GoodBasesNo"); }), "No flag property: goodbasesno");
  TReader n;
  EXPECT_EQ(MessageOf([&] { n.ParseText("--GoodBasesNo=abc"); }),
            "'abc' is not a valid integer value");
  EXPECT_THROW(n.ParseText("--GoodBasesNo 9999999999"), EConvertError);
  for (const char* text : {"--GoodBasesNo=+-5", "--GoodBasesNo=+", "--GoodBasesNo=++5"})
    EXPECT_THROW(n.ParseText(text), EConvertError) << text;
  n.ParseText("--GoodBasesNo=+7");
  EXPECT_EQ(n.GetInt("GoodBasesNo"), 7);
}
