#pragma once
// The oldest project reader (third generation, a fixed binary header and settings block) and the
// pieces every project reader shares: section markers, the edit matrix, the colours and the line
// records. Damage found while reading ends the load with false and a "corrupted" message; a
// project file never makes a reader throw, read past its end or allocate beyond its own size.
#include "assembly/AsmJobAbstract.h"

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace foundation {
class TQuarnMemStream;
}

namespace assembly {

// Structural damage of a project file (a wrong section marker, a count or length that the file
// cannot hold); caught by the reader, which then reports the file as corrupted.
class EProjectCorrupted : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

inline constexpr std::string_view kProjMagic = "WeltoProjectFile";
inline constexpr std::string_view kMarkerEditMx = "\r\n#EditMX";
inline constexpr std::string_view kMarkerInvalid = "\r\n#Invalid";
inline constexpr std::string_view kMarkerContig = "\r\n#Contig";
inline constexpr std::string_view kMarkerReference = "\r\n#Reference";
// Bytes of one 8-bit edit record (versions "4.00.01" and "3.00.21").
inline constexpr int kAnsiEditSize = 3;
// MaximImport of a job whose stored value is unusable, and of a third-generation job.
inline constexpr int kDefaultMaximImport = 200;

class TAsmJobPersistV3 : public TAsmJobAbst {
public:
  using TAsmJobAbst::TAsmJobAbst;

  // Reads a whole third-generation file from position 0. False at once, with nothing changed,
  // when the header is not one of that generation; false with "  This project file is
  // corrupted!" when the rest is damaged.
  bool LoadProjectV3(foundation::TQuarnMemStream& Stream);
  // Count 3-byte records into edits 2..Count, then one more record into edit 1. Nothing for
  // Count <= 0; a count beyond the edit matrix is damage (EProjectCorrupted).
  void ReadAnsiEdits(foundation::TQuarnMemStream& Stream, int Count);

protected:
  // How a version frames its line records.
  struct TLineRecordRules {
    std::string_view TooSmallText; // "CubeV5 is too small: "
    int MinLength;                 // shorter records are refused
    bool NameProject;              // the project's path follows the length in that message
    bool ReportRecordErrors;       // a record that throws: "Cannot load chromatogram data ..."
  };

  // The colour settings in their stored order.
  std::array<uint32_t*, 14> ColorFields();
  // The file name without folder, for the messages of a load.
  std::string ProjShortName() const;

  // Runs a reader body; damage of any kind (a thrown error) logs CorruptedText and gives false.
  bool ReadGuarded(const std::function<bool()>& Body, const std::string& CorruptedText);
  static void ExpectMarker(foundation::TQuarnMemStream& Stream, std::string_view Marker);
  // Sets the length of the edit matrix after checking that the file can hold Count records of
  // RecordSize bytes.
  void SetEditCountFrom(const foundation::TQuarnMemStream& Stream, int32_t Count, int RecordSize);
  // Reads Count records (Int32 length, then the sample record) and appends them as lines.
  // False when a record is refused; EProjectCorrupted when a length exceeds the file or a
  // reference or contig line stands out of its place.
  bool ReadLineRecords(foundation::TQuarnMemStream& Stream, int32_t Count,
                       const TLineRecordRules& Rules);
  void ReadEngines(foundation::TQuarnMemStream& Stream);
  // Settings and edits that no job can hold (EProjectCorrupted).
  void CheckSettings() const;
  void WriteEngines(foundation::TQuarnMemStream& Stream) const;

private:
  bool ReadLineRecord(foundation::TQuarnMemStream& Stream, const TLineRecordRules& Rules);
  bool ReadV3Body(foundation::TQuarnMemStream& Stream, const std::string& Block);
  void ApplyV3Settings(const std::string& Block);
  void SetV3Defaults();
};

} // namespace assembly
