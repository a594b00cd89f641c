#pragma once
// MD5 checksums of downloaded files, and the checksum files servers publish beside them
// ("<32 hex digits>  <name>").
#include <filesystem>
#include <string>

namespace download {

// The file's MD5 as 32 lower-case hex digits; empty when it cannot be read.
std::string Md5OfFile(const std::filesystem::path& FileName);

// The checksum at the start of a checksum file's text, lower-cased; empty when there is none.
std::string Md5FromChecksumText(const std::string& Text);

} // namespace download
