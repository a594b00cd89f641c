#pragma once
// Replacing a file safely: the new bytes go to a temporary file in the same folder, which is
// flushed to disk and renamed over the old one. A failed write leaves the old file intact and no
// temporary file behind.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Writes bytes to file atomically; creates missing parent folders. An existing file keeps its
// permissions. On failure returns false and, when error is given, says why.
bool WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes,
                     std::string* error = nullptr);

} // namespace platform
