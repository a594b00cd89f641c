#pragma once
// The routines of the newer library that this library's code calls. Those that behave the same in
// both generations are the newer library's own, named here; those whose texts or results differ
// are this library's, and so are the few the newer library does not have.
#include "foundation-legacy/MessageBoxes.h"
#include "foundation/cGraphUtil.h"
#include "foundation/ccCore.h"
#include "foundation/ccIO.h"
#include "foundation/ccRegistry.h"

#include <filesystem>
#include <string>
#include <vector>

namespace legacy {

// --- The same in both generations ---
using foundation::EFileError;

using foundation::AppendBytesToFile;
using foundation::CanWriteToFolder;
using foundation::CopyFileAs;
using foundation::CorrectFilename;
using foundation::CreateFolder;
using foundation::ExtractLastFolder;
using foundation::ExtractOnlyName;
using foundation::ExtractParentFolder;
using foundation::FileIsLocked;
using foundation::FileToString;
using foundation::FolderExists;
using foundation::ForceDirectories;
using foundation::ForceDirectoriesMsg;
using foundation::GetTempFolder;
using foundation::MatchesMask;
using foundation::MoveFileReplace;
using foundation::MoveFileToFolder;
using foundation::SafeChildPath;
using foundation::SanitizeFileName;
using foundation::TrailPathDelimiter;

using foundation::CopyFromTo;
using foundation::CountChar;
using foundation::FormatBytes;
using foundation::PosInsensitive;
using foundation::RemoveControlChars;
using foundation::RemoveLastChar;
using foundation::RemoveLastSpace;
using foundation::ReplaceChar;
using foundation::ReplaceEnters;
using foundation::ReplaceString;
using foundation::TextToStringList;
using foundation::UnescapeEnters;

using foundation::BeepError;
using foundation::CursorBusy;
using foundation::CursorDefault;
using foundation::DarkenColor;
using foundation::RegReadString;

// --- This library's own ---

// True when the folder exists (a path ending in a blank never does); else tells why: an
// information box "No folder specified!" for an empty path, an error box "Folder does not
// exist:" CRLF path for a full path, "A relative path was provided instead of a full path!"
// CRLF path for any other; then false.
bool FolderExistsMsg(const std::filesystem::path& Folder);
// True when the file exists; else an information box ("No file specified!" or
// "File \"<name>\" does not exist") and false.
bool FileExistsMsg(const std::filesystem::path& FileName);
// The program file's folder, with a trailing delimiter.
std::filesystem::path GetAppFolder();
// Tests that a file can be written at Path; else an information box "Cannot write to ..." with
// the possible causes, and false.
bool CanWriteToFolderMsg(const std::filesystem::path& Path);
// The lines of a text file (encoding from its byte-order mark); raises EFileError when the file
// cannot be read.
std::vector<std::string> FileToTSL(const std::filesystem::path& FileName);
// Deletes the folder with all its content when it exists.
void DeleteFolder(const std::filesystem::path& Folder);
// When Target exists, copies the content of Source into it (CopyFolderContent; existing files
// replaced only with Overwrite) and deletes Source; otherwise renames Source to Target. Nothing
// happens when both are the same folder.
void MoveFolderMerge(const std::filesystem::path& Source, const std::filesystem::path& Target,
                     bool Overwrite);
// Adds to List, as full paths, the files of Folder itself (not of sub-folders) in the order the
// file system gives them, whose names match one of Masks (case-insensitive).
void ListFiles(const std::filesystem::path& Folder, const std::vector<std::string>& Masks,
               std::vector<std::string>& List);

// The part of S from the 1-based position From up to the first SubStr after it, exclusive;
// empty when SubStr does not occur in S.
std::string CopyTo(const std::string& S, int From, const std::string& SubStr);
// The parts of Text between the separators, as the lines of a list: an empty part after the
// last separator is dropped, empty inner parts are kept; line breaks in Text split too.
std::vector<std::string> SplitToStringList(const std::string& Text, const std::string& Separator);
// "0" for 0; the plain number under 1000; else the value in K, M, G or T with Decimals decimals.
std::string FormatBigNumber(int Decimals, int64_t Value);

} // namespace legacy
