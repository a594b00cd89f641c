#pragma once
// Opening a user's file for reading without ever waiting on it. A pipe opened for reading blocks
// until a writer comes (which may be never), and a device or a socket is no file to load, so
// what is not a regular file is refused by its kind before anything opens it.
#include <filesystem>
#include <string>

namespace platform {

inline constexpr const char* kFolderNotFile = "This is a folder, not a file";
inline constexpr const char* kNotRegularFile =
    "This is not a regular file (a pipe, a socket or a device)";

// What the path is when it exists but is no regular file (kFolderNotFile, kNotRegularFile),
// found without opening it; "" for a regular file and for a path that does not exist.
std::string NotRegularFileReason(const std::filesystem::path& file);

// True when the two names are one file on disk (same device and inode, also through symbolic
// and hard links), or the same normal absolute path when they cannot be compared on disk (a
// file not written yet).
bool IsSameFile(const std::filesystem::path& A, const std::filesystem::path& B);

// A read-only descriptor (close-on-exec) of a regular file, or -1: then Reason says what the
// path is when that was the cause (else it is empty and errno tells why the open failed).
int OpenRegularFileForReading(const std::filesystem::path& file, std::string* Reason = nullptr);

} // namespace platform
