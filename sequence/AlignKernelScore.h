#pragma once
// Score-only pass of the read-against-precontig alignment (AlignSubString) for a group of reads
// at once: each vector lane carries one read, and the precontig is walked column by column. No
// direction is kept: the pass finds, for every read, the best score of the last row and the first
// column that holds it, so that the trace-back can run on the few columns the alignment can reach.
#include "sequence/AlignmentLocal.h"

#include <climits>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace sequence::kernel {

struct TSubStringEnd {
  std::int32_t Score = 0;  // best score of the read's last row
  std::int32_t Column = 0; // first precontig column (1-based) holding it
};

// Reads scored together on the active instruction set.
int ScoreLanes();

// Ends[k] for Reads[k] (each non-empty and not longer than Precontig, at most ScoreLanes() of
// them). Floors, when given, hold for each read a score its best alignment reaches at least
// (kNoFloor: none); for scores that reward a match and punish a mismatch and a gap (others
// ignore them) the pass then skips the cells that cannot lead to it, also by what the
// precontig's letters that no read holds cost the alignments crossing them. False, with nothing
// computed, when the scores could leave the range the pass holds (SubStringEndsFit).
inline constexpr std::int64_t kNoFloor = INT64_MIN;
bool SubStringEnds(const std::string& Precontig, const std::vector<const std::string*>& Reads,
                   const std::vector<std::int64_t>& Floors, const REngScor& Scores,
                   std::vector<TSubStringEnd>& Ends);

// Whether SubStringEnds can take reads of up to Rows letters with these scores: the longest read
// times the largest step stays under 16384.
bool SubStringEndsFit(std::size_t Rows, const REngScor& Scores);

// The best score of the local alignment (AlignLocal) of Seq1 and Seq2 and its end cell, the last
// cell in row order holding it (1-based column End1 in Seq1, row End2 in Seq2); Score 0 when no
// cell scores above 0 (End1 and End2 are then 0). False, with nothing computed, when the scores
// could leave 16 bits.
// Floor (kNoFloor: none), for scores that reward a match and punish a mismatch and a gap: a score
// some local alignment of the two reaches. The pass then skips the cells that cannot lead to it;
// whenever the best score is at least Floor the result is the same, else it is that of some
// alignment scoring at most the best.
struct TLocalEnd {
  std::int64_t Score = 0, End1 = 0, End2 = 0;
};
bool LocalEnd(const std::string& Seq1, const std::string& Seq2, const REngScor& Scores,
              TLocalEnd& End, std::int64_t Floor = kNoFloor);

namespace detail {
// No floor for the local pass: every cell is computed.
inline constexpr std::int64_t kNoDeficit = -1;
} // namespace detail

// LocalEnd with a floor in parts that a caller can spread over threads. When a floor leaves few
// rows where an alignment can start, those rows are scored as a strip over the columns (cut
// into ranges at will, each range scored from StripReach columns before the first it answers
// for), and the rows below only in windows around the columns where a cell of the strip's last
// row can still lead to the floor. Every end found is no better than the cell's true score, and
// the cells that can reach the floor are scored exactly in the range or window holding them, so
// the later (KeepLaterEnd) of all the ends is LocalEnd's.
struct TLocalPlan {
  std::int64_t Deficit = detail::kNoDeficit; // Match * rows - floor; kNoDeficit: no floor
  int Blocks = 0;                            // strip height in vectors; 0: no strip
  std::int64_t StripRows = 0;                // strip height in rows
  std::int64_t StripReach = 0; // columns an alive cell of the strip's last row looks back
  std::int64_t StripAhead = 0; // columns an alignment through such a cell spans after it
};
TLocalPlan PlanLocal(std::int64_t L1, const std::string& Seq2, const REngScor& Scores,
                     std::int64_t Floor);
// The strip over Seq1's columns First..Last (1-based): its best end (End1 counted from Seq1's
// start) and, appended to Alive in order, the columns of its alive last-row cells.
bool LocalStripEnd(const std::string& Seq1, std::int64_t First, std::int64_t Last,
                   const std::string& Seq2, const REngScor& Scores, const TLocalPlan& Plan,
                   TLocalEnd& End, std::vector<std::int64_t>& Alive);
// Every row over Seq1's columns First..Last, with the plan's floor.
bool LocalWindowEnd(const std::string& Seq1, std::int64_t First, std::int64_t Last,
                    const std::string& Seq2, const REngScor& Scores, const TLocalPlan& Plan,
                    TLocalEnd& End);
// The windows (first and last column) to score below the strip for sorted alive columns of a
// first sequence of L1 letters: from StripReach columns before each to StripAhead after it.
std::vector<std::pair<std::int64_t, std::int64_t>>
LocalWindows(const std::vector<std::int64_t>& Alive, std::int64_t L1, const TLocalPlan& Plan);
// Keeps the later of two ends: the greater score, then row, then column.
void KeepLaterEnd(TLocalEnd& Kept, const TLocalEnd& Other);

namespace detail {

// One group of reads against the precontig P (M letters). Profile holds row j's letters of every
// lane at [j * Lanes + k] for j = 1..Rows (other entries unused); Last[k] is lane k's last row (0:
// no read), Deficit[k] how far below Match * Last[k] its best may fall. Foreign[t], for t from
// -Rows - 1 to M + Reach, is a lower bound on what the columns up to t cost an alignment that
// crosses them (0 up to column 0, that of column M past it); a cell in row j of column i looks
// Reach - j columns ahead.
struct RSubStringTask {
  const std::uint8_t* P = nullptr;
  std::int64_t M = 0;
  const std::int16_t* Profile = nullptr;
  int Rows = 0;
  const int* Last = nullptr;
  const std::int16_t* Deficit = nullptr;
  const std::int32_t* Foreign = nullptr;
  int Reach = 0;
};
// One pass per instruction set (lanes 8, 16 and 32): Column[k] receives the column of the first
// best score of row Last[k], Score[k] that score.
void SubStringEndsSse2(const RSubStringTask& Task, const REngScor& Scores, std::int16_t* Work,
                       std::int32_t* Score, std::int32_t* Column);
void SubStringEndsAvx2(const RSubStringTask& Task, const REngScor& Scores, std::int16_t* Work,
                       std::int32_t* Score, std::int32_t* Column);
void SubStringEndsAvx512(const RSubStringTask& Task, const REngScor& Scores, std::int16_t* Work,
                         std::int32_t* Score, std::int32_t* Column);
using TLocalPassFn = void (*)(const std::int16_t* A, std::int64_t L1, const std::int16_t* Rb,
                              std::int64_t L2, const REngScor& Scores, std::int64_t Deficit,
                              std::int16_t* Work, std::int64_t& Best, std::int64_t& BestJ,
                              std::int64_t& BestI);
void LocalBestSse2(const std::int16_t* A, std::int64_t L1, const std::int16_t* Rb, std::int64_t L2,
                   const REngScor& Scores, std::int64_t Deficit, std::int16_t* Work,
                   std::int64_t& Best, std::int64_t& BestJ, std::int64_t& BestI);
void LocalBestAvx2(const std::int16_t* A, std::int64_t L1, const std::int16_t* Rb, std::int64_t L2,
                   const REngScor& Scores, std::int64_t Deficit, std::int16_t* Work,
                   std::int64_t& Best, std::int64_t& BestJ, std::int64_t& BestI);
void LocalBestAvx512(const std::int16_t* A, std::int64_t L1, const std::int16_t* Rb,
                     std::int64_t L2, const REngScor& Scores, std::int64_t Deficit,
                     std::int16_t* Work, std::int64_t& Best, std::int64_t& BestJ,
                     std::int64_t& BestI);
// The first rows of the local pass with a floor, as a strip of Blocks (1..16) vectors per
// diagonal (LocalStripPass).
using TLocalStripFn = void (*)(const std::int16_t* Q, std::int64_t L1, const std::int16_t* R,
                               int Blocks, const REngScor& Scores, int Threshold,
                               std::int64_t& Best, std::int64_t& BestJ, std::int64_t& BestI,
                               std::vector<std::int64_t>& Alive);
void LocalStripSse2(const std::int16_t* Q, std::int64_t L1, const std::int16_t* R, int Blocks,
                    const REngScor& Scores, int Threshold, std::int64_t& Best, std::int64_t& BestJ,
                    std::int64_t& BestI, std::vector<std::int64_t>& Alive);
void LocalStripAvx2(const std::int16_t* Q, std::int64_t L1, const std::int16_t* R, int Blocks,
                    const REngScor& Scores, int Threshold, std::int64_t& Best, std::int64_t& BestJ,
                    std::int64_t& BestI, std::vector<std::int64_t>& Alive);
void LocalStripAvx512(const std::int16_t* Q, std::int64_t L1, const std::int16_t* R, int Blocks,
                      const REngScor& Scores, int Threshold, std::int64_t& Best,
                      std::int64_t& BestJ, std::int64_t& BestI, std::vector<std::int64_t>& Alive);
} // namespace detail

} // namespace sequence::kernel
