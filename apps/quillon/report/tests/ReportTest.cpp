// The HTML report: its page, escaping, placeholders, date, pictures and the check by xmllint.
#include "apps/quillon/report/WorkbenchReport.h"
#include "foundation/cvStringGrid.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/testing/TestEnvironment.h"
#include "sequence/tests/CommandTestSupport.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

using namespace quillon;
namespace fs = std::filesystem;

namespace {

// The weekday is set by hand and must fit the date, because ReportDateText prints tm_wday without
// working it out.
std::tm SomeFriday() {
  std::tm t{};
  t.tm_year = 2026 - 1900;
  // Months count from 0, so 11 is December.
  t.tm_mon = 11;
  t.tm_mday = 18;
  t.tm_wday = 5;
  t.tm_hour = 9;
  t.tm_min = 5;
  return t;
}

// Cells are addressed by column, then row; row 0 is the header. The 60 letters exceed the
// 52-character limit, and the next row holds characters that need escaping.
void FillGrid(foundation::TEnhCellTable& grid) {
  grid.SetSize(5, 3);
  const char* header[] = {"Sequence", "Count", "Percent", "Count after", "Percent after"};
  for (int c = 0; c < 5; ++c)
    grid.SetCell(c, 0, header[c]);
  grid.SetCell(0, 1, std::string(60, 'A'));
  grid.SetCell(0, 2, "ACGT<b>&");
  grid.SetCell(1, 1, "120");
  grid.SetCell(4, 1, "1.5");
}

// The texts keep only a pointer to the grid, so the grid must outlive them.
RReportTexts HostileTexts(const foundation::TEnhCellTable& grid) {
  RReportTexts texts;
  // Has markup characters, quotes and a placeholder's name in one value.
  texts.FileName = "run <1> & \"#Date#\".fastq";
  texts.Version = "1.2.3";
  texts.Url = "https://example.org/wb?a=1&b=2";
  // Mixes both kinds of line break with a placeholder look-alike and letters outside ASCII.
  texts.Details = "File: run<1>.fastq\r\nReads: 300 #URL#\nÅngström ü";
  texts.Details2 = "";
  texts.ProcessingTimeMs = 1234;
  texts.OverrepTable = &grid;
  texts.OverrepTableWidth = 777;
  return texts;
}

// One plain colour per set lets a test tell from a single pixel which report a picture came from.
std::array<QImage, 6> Charts(QColor colour) {
  std::array<QImage, 6> charts;
  for (QImage& c : charts) {
    c = QImage(40, 30, QImage::Format_ARGB32);
    c.fill(colour);
  }
  return charts;
}

} // namespace

// Checks the finished page as one string, from the title down to the table.
TEST(ReportPage, EscapesEveryTextAndLeavesNoPlaceholder) {
  foundation::TEnhCellTable grid;
  FillGrid(grid);
  const std::string page = ReportPage(HostileTexts(grid), SomeFriday());
  // The only "#...#" left are the two the texts themselves hold.
  std::vector<std::string> left;
  const std::regex placeholder("#[A-Za-z]+#");
  for (auto it = std::sregex_iterator(page.begin(), page.end(), placeholder);
       it != std::sregex_iterator(); ++it)
    left.push_back(it->str());
  // In page order: the file name stands in the title, the memo further down. Anchors such as
  // "#Graph0" do not match, having a digit and no closing '#'.
  EXPECT_EQ(left, (std::vector<std::string>{"#Date#", "#URL#"}));
  // Values are put in once: a file name that looks like a placeholder stays text.
  EXPECT_NE(page.find("<title>Brevik Workbench Report for file run &lt;1&gt; &amp; "
                      "&quot;#Date#&quot;.fastq</title>"),
            std::string::npos);
  // The file name is used only in the title, so from the body on the date placeholder must be
  // gone.
  EXPECT_EQ(page.find("#Date#", page.find("<body>")), std::string::npos);
  EXPECT_NE(page.find("Reads: 300 #URL#<br>"), std::string::npos);
  EXPECT_NE(page.find("ACGT&lt;b&gt;&amp;"), std::string::npos);
  // The address has its '&' escaped inside the attribute. Of the two spaces before "v1.2.3", one
  // is the template's and one belongs to the value.
  EXPECT_NE(page.find("href=\"https://example.org/wb?a=1&amp;b=2\">Brevik Workbench</a>  v1.2.3"),
            std::string::npos);
  EXPECT_NE(page.find("Friday 18 of December 2026 - 9:05"), std::string::npos);
  // The page says what it is written in.
  EXPECT_NE(page.find("charset=utf-8"), std::string::npos);
  EXPECT_EQ(page.find("iso-8859-2"), std::string::npos);
  // Six pictures by bare name, and the table with its width and header cells.
  for (int i = 1; i <= 6; ++i)
    EXPECT_NE(page.find("<img src=\"" + std::to_string(i) + ".png\" alt=\"\" />"),
              std::string::npos);
  EXPECT_NE(page.find("<table width=\"777\" border=\"1\" align=\"center\">"), std::string::npos);
  EXPECT_NE(page.find("<th width=\""), std::string::npos);
}

// Tries both sides of the limit: 60 letters must be broken, exactly 52 must not.
TEST(ReportPage, LongSequencesAreBrokenShortOnesStayWhole) {
  foundation::TEnhCellTable grid;
  FillGrid(grid);
  grid.SetCell(0, 2, std::string(52, 'C'));
  const std::string html = OverrepTableHtml(grid, 500);
  EXPECT_EQ(html.find(std::string(60, 'A')), std::string::npos);
  // At least 51 letters stand before the inserted space, so the break comes near the limit and not
  // at some early point.
  EXPECT_NE(html.find(std::string(51, 'A') + " "), std::string::npos);
  EXPECT_NE(html.find("<td>" + std::string(52, 'C') + "</td>"), std::string::npos);
}

TEST(ReportPage, FileDetails) {
  // A FASTA file has no SFF details: an empty line before "Parsed in".
  EXPECT_EQ(FileDetailsHtml("Reads: 3\r\nBases: 90\r\n", "", 17),
            "Reads: 3<br>\r\nBases: 90<br>\r\n<br>\r\nParsed in 17 ms");
  // A lone LF becomes a full break, and so does the join between the memos. The second memo ends
  // without a break, so "Parsed in" follows it directly.
  EXPECT_EQ(FileDetailsHtml("a\nb", "sff <x>", 0), "a<br>\r\nb<br>\r\nsff &lt;x&gt;Parsed in 0 ms");
}

// Covers the first entry of the month table, an hour of two digits and minute 0, which must print
// as "00".
TEST(ReportPage, DateAndNames) {
  std::tm t = SomeFriday();
  t.tm_hour = 23;
  t.tm_min = 0;
  t.tm_mday = 1;
  t.tm_mon = 0;
  t.tm_wday = 4;
  EXPECT_EQ(ReportDateText(t), "Thursday 1 of January 2026 - 23:00");
  EXPECT_EQ(ReportFileNameFor("/data/run 7.fastq"), "run 7.htm");
  EXPECT_EQ(ReportPictureName(6), "6.png");
}

// With default texts the three addresses are empty and there is no table, yet no empty href and no
// placeholder may remain.
TEST(ReportPage, LinksWithoutAddressShowTheirText) {
  RReportTexts texts;
  texts.FileName = "r.fasta";
  const std::string page = ReportPage(texts, SomeFriday());
  EXPECT_EQ(page.find("href=\"\""), std::string::npos);
  EXPECT_NE(page.find("<p>Send this tool to a friend</p>"), std::string::npos);
  // The link tags are gone but their text stays; an empty version still leaves the "v".
  EXPECT_NE(page.find("<p class=\"Title2\">Brevik Workbench  v"), std::string::npos);
  EXPECT_FALSE(std::regex_search(page, std::regex("#[A-Za-z]+#")));
}

// Saves two reports into one folder: the first checks the files and the markup, the second the
// replacing of pictures.
TEST(SaveReport, WritesPageAndSixPicturesThatXmllintAccepts) {
  platform::RecordingUserInteraction ui;
  platform::InstallUserInteraction(&ui);
  foundation::TEnhCellTable grid;
  FillGrid(grid);
  const fs::path folder = testing_support::TestHome() / "reports" / "new folder";
  const fs::path page = folder / "run.htm";
  ASSERT_TRUE(SaveReport(page, HostileTexts(grid), Charts(Qt::red)));
  for (int i = 1; i <= 6; ++i) {
    QImage picture(QString::fromStdString((folder / ReportPictureName(i)).string()));
    ASSERT_FALSE(picture.isNull()) << i;
    // PNG keeps colours exactly, so the pixel can be compared for equality.
    EXPECT_EQ(picture.pixelColor(3, 3), QColor(Qt::red));
  }
  int status = -1;
  std::string out;
  // The folder's name has a space, hence the quotes round the path. The error stream is joined to
  // the output, so out also holds xmllint's complaints.
  ASSERT_TRUE(
      command_test::RunCommand("xmllint --html --noout '" + page.string() + "' 2>&1", out, status));
  EXPECT_EQ(status, 0) << out;
  // Stricter than the exit status alone: a mere warning would fail here too.
  EXPECT_EQ(out, "");
  const std::string text = testing_support::ReadFileBytes(page);
  EXPECT_NE(text.find("Ångström ü"), std::string::npos); // UTF-8 as declared

  // A second report in the same folder replaces the pictures; a chart without a picture is blank.
  std::array<QImage, 6> second = Charts(Qt::blue);
  // A default QImage is null, which SaveReport must turn into a white picture in place of the red
  // "6.png" of the first report.
  second[5] = QImage();
  ASSERT_TRUE(SaveReport(folder / "other.htm", HostileTexts(grid), second));
  EXPECT_EQ(QImage(QString::fromStdString((folder / "1.png").string())).pixelColor(3, 3),
            QColor(Qt::blue));
  EXPECT_EQ(QImage(QString::fromStdString((folder / "6.png").string())).pixelColor(3, 3),
            QColor(Qt::white));
  // Neither save may have shown a message, not even for the missing chart.
  EXPECT_TRUE(ui.Boxes().empty());
  platform::InstallUserInteraction(nullptr);
}

// A plain file stands where a parent folder is needed, so the folder cannot be created.
TEST(SaveReport, AFolderThatCannotBeMadeWritesNothing) {
  platform::RecordingUserInteraction ui;
  platform::InstallUserInteraction(&ui);
  const fs::path blocker = testing_support::WriteTestFile("blocker", "x");
  EXPECT_FALSE(SaveReport(blocker / "sub" / "r.htm", RReportTexts{}, Charts(Qt::red)));
  // Exactly one box: SaveReport adds no second message when the folder step has already reported
  // the failure.
  ASSERT_EQ(ui.Boxes().size(), 1u);
  // rfind with position 0 tests for a prefix; the rest of the message depends on the path.
  EXPECT_EQ(ui.Boxes()[0].text.rfind("Cannot create folder: ", 0), 0u);
  platform::InstallUserInteraction(nullptr);
}
