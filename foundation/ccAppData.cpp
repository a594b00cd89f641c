/*
 * Derives a process's data folder, INI file, registry keys, instance lock and autostart entry from
 * its name, window class and executable path. The constructor must run first, because it stores
 * the name in the global AppName, which the folder and key-writing functions read back. For a
 * single instance, InstanceRunning comes first and tries to take the lock; when another process
 * holds it, ResurectInstance sends the file name over a socket and the receiver unpacks it with
 * ExtractData. Lock and socket are both named by the window class. Ending the process, launching a
 * program and showing the window go through replaceable callbacks.
 */
#include "foundation/ccAppData.h"

#include "foundation/ccIO.h"
#include "foundation/ccRegistry.h"
#include "platform/Assert.h"
#include "platform/AtomicFile.h"
#include "platform/CrashHandler.h"
#include "platform/DesktopEntry.h"
#include "platform/Folders.h"
#include "platform/ProcessSpawn.h"
#include "platform/UserInteraction.h"
#include "platform/Version.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <sys/resource.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace foundation {

std::string AppName;
bool AppInitializing = false;

namespace {

// Set by the first construction and left set by the destructor, so a second object is refused even
// after the first is gone.
bool g_constructed = false;
TAppData* g_current = nullptr;

constexpr const char* kRegistryBase = "Software\\QuarnDesign\\";
constexpr const char* kAppDataValue = "App data path";
constexpr const char* kInstallValue = "Install path";
constexpr const char* kTesterMarker = "vododuzido";
constexpr const char* kDeveloperMarkerExt = ".zvr";
constexpr int kHandOverTimeoutMs = 10000;

// Characters Windows refuses in paths; the program name must stay portable.
bool HasInvalidPathChars(const std::string& s) {
  // The cast matters where char is signed: bytes of non-ASCII UTF-8 characters would be negative
  // there, compare below 0x20 and be refused.
  return std::any_of(s.begin(), s.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == '<' || c == '>' || c == '|' || c == '"';
  });
}

bool HasInvalidFileNameChars(const std::string& s) {
  // Separators and wildcards are refused here as well, because the name becomes a single path
  // component and the stem of the INI file.
  return HasInvalidPathChars(s) || s.find_first_of("\\/:*?") != std::string::npos;
}

std::string ToLower(std::string s) {
  // Works byte by byte; the lambda takes unsigned char because std::tolower is undefined for
  // negative values other than EOF.
  std::transform(s.begin(), s.end(), s.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

bool FileExistsIgnoringCase(const fs::path& folder, const std::string& name) {
  std::error_code ec;
  const std::string wanted = ToLower(name);
  // The error_code overloads keep a missing or unreadable folder from throwing; the scan then ends
  // and the answer is false.
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    if (ToLower(it->path().filename().string()) == wanted && it->is_regular_file(ec)) return true;
  }
  return false;
}

bool MarkerPresent(const std::string& name) {
  return FileExistsIgnoringCase(TAppData::SysDir(), name) ||
         FileExistsIgnoringCase(TAppData::CurFolder(), name);
}

fs::path AutostartFolder() { return platform::ConfigHomeFolder() / "autostart"; }

} // namespace

uint32_t RegisteredMessageId(const std::string& name) {
  uint32_t hash = 2166136261u; // FNV-1a
  for (const char c : name) {
    // Without the cast a byte above 0x7F could be sign-extended and flip the upper 24 bits of the
    // hash too.
    hash ^= static_cast<unsigned char>(c);
    hash *= 16777619u;
  }
  // The remainder keeps the low 14 bits, so results lie in 0xC000 to 0xFFFF: a hash of 0x811C9DC5
  // leaves 0x1DC5 and gives 0xDDC5.
  return 0xC000u + (hash % 0x4000u);
}

// The order of steps counts: AppName must be set before IniFile and AppDataFolder, which read it,
// and the data folder is created before the crash handler is given its path.
TAppData::TAppData(const std::string& aAppName, const std::string& WindowClassName) {
  AppInitializing = true;
  CopyDataID = RegisteredMessageId("QuarnCopyDataID");
  FSingleInstClassName = WindowClassName;
  if (g_constructed) throw std::runtime_error("Error! AppData aready constructed!");
  g_constructed = true;
  platform::Assert(!HasInvalidPathChars(aAppName), "Invalid characters in AppName" + aAppName);
  platform::Assert(!aAppName.empty(), "AppName is empty!");
  AppName = aAppName;
  platform::SetApplicationTitle(aAppName);
  std::error_code ec;
  // Asking for the INI path does not create the folder. An error from exists also reads as "not
  // there", hence as a first run.
  FRunningFirstTime = !fs::exists(IniFile(), ec);
  ForceDirectories(AppDataFolder());
  platform::InstallCrashHandler(AppDataFolder(), AppName);
  // std::exit does not unwind the stack, so destructors of local objects do not run with this
  // default.
  TerminateApplication = [] { std::exit(0); };
  Launcher = [](const std::vector<std::string>& argv) {
    std::string error;
    return platform::SpawnDetached(argv, error);
  };
  g_current = this;
}

TAppData::~TAppData() {
  // After ForgetAppDataConstructed a newer object may already be current; destroying the older one
  // must not clear that pointer.
  if (g_current == this) g_current = nullptr;
}

TAppData* CurrentAppData() { return g_current; }

// Tests the global AppName, not a member. AppDataFolder calls it each time, so IniFile and the
// constructor pass through this stricter check too.
void TAppData::CheckAppName() const {
  platform::Assert(!AppName.empty(), "AppName is empty!");
  platform::Assert(!HasInvalidFileNameChars(AppName), "Invalid chars in AppName: " + AppName);
}

std::string TAppData::LastUsedFolder() const {
  return FLastFolder.empty() ? GetMyDocumentsFolder().string() : FLastFolder;
}

std::string TAppData::CurFolder() { return platform::ProgramFolder().string(); }

std::string TAppData::SysDir() { return platform::SystemFolder().string(); }

std::string TAppData::AppDataFolder(bool ForceDir) const {
  CheckAppName();
  // IniFile appends the file name directly, so the delimiter has to be there: ".../Demo/" + "Demo"
  // + ".ini".
  const fs::path folder = platform::WithTrailingDelimiter(platform::AppDataFolder(AppName));
  if (ForceDir) ForceDirectories(folder);
  return folder.string();
}

std::string TAppData::AppDataFolderAllUsers() const { return AppDataFolder(true); }

std::string TAppData::IniFile() const { return AppDataFolder() + AppName + ".ini"; }

std::string TAppData::AppShortName() { return fs::path(ExePath()).stem().string(); }

std::string TAppData::ExePath() {
  std::error_code ec;
  // Yields an empty string when the link cannot be read; Restart and SelfDelete test for that
  // before using the path.
  return fs::read_symlink("/proc/self/exe", ec).string();
}

std::string TAppData::RegistryKeyOf(const std::string& appName) { return kRegistryBase + appName; }

void TAppData::WriteAppDataFolder() const {
  RegWriteString(platform::HKEY_CURRENT_USER, RegistryKeyOf(AppName), kAppDataValue, true,
                 AppDataFolder());
}

void TAppData::WriteInstalationFolder() const {
  RegWriteString(platform::HKEY_CURRENT_USER, RegistryKeyOf(AppName), kInstallValue, true,
                 CurFolder());
}

// Takes the name as an argument instead of reading AppName, so one program can look up the folder
// recorded by another.
std::string TAppData::ReadAppDataFolder(const std::string& UninstalledApp) {
  return RegReadString(platform::HKEY_CURRENT_USER, RegistryKeyOf(UninstalledApp), kAppDataValue,
                       "");
}

std::string TAppData::ReadInstalationFolder(const std::string& UninstalledApp) {
  return RegReadString(platform::HKEY_CURRENT_USER, RegistryKeyOf(UninstalledApp), kInstallValue,
                       "");
}

// Asking also takes the lock when it is free. Later calls see it held and answer false at once. A
// failed attempt with an empty error text means another process has it.
bool TAppData::InstanceRunning() {
  if (FInstanceLock.Held()) return false;
  std::string error;
  if (FInstanceLock.TryAcquire(FSingleInstClassName, error)) return false;
  // Without a lock file (no private runtime folder) no other instance can be found either.
  return error.empty();
}

// Must run in the later process, since the path is resolved against that process's working
// directory: "run1.dat" started in /data becomes "/data/run1.dat". An empty text stays empty, and
// if resolving fails the text is sent as given.
std::string TAppData::HandOverFileName(const std::string& CommandLine) {
  if (CommandLine.empty() || fs::path(CommandLine).is_absolute()) return CommandLine;
  std::error_code ec;
  const fs::path absolute = fs::absolute(CommandLine, ec);
  return ec ? CommandLine : absolute.string();
}

int32_t TAppData::ResurectInstance(const std::string& CommandLine) {
  int32_t reply = 0;
  std::string error;
  // CopyDataID has to match the receiver's; both sides compute it from the same literal in the
  // constructor. The error text is dropped, so the caller has only the reply to go by.
  platform::SendHandOver(platform::SingleInstanceSocketPath(FSingleInstClassName), CopyDataID,
                         HandOverFileName(CommandLine), kHandOverTimeoutMs, reply, error);
  return reply;
}

// The output text is cleared first, even for a foreign tag. With our tag and an empty text the
// window is still restored, but Msg.Result keeps its value and false is returned.
bool TAppData::ExtractData(TCopyDataMsg& Msg, std::string& s) {
  s.clear();
  if (Msg.dwData != CopyDataID) return false;
  bool delivered = false;
  // The text is only ever one file name; anything that is not plain text is dropped.
  if (!Msg.lpData.empty() && platform::IsAcceptableHandOverText(Msg.lpData)) {
    s = Msg.lpData;
    Msg.Result = kHandOverReceived;
    delivered = true;
  }
  Restore();
  return delivered;
}

void TAppData::Restore() {
  // Calling an empty std::function throws std::bad_function_call, so without a window layer this
  // does nothing.
  if (OnRestore) OnRestore();
}

void TAppData::Restart() {
  const fs::path exe = ExePath();
  // The launch has to come before termination, as TerminateApplication need not return. The new
  // process gets the executable path as its only argv entry.
  if (!exe.empty() && Launcher) Launcher({exe.string()});
  if (TerminateApplication) TerminateApplication();
}

void TAppData::SelfDelete() {
  const fs::path exe = ExePath();
  std::error_code ec;
  if (!exe.empty()) fs::remove(exe, ec);
  if (TerminateApplication) TerminateApplication();
}

std::string TAppData::AutostartFile(const std::string& FilePath) {
  // Only the stem counts, so two programs with the same file name in different folders share one
  // entry.
  const std::string name = platform::DesktopFileComponent(fs::path(FilePath).stem().string());
  if (name.empty()) return {};
  return (AutostartFolder() / (name + ".desktop")).string();
}

bool TAppData::RunFileAtWinStartUp(const std::string& FilePath, bool Active) {
  try {
    const std::string file = AutostartFile(FilePath);
    if (file.empty()) return false;
    if (!Active) {
      std::error_code ec;
      fs::remove(file, ec);
      // Removing a file that does not exist is no error for fs::remove, so switching off twice
      // succeeds both times.
      return !ec;
    }
    const std::string text = platform::DesktopEntryText({
        {"Type", "Application"},
        {"Name", fs::path(FilePath).stem().string()},
        {"Exec", platform::DesktopExecLine({FilePath})},
        {"X-GNOME-Autostart-enabled", "true"},
    });
    return platform::WriteFileAtomic(file, text);
  } catch (...) {
    return false;
  }
}

bool TAppData::RunSelfAtWinStartUp(bool Active) { return RunFileAtWinStartUp(ExePath(), Active); }

void TAppData::SetMaxPriority() {
  // Real-time scheduling needs privileges; the highest nice level allowed is the sound equivalent.
  for (int nice = -20; nice <= 0; ++nice)
    if (setpriority(PRIO_PROCESS, 0, nice) == 0) return;
}

std::string TAppData::FormatVersion(unsigned major, unsigned minor, unsigned release,
                                    unsigned build, bool ShowBuildNo) {
  std::string text =
      std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(release);
  if (ShowBuildNo) text += "." + std::to_string(build);
  return text;
}

std::string TAppData::GetVersionInfo(bool ShowBuildNo) {
  // The build number is passed as a fixed 0, so the long form ends in ".0".
  return FormatVersion(platform::kVersionMajor, platform::kVersionMinor, platform::kVersionPatch, 0,
                       ShowBuildNo);
}

std::string TAppData::GetVersionInfoV() { return " v" + GetVersionInfo(false); }

uint16_t TAppData::GetVersionInfoMajor() { return static_cast<uint16_t>(platform::kVersionMajor); }

uint16_t TAppData::GetVersionInfoMinor() { return static_cast<uint16_t>(platform::kVersionMinor); }

std::string TAppData::GetVersionInfo_() { return GetVersionInfo(true); }

// The marker follows the executable's current file name, so renaming the executable changes which
// marker is looked for. The folders are scanned anew on each call.
bool TAppData::RunningHome() { return MarkerPresent(AppShortName() + kDeveloperMarkerExt); }

bool TAppData::TesterMode() { return MarkerPresent(kTesterMarker); }

void TAppData::RaiseIfStillInitializing() {
  // The flag starts false, so this passes before construction, then throws until AppInitializing
  // is cleared.
  if (AppInitializing)
    throw std::runtime_error("Application not properly initialized.\r\n\r\nPLEASE REPORT the "
                             "steps necessary to reproduce this bug and restart the application.");
}

namespace testing_hooks {
// Resets only the guard; AppName and the current object pointer keep their values.
void ForgetAppDataConstructed() { g_constructed = false; }
} // namespace testing_hooks

} // namespace foundation
