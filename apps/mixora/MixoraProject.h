#pragma once
// A Mixora project is an ordinary folder with five sub-folders for its inputs; the design
// window writes its result files into the folder itself. The settings file and the demo project
// live in the user's own data folder.
#include <functional>
#include <string>
#include <vector>

namespace mixora {

inline constexpr const char* ProjectSubfolders[] = {"GBK Samples", "Targets", "Probes", "Taxonomy",
                                                    "Converted Fasta"};
inline constexpr const char* HpcReportsSubfolder = "HPC Reports";
inline constexpr const char* IniFileName = "Mixora.INI";

// The per-user data folder of the program ($XDG_CONFIG_HOME/Mixora/), created; ends with '/'.
std::string MixoraDataFolder();
// MixoraDataFolder() + "Mixora.INI".
std::string MixoraIniFile();
// MixoraDataFolder() + "Demo project/", without creating it.
std::string DemoProjectFolderName();
// The same, created (one level).
std::string GetDemoProjectFolder();
void CreateProjectSubfolders(const std::string& Folder);
std::string GetHpcReportsFolder(const std::string& Project);
std::string GetTaxonomyFolder(const std::string& Project);
// Creates both folders.
void CreateHpcFolders(const std::string& Project);
// The first of the step result files that shows an earlier project, or "" when none is there.
std::string EarlierResultFile(const std::string& Folder);

// The end-of-run sounds from the "system" folder; a missing file plays nothing.
void PlaySoundDone();
void PlaySoundCancel();
void PlaySoundTada();

enum class TOverwriteAnswer { Yes, No, NoToAll, YesToAll };

// Copies each file into DestFolder (its name kept). An existing destination is overwritten only
// when Ask says so; "to all" answers stand for the rest of this import. OnCopied runs after each
// copy with the count so far. Returns the number of files copied.
int ImportFiles(const std::vector<std::string>& Files, const std::string& DestFolder,
                const std::function<TOverwriteAnswer(const std::string& Dest)>& Ask,
                const std::function<void(int Copied)>& OnCopied = {});

} // namespace mixora
