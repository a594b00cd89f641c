/*
 * Builds a temporary TQuarnIniFile for each call and lets the value's C++ type select the Read or
 * Write to use. Nothing is cached between calls, so they may come in whatever order.
 */
#include "apps/dnawelto/ui/QuickSettings.h"

#include "foundation/ccAppData.h"
#include "foundation/ccINIFile.h"

namespace dnawelto {
namespace {

// AppName is read anew at each call, not fixed at program start.
foundation::TQuarnIniFile AppSection() { return foundation::TQuarnIniFile(foundation::AppName); }

} // namespace

void QuickWriteInt(const std::string& Key, int Value) { AppSection().Write(Key, Value); }
int QuickReadInt(const std::string& Key, int Default) { return AppSection().Read(Key, Default); }
void QuickWriteStr(const std::string& Key, const std::string& Value) {
  AppSection().Write(Key, Value);
}
std::string QuickReadStr(const std::string& Key, const std::string& Default) {
  return AppSection().Read(Key, Default);
}
void QuickWriteBool(const std::string& Key, bool Value) { AppSection().Write(Key, Value); }
bool QuickReadBool(const std::string& Key, bool Default) { return AppSection().Read(Key, Default); }

} // namespace dnawelto
