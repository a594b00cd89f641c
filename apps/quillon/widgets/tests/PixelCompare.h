#pragma once
// Comparing a drawn picture with a stored one: exact where the picture holds one of its plain
// colours, within a tolerance where anti-aliasing blends colours.
#include <QImage>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace quillon_test {

// "" when the pictures match; else the size difference or the first differing pixels.
inline std::string DifferingPixels(const QImage& Actual, const QImage& Expected,
                                   const std::vector<QRgb>& Solid, int Tolerance) {
  if (Actual.size() != Expected.size())
    return "size " + std::to_string(Actual.width()) + "x" + std::to_string(Actual.height()) +
           " instead of " + std::to_string(Expected.width()) + "x" +
           std::to_string(Expected.height());
  std::string report;
  int count = 0;
  for (int y = 0; y < Actual.height(); ++y)
    for (int x = 0; x < Actual.width(); ++x) {
      const QRgb a = Actual.pixel(x, y) | 0xFF000000;
      const QRgb e = Expected.pixel(x, y) | 0xFF000000;
      if (a == e) continue;
      const bool plain = std::find(Solid.begin(), Solid.end(), e) != Solid.end() ||
                         std::find(Solid.begin(), Solid.end(), a) != Solid.end();
      const int diff = std::max({std::abs(qRed(a) - qRed(e)), std::abs(qGreen(a) - qGreen(e)),
                                 std::abs(qBlue(a) - qBlue(e))});
      if (!plain && diff <= Tolerance) continue;
      if (++count <= 5) report += "(" + std::to_string(x) + "," + std::to_string(y) + ") ";
    }
  if (count > 0) report += std::to_string(count) + " pixels differ";
  return report;
}

} // namespace quillon_test
