/*
 * Stands in for a real log display in tests. The message calls append one prefixed entry each to a
 * shared list, so a test can compare both the texts and the order they came in, while Clear and
 * Update only count how often they were called.
 */
#pragma once
// A log display that records what it is asked to show, as "<kind>:<text>" entries.
#include "foundation/clLogUtils.h"

#include <string>
#include <vector>

namespace foundation::testing_doubles {

class RecordingLogDisplay : public TLogDisplay {
public:
  using TLogDisplay::AddMsg;
  std::vector<std::string> shown;
  // Clear raises this and leaves shown as it is, so earlier entries can still be checked.
  int clears = 0;
  int updates = 0;

  void AddVerb(const std::string& m) override { shown.push_back("verb:" + m); }
  void AddHint(const std::string& m) override { shown.push_back("hint:" + m); }
  void AddInfo(const std::string& m) override { shown.push_back("info:" + m); }
  void AddImpo(const std::string& m) override { shown.push_back("impo:" + m); }
  void AddWarn(const std::string& m) override { shown.push_back("warn:" + m); }
  void AddError(const std::string& m) override { shown.push_back("error:" + m); }
  void AddMsg(const std::string& m) override { shown.push_back("msg:" + m); }
  void AddBold(const std::string& m) override { shown.push_back("bold:" + m); }
  void AddEmptyRow() override { shown.push_back("empty"); }
  void Clear() override { ++clears; }
  void Update() override { ++updates; }
};

} // namespace foundation::testing_doubles
