#pragma once
// The user's recognition sequences (cloning vector, primer and barcode stretches), kept in a
// small database file of fixed 513-byte records: found and marked at the ends of samples, cut out
// of base strings, and looked for as a barcode at a given place of a read.
#include "sequence/ReadBasicSample.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace foundation {
class TRamLog;
}

namespace sequence {

// One recognition sequence.
struct TVector {
  bool Active = false;
  std::string Name;  // at most 255 characters
  std::string Value; // at most 255 characters
};

// Record of the database file: Active (1 byte), Name and Value as short strings (a length byte
// and 255 bytes of 8-bit text each).
inline constexpr size_t VectorRecordSize = 513;
inline constexpr const char* VectorDatabaseName = "Primers.pDB";
// Appended to the database name for the copy made before each save.
inline constexpr const char* VectorBackupSuffix = ".backup";
// Expansion of ambiguity codes stops at this many variants of one entry.
inline constexpr size_t MaxVariantsPerVector = 4096;

std::string VectorToRecord(const TVector& Vector);
// Record must hold VectorRecordSize bytes.
TVector VectorFromRecord(std::string_view Record);

// Upper-cases Sequence and checks it against "CGATMRWSYKVHDBN". False with the message to show
// when it is empty or holds another character.
bool CheckVectorSequence(std::string& Sequence, std::string& Message);

class TVectorDetector : public IVectorDetector {
public:
  TVectorDetector() = default;

  // Expand ambiguity codes when the active lists are rebuilt.
  bool AutoExtrapolate = true;
  // The active sequences after expansion and their names; detection and cleaning use these.
  std::vector<std::string> VectorSequences;
  std::vector<std::string> VectorNames;
  // Where damaged database files and capped expansions are reported; not owned, may be null.
  foundation::TRamLog* Log = nullptr;

  // When cutting, keep the recognition sequence itself and cut only what lies beyond it.
  bool Keep() const override { return FKeep; }
  void SetKeep(bool Value) { FKeep = Value; }

  void Clear();
  int Count() const { return static_cast<int>(FVectors.size()); }
  // Position from 0; outside the list fails an assertion whose text is the position.
  std::string GetName(int Position) const;
  std::string GetValue(int Position) const;
  bool ItemIsActive(int Position) const;
  // Name and value are cut to 255 characters.
  void Add(const std::string& Name, const std::string& Value, bool Active);
  void Add(const TVector& Vector);

  // Fills VectorSequences/VectorNames with the active entries, expanded with AutoExtrapolate.
  void BuildActiveLists();

  // Appends the file's records, then rebuilds the active lists. A missing file shows "File does
  // not exist!" and fails an assertion. A file that cannot be read to its end (a read error or an
  // incomplete last record) keeps the complete records read, logs a warning and returns false;
  // the file is not touched.
  bool LoadFromFile(const std::filesystem::path& FileName);
  // Replaces the file with every entry in list order (raises on write errors; the old file then
  // stays as it was).
  void SaveToFile(const std::filesystem::path& FileName) const;
  // Copies the current file to FileName + ".backup", then saves. A current file that is not made
  // of whole records is not copied (the backup keeps the last good one).
  void SaveWithBackup(const std::filesystem::path& FileName) const;
  // The first-run content (one inactive degenerated entry, two active ones), saved to FileName.
  void BuildSampleVectors(const std::filesystem::path& FileName);

  void DetectVectors(TBasicSample& Cub) override;

  // Bases with the recognition sequences cut off; CleanedVectors gets the names of those that
  // cut something, joined by ", ".
  std::string CleanVectors(const std::string& Bases, bool KeepVector,
                           std::string& CleanedVectors) const;
  std::string CleanVectors(const std::string& Bases, std::string& CleanedVectors) const;
  std::string CleanVectors(const std::string& Bases) const;

  // Length of the first active entry that aligns as a barcode at ClipLeft (1-based), 0 when none.
  int SequenceDetectMID(const std::string& Sequence, int ClipLeft) const;

private:
  std::vector<TVector> FVectors;
  bool FKeep = false;

  const TVector& At(int Position) const;
  void ExpandAmbiguityCodes();
  void Warn(const std::string& Message) const;
};

} // namespace sequence
