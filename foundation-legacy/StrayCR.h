#pragma once
// Repair of the stray CR characters that CD-HIT copies into its cluster files: a sequence name
// that ended with a CR (a FASTA file with CR LF line ends) keeps it in the ".clstr" file, just
// before the "..." that follows the name, and breaks the line there.
#include <cstdint>
#include <filesystem>
#include <functional>

namespace legacy {

// When the first 10240 bytes hold a CR followed by ".", rewrites the file: a CR before an LF
// stays, a CR before any other byte goes (that byte is kept), a CR as the very last byte stays.
// The repaired copy goes to a temporary file beside the file and replaces it by a rename, so
// an interrupted repair leaves the file as it was. True when the file was rewritten; false when
// it needed nothing, or when the copy could not be written or put in place (an error box says
// why and the file stays as it was). Raises EFileError "Input file does not exist!" for a
// missing file. OnProgress (when given) gets the bytes written so far after every block.
bool RepairStrayCR(const std::filesystem::path& FileName,
                   const std::function<void(int64_t Written)>& OnProgress = {});

} // namespace legacy
