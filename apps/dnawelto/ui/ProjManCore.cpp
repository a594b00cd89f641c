/*
 * Holds the Project Manager's rules apart from its widgets: task numbers, output names, job list
 * checks, read direction and conversion options. The functions work on plain values and hand back
 * results or message texts, leaving display to the caller. Most touch nothing outside, but
 * CheckProjectName can create a folder and the job list checks look at files on disk. Conversion
 * options depend on each other, so presets change them through the Choose methods, and the order
 * of those calls matters.
 */
#include "apps/dnawelto/ui/ProjManCore.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "platform/Utf8.h"
#include "sequence/QuarnDNA.h"

#include <algorithm>
#include <filesystem>
#include <set>

namespace dnawelto {

namespace fs = std::filesystem;

namespace {

std::string Lower(const std::string& text) { return platform::FoldCase(text); }
// The parameter is unsigned char because std::tolower is undefined for negative values, which
// bytes above 127 become where char is signed.
std::string LowerAscii(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The dot is kept: "Read.SCF" gives ".scf", and a name without an extension gives an empty string.
std::string LowerExt(const std::string& path) {
  return LowerAscii(fs::path(path).extension().string());
}

} // namespace

// ---------------------------------------------------------------- tasks

namespace projman {
// The task numbers are those of the caption table below. Tasks 9 to 12 are in neither group, so
// IsAssemblyLikeTask holds for 1 to 8.
bool IsMutationTask(int TaskID) { return TaskID >= 2 && TaskID <= 6; }
bool IsAssemblyTask(int TaskID) { return TaskID == 1 || TaskID == 7 || TaskID == 8; }
bool IsAssemblyLikeTask(int TaskID) { return IsMutationTask(TaskID) || IsAssemblyTask(TaskID); }
} // namespace projman

std::string ManagerCaptionOfTask(int TaskID) {
  static const char* const kCaptions[] = {
      "",
      "Project Manager - Sequence assembly",
      "Project Manager - Mutation detection (Same org multiploid, with cloning)",
      "Project Manager - Mutation detection (Same org diploid, without cloning)",
      "Project Manager - Mutation detection (Different haploid organisms)",
      "Project Manager - Mutation detection (Diff multiploid organisms, with cloning)",
      "Project Manager - Mutation detection (Diff diploids organisms, without cloning)",
      "Project Manager - Batch sequence assembly (paires detected based on name pattern)",
      "Project Manager - Batch sequence assembly (paires grouped in goldrs)",
      "Project Manager - Sample viewer",
      "Project Manager - Sample viewer (with SNP detection)",
      "Project Manager - Batch sequence cleaning",
      "Project Manager - Batch sequence conversion"};
  // The empty entry 0 lets the task number serve as index; the upper bound has to follow the table
  // when a task is added.
  if (TaskID < 1 || TaskID > 12) return "";
  return kCaptions[TaskID];
}

// ---------------------------------------------------------------- output names

std::string ROutputNames::ProjectPath() const { return foundation::TrailPathDelimiter(PathText); }

std::string ROutputNames::ProjectOnlyName() const {
  return foundation::CorrectFilename(NameText, " ");
}

// The parts can be joined directly because ProjectPath already ends with a delimiter.
std::string ROutputNames::ProjectFullName() const {
  return ProjectPath() + ProjectOnlyName() + kProjectExtension;
}

std::string ROutputNames::ContigPrefix() const { return AppendPrefix ? "Contig - " : ""; }

std::string ROutputNames::ContigExtension() const {
  // Any number other than 1 and 2 means FASTA, so an unknown stored format still gives a usable
  // extension.
  switch (ContigFormat) {
  case 1:
    return ".SEQ";
  case 2:
    return ".TXT";
  default:
    return ".FASTA";
  }
}

// Counts code points, not bytes, so a multi-byte letter is never cut in half: "Größe" with 3 gives
// "Grö". A negative MaxLength means no limit, while 0 gives an empty name.
std::string TruncateProjectName(const std::string& Name, int MaxLength) {
  const std::u32string wide = platform::Utf8ToU32(Name);
  if (MaxLength < 0 || static_cast<int>(wide.size()) <= MaxLength) return Name;
  return platform::U32ToUtf8(wide.substr(0, static_cast<size_t>(MaxLength)));
}

bool RefusedInNameBox(char32_t Ch) {
  return Ch == U'"' || Ch == U'*' || Ch == U'/' || Ch == U':' || Ch == U'<' || Ch == U'>' ||
         Ch == U'?' || Ch == U'\\' || Ch == U'|';
}

// Unlike the name box this one lets the colon and the backslash through, since a path needs them
// for its drive and folders.
bool RefusedInPathBox(char32_t Ch) {
  return Ch == U'"' || Ch == U'*' || Ch == U'/' || Ch == U'<' || Ch == U'>' || Ch == U'?' ||
         Ch == U'|';
}

// Each refused or control character is replaced one for one, so the length stays the same: "a:b?"
// becomes "a_b_".
std::string CleanTypedProjectName(const std::string& Name) {
  std::u32string wide = platform::Utf8ToU32(Name);
  for (char32_t& ch : wide)
    if (RefusedInNameBox(ch) || ch < 32) ch = U'_';
  return platform::U32ToUtf8(wide);
}

// ---------------------------------------------------------------- checks

RNameCheck CheckProjectName(const ROutputNames& Names) {
  // The checks run in a fixed order and the first failure is returned; if none fails, the record
  // keeps its initial problem value.
  RNameCheck check;
  const std::string folder = Names.PathText;
  if (!foundation::HasValidPathChars(folder)) {
    check.Problem = npInvalidPath;
    check.Message = "The 'Project Path' is invalid.";
    return check;
  }
  // The folder is really created here, so it can remain on disk even when the name is refused
  // further down.
  if (!foundation::CreateFolder(folder)) {
    check.Problem = npCannotCreate;
    check.Message = "The folder you entered in 'Project Path' could not be created. Please create "
                    "it manually OR choose a different folder.\r\n" +
                    folder;
    return check;
  }
  const std::string name = Names.ProjectOnlyName();
  // The name is one file name: not empty, nothing refused, at most 255 bytes with its extension.
  if (name.empty() || foundation::CorrectFilename(name, "_") != name ||
      name.size() + std::string(kProjectExtension).size() > 255) {
    check.Problem = npInvalidName;
    check.Message =
        "The 'Project Name' field is invalid. Please enter a valid name.\r\nThe entered name is: " +
        Names.NameText;
    return check;
  }
  // This limit counts code points of the whole path, whereas the 255 above counts UTF-8 bytes of
  // the name.
  if (platform::Utf8ToU32(Names.ProjectFullName()).size() > static_cast<size_t>(kMaxFullPath)) {
    check.Problem = npTooLong;
    check.Message = kPathTooLongError;
  }
  return check;
}

// Comparing neighbours is enough, as one type throughout means that no pair differs. The walk
// starts at the end, so the pair nearest the end is reported: .scf, .scf, .abi gives ".abi <>
// .scf". Two FASTA files pass even when their extensions differ. Lists of zero or one entry never
// enter the loop.
std::optional<std::string> DifferentFileTypes(const std::vector<std::string>& Entries) {
  for (size_t i = Entries.size(); i-- > 1;) {
    const std::string later = LowerExt(Entries[i]);
    const std::string earlier = LowerExt(Entries[i - 1]);
    if (later == earlier) continue;
    if (sequence::IsFastaFile(Entries[i]) && sequence::IsFastaFile(Entries[i - 1])) continue;
    return "You are trying to assemble two different file types.CRLF" + later + " <> " + earlier;
  }
  return std::nullopt;
}

// A single entry is enough when a reference joins it or when the file itself holds several
// sequences.
bool EnoughSamples(const std::vector<std::string>& Entries, bool WithReference) {
  if (Entries.size() >= 2) return true;
  if (Entries.size() == 1)
    return WithReference || sequence::IsMultiFastaFile(Entries[0]) ||
           sequence::IsMultiGenBankFile(Entries[0]);
  return false;
}

std::vector<std::string> CleanJobList(std::vector<std::string> Entries,
                                      const std::function<void(const std::string&)>& Report) {
  // Report may be empty; the entries are then removed without a message.
  auto report = [&](const std::string& text) {
    if (Report) Report(text);
  };
  // Walking backwards keeps the positions still to be visited valid after an erase.
  for (size_t i = Entries.size(); i-- > 0;) {
    // With an error code the test does not throw; a path that cannot be examined counts as missing
    // and is removed.
    std::error_code ec;
    if (!fs::is_regular_file(Entries[i], ec)) {
      report("File does not exist. Automatically removed from Job List - " + Entries[i]);
      Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
  }
  for (size_t i = Entries.size(); i-- > 0;) {
    // A reference into the list: the messages use it, so the erase has to come after them.
    const std::string& entry = Entries[i];
    if (sequence::IsProjectFile(entry)) {
      report("\"" + entry + "\" is a project file. Automatically removed from Job List");
    } else if (!sequence::IsSequenceFile(entry)) {
      report("Unsupported file type. Automatically removed from Job List - " + entry);
    } else {
      continue;
    }
    Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // The count is taken after the two passes above. From 100 entries on, the list comes back sorted
  // and duplicates go without a message; shorter lists keep the user's order and report each one.
  if (Entries.size() >= 100) {
    std::vector<std::string> sorted;
    std::set<std::string> seen;
    // Names that differ only in case end up side by side, and the plain comparison settles their
    // order: of "A.scf" and "a.scf" the first is kept.
    std::sort(Entries.begin(), Entries.end(), [](const std::string& a, const std::string& b) {
      const std::string la = Lower(a), lb = Lower(b);
      return la != lb ? la < lb : a < b;
    });
    for (const std::string& entry : Entries)
      if (seen.insert(Lower(entry)).second) sorted.push_back(entry);
    return sorted;
  }
  // Each entry is compared with all those before it, so the first occurrence stays and the later
  // one goes. The work grows with the square of the count, which the limit of 100 keeps small.
  for (size_t i = Entries.size(); i-- > 1;) {
    const std::string later = Lower(Entries[i]);
    for (size_t j = 0; j < i; ++j)
      if (Lower(Entries[j]) == later) {
        report("Duplicate file! Automatically removed from Job List - " + Entries[i]);
        Entries.erase(Entries.begin() + static_cast<std::ptrdiff_t>(i));
        // One match is enough, and after the erase position i no longer holds the tested entry.
        break;
      }
  }
  return Entries;
}

std::vector<std::string> JobListAdvice(size_t Count) {
  if (Count == 0) return {"You need at least two samples to create a contig."};
  if (Count == 1)
    return {"You need to add one more sample in order to create a contig.",
            "HINT: You can DRAG AND DROP samples from Sample Explorer or even from Windows "
            "Explorer."};
  return {"You can assemble these samples now.",
          "You can assemble hundreds of samples at once by using the Batch Assembly function..."};
}

std::string RecentChooserText(const std::string& Path) {
  std::error_code ec;
  // A folder is shown in full, a file as its folder and name: "run1\sample.scf". A path that
  // cannot be examined is treated as a file.
  if (fs::is_directory(Path, ec)) return Path;
  const fs::path path(Path);
  return path.parent_path().filename().string() + "\\" + path.filename().string();
}

// ---------------------------------------------------------------- options

const std::vector<RQualityPreset>& QualityPresets() {
  // Built on the first call and kept, so the returned reference stays valid. The rows go from low
  // to high quality, and every number rises from row to row.
  static const std::vector<RQualityPreset> presets = {
      {"Very low quality samples", 60, 16, 18, 26, 10, 12},
      {"Low quality samples", 65, 18, 20, 40, 13, 15},
      {"Normal samples", 75, 20, 25, 60, 16, 20},
      {"High quality samples", 84, 22, 28, 75, 20, 26},
  };
  return presets;
}

// Position counts code points from 1: "abF1" with 3 is forward. With 5, or with 0, the answer is
// drTooShort; an empty name is told apart before that.
TDirection DirectionOf(const std::string& Name, int Position) {
  if (Name.empty()) return drNoName;
  const std::u32string wide = platform::Utf8ToU32(Name);
  if (Position < 1 || static_cast<int>(wide.size()) < Position) return drTooShort;
  const char32_t ch = wide[static_cast<size_t>(Position - 1)];
  if (ch == U'F' || ch == U'f') return drForward;
  if (ch == U'R' || ch == U'r') return drReverse;
  return drUndetermined;
}

// Places the caret under the tested character, for Position 3 after two spaces; this lines up only
// in a fixed-width font.
std::string DirectionPointer(const std::string& Name, int Position) {
  return Name + "\n" + std::string(static_cast<size_t>(std::max(Position - 1, 0)), ' ') + "^";
}

std::string DirectionText(TDirection Direction) {
  switch (Direction) {
  case drForward:
    return "Direction: forward";
  case drReverse:
    return "Direction: reverse";
  case drUndetermined:
    return "Direction: undetermined";
  // An empty or too short name has no direction to show, so its text is empty.
  default:
    return "";
  }
}

// Keeps the output name usable by adjusting the other half. With neither start nor end there would
// be no name, so the end becomes the comment; a user text alone would be the same for each output,
// so it gets a number.
void RConversionOptions::ChooseStart(TNameStart Value) {
  Start = Value;
  if (Value == nsNothing && End == neNothing) End = neComment;
  if (Start == nsUserDefined && End == neNothing) End = neIncrement;
}

// The counterpart of ChooseStart: here the start gives way and becomes the original name. A
// user-defined start is kept instead, and the end just chosen turns into a number.
void RConversionOptions::ChooseEnd(TNameEnd Value) {
  End = Value;
  if (Value != neNothing) return;
  if (Start == nsNothing) Start = nsOrigName;
  if (Start == nsUserDefined) End = neIncrement;
}

void RConversionOptions::ChooseMultiFasta(bool Value) {
  const bool changed = MultiFasta != Value;
  MultiFasta = Value;
  // Only a real switch brings the comments back; repeating the current value leaves ckNone alone.
  if (changed && Comments == ckNone) Comments = ckOriginal;
}

bool RConversionOptions::OverwriteWarning() const {
  // True only when nothing sets the output apart from its input: same folder, no name part of its
  // own and one file per sequence.
  return !SubFolder && Start == nsNothing && End == neNothing && !MultiFasta;
}

const std::vector<std::string>& ConversionPresetNames() {
  // The position of a name is the case number in ApplyConversionPreset, with the last one handled
  // by default, so the two must be changed together.
  static const std::vector<std::string> names = {
      "Split multiFASTA in individual FASTA files", "Convert multiple FASTA files to multiFASTA",
      "Convert chromatograms to FASTA", "Convert chromatograms to multiFASTA",
      "Consolidate input files"};
  return names;
}

bool ApplyConversionPreset(const std::string& Name, RConversionOptions& Options) {
  const auto& names = ConversionPresetNames();
  const auto found = std::find(names.begin(), names.end(), Name);
  // The name must match exactly; otherwise the options stay untouched.
  if (found == names.end()) return false;
  const int preset = static_cast<int>(found - names.begin());
  RConversionOptions& o = Options;
  auto userString = [&](const std::string& text) {
    o.UserName = text;
    o.ChooseStart(nsUserDefined);
    o.ChooseEnd(neNothing); // the third rule turns this into an incrementing number
  };
  switch (preset) {
  case 0:
    o.ChooseMultiFasta(false);
    o.Comments = ckOriginal;
    o.TrimEnds = false;
    o.ExtraSepar = false;
    o.RemVectors = true;
    o.WrapAfter = 80;
    // Original name plus number, since one input can give several files. This is the one preset
    // that leaves SubFolder as it was.
    o.ChooseStart(nsOrigName);
    o.ChooseEnd(neIncrement);
    break;
  case 1:
    o.ChooseMultiFasta(true);
    o.Comments = ckOriginal;
    o.TrimEnds = false;
    o.ExtraSepar = true;
    o.RemVectors = true;
    o.WrapAfter = 99999;
    userString("My output multiFASTA");
    o.SubFolder = false;
    break;
  case 2:
    o.ChooseMultiFasta(false);
    o.Comments = ckFileName;
    o.TrimEnds = true;
    o.ExtraSepar = false;
    o.RemVectors = true;
    o.WrapAfter = 80;
    // The start must be set before the end: with an earlier user-defined start, ChooseEnd would
    // turn neNothing into a number. The plain original names are then kept apart from the inputs
    // by the subfolder.
    o.ChooseStart(nsOrigName);
    o.ChooseEnd(neNothing);
    o.SubFolder = true;
    break;
  case 3:
    o.ChooseMultiFasta(true);
    o.Comments = ckFileName;
    o.TrimEnds = true;
    o.ExtraSepar = true;
    o.RemVectors = true;
    o.WrapAfter = 99999;
    userString("My output multiFASTA");
    o.SubFolder = false;
    break;
  default:
    o.ChooseMultiFasta(true);
    // Has to follow ChooseMultiFasta, which on a switch would change ckNone back to the original
    // comments.
    o.Comments = ckNone;
    o.TrimEnds = false;
    o.ExtraSepar = false;
    o.RemVectors = false;
    o.WrapAfter = 99999;
    userString("My output file");
    o.SubFolder = false;
    break;
  }
  return true;
}

} // namespace dnawelto
