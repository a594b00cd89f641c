/*
 * Lists the grid line positions along one axis, with the distance floored first.
 */
#include "apps/tallyon/CellGridLines.h"

#include <algorithm>

namespace tallyon {

std::vector<int> GridLinePositions(int Distance, int Extent) {
  const int step = std::max(Distance, kMinCellSize);
  std::vector<int> positions;
  // Extent 10 with step 3 reserves 4 and fills 3: 1, 4, 7.
  if (Extent > 1) positions.reserve(size_t((Extent - 1) / step + 1));
  for (int p = 1; p < Extent; p += step)
    positions.push_back(p);
  return positions;
}

} // namespace tallyon
