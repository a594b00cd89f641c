#pragma once
// Where BLAST+ is and where its databases go, for the BLAST database tools.
#include <string>

namespace blasttools {

// True when BLAST+ is installed: a version recorded in the key store ("Software\NCBI\blast-*")
// or blastn on the PATH.
bool BlastInstalled();

// The default database folder, with a trailing '/': the recorded installation folder + "DB/";
// for a system installation (blastn on the PATH, whose folder is not the user's to write) the
// folder BLAST+ itself searches ($BLASTDB), else "blastdb/" in the home folder; empty when BLAST+
// is not installed.
std::string GetBlastDbFolder();

} // namespace blasttools
