#pragma once
// The older form of the stored sample: the older sample with its dates, an extra comment, the
// check and disable marks of the merge list and a small picture of its quality curve.
#include "foundation-legacy/Cube.h"

#include <QImage>

#include <string>

namespace legacy {

class TCubeObjEx : public TCubeObj {
public:
  explicit TCubeObjEx(foundation::TRamLog* aLog);

  double DateAdd = 0; // date-times: days since 30 December 1899
  double DateModify = 0;
  std::string CommentEx;
  bool Disabled = false;
  bool Checked = false;
  QImage QVGraph;

  // The sample's Clear, then the initial values above (dates now, a 1 x 1 picture).
  void Clear() override;

  // QVGraph becomes ChromaWidth x ChromaHeight: light green, the trimmed ends silver, and the
  // quality of the bases as a navy line (quality 100 at the top). The sample must have traces.
  void BuildQVGraph(int ChromaWidth, int ChromaHeight);

private:
  void InitialValues();
};

} // namespace legacy
