#pragma once
// A GenBank file split into its records ("//" lines end them), one TGbkObjExp per record.
#include "sequence/ParseGenBankW.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace sequence {

class TMultiGbk {
public:
  explicit TMultiGbk(foundation::TRamLog* aLog);
  virtual ~TMultiGbk() = default;
  TMultiGbk(const TMultiGbk&) = delete;
  TMultiGbk& operator=(const TMultiGbk&) = delete;

  foundation::TRamLog* RamLog; // not owned
  std::vector<std::unique_ptr<TGbkObjExp>> GbkList;

  const std::string& FileName() const { return FFileName; }
  void SetFileName(const std::string& Value) { FFileName = Value; }

  void Clear();
  // Never raises: problems are logged. True when at least one record was read.
  bool LoadFromFile(const std::string& FullFileName);
  int Count() const { return static_cast<int>(GbkList.size()); }
  TGbkObjExp& getBank(int Index);

protected:
  // A new, empty record of the kind this list holds.
  virtual std::unique_ptr<TGbkObjExp> NewRecord();

private:
  std::string FFileName;
  void SplitRecords(std::string_view Text);
};

} // namespace sequence
