#pragma once
// Local alignment of two base strings (linear gap cost) and the score record shared by every
// pairwise comparison of reads.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace foundation {
class TRamLog;
}

namespace sequence {

// Alignment scores: three signed 32-bit integers, in this order (stored in project files).
struct REngScor {
  std::int32_t Match = 0;    // two equal letters
  std::int32_t NonMatch = 0; // two different letters
  std::int32_t GapOpen = 0;  // every letter set against a gap (a gap of k costs k times this)
  void SetDefaultValues();
};
static_assert(sizeof(REngScor) == 12);

// Page that explains how much memory an alignment needs; named in the memory messages.
inline constexpr const char* AlignMemoryHelpAddress =
    "https://www.quarndesign.com/help/alignment-memory.html";

// Best local alignment of Seq1 (columns) and Seq2 (rows). On success Seq1 and Seq2 become the
// two aligned strings (equal length, '-' at gaps) and Start/End are the 1-based positions of the
// aligned region in the unaligned inputs. False, with an error in the log when one is given,
// when the work memory cannot be had. Upper and lower case letters differ.
bool AlignLocal(std::string& Seq1, std::string& Seq2, int& Start1, int& Start2, int& End1,
                int& End2, const REngScor& Scores, foundation::TRamLog* Log);

// The same alignment by the plain full-matrix kernel (5 bytes per cell); the fast kernel must
// give identical results on every input.
bool AlignLocalExact(std::string& Seq1, std::string& Seq2, int& Start1, int& Start2, int& End1,
                     int& End2, const REngScor& Scores, foundation::TRamLog* Log);

namespace detail {
// Logs the out-of-memory message of an alignment ("Local Align", "Substring Align").
void LogAlignMemoryError(foundation::TRamLog* Log, const char* Prefix, std::uint64_t Bytes);
// Bytes of the plain kernel's matrices (5 per cell), or false when they do not fit 64 bits.
bool PlainMatrixBytes(std::size_t Len1, std::size_t Len2, std::uint64_t& Bytes);
// Internal checks on the inputs of both kernels.
void CheckAlignInput(const std::string& Seq, const char* Name);

// Trace-back directions of the plain kernels.
inline constexpr char DirDiag = '\\';
inline constexpr char DirUp = '|';
inline constexpr char DirLeft = '-';

// Score arithmetic is overflow-checked, as everywhere in the engine.
inline std::int32_t AddChecked(std::int32_t a, std::int32_t b) {
  std::int32_t r;
  if (__builtin_add_overflow(a, b, &r)) throw std::overflow_error("Arithmetic overflow");
  return r;
}

// Score and direction matrices of a plain kernel, (Cols = Len1 + 1) by (Len2 + 1) cells, all 0;
// the first row of directions holds the letters of Seq1, the first column those of Seq2.
struct TPlainMatrix {
  std::size_t Cols = 0;
  std::unique_ptr<std::int32_t[]> S;
  std::unique_ptr<char[]> B;
  // False, with the memory message of Prefix ("Local Align", ...) logged, when they cannot be had.
  bool Allocate(const std::string& Seq1, const std::string& Seq2, foundation::TRamLog* Log,
                const char* Prefix);
};
} // namespace detail

} // namespace sequence
