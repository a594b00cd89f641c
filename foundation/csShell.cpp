/*
 * Creates desktop shortcuts and ties file extensions to this program by writing small text files
 * in the user's own folders. An association consists of two files joined by one MIME type: the
 * package maps the extension to the type, and the desktop entry names the type as one the program
 * opens. File names and type are derived from the extension again at each call, so removal finds
 * the package without any stored record. The desktop caches are refreshed only after the files are
 * in place or the package is gone.
 */
#include "foundation/csShell.h"

#include "foundation/ccAppData.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/csExecuteShell.h"
#include "foundation/csSystem.h"
#include "platform/Assert.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopEntry.h"
#include "platform/Folders.h"

#include <algorithm>
#include <cstdlib>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace foundation {
namespace {

void CheckExtension(const std::string& FileExt) {
  platform::Assert(!FileExt.empty(), "FileExtension is empty!");
  platform::Assert(FileExt[0] == '.', "FileExtension should start with dot!");
}

std::string XmlEscape(const std::string& text) { return EscapeMarkup(text, true); }

void WarnCannotAssociate(const std::string& FileExt) {
  ShowWarning("Cannot associate application with " + FileExt);
}

// For ".ab1" the type is "application/x-ab1_file" and the pattern "*.ab1". Extension and
// description are escaped, as a "&" or "<" in them would break the XML.
std::string MimePackageText(const std::string& FileExt, const std::string& Description) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
         "  <mime-type type=\"" +
         XmlEscape(AssociationMimeType(FileExt)) +
         "\">\n"
         "    <comment>" +
         XmlEscape(Description) +
         "</comment>\n"
         "    <glob pattern=\"*" +
         XmlEscape(FileExt) +
         "\"/>\n"
         "  </mime-type>\n"
         "</mime-info>\n";
}

// The desktop entry has no place for an icon inside the executable; an icon file named like the
// program in the "system" folder is used when there is one.
std::string IconOfProgram() {
  const fs::path icon = fs::path(TAppData::SysDir()) / (TAppData::AppShortName() + ".png");
  std::error_code ec;
  // An empty result makes WriteEntry leave the Icon key out.
  return fs::exists(icon, ec) ? icon.string() : std::string();
}

bool WriteEntry(const fs::path& file, std::vector<std::pair<std::string, std::string>> keys) {
  keys.erase(
      std::remove_if(keys.begin(), keys.end(), [](const auto& k) { return k.second.empty(); }),
      keys.end());
  return platform::WriteFileAtomic(file, platform::DesktopEntryText(keys));
}

} // namespace

fs::path DataHomeFolder() {
  const char* data = std::getenv("XDG_DATA_HOME");
  // An empty XDG_DATA_HOME counts as unset.
  const fs::path folder =
      (data && *data) ? fs::path(data) : platform::HomeFolder() / ".local" / "share";
  return platform::WithTrailingDelimiter(folder);
}

bool CreateShortcut(const std::string& LinkName, const std::string& TargetPath, bool OnDesktop) {
  // The cleaned name serves only as file name; the entry's Name key gets LinkName as given.
  const std::string name = platform::DesktopFileComponent(LinkName);
  if (name.empty()) return false;
  const fs::path folder = OnDesktop ? GetDesktopFolder() : GetStartMenuFolder();
  std::error_code ec;
  // A failure here is not tested, as the result of the write below decides.
  fs::create_directories(folder, ec);
  const fs::path file = folder / (name + ".desktop");
  if (!WriteEntry(file, {{"Type", "Application"},
                         {"Name", LinkName},
                         {"Exec", platform::DesktopExecLine({TargetPath})},
                         {"Path", TAppData::CurFolder()},
                         {"Icon", IconOfProgram()}}))
    return false;
  // Desktops start launchers on the desktop only when they are marked executable.
  if (OnDesktop) chmod(file.c_str(), 0755);
  return true;
}

bool CreateAppShortcut(const std::string& LinkName, bool OnDesktop) {
  return CreateShortcut(LinkName, TAppData::ExePath(), OnDesktop);
}

void NotifyAssociationChanged() {
  // The results are dropped: the association files are already written or removed, and without
  // these tools only the caches stay as they were.
  int err = 0;
  LaunchProgram({"update-mime-database", (DataHomeFolder() / "mime").string()}, {}, err);
  LaunchProgram({"update-desktop-database", GetStartMenuFolder().string()}, {}, err);
}

std::string ProgrammaticName(const std::string& FileExt) {
  // The first character is cut without a check that it is the dot; an empty extension gives
  // "_file", since substr(1) would throw on it.
  return FileExt.substr(FileExt.empty() ? 0 : 1) + "_file";
}

std::string AssociationMimeType(const std::string& FileExt) {
  std::string type = "application/x-" + ProgrammaticName(FileExt);
  // Lower-casing is done for the type alone: ".AB1" and ".ab1" share one type, while
  // ProgrammaticName keeps them apart.
  std::transform(type.begin(), type.end(), type.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return type;
}

fs::path AssociationMimeFile(const std::string& FileExt) {
  return DataHomeFolder() / "mime" / "packages" /
         (platform::DesktopFileComponent(ProgrammaticName(FileExt)) + ".xml");
}

fs::path AssociationDesktopFile(const std::string& FileExt) {
  return GetStartMenuFolder() / (platform::DesktopFileComponent(TAppData::AppShortName() + "-" +
                                                                ProgrammaticName(FileExt)) +
                                 ".desktop");
}

bool AssociateWith(const std::string& FileExt, const std::string& Description, bool /*AllUsers*/,
                   bool Notify, bool ShowErrorBox) {
  // These checks stand outside the try block, so a failed assertion is not turned into a mere
  // false.
  CheckExtension(FileExt);
  platform::Assert(FileExt.find('*') == std::string::npos,
                   "Invalid file extension in AssociateWith!");
  bool ok = false;
  // The && chain runs in order: a refused extension writes nothing, and the desktop entry is
  // written only after the package.
  try {
    // An extension is one name component; anything that could reach another folder is refused.
    ok = FileExt.find('/') == std::string::npos && FileExt != "." && FileExt != ".." &&
         platform::WriteFileAtomic(AssociationMimeFile(FileExt),
                                   MimePackageText(FileExt, Description)) &&
         WriteEntry(AssociationDesktopFile(FileExt),
                    {{"Type", "Application"},
                     {"Name", AppName.empty() ? TAppData::AppShortName() : AppName},
                     {"Comment", Description},
                     {"Exec", platform::DesktopExecLine({TAppData::ExePath()}, "%f")},
                     {"Icon", IconOfProgram()},
                     {"MimeType", AssociationMimeType(FileExt) + ";"},
                     {"NoDisplay", "true"}});
  } catch (...) {
    // Whatever was thrown while writing ends in the same false and warning as a failed write.
    ok = false;
  }
  if (!ok && ShowErrorBox) WarnCannotAssociate(FileExt);
  if (ok && Notify) NotifyAssociationChanged();
  return ok;
}

bool AssociateWithNotify(const std::string& FileExt, const std::string& Description, bool AllUsers,
                         bool ShowError) {
  if (AllUsers && !HasAdminRights()) {
    // The extension is checked on this path too, so a malformed one is caught with or without
    // administrator rights.
    CheckExtension(FileExt);
    if (ShowError) WarnCannotAssociate(FileExt);
    return false;
  }
  return AssociateWith(FileExt, Description, AllUsers, true, ShowError);
}

bool DeleteAssociation(const std::string& FileExt, bool AllUsers) {
  CheckExtension(FileExt);
  if (FileExt.find('/') != std::string::npos) return false;
  // A system-wide removal needs administrator rights, as the association itself.
  if (AllUsers && !HasAdminRights()) return false;
  std::error_code ec;
  // remove also gives false, without an error, when there was no package, so a false result does
  // not tell a missing file from a failed removal.
  return fs::remove(AssociationMimeFile(FileExt), ec);
}

bool DeleteAssociationNotify(const std::string& FileExt, bool AllUsers) {
  const bool removed = DeleteAssociation(FileExt, AllUsers);
  if (removed) NotifyAssociationChanged();
  return removed;
}

bool RemoveAssociation(const std::string& FileExt, bool AllUsers) {
  return DeleteAssociationNotify(FileExt, AllUsers);
}

} // namespace foundation
