/*
 * Saves a task list under a name and description, and reads back either the whole file or its
 * header alone. TTaskList reads and writes the project stream that follows the header. The name
 * and description travel through the TaskName and TaskDesc fields, so a caller sets them before
 * SaveToFile and finds them filled after a successful read.
 */
#include "apps/pipeline/TaskPred.h"

#include "apps/pipeline/ProjectStream.h"
#include "apps/pipeline/TaskList.h"
#include "foundation-legacy/CachedFileStream.h"
#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/MessageBoxes.h"
#include "platform/Assert.h"

#include <string_view>

namespace pipeline {
namespace {

constexpr int64_t kHeaderPadding = 1024;

// The counted magic; a count other than the magic's own length is no match.
bool ReadPredefMagic(legacy::TReadCachedStream& Stream) {
  const std::string_view magic = kPredefMagic;
  // The size test comes first so that a file under 4 bytes is a plain mismatch, not a read error.
  // The count must be 15: 13 characters plus CR LF.
  if (RemainingBytes(Stream) < 4 || Stream.ReadCardinal() != magic.size()) return false;
  return Stream.ReadMagicNo(magic);
}

} // namespace

std::unique_ptr<TTaskList> TTaskPred::LoadFromFile(const std::string& FileName) {
  try {
    legacy::TReadCachedStream stream(FileName);
    if (!ReadPredefMagic(stream)) {
      legacy::ShowError("Unsupported file. Magic number does not match!");
      return nullptr;
    }
    TaskName = ReadCountedUtf8(stream);
    TaskDesc = ReadCountedUtf8(stream);
    stream.ReadPadding(kHeaderPadding);
    // This list has no file name, so its tasks get no project folder until another list adds them.
    auto list = std::make_unique<TTaskList>(Factory, nullptr);
    // A second magic, the project's own, is tested here; a good header alone is not enough.
    if (!list->LoadFromStream(stream)) {
      legacy::ShowError("Unsupported file. Magic number does not match!");
      return nullptr;
    }
    return list;
  } catch (const std::exception& e) {
    legacy::ShowError("Cannot load the predefined pipeline " + FileName + "\r\n" + e.what());
    return nullptr;
  }
}

bool TTaskPred::LoadDescription(const std::string& FileName) {
  try {
    legacy::TReadCachedStream stream(FileName);
    if (!ReadPredefMagic(stream)) return false;
    // Read into locals first, so a failure in the second string leaves both fields untouched.
    std::string name = ReadCountedUtf8(stream);
    std::string desc = ReadCountedUtf8(stream);
    TaskName = std::move(name);
    TaskDesc = std::move(desc);
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool TTaskPred::SaveToFile(const std::string& FileName, TTaskList& TaskList) {
  platform::Assert(!FileName.empty(), "No file name for the predefined pipeline!");
  platform::Assert(TaskList.Count() > 0, "The pipeline has no tasks!");
  if (legacy::IsFileInUse(FileName)) {
    legacy::ShowError("File is locked! " + FileName);
    return false;
  }
  try {
    legacy::TWriteCachedStream stream(FileName);
    // Writes the length before the text, the pair that ReadPredefMagic expects.
    stream.WriteStringA(kPredefMagic);
    stream.WriteStringU(TaskName);
    stream.WriteStringU(TaskDesc);
    stream.WritePadding(kHeaderPadding);
    TaskList.saveToStream(stream);
    stream.Close();
  } catch (const foundation::EStreamError& e) {
    legacy::ShowError(std::string("Cannot save the predefined pipeline: ") + e.what());
    return false;
  }
  return true;
}

} // namespace pipeline
