#pragma once
// Root of the sample classes: what even a plain text sequence has (file name, comment, bases,
// detected vectors, the log).
#include "sequence/QuarnDNA.h"
#include "sequence/VectorDetectorIntf.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace foundation {
class TRamLog;
}

namespace sequence {

struct RDetectedVector {
  int32_t Starts = -1; // first base of the vector, -1 when none
  int32_t Ends = -1;   // last base, -1 when none
  std::string Name;
  std::string Value;
};

struct RVectorData {
  IVectorDetector* Detector = nullptr; // not owned
  RDetectedVector Left;
  RDetectedVector Right;
};

class TBasicSample {
public:
  // The log is kept, never freed; a missing log fails an assertion.
  explicit TBasicSample(foundation::TRamLog* aLog);
  TBasicSample(const TBasicSample&) = delete;
  TBasicSample& operator=(const TBasicSample&) = delete;
  virtual ~TBasicSample() = default;

  foundation::TRamLog* RamLog;
  RVectorData Vectors;
  bool IsPart = false; // one record taken out of a multi-record file
  std::string CleanedVectors;

  TBioFileType ParentType() const { return FParentType; }
  void SetParentType(TBioFileType Value) { FParentType = Value; }
  // The FASTA title line, always in the form CommentToFastaHeader gives.
  const std::string& Comment() const { return FComment; }
  void SetComment(std::string_view Value);
  std::string FileName() const { return GetFileName(); }
  // Also sets ParentType from the name's extension.
  void SetFileName(const std::string& Value);
  int NoOfBases() const { return GetNoOfBases(); }

  virtual std::string GetFileName() const;
  virtual int GetNoOfBases() const;
  virtual void SetNoOfBases(int Value);
  virtual void GenerateComment();
  virtual void Clear();
  virtual void VectorsClearColor();
  virtual void DetectVectors();
  // 1-based position of SearchStr in the bases from Offset on; 0 when absent.
  virtual int Search(std::string_view SearchStr, int Offset);

  virtual const std::string& Bases();
  virtual void SetBases(std::string_view Value);
  virtual void RemoveAllGaps();

  // File name without folder and extension; ShortName: without folder.
  std::string ScreenName() const;
  std::string ShortName() const;
  bool CommentIsEmpty() const;
  // Names of the found vectors, joined by ", "; empty without a detector.
  std::string DetectedVectors() const;

protected:
  TBioFileType FParentType = bfNone;
  std::string FComment;
  std::string FBases;
  std::string FFileName;
};

} // namespace sequence
