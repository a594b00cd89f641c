#pragma once
// Reads back the rich text our RtfWriter produces (and simple RTF of other writers): the
// paragraphs with the colour and boldness of their text. Unknown destinations (font tables,
// pictures, document information) are skipped.
#include "platform/RtfWriter.h"

#include <string_view>
#include <vector>

namespace platform {

// True when the bytes start as an RTF document ("{\rtf").
bool LooksLikeRtf(std::string_view bytes);

// Fills lines (adjacent runs of the same format merged; an empty paragraph is an empty line).
// Returns false, with lines empty, when the bytes are not an RTF document or its groups do not
// balance.
bool ReadRtf(std::string_view rtf, std::vector<RtfLine>& lines);

} // namespace platform
