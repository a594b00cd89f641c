#pragma once
// Where the BLAST+ programs are. Looked up in this order: the folder that a setting names, the
// newest version recorded in the key store under the current user's "Software\NCBI" (sub-keys
// "blast-*", whose default value is the installation folder), then the folder of blastn on PATH
// (Debian's ncbi-blast+ puts it in /usr/bin). The key store is only read.
#include <string>

namespace pipeline {

inline constexpr const char* kNcbiRegKey = "Software\\NCBI";

// The newest "blast-" sub-key of Software\NCBI (case-sensitive prefix), versions compared by
// their numbers (blast-2.10.0+ is newer than blast-2.9.0+); empty when there is none.
std::string GetLatestBlastKey();

// The installation folder with a trailing '/': the parent of BinFolderSetting when that is set,
// else the newest key's default value, else the parent of the folder of blastn on PATH; empty
// when none is found.
std::string GetBlastInstallFolder(const std::string& BinFolderSetting = "");

// The folder that holds the programs, with a trailing '/': BinFolderSetting when set, else the
// newest key's installation folder + "Bin/" (or "bin/" when only that exists there), else the
// folder of blastn on PATH; empty when none is found.
std::string GetBlastBinFolder(const std::string& BinFolderSetting = "");

// The first absolute folder on PATH that holds an executable regular file of that name, with a
// trailing '/'; relative and empty PATH entries are skipped (they would depend on the current
// folder). Empty when none does.
std::string FindProgramFolderOnPath(const std::string& program);

} // namespace pipeline
