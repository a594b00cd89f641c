#pragma once
// The key store that stands in for the registry: one INI-format file,
// $XDG_CONFIG_HOME/QuarnDesign/registry.ini, in which a key is the section named by its path
// ("Software\NCBI\blast-2.12.0+") and the key's default value has the empty name.
//
// Only the current user's hive is kept. The machine-wide hives are empty and read-only: opening
// a key there fails, reads give the default, writes return false.
//
// The file is read again on every OpenKey, so values written by another process are seen; every
// write is a locked read-modify-write of the file, saved atomically.
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class IniFile;

enum RootKey { HKEY_CLASSES_ROOT, HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE, HKEY_USERS };

class Registry {
public:
  explicit Registry(RootKey root = HKEY_CURRENT_USER);
  ~Registry();
  Registry(const Registry&) = delete;
  Registry& operator=(const Registry&) = delete;

  // $XDG_CONFIG_HOME/QuarnDesign/registry.ini
  static std::filesystem::path StoreFile();

  RootKey Root() const { return root_; }
  void SetRootKey(RootKey root);
  bool Writable() const { return root_ == HKEY_CURRENT_USER; }

  // Opens a key; a path starting with '\' is absolute, any other is relative to the open key.
  // With canCreate a missing key is created; false when the key is missing (or cannot be
  // created).
  bool OpenKey(const std::string& key, bool canCreate);
  bool OpenKeyReadOnly(const std::string& key) { return OpenKey(key, false); }
  void CloseKey();
  // Path of the open key without leading '\'; empty when none is open.
  const std::string& CurrentPath() const { return current_; }

  bool KeyExists(const std::string& key);
  // Deletes the key with its sub-keys and values; true when something was deleted.
  bool DeleteKey(const std::string& key);

  // Values of the open key; reads give the default when no key is open or the value is missing.
  bool ValueExists(const std::string& name) const;
  std::string ReadString(const std::string& name, const std::string& defaultValue = "") const;
  int ReadInteger(const std::string& name, int defaultValue = 0) const;
  bool ReadBool(const std::string& name, bool defaultValue = false) const;
  bool WriteString(const std::string& name, const std::string& value);
  bool WriteInteger(const std::string& name, int value);
  bool WriteBool(const std::string& name, bool value);
  bool DeleteValue(const std::string& name);

  // Names of the direct sub-keys of the open key (of the root when none is open).
  std::vector<std::string> GetKeyNames() const;
  // Names of the values of the open key.
  std::vector<std::string> GetValueNames() const;

private:
  std::string Resolve(const std::string& key) const;
  void Reload();
  template <class Change> bool Modify(Change change);

  RootKey root_;
  std::string current_;
  bool open_ = false;
  std::unique_ptr<IniFile> snapshot_;
};

} // namespace platform
