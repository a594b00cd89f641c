#pragma once
// The application object: one per process. It holds the program's identity (name, title,
// version) and the places where it keeps its data (program and "system" folders, the per-user
// data folder, the INI file, the key-store entries), makes the program a single instance per user,
// and starts it at login, restarts or removes it.
//
// Constructing it also installs the crash reporter, which writes its reports into the data
// folder.
//
// The window-system parts (listening for hand-overs, bringing the main window to the front,
// fonts and forms) live in foundation/ui/ccAppDataUi.h.
#include "platform/SingleInstance.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace foundation {

// The program name given to the constructor; stays until the program ends.
extern std::string AppName;
// True from construction until the main window has finished its late initialisation.
extern bool AppInitializing;

// A hand-over from a later start of the program (stands in for a copy-data message).
struct TCopyDataMsg {
  uint32_t dwData = 0; // the tag: the receiver's CopyDataID for our own hand-overs
  std::string lpData;  // UTF-8 text
  int32_t Result = 0;  // the answer sent back
};

// The value the first instance answers a hand-over with.
inline constexpr int32_t kHandOverReceived = 2006;

// A stable number for a message name, in the range Windows gives registered messages.
uint32_t RegisteredMessageId(const std::string& name);

class TAppData {
public:
  TAppData(const std::string& aAppName, const std::string& WindowClassName);
  virtual ~TAppData();
  TAppData(const TAppData&) = delete;
  TAppData& operator=(const TAppData&) = delete;

  const std::string& SingleInstClassName() const { return FSingleInstClassName; }
  // The stored folder, or the user's documents folder when none is stored.
  std::string LastUsedFolder() const;
  void SetLastUsedFolder(const std::string& folder) { FLastFolder = folder; }
  // True when the INI file did not exist at construction.
  bool RunningFirstTime() const { return FRunningFirstTime; }

  uint32_t CopyDataID = 0;

  // Folders end with '/'.
  static std::string CurFolder();
  static std::string SysDir();
  std::string AppDataFolder(bool ForceDir = false) const;
  // There is no machine-wide data folder for a per-user program: the per-user one, created.
  std::string AppDataFolderAllUsers() const;
  std::string IniFile() const;
  // The executable's name without folder and extension.
  static std::string AppShortName();
  // The executable's full path.
  static std::string ExePath();

  // Key store: "App data path" and "Install path" under "Software\QuarnDesign\" + program name.
  void WriteAppDataFolder() const;
  void WriteInstalationFolder() const;
  static std::string ReadAppDataFolder(const std::string& UninstalledApp);
  static std::string ReadInstalationFolder(const std::string& UninstalledApp);
  static std::string RegistryKeyOf(const std::string& appName);

  // Single instance. True when another process of this user runs the same window class; when
  // false, this process has become the first instance and keeps the lock until it ends.
  bool InstanceRunning();
  // Hands the command line (one file name or empty) to the first instance and waits for it;
  // returns its answer (kHandOverReceived), 0 when it could not be delivered or was refused.
  int32_t ResurectInstance(const std::string& CommandLine);
  // The first instance runs in another folder, so a relative file name is sent as absolute.
  static std::string HandOverFileName(const std::string& CommandLine);
  // Unpacks a hand-over: false for a foreign tag (nothing else done) or an empty text; for our
  // own tag restores the main window, and with a text sets Result to 2006.
  bool ExtractData(TCopyDataMsg& Msg, std::string& s);
  // Shows the main window and brings it to the front (through OnRestore, set by the window layer).
  void Restore();
  std::function<void()> OnRestore;

  // Start the program again and end this process.
  void Restart();
  // Removes the program's executable and ends this process. A running executable can be
  // unlinked directly, so no helper script is needed.
  void SelfDelete();
  // Ends the application (Restart, SelfDelete); the window layer replaces it with a clean quit.
  std::function<void()> TerminateApplication;
  // Starts a program detached (Restart); tests replace it.
  std::function<bool(const std::vector<std::string>& argv)> Launcher;

  // Start at login through ~/.config/autostart/<file name without extension>.desktop.
  static bool RunFileAtWinStartUp(const std::string& FilePath, bool Active);
  static bool RunSelfAtWinStartUp(bool Active);
  static std::string AutostartFile(const std::string& FilePath);

  // Raises the scheduling priority as far as the user may.
  static void SetMaxPriority();

  // Version texts from the build's version number.
  static std::string GetVersionInfo(bool ShowBuildNo);
  static std::string GetVersionInfoV();
  static uint16_t GetVersionInfoMajor();
  static uint16_t GetVersionInfoMinor();
  static std::string GetVersionInfo_();
  static std::string FormatVersion(unsigned major, unsigned minor, unsigned release, unsigned build,
                                   bool ShowBuildNo);

  // Developer machine: a file named like the executable + ".zvr" in the "system" folder or
  // beside the executable (name compared ignoring case).
  static bool RunningHome();
  // Tester mode: a file "vododuzido" in the "system" folder or, failing that, the program folder.
  static bool TesterMode();

  static void RaiseIfStillInitializing();

private:
  void CheckAppName() const;

  std::string FSingleInstClassName;
  std::string FLastFolder;
  bool FRunningFirstTime = false;
  platform::SingleInstanceLock FInstanceLock;
};

// The constructed application object, nullptr before construction and after destruction.
TAppData* CurrentAppData();

namespace testing_hooks {
// Lets a test construct the application object again.
void ForgetAppDataConstructed();
} // namespace testing_hooks

} // namespace foundation
