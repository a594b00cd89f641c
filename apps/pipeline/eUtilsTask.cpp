/*
 * Gives tasks that query the NCBI E-utilities a common way to fetch answers, recognise error
 * pages, collect column values and write them into the results table. An answer comes in through
 * DownloadAnswer and is tested by CheckNcbiError. Its fields then go into FColumns, from which
 * ColumnsToRow fills one table row. ClearColumnValues empties the values between rows but keeps
 * the sub-columns, while Clear drops those too and resets the failure counters. Rows and folders
 * that fail are only counted along the way, and RowsResult turns the counts into log lines and the
 * final result.
 */
#include "apps/pipeline/eUtilsTask.h"

#include "apps/pipeline/PipelineSettings.h"
#include "apps/pipeline/TorvaneTable.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/MessageBoxes.h"
#include "foundation-legacy/WebDownload.h"
#include "foundation/ccCore.h"
#include "platform/Assert.h"
#include "platform/IniFile.h"
#include "platform/Utf8.h"

#include <chrono>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;

namespace pipeline {
namespace {

// Reading and writing share this length. Changing it would shift everything stored after the block
// in existing projects.
constexpr int64_t kEUtilsPadding = 1024;
// Counted in bytes, not characters. AnswerFileStem may add nine more, so its longest stem is 209
// bytes.
constexpr size_t kMaxFileStem = 200;

// Text without its first Count characters; empty when it is shorter.
std::string SkipChars(const std::string& Text, size_t Count) {
  // Counting is done on code points, so the cut never falls inside a multi-byte UTF-8 character.
  const std::u32string chars = platform::Utf8ToU32(Text);
  return Count >= chars.size() ? std::string() : platform::U32ToUtf8(chars.substr(Count));
}

// True when Path lies strictly inside Folder (both resolved as far as they exist).
bool IsInside(const fs::path& Path, const fs::path& Folder) {
  // Resolving first means that "/proj/../other" is compared as "/other". A path that cannot be
  // resolved counts as outside.
  std::error_code ec;
  const fs::path inner = fs::weakly_canonical(Path, ec);
  if (ec) return false;
  const fs::path outer = fs::weakly_canonical(Folder, ec);
  if (ec) return false;
  auto i = inner.begin();
  // Comparing name by name keeps "/data/proj2" out of "/data/proj", although the one text begins
  // with the other.
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue; // the empty name after a trailing '/'
    if (i == inner.end() || *i != *o) return false;
  }
  // Something must remain below the folder. "/proj/" against "/proj" leaves just an empty name, so
  // the folder is not inside itself.
  for (; i != inner.end(); ++i)
    if (!i->empty()) return true;
  return false;
}

} // namespace

void RColumn::SetChild(const std::string& Sufix, const std::string& Value) {
  std::string key = Sufix;
  for (char& c : key)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // SubCols.size() is taken before the append, so the stored index is the place the new entry is
  // about to get. A suffix seen before, such as "A" after "a", changes the value but keeps the
  // first spelling.
  const auto [at, added] = FSubIndex.emplace(std::move(key), SubCols.size());
  if (added)
    AddChild(Sufix, Value);
  else
    SubCols[at->second].Value = Value; // written to the same table column: the last one wins
}

// List and index are emptied together, because a leftover index entry would point past the end of
// SubCols.
void RColumn::ClearChildren() {
  SubCols.clear();
  FSubIndex.clear();
}

bool WebDownloadText(const std::string& Url, std::string& Text,
                     const std::function<bool()>& Abort) {
  std::string bytes;
  const bool complete = legacy::DownloadToBytes(Url, bytes, false, Abort);
  Text = legacy::DecodeUtf8Text(bytes); // also the error page of a failed download
  return complete;
}

std::string SafeFileStem(const std::string& Text, const std::string& ReplaceWith) {
  std::string stem = foundation::CorrectFilename(Text, ReplaceWith);
  if (stem.size() > kMaxFileStem) {
    size_t cut = kMaxFileStem;
    // Bytes of the form 10xxxxxx continue a UTF-8 character, so the cut moves back to that
    // character's first byte. With a three-byte character at bytes 199 to 201, the cut goes from
    // 200 to 199 and the whole character is dropped.
    while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80)
      --cut;
    stem.resize(cut);
  }
  if (stem.empty() || stem == "." || stem == "..") stem = "_" + stem;
  return stem;
}

// An ID that is already a valid stem keeps its plain name, so only altered or shortened IDs carry
// the hash.
std::string AnswerFileStem(const std::string& ID) {
  const std::string stem = SafeFileStem(ID);
  if (stem == ID) return stem;
  // FNV-1a over the ID's bytes: stable across runs and platforms.
  uint32_t hash = 2166136261u;
  for (const char c : ID) {
    // Without the cast, bytes from 0x80 up would be sign-extended where char is signed, and the
    // hash would differ between platforms.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  static const char* const kHex = "0123456789abcdef";
  std::string suffix = "~";
  // Goes from the highest four bits to the lowest and keeps leading zeros, so the suffix is "~"
  // and exactly eight digits.
  for (int shift = 28; shift >= 0; shift -= 4)
    suffix += kHex[(hash >> shift) & 0x0F];
  return stem + suffix;
}

// These marks must match those in CheckNcbiError. A mark missing here would make DownloadAnswer
// discard an error page that CheckNcbiError could have named.
bool IsNcbiErrorAnswer(const std::string& Answer) {
  for (const char* mark : {"Service unavailable!", "<ERROR>", "Error occurred: "})
    if (foundation::PosInsensitive(mark, Answer) > 0) return true;
  return false;
}

// DefineColumns is not called here, because a virtual call in a base constructor does not reach
// the derived class's override.
TeUtilsTask::TeUtilsTask(TTorvaneTable* Table, TTaskLog* aLog)
    : TTask(Table, aLog), EUtilitiesUrl(kDefaultEUtilitiesUrl), NcbiContact(kDefaultNcbiContact) {
  SaveTempData = true;
  DelayInterval = 300;
}

void TeUtilsTask::Clear() {
  FFailedRows = 0;
  FFailedFolders = 0;
  for (RColumn& column : FColumns) {
    column.Value.clear();
    column.ClearChildren();
  }
}

std::string TeUtilsTask::NcbiLogin() const {
  return "&email=" + legacy::UrlEncode(ReportEmail) + "&toolname=" + legacy::UrlEncode(ReportName);
}

// The tests run in a fixed order and the first match decides, so an answer with several marks is
// logged once.
bool TeUtilsTask::CheckNcbiError(const std::string& Answer) {
  if (foundation::PosInsensitive("Service unavailable!", Answer) > 0) {
    Log->AddError("NCBI server is down! Please try again a bit later  or contact NCBI at: " +
                  NcbiContact);
    Log->AddInfo(SkipChars(Answer, 560));
    return true;
  }
  if (foundation::PosInsensitive("<ERROR>", Answer) > 0) {
    Log->AddError(legacy::CopyBetween(Answer, "<ERROR>", "</ERROR>"));
    return true;
  }
  if (foundation::PosInsensitive("Error occurred: ", Answer) > 0) {
    Log->AddError("NCBI server error! Please try again a bit later  or contact NCBI at: " +
                  NcbiContact);
    Log->AddInfo(SkipChars(Answer, 148));
    return true;
  }
  return false;
}

// ---------------------------------------------------------------- columns

void TeUtilsTask::AddColumn(const std::string& Name, const std::string& Descr) {
  RColumn column;
  column.Name = Name;
  column.Descr = Descr;
  FColumns.push_back(std::move(column));
}

// The pointer goes straight into FColumns, so a later AddColumn may invalidate it.
RColumn* TeUtilsTask::ColumnByName(const std::string& Name) {
  for (RColumn& column : FColumns)
    if (platform::SameTextAscii(column.Name, Name)) return &column;
  return nullptr;
}

void TeUtilsTask::SetColumnValue(const std::string& Name, const std::string& Value) {
  if (RColumn* column = ColumnByName(Name)) column->Value = Value;
}

// Keeping the sub-columns makes ColumnsToRow write empty text where a row has fewer values. After
// a row with three values, a row with one gets blanks in the other two columns.
void TeUtilsTask::ClearColumnValues() {
  for (RColumn& column : FColumns) {
    column.Value.clear();
    for (RSubColumn& sub : column.SubCols)
      sub.Value.clear();
  }
}

void TeUtilsTask::AddSubColumn(const std::string& Name, const std::string& Sufix,
                               const std::string& Value) {
  RColumn* column = ColumnByName(Name);
  // Checked before the empty value is dropped, so an undeclared column raises an error even when
  // there is nothing to store.
  if (!column) throw EColumnError("Column " + Name + " does not exist!");
  // Lineage keeps the place of an empty rank.
  if (Value.empty() && Name != "Lineage") return;
  column->SetChild(Sufix == "0" ? std::string() : Sufix, Value);
}

void TeUtilsTask::AddSubColumn(const std::string& Name, int Index, const std::string& Value) {
  AddSubColumn(Name, std::to_string(Index), Value);
}

void TeUtilsTask::ColumnsToRow(int aRow) {
  platform::Assert(aRow >= 1, "Not in header");
  for (const RColumn& column : FColumns) {
    if (!column.Show) continue;
    // Once a column has sub-columns, its own Value is no longer written.
    if (column.SubCols.empty()) {
      SetRowCell(aRow, column.Descr, column.Value);
      continue;
    }
    for (const RSubColumn& sub : column.SubCols)
      SetRowCell(aRow, sub.Sufix.empty() ? column.Descr : column.Descr + ": " + sub.Sufix,
                 sub.Value);
  }
}

void TeUtilsTask::SetRowCell(int aRow, const std::string& ColName, const std::string& Value) {
  platform::Assert(aRow >= 1, "Not in header");
  const int col = TrvTable->FindColumnCreate(ColName);
  TrvTable->setCell(aRow, col, Value);
}

// ---------------------------------------------------------------- the block

void TeUtilsTask::ReadFields() {
  // The stream carries no field names, so the reads must follow the order of WriteFields exactly.
  TTask::ReadFields();
  SaveTempData = MemStream->ReadBoolean();
  DelayInterval = MemStream->ReadInteger();
  DBFrom = ReadStringA();
  DBTo = ReadStringA();
  const int32_t count = MemStream->ReadInteger();
  if (count > static_cast<int32_t>(FColumns.size()))
    legacy::ShowWarning("You are trying to open a project that is not supported (too old?). Some "
                        "data may be lost/improperly initialized");
  // Matched by position: entry i belongs to declared column i; entries beyond are dropped.
  for (int32_t i = 0; i < count; ++i) {
    // Surplus entries are read as well, to bring the stream to the padding. With 12 stored and 10
    // declared, the last two are read and dropped; with fewer stored, the remaining columns keep
    // their declared state.
    std::string name = ReadStringU();
    std::string descr = ReadStringU();
    const bool show = MemStream->ReadBoolean();
    if (i < static_cast<int32_t>(FColumns.size())) {
      RColumn& column = FColumns[static_cast<size_t>(i)];
      column.Name = std::move(name);
      column.Descr = std::move(descr);
      column.Show = show;
    }
  }
  MemStream->ReadPadding(kEUtilsPadding);
}

void TeUtilsTask::WriteFields() {
  TTask::WriteFields();
  MemStream->WriteBoolean(SaveTempData);
  MemStream->WriteInteger(DelayInterval);
  WriteStringA(DBFrom);
  WriteStringA(DBTo);
  MemStream->WriteInteger(static_cast<int32_t>(FColumns.size()));
  // Hidden columns are written too, since ReadFields matches entries by position.
  for (const RColumn& column : FColumns) {
    MemStream->WriteStringU(column.Name);
    MemStream->WriteStringU(column.Descr);
    MemStream->WriteBoolean(column.Show);
  }
  MemStream->WritePadding(kEUtilsPadding);
}

// ---------------------------------------------------------------- requests

std::string TeUtilsTask::RequestUrl(const std::string& Service, const std::string& Query) const {
  return EUtilitiesUrl + "/entrez/eutils/" + Service + "?" + Query;
}

bool TeUtilsTask::DownloadAnswer(const std::string& Url, std::string& Text) {
  Text.clear();
  try {
    const bool ok =
        FetchText ? FetchText(Url, Text) : WebDownloadText(Url, Text, [this] { return Aborted; });
    // A successful fetch returns true even for an error answer, so the caller still has to run
    // CheckNcbiError.
    if (ok || IsNcbiErrorAnswer(Text)) return true;
    Text.clear();
    return false;
  } catch (const std::invalid_argument& e) {
    // A wrong service address in the settings: the row fails like a download that failed.
    Log->AddError(e.what());
    // The fetch may have filled Text before it threw, and false promises an empty Text.
    Text.clear();
    return false;
  }
}

void TeUtilsTask::RowAnswerFailed(int Row, const std::string& ID, const std::string& Why) {
  ++FFailedRows;
  Log->AddError("Unreadable NCBI answer for ID " + ID + " (line " + std::to_string(Row) +
                "): " + Why + ". The row is skipped.");
}

// The counters are not reset here but in Clear, so a second call logs the same counts again.
bool TeUtilsTask::RowsResult(bool Result) {
  if (FFailedRows > 0)
    Log->AddError(FFailedRows == 1 ? std::string("1 row was skipped: its answer could not be read.")
                                   : std::to_string(FFailedRows) +
                                         " rows were skipped: their answers could not be read.");
  if (FFailedFolders > 0)
    Log->AddError(std::to_string(FFailedFolders) +
                  (FFailedFolders == 1 ? " obsolete folder could not be renamed."
                                       : " obsolete folders could not be renamed."));
  return FFailedRows == 0 && FFailedFolders == 0 && Result;
}

// Blocks the calling thread for the whole interval; zero or a negative value means no pause.
void TeUtilsTask::Pause() const {
  if (DelayInterval > 0) std::this_thread::sleep_for(std::chrono::milliseconds(DelayInterval));
}

// The two parts are joined without a separator, so ProjectPath must end with its own delimiter.
void TeUtilsTask::SaveAnswer(const std::string& RelativeName, const std::string& Text) const {
  legacy::StringToFile(ProjectPath + RelativeName, Text, true, true);
}

TeUtilsTask::TObsoleteFolder TeUtilsTask::RenameObsoleteFolder(const std::string& Folder,
                                                               std::string& NewPath) {
  NewPath.clear();
  const std::string folder = foundation::TrailPathDelimiter(Folder);
  // A table cell names the folder: only folders of this project are ever moved.
  if (!fs::path(folder).is_absolute() || ProjectPath.empty() || !IsInside(folder, ProjectPath)) {
    if (foundation::FolderExists(folder, true))
      Log->AddWarn("Not renamed, the folder is outside the project folder: " + folder);
    // A folder that does not exist is reported as Missing wherever its path points, and without a
    // warning.
    return foundation::FolderExists(folder, true) ? TObsoleteFolder::OutsideProject
                                                  : TObsoleteFolder::Missing;
  }
  if (!foundation::FolderExists(folder, true)) return TObsoleteFolder::Missing;
  fs::path renamed;
  try {
    // A folder "X" becomes "X-Obsolete". NewPath is filled only after this succeeds and stays
    // empty for the other outcomes.
    legacy::RenameFolder(folder, foundation::ExtractLastFolder(folder) + "-Obsolete", true,
                         renamed);
  } catch (const std::exception& e) {
    // One folder that cannot be moved costs only its row: the folder and its cell stay.
    ++FFailedFolders;
    Log->AddError("The obsolete folder " + folder + " could not be renamed: " + e.what());
    return TObsoleteFolder::NotRenamed;
  }
  NewPath = foundation::TrailPathDelimiter(renamed.string());
  return TObsoleteFolder::Renamed;
}

} // namespace pipeline
