#pragma once
// Where the counting grid's lines fall: the first line at 1, then one every Distance pixels,
// while the line lies inside the extent (the screen's width or height).
#include <vector>

namespace tallyon {

// The smallest cell the grid takes; smaller distances are raised to it, so that no setting can
// make the grid draw one line per pixel or loop forever.
inline constexpr int kMinCellSize = 2;

// 1, 1 + Distance, 1 + 2 Distance, ... below Extent.
std::vector<int> GridLinePositions(int Distance, int Extent);

} // namespace tallyon
