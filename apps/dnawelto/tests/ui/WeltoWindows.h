#pragma once
// The main window's assembly windows, in the order they were opened.
#include "apps/dnawelto/ui/FormWelto.h"
#include "apps/dnawelto/ui/FrmGrid.h"

#include <vector>

namespace dnawelto_testing {

inline std::vector<dnawelto::TFrmGrid*> Grids(const dnawelto::TFrmWelto& Main) {
  std::vector<dnawelto::TFrmGrid*> grids;
  for (QWidget* child : Main.MdiChildren())
    if (auto* grid = qobject_cast<dnawelto::TFrmGrid*>(child)) grids.push_back(grid);
  return grids;
}

} // namespace dnawelto_testing
