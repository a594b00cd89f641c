#pragma once
// Single values kept in the program's INI file under the section named after the application.
// Each call opens the file, reads or writes one key and closes it.
#include <string>

namespace dnawelto {

void QuickWriteInt(const std::string& Key, int Value);
int QuickReadInt(const std::string& Key, int Default);
void QuickWriteStr(const std::string& Key, const std::string& Value);
std::string QuickReadStr(const std::string& Key, const std::string& Default);
void QuickWriteBool(const std::string& Key, bool Value);
bool QuickReadBool(const std::string& Key, bool Default);

} // namespace dnawelto
