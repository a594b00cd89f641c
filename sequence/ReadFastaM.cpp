#include "sequence/ReadFastaM.h"

#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "foundation/cmWrapString.h"
#include "platform/Assert.h"
#include "platform/CodePage.h"
#include "platform/TextLines.h"
#include "platform/Utf8.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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

namespace {

// The bytes of a file in one block that gives its memory back as records are taken off its end,
// so that loading never holds the file twice.
class TShrinkingText {
public:
  TShrinkingText() = default;
  TShrinkingText(const TShrinkingText&) = delete;
  TShrinkingText& operator=(const TShrinkingText&) = delete;
  ~TShrinkingText() { std::free(FData); }

  // The whole file; empty when it cannot be read (as foundation::ReadFileToString).
  void Read(const std::string& FileName) {
    const std::int64_t size = foundation::FileSizeOf(FileName);
    if (size >= 2147483647) {
      foundation::ShowError("File is larger than 2GB! Only files below 2GB are supported.\r\n" +
                            FileName);
      return;
    }
    std::FILE* file = std::fopen(FileName.c_str(), "rb");
    if (!file) return;
    Allocate(size_t(std::max<std::int64_t>(size, 0)));
    size_t got = 0;
    while (got < FSize) {
      const size_t n = std::fread(FData + got, 1, FSize - got, file);
      if (n == 0) break;
      got += n;
    }
    std::fclose(file);
    FSize = got;
  }
  void Assign(std::string_view Text) {
    Allocate(Text.size());
    std::memcpy(FData, Text.data(), Text.size());
  }
  // Keeps the first Size bytes; gives memory back a megabyte at a time.
  void Shrink(size_t Size) {
    if (Size >= FSize) return;
    FSize = Size;
    if (FCapacity - Size < (size_t(1) << 20)) return;
    if (void* smaller = std::realloc(FData, std::max<size_t>(Size, 1))) {
      FData = static_cast<char*>(smaller);
      FCapacity = Size;
    }
  }
  char* Data() { return FData; }
  std::string_view View() const { return {FData, FSize}; }

private:
  void Allocate(size_t Size) {
    std::free(FData);
    FData = static_cast<char*>(std::malloc(std::max<size_t>(Size, 1)));
    if (!FData) throw std::bad_alloc();
    FSize = FCapacity = Size;
  }
  char* FData = nullptr;
  size_t FSize = 0, FCapacity = 0;
};

bool IsAscii(std::string_view Text) {
  std::uint64_t high = 0;
  size_t i = 0;
  for (; i + 8 <= Text.size(); i += 8) {
    std::uint64_t word;
    std::memcpy(&word, Text.data() + i, 8);
    high |= word;
  }
  for (; i < Text.size(); ++i)
    high |= static_cast<unsigned char>(Text[i]);
  return (high & 0x8080808080808080ull) == 0;
}

// Where one record lies in the text: its title line and its sequence lines.
struct TRecordPlace {
  size_t TitleStart = 0, TitleEnd = 0; // empty for a file without titles
  size_t From = 0, To = 0;
};

size_t LineStart(std::string_view Text, size_t At) {
  while (At > 0 && Text[At - 1] != '\n' && Text[At - 1] != '\r')
    --At;
  return At;
}

size_t FindTitleMark(std::string_view Text, size_t From) {
  const void* hit = std::memchr(Text.data() + From, '>', Text.size() - From);
  return hit ? size_t(static_cast<const char*>(hit) - Text.data()) : std::string_view::npos;
}

// A title is a line that holds a '>' anywhere; a record's sequence runs to the next title.
std::vector<TRecordPlace> FindRecords(std::string_view Text) {
  std::vector<TRecordPlace> places;
  size_t mark = FindTitleMark(Text, 0);
  if (mark == std::string_view::npos) {
    places.push_back({0, 0, 0, Text.size()});
    return places;
  }
  while (true) {
    TRecordPlace place;
    place.TitleStart = LineStart(Text, mark);
    place.TitleEnd = place.From = FastaLineEnd(Text, mark);
    mark = FindTitleMark(Text, place.From);
    place.To = mark == std::string_view::npos ? Text.size() : LineStart(Text, mark);
    places.push_back(place);
    if (mark == std::string_view::npos) return places;
  }
}

bool HasVisibleByte(std::string_view Text) {
  return Text.find_first_not_of("\r\n") != std::string_view::npos;
}

} // namespace

// One pass over the text: the records are found with memchr, then cleaned in place from the last
// to the first, the text giving back its memory as each record takes its bases.
bool TMultiFasta::LoadRecords(bool CleanEnds) {
  TShrinkingText text;
  text.Read(FileName);
  if (text.View().find('\0') != std::string_view::npos) {
    RamLog->AddError(std::string(foundation::kBinaryNotText) + CrLf + FileName);
    return false;
  }
  if (!IsAscii(text.View()) && !platform::IsValidUtf8(text.View()))
    text.Assign(platform::Win1252ToUtf8(text.View()));
  if (!HasVisibleByte(text.View())) {
    RamLog->AddError("This FASTA file is blank");
    return false;
  }
  // Without any title the whole file is one record with the title ">".
  const bool untitled = text.View().find('>') == std::string_view::npos;
  const int titles = untitled ? 1 : CountFastaTitles(text.View());
  const std::vector<TRecordPlace> places = FindRecords(text.View());
  const TRecordPlace& last = places.back();
  const bool bareLastTitle =
      !untitled && !HasVisibleByte(text.View().substr(last.From, last.To - last.From));

  enum TFate { fAdded, fTooShort, fInvalid };
  std::vector<TFate> fates(places.size(), fInvalid);
  std::vector<std::unique_ptr<TFastaObj>> made(places.size());
  for (size_t k = places.size(); k-- > 0;) {
    const TRecordPlace& place = places[k];
    try {
      TFastaBasesBuilder builder(text.Data(), place.From, CleanEnds);
      builder.Add(text.View().substr(place.From, place.To - place.From));
      const size_t end = builder.Finish();
      auto fasta = std::make_unique<TFastaObj>(RamLog);
      fasta->SetFileName(FileName);
      fasta->AllowProtein = AllowProtein;
      fasta->RowLength = RowLength;
      fasta->SetComment(
          untitled ? std::string_view(">")
                   : text.View().substr(place.TitleStart, place.TitleEnd - place.TitleStart));
      fasta->SetCleanBases(std::string(text.Data() + place.From, end - place.From));
      fasta->IsPart = titles > 1;
      fasta->SetParentType(bfFAS);
      // Cleaned bases are plain ASCII: their count is their length.
      if (end - place.From < size_t(MinBases)) {
        fates[k] = fTooShort;
      } else {
        fates[k] = fAdded;
        made[k] = std::move(fasta);
      }
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception&) {
      fates[k] = fInvalid;
    }
    text.Shrink(place.TitleStart);
  }
  // The log in file order. A title on the last line, after at least one record, is passed over.
  for (size_t k = 0; k < places.size(); ++k) {
    if (fates[k] == fAdded) {
      List.push_back(std::move(made[k]));
    } else if (fates[k] == fInvalid) {
      RamLog->AddError("Sub-sequences is invalid.");
    } else if (!(k + 1 == places.size() && bareLastTitle && !List.empty())) {
      RamLog->AddError("A sub-sequence was not loaded because it is too short!");
    }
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
    std::string bases = fasta->Bases();
    if (WrapAfter > 0) {
      bases = foundation::WrapString(bases, WrapAfter);
      if (bases.ends_with(CrLf)) bases.resize(bases.size() - 2); // the separator ends the row
    }
    text += bases + separator;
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
    TFastaObj& fasta = *List[size_t(i)];
    if (WrapAfter > 0) fasta.RowLength = WrapAfter;
    fasta.SaveAsFasta(path.string(), WrapAfter > 0);
  }
}

} // namespace sequence
