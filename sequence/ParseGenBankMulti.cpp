#include "sequence/ParseGenBankMulti.h"

#include "foundation/TypedStream.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"

#include <filesystem>

namespace sequence {

TMultiGbk::TMultiGbk(foundation::TRamLog* aLog) : RamLog(aLog) {
  platform::Assert(aLog != nullptr, "TMultiGbk.Log is NIL!");
  Clear();
}

void TMultiGbk::Clear() {
  FFileName.clear();
  FRawText.clear();
  GbkList.clear();
}

TGbkObjExp& TMultiGbk::getBank(int Index) {
  platform::Assert(Index >= 0 && Index < Count(),
                   "Invalid GenBank record index: " + std::to_string(Index));
  return *GbkList[size_t(Index)];
}

bool TMultiGbk::LoadFromFile(const std::string& FullFileName) {
  RamLog->AddVerb("Loading: " + FullFileName);
  if (!std::filesystem::exists(FullFileName)) {
    RamLog->AddError("GBK file does not exist! " + FullFileName);
    return false;
  }
  if (!IsGenBankFile(FullFileName)) {
    RamLog->AddError("This is not a GBK file: " + FullFileName);
    return false;
  }
  Clear();
  FFileName = FullFileName;
  try {
    FRawText = foundation::SplitLines(foundation::FileToString(FullFileName));
    SplitRecords();
  } catch (const std::exception&) {
    RamLog->AddError("GBK file cannot be loaded: " + FullFileName);
  }
  FRawText.clear();
  if (Count() > 1)
    for (int i = 0; i < Count(); ++i) {
      TGbkObjExp& bank = *GbkList[size_t(i)];
      bank.IsPart = true;
      bank.SetFileName(PrefixRecordFileName(FullFileName, i, Count()));
    }
  if (GbkList.empty()) RamLog->AddError("GBK file is invalid or empty! " + FullFileName);
  return !GbkList.empty();
}

std::unique_ptr<TGbkObjExp> TMultiGbk::NewRecord() { return std::make_unique<TGbkObjExp>(RamLog); }

void TMultiGbk::SplitRecords() {
  size_t start = 0;
  bool endFound = false;
  for (size_t i = 0; i < FRawText.size(); ++i) {
    if (!FRawText[i].starts_with("//")) continue;
    endFound = true;
    std::unique_ptr<TGbkObjExp> bank = NewRecord();
    bank->SetFileName(FFileName);
    for (size_t j = start; j <= i; ++j)
      bank->AddRawData(FRawText[j]);
    bank->Parse();
    GbkList.push_back(std::move(bank));
    start = i + 1;
  }
  if (!endFound) RamLog->AddWarn("Cannot find end of the GBK file! " + FFileName);
}

} // namespace sequence
