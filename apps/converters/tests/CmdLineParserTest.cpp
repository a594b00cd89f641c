#include "apps/converters/CmdLineParser.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"

#include <gtest/gtest.h>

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

TEST(CmdLineParser, ArgumentsJoinIntoTheSameValues) {
  TReader r;
  r.AllowSlashPrefix = false;
  r.SetArguments({"--InputFile=/tmp/x y/a.ab1", "--OutputFormat", "SCF", "/data/z.txt"});
  EXPECT_EQ(r.GetString("InputFile"), "/tmp/x y/a.ab1");
  EXPECT_EQ(r.GetString("OutputFormat"), "SCF");
  EXPECT_EQ(r.Unnamed, std::vector<std::string>{"/data/z.txt"});
  EXPECT_TRUE(r.Errors.empty());

  // A value that begins with a quote mark stays one value.
  TReader q;
  q.AllowSlashPrefix = false;
  q.SetArguments({"--InputFile='a.ab1", "--OutputFormat=\"SCF", "x"});
  EXPECT_EQ(q.GetString("InputFile"), "'a.ab1");
  EXPECT_EQ(q.GetString("OutputFormat"), "\"SCF");
  EXPECT_EQ(q.Unnamed, std::vector<std::string>{"x"});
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
