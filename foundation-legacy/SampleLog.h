#pragma once
// The sample classes of the sequence library log to the newer library's TRamLog. A program that
// holds a log of this library hands them a TSampleLog: a newer log that passes every message on
// to the older one as it is added, at the same level (Important becomes Paths), so that one log
// collects both generations' messages under the older log's verbosity, indent and view.
#include "foundation-legacy/RamLog.h"
#include "foundation/clRamLog.h"

namespace legacy {

class TSampleLog : public foundation::TRamLog {
public:
  // Target is not owned and must outlive this object.
  explicit TSampleLog(legacy::TRamLog& Target);
  ~TSampleLog() override;

  legacy::TRamLog& Target() { return FForwarder.Target; }

private:
  struct Forwarder : foundation::TLogDisplay {
    explicit Forwarder(legacy::TRamLog& target) : Target(target) {}
    void AddVerb(const std::string& Mesaj) override { Target.AddVerb(Mesaj); }
    void AddHint(const std::string& Mesaj) override { Target.AddHint(Mesaj); }
    void AddInfo(const std::string& Mesaj) override { Target.AddInfo(Mesaj); }
    void AddImpo(const std::string& Mesaj) override { Target.AddPath(Mesaj); }
    void AddWarn(const std::string& Mesaj) override { Target.AddWarn(Mesaj); }
    void AddError(const std::string& Mesaj) override { Target.AddError(Mesaj); }
    void AddMsg(const std::string& Mesaj) override { Target.AddMsg(Mesaj); }
    void AddBold(const std::string& Mesaj) override { Target.AddBold(Mesaj); }
    void AddEmptyRow() override { Target.AddMsg(""); }
    // A sample clearing its own log must not empty the program's log.
    void Clear() override {}
    void Update() override {}
    legacy::TRamLog& Target;
  };
  Forwarder FForwarder;
};

} // namespace legacy
