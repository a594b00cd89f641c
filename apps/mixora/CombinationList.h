#pragma once
// Combination list files: lists of probe groups passed between steps 3 to 5, as 16-bit
// little-endian words (version 4, step, group count in two words, biggest hit, group length,
// optimized flag, 99 reserved words, then the groups' column numbers), and their text exports.
#include "apps/mixora/DesignSink.h"
#include "apps/mixora/MismatchGrid.h"

#include <cstdint>
#include <string>

namespace mixora {

struct TCombinationList {
  TArrayOfGroupsOfComb Groups;
  uint16_t Step = 0;
  uint16_t MaxHit = 0;
  uint16_t Optimized = 0;
};

inline constexpr size_t CombinationHeaderWords = 106;
// Words 2 and 3 hold the group count as (count >> 8, count & 255).
inline constexpr size_t MaxCombinationGroups = (size_t(1) << 24) - 1;

// Empty when a list of Count groups fits the header; else why it does not.
std::string CombinationCountError(size_t Count);

// The file's bytes; Error says why there are none (an empty list, too many groups, groups of
// unequal length).
std::string CombinationFileBytes(const TCombinationList& List, std::string& Error);
// Writes the file through a temporary file; an empty list or a refused one leaves any existing
// file untouched. LargeList is set for more than 100,000 groups.
bool WriteCombinationFile(const TCombinationList& List, const std::string& FileName,
                          std::string& Error, bool* LargeList = nullptr);
// Reads a list; an empty Error means success. A missing file, a wrong version, a header that
// promises more than the file holds and a column number of 0 are errors and give no groups.
bool ReadCombinationFile(TCombinationList& List, std::string& Error, const std::string& FileName);

// Status line, writer, then the status or the red log line; the large-list beeps.
bool SaveCombinationList(const TCombinationList& List, const std::string& FileName,
                         TDesignSink& Sink);

// ReadCombinationFile, then every column number checked against the hit matrix in Grid.
bool ReadListForMatrix(const TMismatchGrid& Grid, const std::string& FileName,
                       TCombinationList& List, std::string& Error);

// Steps 4 and 5: the hit matrix into Grid, then the list checked against it; the reader's error
// text goes to the log in red (an empty line when there is none). False with Error on failure.
bool LoadMatrixAndList(TMismatchGrid& Grid, const std::string& ProjectFolder,
                       const std::string& ListFile, TCombinationList& List, std::string& Error,
                       TDesignSink& Sink);

// Loads the hit matrix of the project into Grid, then the list; checks every column number
// against the matrix. An error text (never empty on failure) when either fails.
bool LoadCombinations(TMismatchGrid& Grid, const std::string& ProjectFolder,
                      const std::string& FileName, TCombinationList& List, std::string& Error,
                      TDesignSink& Sink);

// The text of "ProbeMixes-Final.step3.TXT": the report, then each group's probe names and its
// delta Tm.
std::string FinalListText(const TMismatchGrid& Grid, const TArrayOfGroupsOfComb& Groups,
                          const TDeltaTm& Deltas, const std::string& Report);
bool SaveFinalList(const TMismatchGrid& Grid, const TArrayOfGroupsOfComb& Groups,
                   const TDeltaTm& Deltas, const std::string& Report,
                   const std::string& ProjectFolder, TDesignSink& Sink);
// One line per group of " " + column number per probe, under a title line.
std::string CombinationsText(const TArrayOfGroupsOfComb& Groups);

// Lines joined as a string list saves them: every line followed by CR LF.
std::string JoinLines(const std::vector<std::string>& Lines);

} // namespace mixora
