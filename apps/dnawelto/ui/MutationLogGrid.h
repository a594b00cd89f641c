#pragma once
// The "Mutation log" table of the assembly window: a text grid the job fills with its mutation
// report through the engine's table interface.
#include "assembly/MutationTable.h"
#include "foundation/ui/cvStringGridUi.h"

namespace dnawelto {

class TMutationLogGrid : public foundation::TEnhStrGrid, public assembly::IMutationTable {
  Q_OBJECT
public:
  explicit TMutationLogGrid(QWidget* parent = nullptr);

  void Reset(int ColCount) override;
  int RowCount() const override { return foundation::TEnhStrGrid::RowCount(); }
  void AddRow() override;
  void SetCell(int Col, int Row, const std::string& Text) override;
  void SetHeaderCell(int Col, const std::string& Text) override;
  void SetColWidth(int Col, int Width) override;
  // Back to an empty table.
  void Clear();
};

} // namespace dnawelto
