#include "sequence/ReadFastaM.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "platform/TextLines.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <new>
#include <set>

namespace sequence {

namespace {

const char* const CrLf = "\r\n";
constexpr int MinBases = 10;
constexpr size_t MaxPathLength = 259;

// At most MaxBytes bytes, cut on a character boundary.
std::string CutUtf8(std::string text, size_t maxBytes) {
  if (text.size() <= maxBytes) return text;
  size_t cut = maxBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
    --cut;
  text.resize(cut);
  return text;
}

} // namespace

TMultiFasta::TMultiFasta(foundation::TRamLog* aLog) : RamLog(aLog) {
  platform::Assert(aLog != nullptr, "TMultiFasta.Log is NIL!");
  Clear();
}

void TMultiFasta::Clear() {
  FileName.clear();
  List.clear();
}

void TMultiFasta::FreeAllObjects() {
  while (!List.empty())
    List.pop_back();
}

void TMultiFasta::SetCapacity(int Total) {
  if (Total > 0) List.reserve(static_cast<size_t>(Total));
}

void TMultiFasta::Add(std::unique_ptr<TFastaObj> Fasta) { List.push_back(std::move(Fasta)); }

void TMultiFasta::Add(const std::string& FullFileName, const std::string& Bases,
                      const std::string& Comments) {
  auto fasta = std::make_unique<TFastaObj>(RamLog);
  fasta->SetFileName(FullFileName);
  fasta->RowLength = RowLength;
  fasta->SetComment(Comments);
  fasta->SetBases(Bases);
  Add(std::move(fasta));
}

TFastaObj& TMultiFasta::getFasta(int Index) {
  platform::Assert(Index >= 0 && Index < Count(),
                   "Invalid FASTA record index: " + std::to_string(Index));
  return *List[static_cast<size_t>(Index)];
}

bool TMultiFasta::LoadFromFile(const std::string& FullFileName, bool CleanEnds) {
  Clear();
  if (!CheckFastaFile(FullFileName, *RamLog)) return false;
  FileName = FullFileName;
  try {
    return LoadRecords(CleanEnds);
  } catch (const std::bad_alloc&) {
    RamLog->AddError(std::string("Not enough resources available to process this MultiFasta "
                                 "file.") +
                     CrLf + FullFileName);
  } catch (const std::exception& e) {
    RamLog->AddError(std::string("Cannot load sample. ") + e.what());
  }
  return false;
}

bool TMultiFasta::LoadRecords(bool CleanEnds) {
  std::string text;
  if (!ReadSequenceFileText(FileName, *RamLog, text)) return false;
  auto isTitle = [](std::string_view line) { return line.find('>') != std::string_view::npos; };
  platform::LineCursor cursor(text);
  std::string_view line;
  auto nextLine = [&](platform::LineCursor& c, std::string_view& l) {
    while (c.Next(l))
      if (!l.empty()) return true;
    return false;
  };
  bool more = nextLine(cursor, line);
  if (!more) {
    RamLog->AddError("This FASTA file is blank");
    return false;
  }
  // Without any title the whole file is one record with an empty title.
  const bool untitled = text.find('>') == std::string::npos;
  const int titles = untitled ? 1 : CountFastaTitles(text);
  std::string_view title = ">";
  if (!untitled) {
    while (!isTitle(line))
      nextLine(cursor, line);
    title = line;
    more = nextLine(cursor, line);
  }
  while (true) {
    // A title on the last line, after at least one record, is passed over.
    if (!more && !List.empty()) break;
    try {
      const size_t start = more ? size_t(line.data() - text.data()) : text.size();
      TFastaBasesBuilder builder(text, start, CleanEnds);
      for (; more && !isTitle(line); more = nextLine(cursor, line))
        builder.Add(line);
      const size_t end = builder.Finish();
      auto fasta = std::make_unique<TFastaObj>(RamLog);
      fasta->SetFileName(FileName);
      fasta->AllowProtein = AllowProtein;
      fasta->RowLength = RowLength;
      fasta->SetComment(title);
      if (more) {
        fasta->SetCleanBases(text.substr(start, end - start));
      } else {
        // The last record keeps the file's text: no copy of the biggest part of most files.
        text.resize(end);
        text.erase(0, start);
        fasta->SetCleanBases(std::move(text));
      }
      fasta->IsPart = titles > 1;
      fasta->SetParentType(bfFAS);
      if (fasta->NoOfBases() < MinBases)
        RamLog->AddError("A sub-sequence was not loaded because it is too short!");
      else
        List.push_back(std::move(fasta));
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception&) {
      RamLog->AddError("Sub-sequences is invalid.");
      while (more && !isTitle(line))
        more = nextLine(cursor, line);
    }
    if (!more) break;
    title = line;
    more = nextLine(cursor, line);
  }
  if (titles > 1)
    for (int r = 0; r < Count(); ++r)
      List[size_t(r)]->SetFileName(PrefixRecordFileName(FileName, r, Count()));
  return !List.empty();
}

void TMultiFasta::Save() { foundation::StringToFileA(FileName, GetAllSequences(), true); }

void TMultiFasta::SaveToFile(const std::string& FullFileName) {
  FileName = FullFileName;
  Save();
}

std::string TMultiFasta::GetAllSequences() const {
  const std::string separator = ExtraSeparator ? "\r\n\r\n" : "\r\n";
  std::string text;
  for (const auto& fasta : List) {
    if (!NoComments) text += fasta->Comment() + CrLf;
    text += fasta->Bases() + separator;
  }
  return text;
}

void TMultiFasta::UseNameAsComment() {
  for (const auto& fasta : List)
    fasta->SetComment(fasta->ScreenName());
}

std::string TMultiFasta::SplitFileName(int Index) const {
  const TFastaObj& fasta = *List[size_t(Index)];
  const std::string origName =
      Name_UseOrigName ? foundation::ExtractOnlyName(fasta.FileName()) : "";
  const std::string custom = foundation::CorrectFilename(Name_CustomName, "_");
  const std::string increment =
      Name_UseIncrement && Count() > 1
          ? " " + foundation::LeadingZeros(std::to_string(Index + 1), Count())
          : "";
  std::string commentPart;
  if (Name_UseComments) {
    std::string comment = TrimText(fasta.Comment());
    std::erase(comment, '>');
    comment = TrimText(foundation::CorrectFilename(comment, "_"));
    // The comment gives way to the length limits of paths and of file names.
    const std::string without = origName + custom + increment + ".Fasta";
    const size_t pathRoom = MaxPathLength > OutputFolder.size() + without.size()
                                ? MaxPathLength - OutputFolder.size() - without.size()
                                : 0;
    const size_t nameRoom = 255 > without.size() + 1 ? 255 - without.size() - 1 : 0;
    commentPart = " " + CutUtf8(comment, std::min(pathRoom, nameRoom));
  }
  return TrimText(origName + custom + commentPart + increment + ".Fasta");
}

std::string TMultiFasta::UniqueVisibleName(int Index, std::set<std::string>& Used) const {
  static const std::string kExt = ".Fasta";
  // Names made of record fields stay one file inside the output folder...
  std::string name = foundation::SanitizeFileName(SplitFileName(Index));
  std::string stem = name.ends_with(kExt) ? name.substr(0, name.size() - kExt.size()) : name;
  // ...never hidden (a title "." or ".." would make one)...
  while (!stem.empty() && (stem.front() == '.' || stem.front() == ' '))
    stem.erase(0, 1);
  if (stem.empty()) stem = "Record " + std::to_string(Index + 1);
  // ...and never the name of an earlier record (equal titles), also where case is not told apart.
  name = stem + kExt;
  for (int copy = 2; !Used.insert(platform::FoldCase(name)).second; ++copy) {
    const std::string suffix = " (" + std::to_string(copy) + ")" + kExt;
    name = CutUtf8(stem, 255 - suffix.size()) + suffix;
  }
  return name;
}

void TMultiFasta::Split2Fasta() {
  if (!foundation::ForceDirectoriesMsg(OutputFolder)) {
    foundation::ShowError(std::string("Cannot create folder:") + CrLf + OutputFolder);
    return;
  }
  std::set<std::string> used;
  for (const std::string& name : ReservedNames)
    used.insert(platform::FoldCase(name));
  for (int i = 0; i < Count(); ++i) {
    const auto path = foundation::SafeChildPath(OutputFolder, UniqueVisibleName(i, used));
    List[size_t(i)]->SaveAsFasta(path.string(), false);
  }
}

} // namespace sequence
