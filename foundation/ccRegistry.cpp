/*
 * Each call opens its own key object, does one operation and returns the outcome, so nothing
 * carries over between calls.
 */
#include "foundation/ccRegistry.h"

namespace foundation {

bool RegRemoveKey(RootKey Root, const std::string& Key) {
  platform::Registry reg(Root);
  return reg.DeleteKey(Key);
}

bool RegDeleteValue(RootKey Root, const std::string& Key, const std::string& Name) {
  platform::Registry reg(Root);
  // The && chain stops at the first failure, so a missing key or value gives false and DeleteValue
  // is not tried.
  return reg.OpenKey(Key, false) && reg.ValueExists(Name) && reg.DeleteValue(Name);
}

bool RegWriteString(RootKey Root, const std::string& Key, const std::string& Name,
                    bool /*LazyWrite*/, const std::string& Value) {
  platform::Registry reg(Root);
  if (!reg.OpenKey(Key, true)) return false;
  return reg.WriteString(Name, Value);
}

bool RegReadBool(RootKey Root, const std::string& Key, const std::string& Name, bool Default) {
  platform::Registry reg(Root);
  // A missing key and a missing value look the same to the caller: both give Default.
  if (!reg.OpenKeyReadOnly(Key) || !reg.ValueExists(Name)) return Default;
  return reg.ReadBool(Name, Default);
}

std::string RegReadString(RootKey Root, const std::string& Key, const std::string& Name,
                          const std::string& Default) {
  platform::Registry reg(Root);
  if (!reg.OpenKeyReadOnly(Key) || !reg.ValueExists(Name)) return Default;
  return reg.ReadString(Name, Default);
}

} // namespace foundation
