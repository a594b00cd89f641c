#pragma once
// Diagnostic pictures of an imported sample: the traces with their links to the bases.
#include "sequence/CubeImporter.h"

#include <QImage>

#include <string>

namespace sequence {

// XMultiplier x points + 20 wide, 300 high: the four traces as pixels, the point numbers and
// base indexes of the linked points and, with ShowLinks, a line from each linked point to its
// base. YDivider must be positive.
QImage DebugToBmp(const TCubeImport& Cube, bool ShowLinks, int YDivider, int XMultiplier);
// The same saved as a BMP file; an empty SaveTo means the sample's name with ".bmp".
void DebugToBmpSave(const TCubeImport& Cube, const std::string& SaveTo, bool ShowLinks,
                    int YDivider, int XMultiplier);
// One pixel per point, 300 high: the traces as lines and the letter and index of each base under
// its point.
QImage ChromaBitmap(const TCubeImport& Cube);
void SaveChromaAsBmp(const TCubeImport& Cube, const std::string& Nume);

} // namespace sequence
