/*
 * Keeps registry-like keys and values as sections of one INI file. Reads are answered from an
 * in-memory snapshot, while changes go through Modify, which loads the file afresh under a lock,
 * applies a callback, saves and then refreshes the snapshot. Key names pass through Resolve, which
 * joins them to the open key unless they begin with a backslash. The value methods need a key
 * opened by OpenKey first. For a root other than HKEY_CURRENT_USER the snapshot is built without a
 * file path and changes return false.
 */
#include "platform/Registry.h"

#include "platform/Folders.h"
#include "platform/IniFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {
namespace {

// "\Software\\X\" -> "Software\X".
std::string NormalizePath(const std::string& path) {
  std::string out;
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) {
      if (!out.empty()) out += '\\';
      out.append(path, start, end - start);
    }
    start = end + 1;
  }
  return out;
}

// True when section lies below key; then child is the first component under key.
bool IsBelow(const std::string& section, const std::string& key, std::string* child = nullptr) {
  // For section "Software\NCBI\blast" and key "Software", offset is 9 and child becomes "NCBI".
  // When no further backslash follows, the count computed from npos is huge and substr stops at
  // the end of the string.
  size_t offset = 0;
  if (!key.empty()) {
    // The backslash test keeps "Software2\X" from counting as below "Software"; the size test
    // demands at least one character after the separator, so a key is not below itself.
    if (section.size() <= key.size() + 1 || section[key.size()] != '\\' ||
        !SameTextAscii(section.substr(0, key.size()), key))
      return false;
    offset = key.size() + 1;
  } else if (section.empty()) {
    return false;
  }
  if (child) *child = section.substr(offset, section.find('\\', offset) - offset);
  return true;
}

// Holds an exclusive lock on the store while it lives.
class StoreLock {
public:
  explicit StoreLock(const fs::path& lockFile) {
    fd_ = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ >= 0) ::flock(fd_, LOCK_EX);
  }
  ~StoreLock() {
    if (fd_ >= 0) ::close(fd_);
  }
  StoreLock(const StoreLock&) = delete;
  StoreLock& operator=(const StoreLock&) = delete;

private:
  int fd_ = -1;
};

} // namespace

Registry::Registry(RootKey root) : root_(root) { Reload(); }

Registry::~Registry() = default;

fs::path Registry::StoreFile() { return AppDataFolder("QuarnDesign") / "registry.ini"; }

void Registry::SetRootKey(RootKey root) {
  root_ = root;
  CloseKey();
  Reload();
}

void Registry::Reload() {
  snapshot_ = std::make_unique<IniFile>(Writable() ? StoreFile() : fs::path());
}

std::string Registry::Resolve(const std::string& key) const {
  if (!key.empty() && key.front() == '\\') return NormalizePath(key);
  return NormalizePath(open_ ? current_ + "\\" + key : key);
}

// The change is applied to a fresh copy of the file rather than to snapshot_, so that what another
// process wrote since the last Reload is not overwritten. A callback that returns false prevents
// the save.
template <class Change> bool Registry::Modify(Change change) {
  if (!Writable()) return false;
  const fs::path file = StoreFile();
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  bool ok = true;
  {
    // Declared before store and closed by this inner scope, so the lock covers load, change and
    // save, and is released before Reload.
    StoreLock lock(fs::path(file.string() + ".lock"));
    IniFile store(file);
    ok = change(store);
    if (ok && store.Modified()) ok = store.Save();
  }
  Reload();
  return ok;
}

bool Registry::OpenKey(const std::string& key, bool canCreate) {
  if (!Writable()) return false;
  const std::string path = Resolve(key);
  Reload();
  // path is already resolved, so the backslash marks it absolute. With "Software" open and key
  // "NCBI", KeyExists would otherwise look for "Software\Software\NCBI".
  if (!KeyExists("\\" + path)) {
    if (!canCreate || !Modify([&](IniFile& store) {
          store.AddSection(path);
          return true;
        }))
      return false;
  }
  // Reached on success alone: after a failed open the former key stays open.
  current_ = path;
  open_ = true;
  return true;
}

void Registry::CloseKey() {
  current_.clear();
  open_ = false;
}

bool Registry::KeyExists(const std::string& key) {
  if (!Writable()) return false;
  const std::string path = Resolve(key);
  if (path.empty()) return true;
  // A key needs no section of its own: "Software" exists as soon as "Software\NCBI" is a section.
  for (const std::string& section : snapshot_->ReadSections())
    if (SameTextAscii(section, path) || IsBelow(section, path)) return true;
  return false;
}

bool Registry::DeleteKey(const std::string& key) {
  const std::string path = Resolve(key);
  // An empty path is the root, which would match every section, so it is refused.
  if (path.empty()) return false;
  bool deleted = false;
  const bool ok = Modify([&](IniFile& store) {
    for (const std::string& section : store.ReadSections()) {
      if (SameTextAscii(section, path) || IsBelow(section, path)) {
        store.EraseSection(section);
        deleted = true;
      }
    }
    return true;
  });
  return ok && deleted;
}

bool Registry::ValueExists(const std::string& name) const {
  return open_ && snapshot_->ValueExists(current_, name);
}

std::string Registry::ReadString(const std::string& name, const std::string& defaultValue) const {
  return open_ ? snapshot_->ReadString(current_, name, defaultValue) : defaultValue;
}

int Registry::ReadInteger(const std::string& name, int defaultValue) const {
  return open_ ? snapshot_->ReadInteger(current_, name, defaultValue) : defaultValue;
}

bool Registry::ReadBool(const std::string& name, bool defaultValue) const {
  return open_ ? snapshot_->ReadBool(current_, name, defaultValue) : defaultValue;
}

bool Registry::WriteString(const std::string& name, const std::string& value) {
  if (!open_) return false;
  return Modify([&](IniFile& store) {
    store.WriteString(current_, name, value);
    return true;
  });
}

bool Registry::WriteInteger(const std::string& name, int value) {
  return WriteString(name, std::to_string(value));
}

bool Registry::WriteBool(const std::string& name, bool value) {
  return WriteString(name, value ? "1" : "0");
}

bool Registry::DeleteValue(const std::string& name) {
  if (!open_) return false;
  bool existed = false;
  const bool ok = Modify([&](IniFile& store) {
    // Looked up in the locked store, since the snapshot may be out of date.
    existed = store.ValueExists(current_, name);
    store.DeleteKey(current_, name);
    return true;
  });
  return ok && existed;
}

std::vector<std::string> Registry::GetKeyNames() const {
  std::vector<std::string> names;
  const std::string base = open_ ? current_ : std::string();
  std::string child;
  for (const std::string& section : snapshot_->ReadSections()) {
    if (!IsBelow(section, base, &child)) continue;
    // Sections "A\B" and "A\C" both yield child "A" at the root; it is listed once, in the
    // spelling met first.
    bool known = false;
    for (const std::string& n : names)
      known = known || SameTextAscii(n, child);
    if (!known) names.push_back(child);
  }
  return names;
}

std::vector<std::string> Registry::GetValueNames() const {
  return open_ ? snapshot_->ReadSection(current_) : std::vector<std::string>();
}

} // namespace platform
