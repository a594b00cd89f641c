/*
 * Fills the stored page template with one report's texts. ReportPage copies the template, strips
 * links whose address is empty, and then has FillPlaceholders put in all values in a single scan.
 * That order matters: the link step looks for the placeholder inside the opening tag, which is
 * gone once the values are in. Plain texts are escaped while the value list is built; the file
 * details and the table arrive as finished markup and are not escaped again. The functions keep no
 * state except the template string, which is built once.
 */
#include "apps/quillon/report/ReportPage.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/cvStringGrid.h"

#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace quillon {
namespace {

// The page declares UTF-8, which is what it is written in.
const char* const kTemplate =
    R"html(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">
<html xmlns="http://www.w3.org/1999/xhtml">
<head>
<meta http-equiv="Content-Type" content="text/html; charset=utf-8" />
<title>Brevik Workbench Report for file #FileName#</title>
<meta name="description" content="Graphic SFF/FastQ file viewer, editor, converter, demultiplexer" />
<style type="text/css">
body { font: 90%/1.4 Verdana, Arial, Helvetica, sans-serif; background: #42413C; margin: 0; padding: 0; color: #000; }
h1, .TopOfThePage { color: #0F0; }
.TopOfThePage { font-size: 36px; font-weight: bold; padding: 10px 0 0 10px; }
.Title2 { color: #CF0; line-height: 0; padding-left: 10px; }
a:link { color: #0066FF; text-decoration: underline; }
a:visited { color: #0000CC; text-decoration: underline; }
a:hover { color: #00FFFF; text-decoration: none; }
a:active { color: #00CCFF; text-decoration: none; }
.Title2 a:link, .Title2 a:visited { color: #CF0; }
.container { width: 1200px; background: #FFF; margin: 0 auto; overflow: hidden; }
.sidebar1 { float: left; width: 220px; background: #EADCAE; padding-bottom: 10px; }
.content { float: left; width: 980px; padding: 10px 0; }
.content table { border-collapse: collapse; }
ul.nav { list-style: none; border-top: 1px solid #666; margin-bottom: 15px; padding: 0; }
ul.nav li { border-bottom: 1px solid #666; }
ul.nav a, ul.nav a:visited { padding: 5px 5px 5px 15px; display: block; width: 205px; text-decoration: none; background: #C6D580; color: #000; }
ul.nav a:hover, ul.nav a:active, ul.nav a:focus { background: #ADB96E; color: #FFF; }
</style>
</head>
<body>
<div class="TopOfThePage">Brevik Workbench Report</div>
<div class="Title2">#Date#</div>
<p class="Title2"><a href="#URL#">Brevik Workbench</a> #ver#</p>
<div class="container">
  <div class="sidebar1">
    <ul class="nav">
      <li><a href="#Graph0">File details</a></li>
      <li><a href="#Graph1">Per sequence quality scores</a></li>
      <li><a href="#Graph2">Sequence length distribution</a></li>
      <li><a href="#Graph3">Per Base Sequence Quality</a></li>
      <li><a href="#Graph4">Per base sequence content</a></li>
      <li><a href="#Graph5">Per sequence GC content</a></li>
      <li><a href="#Graph6">Sequence duplication</a></li>
      <li><a href="#Graph7">Overrepresented sequences</a></li>
    </ul>
  </div>
  <div class="content">
    <h3><a id="Graph0"></a>File details</h3>
    <p>#FileDetails#</p>
    <p>&nbsp;</p>
    <p>&nbsp;</p>
    <hr />
    <h3><a id="Graph1"></a>Per sequence quality scores </h3>
    <p>This report shows the overall read quality, before and after applying the filters. If a large number of reads are present in the left-side of the graph then then you may want to re-sequence. </p>
    <p align="center"><img src="1.png" alt="" /></p>
    <p>&nbsp;</p>
    <p>&nbsp;</p>
    <hr />
    <h3><a id="Graph2"></a>Sequence length distribution</h3>
    <p align="center"><img src="2.png" alt="" /></p>
    <p>&nbsp;</p>
    <p>&nbsp;</p>
    <hr />
    <h3><a id="Graph3"></a>Per Base Sequence Quality</h3>
    <p>This graph shows the quality range at each base position, in all reads. </p>
    <p align="center"><img src="3.png" alt="" /></p>
    <p>&nbsp;</p>
    <p>&nbsp;</p>
    <hr />
    <h3><a id="Graph4"></a>Per base sequence content</h3>
    <p>This graph shows the proportion in which ACGT bases are present at each base position. The graph shows the data before and after applying the filters. This can help you to identify the barcode/recognition sequences.</p>
    <p align="center"><img src="4.png" alt="" /></p>
    <p>&nbsp;</p>
    <p>&nbsp;</p>
    <hr />
    <h3><a id="Graph5"></a>Per sequence GC content</h3>
    <p align="center"><img src="5.png" alt="" /></p>
    <p>&nbsp;</p>
    <p>&nbsp;</p>
    <hr />
    <h3><a id="Graph6"></a>Sequence duplication</h3>
    <p>The sequence suplication graph shows the how many sequences have a duplicate. The X axis shows the number of duplicates. The Y axis shows how many sequences (percent) have that duplication level. Idealy you should see all sequences crowded at the begining of the graph.</p>
    <p align="center"><img src="6.png" alt="" /></p>
    <p>&nbsp;</p>
    <p>&nbsp;</p>
    <hr />
    <h3><a id="Graph7"></a>Overrepresented sequences</h3>
#OverRepTable#
    <p>&nbsp;</p>
    <p>&nbsp;</p>
    <p><a href="#FriendURL#">Send this tool to a friend</a></p>
    <p><a href="#CiteURL#">How to cite us</a></p>
  </div>
</div>
</body>
</html>
)html";

// Indexed by tm_wday, where 0 is Sunday.
constexpr std::array<const char*, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
// Indexed by tm_mon, where 0 is January and 11 is December.
constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};

// Needs at <= text.size(): the sizes are unsigned, so a larger position would wrap round and pass
// the length test.
bool StartsWithNoCase(std::string_view text, std::size_t at, std::string_view word) {
  if (text.size() - at < word.size()) return false;
  // The casts matter because the text is UTF-8: a byte above 127 may be a negative char, for which
  // tolower is undefined.
  for (std::size_t i = 0; i < word.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[at + i])) !=
        std::tolower(static_cast<unsigned char>(word[i])))
      return false;
  return true;
}

// Every placeholder of the list replaced (letters compared without regard to case) in one scan:
// replacement texts are never looked at again.
std::string FillPlaceholders(std::string_view text,
                             const std::vector<std::pair<std::string, std::string>>& values) {
  std::string out;
  // Only a first guess to save reallocations; the string still grows when the values are longer.
  out.reserve(text.size() * 2);
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '#') {
      bool replaced = false;
      // The first matching name wins. Since each name both starts and ends with '#', none of them
      // is the beginning of another, and the order of the list does not matter.
      for (const auto& [name, value] : values)
        if (StartsWithNoCase(text, i, name)) {
          out += value;
          i += name.size();
          replaced = true;
          break;
        }
      // i already stands behind the placeholder and the value is only in out, so a value holding
      // "#URL#" is not expanded.
      if (replaced) continue;
    }
    // A '#' that begins no listed name is copied like other text. The template relies on this for
    // its style colours and for its "#Graph0" anchors.
    out += text[i++];
  }
  return out;
}

// A link whose address is not set shows its text alone.
std::string WithoutLinkWhenEmpty(std::string page, const std::string& placeholder,
                                 const std::string& address) {
  // With an address the link stays, and its placeholder is filled later by FillPlaceholders.
  if (!address.empty()) return page;
  // Unlike the later filling, this search is exact: the template must spell the tag with the same
  // case, quotes and spacing, or the link is not found.
  const std::string opening = "<a href=\"" + placeholder + "\">";
  // Each round removes one opening tag, so starting again from the top of the page comes to an
  // end.
  for (std::size_t at = page.find(opening); at != std::string::npos; at = page.find(opening)) {
    const std::size_t close = page.find("</a>", at);
    // The closing tag goes first: it lies behind the opening one, so at stays valid. The template
    // must close each such link, because erasing at npos throws std::out_of_range.
    page.erase(close, 4);
    page.erase(at, opening.size());
  }
  return page;
}

// For text between tags; the addresses that go into href attributes are passed with true instead.
std::string Escaped(std::string_view text) { return foundation::EscapeMarkup(text, false); }

} // namespace

// The string is built at the first call and lives until the program ends, so the reference may be
// kept.
const std::string& ReportTemplate() {
  static const std::string text = kTemplate;
  return text;
}

// Uses the fields as they are given, without normalising them or checking that the weekday fits
// the date.
std::string ReportDateText(const std::tm& When) {
  // An index outside the table gives an empty name instead of reading past the array; the spaces
  // around it stay.
  const auto pick = [](const auto& names, int i) {
    return i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i)] : "";
  };
  // Only the minutes are padded: 9 and 5 give "9:05".
  const std::string minutes = (When.tm_min < 10 ? "0" : "") + std::to_string(When.tm_min);
  return std::string(pick(kWeekdays, When.tm_wday)) + " " + std::to_string(When.tm_mday) + " of " +
         pick(kMonths, When.tm_mon) + " " + std::to_string(When.tm_year + 1900) + " - " +
         std::to_string(When.tm_hour) + ":" + minutes;
}

// Escapes before it looks for line breaks, so that the "<br>" tags put in here remain markup.
std::string FileDetailsHtml(const std::string& Details, const std::string& Details2,
                            uint32_t ProcessingTimeMs) {
  // The joining break is there even when Details2 is empty. Details ending in its own break then
  // gives two in a row, which shows as an empty line.
  const std::string text = Escaped(Details + "\r\n" + Details2);
  std::string html;
  // Memos may give LF or CR LF; each line break becomes one "<br>".
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      // Steps over the LF of a CR LF pair, so the pair counts once; a lone CR or a lone LF also
      // counts once.
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      html += "<br>\r\n";
    } else {
      html += text[i];
    }
  }
  // No break is added here: the closing text follows directly on the last line unless the memos
  // end in one.
  return html + "Parsed in " + std::to_string(ProcessingTimeMs) + " ms";
}

// Texts.OverrepTable may be null, in which case its placeholder becomes empty text.
std::string ReportPage(const RReportTexts& Texts, const std::tm& When) {
  std::string page = ReportTemplate();
  page = WithoutLinkWhenEmpty(page, "#URL#", Texts.Url);
  page = WithoutLinkWhenEmpty(page, "#FriendURL#", Texts.SendToFriendUrl);
  page = WithoutLinkWhenEmpty(page, "#CiteURL#", Texts.CiteUrl);
  // "#VER#" also fills the template's "#ver#", since case is ignored. The value begins with a
  // space of its own, so two spaces stand before the "v".
  return FillPlaceholders(
      page,
      {
          {"#FileName#", Escaped(Texts.FileName)},
          {"#URL#", foundation::EscapeMarkup(Texts.Url, true)},
          {"#VER#", Escaped(" v" + Texts.Version)},
          {"#FileDetails#", FileDetailsHtml(Texts.Details, Texts.Details2, Texts.ProcessingTimeMs)},
          {"#OverRepTable#", Texts.OverrepTable
                                 ? OverrepTableHtml(*Texts.OverrepTable, Texts.OverrepTableWidth)
                                 : std::string()},
          {"#Date#", ReportDateText(When)},
          {"#FriendURL#", foundation::EscapeMarkup(Texts.SendToFriendUrl, true)},
          {"#CiteURL#", foundation::EscapeMarkup(Texts.CiteUrl, true)},
      });
}

// Takes the whole grid, header row included; 52 is the longest run of characters a cell keeps
// unbroken.
std::string OverrepTableHtml(const foundation::TEnhCellTable& Table, int Width) {
  return Table.GetContentAsHTML(Table.WholeGridRect(), 52, Width);
}

std::string ReportFileNameFor(const std::string& LoadedFile) {
  return foundation::ExtractOnlyName(LoadedFile) + ".htm";
}

// The template spells these names out in its img tags, so the two must change together. Numbers
// start at 1.
std::string ReportPictureName(int Number) { return std::to_string(Number) + ".png"; }

} // namespace quillon
