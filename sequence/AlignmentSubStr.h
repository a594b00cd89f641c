#pragma once
// Places a whole read inside a much longer precontig: the read is aligned end to end, the
// precontig may be entered and left anywhere.
#include "sequence/AlignmentLocal.h"

#include <string>

namespace sequence {

// Aligns Read against Precontig (Read not longer than Precontig). On success Read becomes its
// aligned form (its letters in order, '^' where the precontig has a letter the read lacks) and
// Offset the 0-based column in the precontig of the read's first letter; letters that hang off
// the precontig's left end are kept, so Offset may be negative. False, with an error in the log
// when one is given, when the work memory cannot be had (Read and Offset are then unchanged).
bool AlignSubString(const std::string& Precontig, std::string& Read, int& Offset,
                    const REngScor& Scores, foundation::TRamLog* Log);

// The same by the plain full-matrix kernel.
bool AlignSubStringExact(const std::string& Precontig, std::string& Read, int& Offset,
                         const REngScor& Scores, foundation::TRamLog* Log);

} // namespace sequence
