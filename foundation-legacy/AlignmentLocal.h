#pragma once
// The older generation's local alignment of two reads and its overlap test, used by the barcode
// search of the older vector detector. The alignment is the sequence library's (32-bit scores,
// the fast kernels with the plain one behind them), so that long reads cannot overflow it.
#include "sequence/Alignment.h"

#include <string>

namespace legacy {

// Best local alignment of Seq1 and Seq2 with Match, NonMatch and GapOpen of Scores. On success
// the two sequences become the aligned strings (equal length, "-" at gaps) and Start/End are the
// 1-based positions of the aligned region in the inputs. When the memory cannot be had, an
// error box tells how much was needed, offers the help page, and the result is false. Empty
// sequences or sequences with blanks are an internal error.
bool LocalAlignment(std::string& Seq1, std::string& Seq2, const sequence::REngScor& Scores,
                    int& Start1, int& End1, int& Start2, int& End2);

// The overlap test of the sequence library (AlignAndMeasure against the identity and overlap
// thresholds of AsmParams), on copies of the two records.
bool SequencesOverlapRec(const std::string& Seq1, const std::string& Seq2,
                         sequence::REngScor Scores, sequence::REngAsm AsmParams);

} // namespace legacy
