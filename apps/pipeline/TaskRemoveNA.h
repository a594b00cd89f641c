#pragma once
// The N/A filter: removes the data rows whose cell in the input column is exactly "N/A", the
// marker tasks write when they found nothing for a row. Its block is the TTask level alone.
#include "apps/pipeline/Task.h"

namespace pipeline {

class TTaskRemoveNA : public TTask {
public:
  TTaskRemoveNA(TTorvaneTable* Table, TTaskLog* aLog);

  static const TTaskClass& StaticClass();
  const TTaskClass& Class() const override { return StaticClass(); }

  // The filter keeps no results.
  void Clear() override {}
  std::string ValidateUserInput() override;
  // The common start, then the rows go; false with an error line when the table has data rows
  // but no column of that name.
  bool Start() override;
};

} // namespace pipeline
