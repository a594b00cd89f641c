#pragma once
// The sample record: one whole sample in binary form, as project files embed it and as it is
// saved alone. Version 5.01.00 is written and read here; the older versions are read by the
// parent.
//
// The file name stored inside a record is shown to the user but never written to: Save writes
// to the file the record was loaded from or last saved as, so a record cannot steer a write.
#include "sequence/CubeStreamv4.h"

#include <string>

namespace foundation {
class TQuarnMemStream;
}

namespace sequence {

class TCubeStream : public TCubeObjEx4 {
public:
  using TCubeObjEx4::TCubeObjEx4;

  void Clear() override;

  // Appends one version 5.01.00 record at the stream's position.
  void WriteToStream(foundation::TQuarnMemStream& aStream);
  // Reads one record of any version from position 0. Too short, wrong magic, unknown version,
  // blocks that do not match their counts and missing checkpoints log an error and give false.
  // A record that ends early raises the stream's read error.
  bool ReadFromStream(foundation::TQuarnMemStream& aStream);

  // The record alone as a file (replaced through a temporary file).
  void SaveToFile(const std::string& FileName);
  // Saves to the file the record was loaded from or last saved as; a sample whose name came
  // from inside a record, or from an imported chromatogram or sequence file, and that has no
  // record file fails an assertion.
  void Save();
  // DestFolder + the sample's short name, made safe as one name inside that folder.
  void SaveToFolder(const std::string& DestFolder);
  // Never raises: problems are logged and give false.
  bool LoadFromFile(const std::string& sFileName);

  // Where Save writes; empty when the sample was never loaded from or saved to a record file.
  const std::string& RecordFile() const { return FRecordFile; }

private:
  std::string FRecordFile;
  bool FNameFromRecord = false;

  bool ReadHeader(foundation::TQuarnMemStream& aStream, RCubeRecordHeader& Header);
  bool ReadCurrentRecord(foundation::TQuarnMemStream& aStream, const RCubeRecordHeader& Header);
  bool ReadCheckPoint(foundation::TQuarnMemStream& aStream);
};

} // namespace sequence
