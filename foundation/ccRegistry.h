#pragma once
// One-call access to the key store (the registry stand-in): every call opens its own key object
// and lets it go. The root key is an argument; only the current user's keys can be written.
#include "platform/Registry.h"

#include <string>

namespace foundation {

using platform::RootKey;

// Deletes the key (with its sub-keys); true when deleted.
bool RegRemoveKey(RootKey Root, const std::string& Key);
// Deletes the value of an existing key; true when deleted.
bool RegDeleteValue(RootKey Root, const std::string& Key, const std::string& Name);
// Opens or creates the key and writes the string; false when the key cannot be opened. LazyWrite
// has no effect: every write reaches the store file at once.
bool RegWriteString(RootKey Root, const std::string& Key, const std::string& Name, bool LazyWrite,
                    const std::string& Value);
bool RegReadBool(RootKey Root, const std::string& Key, const std::string& Name, bool Default);
std::string RegReadString(RootKey Root, const std::string& Key, const std::string& Name,
                          const std::string& Default);

} // namespace foundation
