#pragma once
// Bitmaps of the assembly-level sample.
#include "sequence/Cube.h"

#include <QImage>

namespace sequence {

// The QV curve of the read over the width, the trimmed ends in silver; refuses a sample without
// traces. The caller owns the image.
QImage BuildQVGraph(const TCubeObj& Cube, int ChromaWidth, int ChromaHeight);

// A colour of the system (0x00BBGGRR) as a Qt colour.
QColor ToQColor(uint32_t Color);

} // namespace sequence
