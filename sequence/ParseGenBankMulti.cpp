/*
 * Loads a GenBank file that may hold several records and keeps one parsed object for each.
 * LoadFromFile checks the file, reads it whole and passes the text to SplitRecords, which cuts it
 * at the "//" lines, has each piece parsed by an object from NewRecord and appends that to
 * GbkList. If more than one record results, each is marked as a part and gets a file name of its
 * own. The records log to the same RamLog as the list.
 */
#include "sequence/ParseGenBankMulti.h"

#include "foundation/TypedStream.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "platform/TextLines.h"

#include <filesystem>

namespace sequence {

TMultiGbk::TMultiGbk(foundation::TRamLog* aLog) : RamLog(aLog) {
  platform::Assert(aLog != nullptr, "TMultiGbk.Log is NIL!");
  Clear();
}

void TMultiGbk::Clear() {
  FFileName.clear();
  GbkList.clear();
}

TGbkObjExp& TMultiGbk::getBank(int Index) {
  platform::Assert(Index >= 0 && Index < Count(),
                   "Invalid GenBank record index: " + std::to_string(Index));
  return *GbkList[size_t(Index)];
}

bool TMultiGbk::LoadFromFile(const std::string& FullFileName) {
  RamLog->AddVerb("Loading: " + FullFileName);
  const std::string problem = foundation::InputFileProblem(FullFileName);
  if (problem == foundation::kNoSuchFile) {
    RamLog->AddError("GBK file does not exist! " + FullFileName);
    return false;
  }
  if (!problem.empty()) {
    RamLog->AddError(problem + "\r\n" + FullFileName);
    return false;
  }
  if (!IsGenBankFile(FullFileName)) {
    RamLog->AddError("This is not a GBK file: " + FullFileName);
    return false;
  }
  // Clearing waits until the checks have passed, so a missing or non-GenBank file leaves the
  // earlier records and file name in place.
  Clear();
  FFileName = FullFileName;
  try {
    const std::string text = foundation::FileToString(FullFileName);
    if (foundation::HoldsNulBytes(text))
      RamLog->AddError(std::string(foundation::kBinaryNotText) + "\r\n" + FullFileName);
    else
      SplitRecords(text);
  } catch (const std::exception&) {
    // Out of memory included: a reader never raises.
    RamLog->AddError("GBK file cannot be loaded: " + FullFileName);
  }
  // Names are given only now because PrefixRecordFileName takes the total count. A failure here
  // empties the list, while a failure during splitting keeps the records already added.
  try {
    if (Count() > 1)
      for (int i = 0; i < Count(); ++i) {
        TGbkObjExp& bank = *GbkList[size_t(i)];
        bank.IsPart = true;
        bank.SetFileName(PrefixRecordFileName(FullFileName, i, Count()));
      }
  } catch (const std::exception&) {
    GbkList.clear();
    RamLog->AddError("GBK file cannot be loaded: " + FullFileName);
  }
  if (GbkList.empty()) RamLog->AddError("GBK file is invalid or empty! " + FullFileName);
  return !GbkList.empty();
}

std::unique_ptr<TGbkObjExp> TMultiGbk::NewRecord() { return std::make_unique<TGbkObjExp>(RamLog); }

void TMultiGbk::SplitRecords(std::string_view Text) {
  size_t start = 0;
  bool endFound = false;
  bool blank = true; // no line of the record so far holds more than blanks
  platform::LineCursor cursor(Text);
  for (std::string_view line; cursor.Next(line);) {
    if (!line.starts_with("//")) {
      blank = blank && line.find_first_not_of(" \t") == std::string_view::npos;
      continue;
    }
    endFound = true;
    const size_t end = size_t(line.data() - Text.data()) + line.size();
    // An end marker with nothing before it closes no record.
    if (!blank) {
      std::unique_ptr<TGbkObjExp> bank = NewRecord();
      bank->SetFileName(FFileName);
      bank->ParseRecord(Text.substr(start, end - start));
      GbkList.push_back(std::move(bank));
    }
    // The next record starts after the marker's line end: in "LOCUS A", LF, "//", LF the first
    // record is bytes 0 to 9 and the next starts at 11.
    start = end;
    if (start < Text.size() && Text[start] == '\r') ++start;
    if (start < Text.size() && Text[start] == '\n' && Text[start - 1] != '\n') ++start;
    blank = true;
  }
  // Without any marker the list stays empty, and LoadFromFile then returns false.
  if (!endFound) RamLog->AddWarn("Cannot find end of the GBK file! " + FFileName);
}

} // namespace sequence
