#pragma once
// The project file (".WeltoProj"): the whole job, settings, edits, lists, contig naming, the
// reference's name, the log and every line as a sample record. Version "5.21.00" is written;
// "5.21.00", "5.00.00", "4.00.01" and the third generation are read. The file is built and read
// as one memory image; a save replaces the old file only once the new one is complete.
#include "assembly/AsmJobDiskV4.h"

#include <string>

namespace assembly {

inline constexpr std::string_view kProjVersion521 = "5.21.00         ";
inline constexpr std::string_view kProjVersion500 = "5.00.00         ";
inline constexpr std::string_view kProjVersion4 = "4.00.01         ";
// Files of this size or less cannot be projects; larger than the limit are refused.
inline constexpr int64_t kProjMinSize = 2056;
inline constexpr int64_t kProjMaxSize = 52428800;

class TAsmJobPersist : public TAsmJobPersistV4 {
public:
  using TAsmJobPersistV4::TAsmJobPersistV4;

  // Reads a project of any known version into a newly created job: lines are appended and the
  // log lines added to the log's own; the consensor takes the job's mutation type and gap
  // threshold. Never raises on a bad file: logs and gives false.
  bool LoadFromFile(const std::string& FileName);
  // Writes the job as "5.21.00" through a temporary file (file errors raise; the old file then
  // stays as it was).
  bool SaveToFile(const std::string& FileName);
  // SaveToFile(ProjName) and the hint naming the file; false, with an error in the log, when
  // ProjName is an input of the job.
  bool Save();

  // The rest of a file whose magic and version have been read.
  bool LoadProjectV521(foundation::TQuarnMemStream& Stream);
  bool LoadProjectV500(foundation::TQuarnMemStream& Stream);

private:
  // The reader of the file's version; false, with the message, when none can read it.
  bool LoadAnyVersion(foundation::TQuarnMemStream& Stream, const std::string& Name);
  // RawLog: the "5.00.00" log, a plain text of raw lines after an ignored 8-bit string.
  bool ReadV5(foundation::TQuarnMemStream& Stream, bool RawLog);
  void ReadWideEdits(foundation::TQuarnMemStream& Stream);
  void WriteWideEdits(foundation::TQuarnMemStream& Stream) const;
};

} // namespace assembly
