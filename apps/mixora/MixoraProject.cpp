/*
 * Works out and creates the folders of a project and of the user's own data, and imports files
 * into a folder. The folder functions return strings that end in a delimiter, so a file name can
 * be appended directly. MixoraDataFolder creates its folder on each call, so asking for the
 * settings file or the demo path does so too.
 */
#include "apps/mixora/MixoraProject.h"

#include "apps/mixora/DesignFiles.h"
#include "oldlib/OldFiles.h"
#include "oldlib/OldRoutines.h"
#include "platform/Folders.h"

#include <filesystem>

namespace mixora {

namespace fs = std::filesystem;

std::string MixoraDataFolder() {
  const std::string folder =
      platform::WithTrailingDelimiter(platform::AppDataFolder("Mixora")).string();
  oldlib::CreateFolder(folder);
  return folder;
}

std::string MixoraIniFile() { return MixoraDataFolder() + IniFileName; }

std::string DemoProjectFolderName() { return MixoraDataFolder() + "Demo project/"; }

std::string GetDemoProjectFolder() {
  const std::string folder = DemoProjectFolderName();
  // Only the last level is created, so the parent has to come from the call above. A failure is
  // dropped and the path returned regardless.
  std::error_code ec;
  fs::create_directory(folder, ec);
  return folder;
}

void CreateProjectSubfolders(const std::string& Folder) {
  const std::string base = oldlib::TrailPathDelimiter(Folder);
  for (const char* sub : ProjectSubfolders)
    oldlib::CreateFolder(base + sub);
}

std::string GetHpcReportsFolder(const std::string& Project) {
  return oldlib::TrailPathDelimiter(Project) + HpcReportsSubfolder + "/";
}

std::string GetTaxonomyFolder(const std::string& Project) {
  return oldlib::TrailPathDelimiter(Project) + "Taxonomy/";
}

void CreateHpcFolders(const std::string& Project) {
  oldlib::CreateFolder(GetHpcReportsFolder(Project));
  oldlib::CreateFolder(GetTaxonomyFolder(Project));
}

// The order of the list decides which name is returned when several exist; a path that cannot be
// checked counts as absent.
std::string EarlierResultFile(const std::string& Folder) {
  const std::string base = oldlib::TrailPathDelimiter(Folder);
  for (const char* name : {FullTableFile, HitMatrixFile, StandardListFile, FinalListFile}) {
    std::error_code ec;
    if (fs::exists(base + name, ec)) return name;
  }
  return "";
}

void PlaySoundDone() { oldlib::PlayWavFile(oldlib::GetAppSystemFolder() + "done.wav"); }
void PlaySoundCancel() { oldlib::PlayWavFile(oldlib::GetAppSystemFolder() + "cancel.wav"); }
void PlaySoundTada() { oldlib::PlayWavFile(oldlib::GetAppSystemFolder() + "tadaaa.wav"); }

int ImportFiles(const std::vector<std::string>& Files, const std::string& DestFolder,
                const std::function<TOverwriteAnswer(const std::string& Dest)>& Ask,
                const std::function<void(int Copied)>& OnCopied) {
  int copied = 0;
  bool askAgain = true;
  bool overwrite = false;
  for (const std::string& file : Files) {
    const std::string dest =
        oldlib::TrailPathDelimiter(DestFolder) + fs::path(file).filename().string();
    std::error_code ec;
    // After Yes or No the next existing file asks again. After a "to all" answer askAgain stays
    // false and overwrite keeps its value for the rest. Without Ask the answer is No.
    if (askAgain && fs::exists(dest, ec)) {
      const TOverwriteAnswer answer = Ask ? Ask(dest) : TOverwriteAnswer::No;
      overwrite = answer == TOverwriteAnswer::Yes || answer == TOverwriteAnswer::YesToAll;
      askAgain = answer == TOverwriteAnswer::Yes || answer == TOverwriteAnswer::No;
    }
    // A refused file still reaches this call, with overwrite false; a false result leaves it out
    // of the count.
    if (!oldlib::CopyFileTo(file, dest, overwrite)) continue;
    ++copied;
    if (OnCopied) OnCopied(copied);
  }
  return copied;
}

} // namespace mixora
