#pragma once
// Shortcuts and file associations, per user: shortcuts are desktop entries (*.desktop) on the
// desktop or in the user's applications menu, associations are a shared-MIME package (the file
// extension) plus a desktop entry (the program that opens it), all under $XDG_DATA_HOME. Nothing is
// written system-wide; "all users" acts for the current user.
#include <filesystem>
#include <string>

namespace foundation {

// $XDG_DATA_HOME/ (default ~/.local/share/).
std::filesystem::path DataHomeFolder();

// Saves a shortcut LinkName + ".desktop" to TargetPath (working folder: the program folder) on the
// desktop or in the applications menu (created when missing). False when it cannot be written.
bool CreateShortcut(const std::string& LinkName, const std::string& TargetPath, bool OnDesktop);
bool CreateAppShortcut(const std::string& LinkName, bool OnDesktop);

// Refreshes the user's MIME and desktop-entry caches.
void NotifyAssociationChanged();

// The names an association uses for an extension such as ".ab1".
std::string ProgrammaticName(const std::string& FileExt);    // "ab1_file"
std::string AssociationMimeType(const std::string& FileExt); // "application/x-ab1_file"
std::filesystem::path AssociationMimeFile(const std::string& FileExt);
std::filesystem::path AssociationDesktopFile(const std::string& FileExt);

// Makes this program the opener of FileExt: writes the MIME package that maps "*" + FileExt to
// the type, then the desktop entry that opens the type with this program.
bool AssociateWith(const std::string& FileExt, const std::string& Description, bool AllUsers,
                   bool Notify, bool ShowError);
// Removes the extension's MIME package (not the program's desktop entry); true when removed.
bool DeleteAssociation(const std::string& FileExt, bool AllUsers);
// DeleteAssociation, then, when it removed the package, refreshes the caches.
bool DeleteAssociationNotify(const std::string& FileExt, bool AllUsers);
bool RemoveAssociation(const std::string& FileExt, bool AllUsers);

// AssociateWith with the caches refreshed. An association for all users needs administrator
// rights: without them it fails (with the warning when ShowError) and writes nothing; with
// them it is made for the current user, as nothing is written system-wide.
bool AssociateWithNotify(const std::string& FileExt, const std::string& Description, bool AllUsers,
                         bool ShowError);

} // namespace foundation
