#include "sequence/AlignKernel.h"

#include "sequence/AlignKernelPass.h"
#include "sequence/AlignKernelSimd.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <new>

namespace sequence::kernel {

namespace {

// One lane, no vector instructions: the fallback for processors without SSE4.1.
struct ScalarOps {
  using T = std::int32_t;
  using V = std::int32_t;
  using M = bool;
  static constexpr int Lanes = 1;
  static constexpr bool ShiftInRegisters = true;
  static V Load(const T* p) { return *p; }
  static void Store(T* p, V v) { *p = v; }
  static V Set1(int x) { return x; }
  static V Add(V a, V b) { return a + b; }
  static V Max(V a, V b) { return a > b ? a : b; }
  static V MatchScore8(const std::uint8_t* a, const std::uint8_t* b, V match, V nonMatch) {
    return *a == *b ? match : nonMatch;
  }
  static V Shift1(V last, V) { return last; }
  static V SetLane(V, int, V x) { return x; }
  static M CmpGt(V a, V b) { return a > b; }
  static M CmpLe(V a, V b) { return a <= b; }
  static void Bits2(M a, M b, std::uint32_t& bitsA, std::uint32_t& bitsB) {
    bitsA = a;
    bitsB = b;
  }
  static bool AnyGe(V a, V b) { return a >= b; }
  static std::uint32_t GeBits(V a, V b) { return a >= b; }
  static std::uint32_t ReachBits(V a, V b) { return a >= b; }
};

} // namespace

void RunPassScalar(TPass<std::int32_t>& p) { RunPassT<ScalarOps>(p); }

namespace {

// Matrices up to SingleBlockCells cells keep all direction bits (4 MB by default); larger ones
// are traced back from checkpoints a block of diagonals at a time.
TBlocking GBlocking;
// Room before and after every array for the lanes of a diagonal's first and last vectors (at
// least the widest vector's lanes).
constexpr std::int64_t Pad = 64;
// Letters of the padding: never equal to each other, so that lanes outside the matrix gain no
// matches.
constexpr std::uint8_t PadLetter1 = 0x00, PadLetter2 = 0xFF;

std::atomic<TIsa> GActiveIsa{BestIsa()};

// A grow-only array whose contents are not initialised: kept between calls of one thread so
// that the kernels neither allocate nor zero-fill on every alignment. Its start is aligned to a
// cache line, so that vectors at aligned indexes never straddle two lines.
template <class T> class TBuffer {
public:
  T* Get(std::int64_t count) {
    if (count > FCapacity) {
      FData.reset();
      FCapacity = 0;
      FData.reset(new T[std::size_t(count + LineElements)]);
      FCapacity = count;
    }
    const auto address = reinterpret_cast<std::uintptr_t>(FData.get());
    return FData.get() + (LineBytes - address % LineBytes) % LineBytes / sizeof(T);
  }
  std::uint64_t Bytes() const { return std::uint64_t(FCapacity) * sizeof(T); }
  void Release() {
    FData.reset();
    FCapacity = 0;
  }

private:
  static constexpr std::uintptr_t LineBytes = 64;
  static constexpr std::int64_t LineElements = std::int64_t(LineBytes / sizeof(T));
  std::unique_ptr<T[]> FData;
  std::int64_t FCapacity = 0;
};

template <class T> struct TLaneBuffers { TBuffer<T> Buf, Ck; };

struct TWorkspace {
  TLaneBuffers<std::int16_t> W16;
  TLaneBuffers<std::int32_t> W32;
  TBuffer<std::uint8_t> A, Rb;
  TBuffer<std::uint64_t> Dirs;

  // What a thread keeps between calls stays small; a huge alignment gives its memory back.
  void Trim() {
    constexpr std::uint64_t keep = std::uint64_t(64) << 20;
    const std::uint64_t total = W16.Buf.Bytes() + W16.Ck.Bytes() + W32.Buf.Bytes() +
                                W32.Ck.Bytes() + A.Bytes() + Rb.Bytes() + Dirs.Bytes();
    if (total <= keep) return;
    *this = TWorkspace();
  }
};

thread_local TWorkspace GWorkspace;

template <class T> using TRunFn = void (*)(TPass<T>&);

// The pass of the instruction set for lanes of T; Scalar gives the scalar pass, which exists
// for 32-bit lanes only (16-bit lanes are never chosen without SIMD).
template <class T> TRunFn<T> RunFor(TIsa isa, TRunFn<T> scalar) {
  switch (isa) {
  case TIsa::Avx512:
    return static_cast<TRunFn<T>>(RunPassAvx512);
  case TIsa::Avx2:
    return static_cast<TRunFn<T>>(RunPassAvx2);
  case TIsa::Sse41:
    return static_cast<TRunFn<T>>(RunPassSse41);
  case TIsa::Scalar:
    break;
  }
  return scalar;
}

int LanesOf(TIsa isa, bool narrow) {
  switch (isa) {
  case TIsa::Avx512:
    return narrow ? 32 : 16;
  case TIsa::Avx2:
    return narrow ? 16 : 8;
  case TIsa::Sse41:
    return narrow ? 8 : 4;
  case TIsa::Scalar:
    break;
  }
  return 1;
}

// Largest magnitude any stored score or compared candidate can reach (one more for the
// "minus one" of the tie tests). Paths gain at most max(0, Match, NonMatch) per diagonal step
// when gaps cost; otherwise every step may gain the largest score. The passes store scores with
// the gap score added and keep the letters' scores less the gap score: room for both.
long double ScoreMagnitude(bool subString, std::int64_t L1, std::int64_t L2, const REngScor& s) {
  const long double m = s.Match, x = s.NonMatch, g = s.GapOpen;
  const long double gain = std::max({0.0L, m, x});
  const long double loss = std::min({0.0L, m, x});
  const long double room = std::fabs(m) + std::fabs(x) + 2 * std::fabs(g);
  if (g > 0) {
    const long double largest = std::max({std::fabs(m), std::fabs(x), std::fabs(g)});
    return (L1 + L2 + 2) * largest + 1 + room;
  }
  if (!subString) return std::max((std::min(L1, L2) + 1) * gain, -std::min(loss, g)) + room;
  return std::max((L2 + 1) * gain, -((L2 + 2) * g + loss - 1)) + room;
}

// Runs the passes of one alignment with lanes of type T and answers direction queries,
// recomputing blocks of diagonals from checkpoints when the matrix is large.
template <class T> class TDiagonalEngine {
public:
  TDiagonalEngine(TLaneBuffers<T>& buffers, TRunFn<T> run, int lanes, bool rowsInLanes,
                  bool subString, const std::string& seq1, const std::string& seq2,
                  const REngScor& scores)
      : FBuffers(buffers), FRun(run), FLanes(lanes), FL1(std::int64_t(seq1.size())),
        FL2(std::int64_t(seq2.size())), FSeq1(seq1), FSeq2(seq2) {
    FBase.SubString = subString;
    FBase.L1 = FL1;
    FBase.L2 = FL2;
    FBase.Match = scores.Match;
    FBase.NonMatch = scores.NonMatch;
    FBase.GapOpen = scores.GapOpen;
    FDMax = FL1 + FL2;
    const TBlocking blocking = GBlocking;
    FSingleBlock = FL1 * FL2 <= blocking.SingleBlockCells;
    // Checkpoints and one block's direction bits take about the same memory at this size.
    FK = FSingleBlock ? FDMax
         : blocking.BlockDiagonals >= 3
             ? blocking.BlockDiagonals
             : std::max<std::int64_t>(256, std::int64_t(4 * std::sqrt(double(FDMax))));
    FCkStride = std::min(FL1, FL2) + 1;
    // Whole diagonals in registers, a strip of rows at a time: when one strip holds every row,
    // or when the first sequence is long enough for the diagonals at either end of each strip
    // not to matter.
    if (FSingleBlock && rowsInLanes) {
      const std::int64_t vectors = (FL2 + FLanes - 1) / FLanes;
      if (vectors <= MaxRowBlocks)
        FRowBlocks = int(vectors);
      else if (FL1 >= MaxRowBlocks * FLanes)
        FRowBlocks = MaxRowBlocks;
      FStripRows = std::int64_t(FRowBlocks) * FLanes;
      FStripShift = std::countr_zero(std::uint64_t(MaxRowBlocks * FLanes));
    }
    FBufStride = (Pad + FL1 + 1 + Pad + 63) & ~std::int64_t(63);
  }

  // Bytes of work memory this alignment needs.
  std::uint64_t BytesNeeded() const {
    const std::uint64_t lanes = std::uint64_t(FBufStride) * 3;
    const std::uint64_t letters = std::uint64_t(FL1 + FL2 + 4 * Pad);
    std::uint64_t ck = 0, words = 0;
    if (FRowBlocks > 0) {
      words = std::uint64_t(Strips() * StripDiagonals() * RowDirStride());
      return std::uint64_t(RowColumnsSize() + RowRowsSize()) + words * 8 +
             std::uint64_t(Strips() > 1 ? AboveVectors() * FLanes : 0) * sizeof(T);
    }
    if (FSingleBlock) {
      words = std::uint64_t(FDMax - 1) * MaxDiagonalWords();
    } else {
      ck = std::uint64_t(CkSlots()) * FCkStride;
      words = std::uint64_t(FK) * MaxDiagonalWords();
    }
    return (lanes + ck) * sizeof(T) + letters + words * 8;
  }

  // Allocates (may throw std::bad_alloc) and computes the end cell.
  void Run(TWorkspace& ws) {
    if (FRowBlocks > 0) return RunWithRowLanes(ws);
    // Every diagonal has the room of the widest one.
    FDirStride = MaxDiagonalWords();
    const std::int64_t words = (FSingleBlock ? FDMax - 1 : FK) * FDirStride;
    FDirs = ws.Dirs.Get(words);
    std::uint8_t* a = ws.A.Get(FL1 + 2 * Pad) + Pad;
    std::uint8_t* rb = ws.Rb.Get(FL2 + 2 * Pad) + Pad;
    T* buf = FBuffers.Buf.Get(3 * FBufStride);
    // Three diagonals only: what lanes outside the matrix read stays defined.
    std::fill(buf, buf + 3 * FBufStride, T(0));
    std::fill(a - Pad, a + 1, PadLetter1);
    std::memcpy(a + 1, FSeq1.data(), std::size_t(FL1));
    std::fill(a + FL1 + 1, a + FL1 + Pad, PadLetter1);
    std::fill(rb - Pad, rb + 1, PadLetter2);
    std::reverse_copy(FSeq2.begin(), FSeq2.end(), rb + 1);
    std::fill(rb + FL2 + 1, rb + FL2 + Pad, PadLetter2);
    FBase.A = a;
    FBase.Rb = rb;
    for (int k = 0; k < 3; ++k)
      FBase.Buf[k] = buf + k * FBufStride + Pad;
    if (!FSingleBlock) FCk = FBuffers.Ck.Get(CkSlots() * FCkStride);

    TPass<T> p = FBase;
    p.DFrom = 2;
    p.DTo = FDMax;
    p.TrackBest = true;
    InitBorders();
    if (FSingleBlock) {
      p.StoreDirs = true;
      SetDirs(p);
    } else {
      p.CkEvery = FK;
      p.Ck = FCk;
      p.CkStride = FCkStride;
    }
    RunKeepingBest(p);
    if (FSingleBlock) {
      FBlockLo = 2;
      FBlockHi = FDMax;
    }
  }

  // The whole pass, which also finds the best cell.
  void RunKeepingBest(TPass<T>& p) {
    FRun(p);
    FHaveBest = p.HaveBest;
    FBest = p.Best;
    FBestJ = p.BestJ;
    FBestI = p.BestI;
  }

  // The pass with rows in lanes: letters only, no score buffers.
  void RunWithRowLanes(TWorkspace& ws) {
    const std::int64_t pad = RowColumnsPad(), rowsEnd = RowRowsSize();
    FDirStride = RowDirStride();
    FDirs = ws.Dirs.Get(Strips() * StripDiagonals() * FDirStride);
    std::uint8_t* columns = ws.A.Get(RowColumnsSize()) + pad;
    std::uint8_t* rows = ws.Rb.Get(rowsEnd);
    std::fill(columns - pad, columns + 1, PadLetter1);
    std::reverse_copy(FSeq1.begin(), FSeq1.end(), columns + 1);
    std::fill(columns + FL1 + 1, columns + FL1 + pad, PadLetter1);
    std::memcpy(rows, FSeq2.data(), std::size_t(FL2));
    std::fill(rows + FL2, rows + rowsEnd, PadLetter2);
    TPass<T> p = FBase;
    p.RowBlocks = FRowBlocks;
    p.Columns = columns;
    p.Rows = rows;
    if (Strips() > 1) {
      p.Above = FBuffers.Buf.Get(AboveVectors() * FLanes);
      // Never stored, read for cells past L1 only: defined values all the same.
      std::fill(p.Above + (FL1 + FStripRows + 1) * FLanes, p.Above + AboveVectors() * FLanes, T(0));
    }
    p.DFrom = 2;
    p.DTo = FDMax;
    p.StoreDirs = true;
    p.TrackBest = true;
    p.Dirs = FDirs;
    p.DirStride = FDirStride;
    RunKeepingBest(p);
    FBlockLo = 2;
    FBlockHi = FDMax;
  }

  // Direction bits of the pass with rows in lanes, read without the engine (all in one block).
  struct TRowDirs {
    const std::uint64_t* Dirs;
    std::int64_t Stride, StripDiagonals;
    int Shift, Lanes;
    // As DirBits.
    [[gnu::always_inline]] unsigned operator()(std::int64_t j, std::int64_t i) const {
      // Strip s (only the last can have fewer rows), row r in it, local diagonal i + r.
      const std::int64_t s = (j - 1) >> Shift, r = j - (s << Shift);
      const std::int64_t bit = DirBit(r - 1, Lanes);
      const std::uint64_t word =
          Dirs[(s * StripDiagonals + i + r - 2) * Stride + (bit >> 6)] >> (bit & 63);
      const unsigned up = unsigned(word & 1);
      return up | (unsigned(word >> Lanes) & ~up & 1) << 1;
    }
  };
  bool RowsInLanes() const { return FRowBlocks > 0; }
  TRowDirs RowDirs() const {
    return {FDirs, FDirStride, StripDiagonals(), FStripShift, int(FLanes)};
  }

  bool HaveBest() const { return FHaveBest; }
  std::int64_t Best() const { return FBest; }
  std::int64_t BestJ() const { return FBestJ; }
  std::int64_t BestI() const { return FBestI; }

  enum TDir { dirDiag, dirUp, dirLeft };

  // Direction of cell (j, i), i and j >= 1, on or before the end cell's diagonal.
  enum : unsigned { bitUp = 1, bitLeft = 2 };
  [[gnu::always_inline]] TDir Dir(std::int64_t j, std::int64_t i) {
    const unsigned bits = DirBits(j, i);
    return bits & bitUp ? dirUp : bits & bitLeft ? dirLeft : dirDiag;
  }
  // The same as bitUp and bitLeft; never both.
  [[gnu::always_inline]] unsigned DirBits(std::int64_t j, std::int64_t i) {
    const std::int64_t d = i + j;
    if (d < FBlockLo || d > FBlockHi) LoadBlock((d - 1) / FK);
    if (FRowBlocks > 0) return RowDirs()(j, i);
    const std::int64_t bit = DirBit(i - FirstLane(d, FL2, FLanes), FLanes);
    const std::uint64_t word = FDirs[(d - FBlockLo) * FDirStride + (bit >> 6)] >> (bit & 63);
    const unsigned up = unsigned(word & 1);
    return up | (unsigned(word >> FLanes) & ~up & 1) << 1;
  }

private:
  // Words of direction bits of the widest diagonal: whole vectors, rounded up to 64 bits.
  std::int64_t MaxDiagonalWords() const {
    return (2 * (RoundToLanes(std::min(FL1, FL2)) + FLanes) + 63) >> 6;
  }
  // Lanes are a power of two.
  std::int64_t RoundToLanes(std::int64_t count) const {
    return (count + FLanes - 1) & ~std::int64_t(FLanes - 1);
  }
  std::int64_t Strips() const { return (FL2 + FStripRows - 1) / FStripRows; }
  std::int64_t StripDiagonals() const { return FL1 + FStripRows - 1; }
  // A strip's last row for the next: stored up to diagonal L1 + FStripRows, read up to
  // L1 + 2 * FStripRows - 1 (past L1 only for cells past L1).
  std::int64_t AboveVectors() const { return FL1 + 2 * FStripRows; }
  std::int64_t RowDirStride() const { return (2 * FStripRows + 63) >> 6; }
  // Letters of the pass with rows in lanes: the first sequence with a strip and a vector on
  // either side, the second to a vector past its last strip.
  std::int64_t RowColumnsPad() const { return FStripRows + Pad; }
  std::int64_t RowColumnsSize() const { return FL1 + 2 * RowColumnsPad(); }
  std::int64_t RowRowsSize() const { return Strips() * FStripRows + Pad; }
  std::int64_t CkSlots() const { return 2 * ((FDMax + 1) / FK) + 2; }

  void SetDirs(TPass<T>& p) {
    p.Dirs = FDirs;
    p.DirStride = MaxDiagonalWords();
  }

  // Diagonals 0 and 1: the corner and the first cells of row 0 and column 0.
  // Stored scores hold the gap score added (see the pass).
  void InitBorders() {
    const T gap = T(FBase.GapOpen);
    FBase.Buf[0][0] = gap;
    FBase.Buf[1][0] = FBase.SubString ? T(gap + gap) : gap;
    FBase.Buf[1][1] = gap;
  }

  void RestoreCheckpoint(std::int64_t slot, std::int64_t d) {
    const std::int64_t base = std::max<std::int64_t>(0, d - FL2), top = std::min(FL1, d);
    std::copy(FCk + slot * FCkStride, FCk + slot * FCkStride + (top - base + 1),
              FBase.Buf[d % 3] + base);
  }

  void LoadBlock(std::int64_t block) {
    TPass<T> p = FBase;
    p.DFrom = std::max<std::int64_t>(2, block * FK + 1);
    p.DTo = std::min(FDMax, (block + 1) * FK);
    if (block == 0) {
      InitBorders();
    } else {
      RestoreCheckpoint(2 * block - 2, block * FK - 1);
      RestoreCheckpoint(2 * block - 1, block * FK);
    }
    p.StoreDirs = true;
    SetDirs(p);
    FRun(p);
    FBlockLo = p.DFrom;
    FBlockHi = p.DTo;
  }

  TLaneBuffers<T>& FBuffers;
  TRunFn<T> FRun;
  int FLanes;
  std::int64_t FL1, FL2, FDMax, FK, FCkStride, FBufStride;
  const std::string& FSeq1;
  const std::string& FSeq2;
  bool FSingleBlock;
  int FRowBlocks = 0, FStripShift = 0;
  std::int64_t FStripRows = 0;
  TPass<T> FBase;
  std::uint64_t* FDirs = nullptr;
  std::int64_t FDirStride = 0;
  T* FCk = nullptr;
  std::int64_t FBlockLo = 1, FBlockHi = 0;
  bool FHaveBest = false;
  std::int64_t FBest = 0, FBestJ = 0, FBestI = 0;
};

// Runs the engine; false, with the bytes it wanted, when its memory cannot be had.
template <class T> bool RunEngine(TDiagonalEngine<T>& engine, std::uint64_t& bytesNeeded) {
  try {
    engine.Run(GWorkspace);
  } catch (const std::bad_alloc&) {
    GWorkspace.Trim();
    bytesNeeded = engine.BytesNeeded();
    return false;
  }
  return true;
}

template <class T>
TOutcome LocalWith(TLaneBuffers<T>& buffers, TRunFn<T> run, int lanes, bool rowsInLanes,
                   const std::string& seq1, const std::string& seq2, const REngScor& scores,
                   TLocalResult& result) {
  TDiagonalEngine<T> engine(buffers, run, lanes, rowsInLanes, false, seq1, seq2, scores);
  if (!RunEngine(engine, result.BytesNeeded)) return TOutcome::NoMemory;
  using TEngine = TDiagonalEngine<T>;
  std::int64_t j = std::int64_t(seq2.size()), i = std::int64_t(seq1.size());
  std::int64_t score = 0;
  if (engine.HaveBest()) {
    j = engine.BestJ();
    i = engine.BestI();
    score = engine.Best();
  }
  result.End1 = int(i);
  result.End2 = int(j);
  // The path is written from its end backwards into strings long enough for any path.
  std::string& out1 = result.Aligned1;
  std::string& out2 = result.Aligned2;
  const std::size_t longest = std::size_t(i + j);
  out1.resize(longest);
  out2.resize(longest);
  char* const p1 = out1.data();
  char* const p2 = out2.data();
  std::size_t at = longest;
  // Locals: the strings written cannot make the compiler read these again at every step.
  const char* const s1 = seq1.data();
  const char* const s2 = seq2.data();
  const std::int64_t match = scores.Match, nonMatch = scores.NonMatch, gap = scores.GapOpen;
  // The scores along the path are recovered from the end score step by step, so the trace stops
  // exactly where the matrix holds 0.
  // Diagonal steps, the most frequent by far on similar sequences, take a predicted branch, so
  // that the next step's load need not wait for this one's; the others are written without
  // branches.
  auto trace = [&](auto dirBits) __attribute__((always_inline)) {
    while (j >= 1 && i >= 1 && score != 0) {
      --at;
      const unsigned dir = dirBits(j, i);
      const char c1 = s1[i - 1], c2 = s2[j - 1];
      if (dir == 0) {
        score -= c1 == c2 ? match : nonMatch;
        p1[at] = c1;
        p2[at] = c2;
        --i;
        --j;
        continue;
      }
      const bool up = dir & TEngine::bitUp, left = dir & TEngine::bitLeft;
      score -= gap;
      p1[at] = up ? '-' : c1;
      p2[at] = left ? '-' : c2;
      i -= !up;
      j -= !left;
    }
  };
  if (engine.RowsInLanes())
    trace(engine.RowDirs());
  else
    trace([&](std::int64_t j, std::int64_t i) { return engine.DirBits(j, i); });
  out1.erase(0, at);
  out2.erase(0, at);
  result.Start1 = int(i) + 1;
  result.Start2 = int(j) + 1;
  GWorkspace.Trim();
  return TOutcome::Done;
}

template <class T>
TOutcome SubStringWith(TLaneBuffers<T>& buffers, TRunFn<T> run, int lanes, bool rowsInLanes,
                       const std::string& precontig, const std::string& read,
                       const REngScor& scores, TSubStringResult& result) {
  TDiagonalEngine<T> engine(buffers, run, lanes, rowsInLanes, true, precontig, read, scores);
  if (!RunEngine(engine, result.BytesNeeded)) return TOutcome::NoMemory;
  using TEngine = TDiagonalEngine<T>;
  std::int64_t j = std::int64_t(read.size()), i = engine.BestI();
  std::string& traced = result.Aligned;
  traced.clear();
  traced.reserve(std::size_t(i + j));
  while (j >= 1 && i >= 1) {
    switch (engine.Dir(j, i)) {
    case TEngine::dirLeft:
      traced += '^';
      --i;
      break;
    case TEngine::dirDiag:
      traced += read[j - 1];
      --i;
      --j;
      break;
    case TEngine::dirUp:
      traced += read[j - 1];
      --j;
      break;
    }
  }
  const std::int64_t hanging = j;
  for (; j >= 1; --j)
    traced += read[j - 1];
  std::reverse(traced.begin(), traced.end());
  result.Offset = int(i - hanging);
  GWorkspace.Trim();
  return TOutcome::Done;
}

// Picks the lane width from the score range and runs the alignment on the active instruction set.
template <class TFn16, class TFn32>
TOutcome Dispatch(bool subString, const std::string& seq1, const std::string& seq2,
                  const REngScor& scores, TFn16 with16, TFn32 with32) {
  const TIsa isa = ActiveIsa();
  const long double magnitude =
      ScoreMagnitude(subString, std::int64_t(seq1.size()), std::int64_t(seq2.size()), scores);
  // Rows in lanes need a shift across lanes and registers for a strip of vectors: measured
  // slower with SSE4.1's sixteen 128-bit registers.
  const bool rowsInLanes = isa >= TIsa::Avx2;
  if (isa != TIsa::Scalar && magnitude < 32767)
    return with16(GWorkspace.W16, RunFor<std::int16_t>(isa, nullptr), LanesOf(isa, true),
                  rowsInLanes);
  if (magnitude < 2147483647.0L)
    return with32(GWorkspace.W32, RunFor<std::int32_t>(isa, RunPassScalar), LanesOf(isa, false),
                  rowsInLanes);
  return TOutcome::ScoresTooLarge;
}

} // namespace

TOutcome AlignLocalFast(const std::string& Seq1, const std::string& Seq2, const REngScor& Scores,
                        TLocalResult& Result) {
  auto with = [&](auto& buffers, auto run, int lanes, bool rowsInLanes) {
    return LocalWith(buffers, run, lanes, rowsInLanes, Seq1, Seq2, Scores, Result);
  };
  return Dispatch(false, Seq1, Seq2, Scores, with, with);
}

TOutcome AlignSubStringFast(const std::string& Precontig, const std::string& Read,
                            const REngScor& Scores, TSubStringResult& Result) {
  auto with = [&](auto& buffers, auto run, int lanes, bool rowsInLanes) {
    return SubStringWith(buffers, run, lanes, rowsInLanes, Precontig, Read, Scores, Result);
  };
  return Dispatch(true, Precontig, Read, Scores, with, with);
}

TIsa BestIsa() {
  static const TIsa best = [] {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
        __builtin_cpu_supports("avx512vl"))
      return TIsa::Avx512;
    if (__builtin_cpu_supports("avx2")) return TIsa::Avx2;
    if (__builtin_cpu_supports("sse4.1")) return TIsa::Sse41;
    return TIsa::Scalar;
  }();
  return best;
}

TBlocking Blocking() { return GBlocking; }
void SetBlocking(const TBlocking& Value) { GBlocking = Value; }

TIsa ActiveIsa() { return GActiveIsa.load(std::memory_order_relaxed); }

TIsa SetActiveIsa(TIsa Isa) {
  const TIsa active = std::min(Isa, BestIsa());
  GActiveIsa.store(active, std::memory_order_relaxed);
  return active;
}

const char* IsaName(TIsa Isa) {
  switch (Isa) {
  case TIsa::Avx512:
    return "avx512bw";
  case TIsa::Avx2:
    return "avx2";
  case TIsa::Sse41:
    return "sse4.1";
  case TIsa::Scalar:
    break;
  }
  return "scalar";
}

} // namespace sequence::kernel
