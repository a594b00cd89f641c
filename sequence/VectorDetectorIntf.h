#pragma once
// What a sample needs from the vector detector. The detector itself (the recognition-sequence
// database) implements this; samples hold it by this interface only, so the sample model does not
// depend on the detector's module.

namespace sequence {

class TBasicSample;

class IVectorDetector {
public:
  virtual ~IVectorDetector() = default;

  // Marks the vectors found at the ends of the sample in its Vectors.Left and Vectors.Right
  // (clearing the sample's earlier marks first).
  virtual void DetectVectors(TBasicSample& Cub) = 0;
  // The detector's Keep setting: cuts keep the recognition sequence itself.
  virtual bool Keep() const = 0;
};

} // namespace sequence
