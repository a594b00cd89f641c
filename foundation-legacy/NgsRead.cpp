/*
 * Keeps one read's bases, quality values and clips in step and works out from them which bases
 * count as good. A BuildSample call fills the record; then the clip setters or ApplyTrimEngine
 * narrow the range. Quality and adaptor clips are stored apart and merged only in ClipLeft and
 * ClipRight, on which the good-base count, text and mean rest. Positions are 1-based and
 * inclusive, so QVMX[i] belongs to Bases[i - 1]. NoOfBases must be set before the quality clip
 * setters or the trimming run, because they measure against it.
 */
#include "foundation-legacy/NgsRead.h"

#include "foundation-legacy/FileRoutines.h"
#include "foundation-legacy/NgsTextScan.h"
#include "foundation/ccIO.h"
#include "platform/Assert.h"

#include <algorithm>
#include <cctype>

namespace legacy {

using platform::Assert;

void SetDefaultNgsTrim(REngTrim& EngTrim) {
  EngTrim.GoodBasesNr = 63;
  EngTrim.WindLength = 14;
  EngTrim.GoodQVTresh = 20;
}

// ---- TSample ----

TSample::TSample() { TSample::Clear(); }

void TSample::Clear() {
  // clear() keeps the capacity: the next read of the same reader allocates nothing.
  Bases.clear();
  Name.clear();
  Trimmed = false;
  // Marks the record as unloaded: until a read is filled in, CheckQVSize and NoOfGoodBases raise
  // instead of working on stale data. ParentParser is left alone, so a cleared record still
  // belongs to its reader.
  NoOfBases = -77;
  FClipQualLeft = FClipQualRight = FClipAdaptLeft = FClipAdaptRight = 0;
  QVMX.clear();
}

void TSample::Assign(const TSample& aSample) {
  if (&aSample == this) return;
  Bases = aSample.Bases;
  FClipQualLeft = aSample.FClipQualLeft;
  FClipQualRight = aSample.FClipQualRight;
  FClipAdaptLeft = aSample.FClipAdaptLeft;
  FClipAdaptRight = aSample.FClipAdaptRight;
  Name = aSample.Name;
  NoOfBases = aSample.NoOfBases;
  // The pointer is copied as it is, so the copy refers to the same reader as its source.
  ParentParser = aSample.ParentParser;
  Trimmed = aSample.Trimmed;
  QVMX = aSample.QVMX;
}

int TSample::ClipLeft() const {
  // An unset clip of 0 needs no special case here, since the 1 outweighs it; with an adaptor clip
  // of 5 and a quality clip of 12 the first good base is 12.
  return static_cast<int>(std::max<uint32_t>({1u, FClipAdaptLeft, FClipQualLeft}));
}

int TSample::ClipRight() const {
  const int64_t n = NoOfBases;
  // On this side 0 has to be replaced by the last base, or the minimum below would take "no clip"
  // as "nothing kept". For 100 bases, a quality clip of 80 and no adaptor clip, the result is 80.
  // The final n also caps clips stored beyond the end of the read.
  const int64_t qual = FClipQualRight == 0 ? n : FClipQualRight;
  const int64_t adapt = FClipAdaptRight == 0 ? n : FClipAdaptRight;
  return static_cast<int>(std::min({qual, adapt, n}));
}

void TSample::SetClipAdaptLeft(uint32_t v) {
  FClipAdaptLeft = v == 0 ? 0 : std::max(FClipAdaptLeft, v);
}

void TSample::SetClipAdaptRight(uint32_t v) {
  // Only a tighter clip replaces one already set. A v of 0 is never greater than the unsigned
  // field, so it passes this test and resets the clip.
  if (FClipAdaptRight != 0 && FClipAdaptRight < v) return;
  FClipAdaptRight = v;
}

void TSample::ResetClipAdaptInfo() {
  SetClipAdaptLeft(0);
  SetClipAdaptRight(0);
}

// A right quality clip of 0 means "no clip"; the setters then measure against the last base.
void TSample::SetClipQualLeft(uint32_t v) {
  if (v == 0) {
    FClipQualLeft = 0;
    return;
  }
  // v is the last base cut off, so the clip lands one after it: v = 10 keeps from base 11. The
  // maximum stops a later call from moving the clip outwards again.
  int64_t left = std::max<int64_t>(FClipQualLeft, int64_t(v) + 1);
  const int64_t right = FClipQualRight == 0 ? NoOfBases : FClipQualRight;
  // The left clip stays below the right one: with the right clip at 50, v = 70 gives 49, not 71.
  if (left >= right) left = std::max<int64_t>(right - 1, 1);
  FClipQualLeft = static_cast<uint32_t>(left);
}

void TSample::SetClipQualRight(uint32_t v) {
  if (v == 0) {
    FClipQualRight = 0;
    return;
  }
  const int64_t current = FClipQualRight == 0 ? NoOfBases : FClipQualRight;
  // v is the first base cut off, so v = 90 keeps up to base 89. The signed 64-bit arithmetic keeps
  // the subtraction from wrapping.
  int64_t right = std::max<int64_t>(std::min<int64_t>(current, int64_t(v) - 1), 0);
  if (right < FClipQualLeft) {
    // A right clip that would fall before the left one is put just after it: with the left clip at
    // 50, v = 20 gives 51. When that passes the end of the read, the left clip is set to the last
    // base and ClipRight caps the right one.
    right = int64_t(FClipQualLeft) + 1;
    if (right > NoOfBases) FClipQualLeft = static_cast<uint32_t>(std::max(NoOfBases, 0));
  }
  FClipQualRight = static_cast<uint32_t>(right);
}

// The extra entry is the unused index 0. Values already present stay when the array grows or
// shrinks, and a negative Count leaves that one entry.
void TSample::SetLengthQV(int Count) { QVMX.resize(static_cast<size_t>(std::max(Count, 0)) + 1); }

void TSample::CheckQVSize() const {
  Assert(NoOfBases >= 0 && QVMX.size() == static_cast<size_t>(NoOfBases) + 1,
         "QVMX must hold NoOfBases + 1 values");
}

int TSample::NoOfGoodBases() const {
  const int count = ClipRight() - ClipLeft() + 1;
  // A read that was never loaded is a caller's error; clips that cross (as a file may store
  // them) leave no good base.
  if (NoOfBases < 0) throw platform::EAssertionFailed("NoOfGoodBases is" + std::to_string(count));
  return std::max(count, 0);
}

std::string_view TSample::GoodBasesView() const {
  const int count = NoOfGoodBases();
  if (count == 0) return {};
  const size_t from = static_cast<size_t>(ClipLeft() - 1);
  // Bases may hold fewer characters than NoOfBases claims; substr throws when its start lies past
  // the end, while a count that is too long is just cut.
  if (from >= Bases.size()) return {};
  return std::string_view(Bases).substr(from, static_cast<size_t>(count));
}

std::string TSample::GoodBases() const { return std::string(GoodBasesView()); }

namespace {

// Integer part of Sum / Count, plus 1 when the fraction is 0.51 or more; 0 for a negative mean.
int RoundedMean(int64_t Sum, int64_t Count) {
  if (Count <= 0 || Sum < 0) return 0;
  const int64_t whole = Sum / Count;
  const int64_t rest = Sum % Count;
  // Integer arithmetic keeps the threshold exact: 5 / 2 leaves 1 * 100 < 51 * 2 and stays 2, while
  // 251 / 100 leaves 5100 >= 5100 and becomes 3.
  return static_cast<int>(whole + (rest * 100 >= 51 * Count ? 1 : 0));
}

} // namespace

int TSample::AvQualEntire() const {
  CheckQVSize();
  int64_t sum = 0;
  for (int i = 1; i <= NoOfBases; ++i)
    sum += QVMX[static_cast<size_t>(i)];
  return RoundedMean(sum, NoOfBases);
}

int TSample::AvQualGoodBases() const {
  const int count = NoOfGoodBases();
  if (count == 0) return 0;
  const int from = ClipLeft();
  const int to = ClipRight();
  // Only the highest index used is checked, so unlike AvQualEntire this accepts an array longer
  // than NoOfBases + 1.
  Assert(QVMX.size() > static_cast<size_t>(to), "QVMX must hold NoOfBases + 1 values");
  int64_t sum = 0;
  for (int i = from; i <= to; ++i)
    sum += QVMX[static_cast<size_t>(i)];
  return RoundedMean(sum, count);
}

int TSample::HighestQV() const {
  CheckQVSize();
  int highest = 0;
  for (int i = 1; i <= NoOfBases; ++i)
    highest = std::max<int>(highest, QVMX[static_cast<size_t>(i)]);
  return highest;
}

namespace {

// 1-based position of the first occurrence, 0 when absent (an empty pattern never matches).
size_t FirstPos(std::string_view text, std::string_view pattern) {
  if (pattern.empty()) return 0;
  const size_t p = text.find(pattern);
  return p == std::string_view::npos ? 0 : p + 1;
}

std::string UpperCase(const std::string& text) {
  std::string upper = text;
  for (char& c : upper)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return upper;
}

} // namespace

bool TSample::FindAdaptorLeft(const std::string& AdaptorSeq, bool UseRC, int AdaptorSlack) const {
  // Only the read is folded to upper case; AdaptorSeq is compared as given, so it must come in
  // upper case to match.
  const std::string bases = UpperCase(Bases);
  auto found = [&](std::string_view adaptor) {
    const size_t p = FirstPos(bases, adaptor);
    // AdaptorSlack is the last position at which the adaptor may start: 1 demands the very first
    // base, and 0 matches nothing.
    return p >= 1 && static_cast<int64_t>(p) <= AdaptorSlack;
  };
  if (found(AdaptorSeq)) return true;
  return UseRC && found(sequence::ReverseComplement(AdaptorSeq));
}

bool TSample::FindAdaptorright(const std::string& AdaptorSeq, bool UseRC, int AdaptorSlack) const {
  const std::string bases = UpperCase(Bases);
  auto found = [&](std::string_view adaptor) {
    // Here AdaptorSlack counts the bases allowed after the adaptor. For 100 bases, an adaptor of
    // 10 and a slack of 5 it must start at 86 or later; with a slack of 0 it must start at 91,
    // flush with the end.
    const int64_t start = int64_t(bases.size()) - int64_t(adaptor.size()) - AdaptorSlack + 1;
    const size_t p = FirstPos(bases, adaptor);
    return p >= 1 && static_cast<int64_t>(p) >= start;
  };
  if (found(AdaptorSeq)) return true;
  return UseRC && found(sequence::ReverseComplement(AdaptorSeq));
}

void TSample::ApplyTrimEngine() {
  REngTrim defaults;
  SetDefaultNgsTrim(defaults);
  ApplyTrimEngine(defaults);
}

// A window holds W + 1 values; it qualifies when Good * 100 >= W * P (Need = W * P / 100 good
// bases). The counts slide by one value per step, so a read costs O(N).
void TSample::ApplyTrimEngine(const REngTrim& EngTrim) {
  const int W = EngTrim.WindLength;
  const int P = EngTrim.GoodBasesNr;
  const int T = EngTrim.GoodQVTresh;
  Assert(P >= 1, "GoodBasesNr must be at least 1");
  Assert(W >= 0, "WindLength must not be negative");
  Assert(!QVMX.empty(), "QVMX is empty");
  CheckQVSize();
  const int N = NoOfBases;
  if (N == 0) {
    // Nothing to keep: the clips leave no good base.
    FClipQualLeft = 1;
    // NoOfBases is 0, so ClipRight gives 0 against a ClipLeft of 1, and the count of good bases is
    // 0.
    FClipQualRight = 0;
    Trimmed = true;
    return;
  }
  const int16_t* q = QVMX.data();
  auto good = [&](int i) { return q[i] >= T ? 1 : 0; };
  // Kept multiplied by 100 to avoid a rounded division. The defaults give 14 * 63 = 882, so 9 good
  // values of the 15 in a window qualify (900) and 8 do not (800).
  const int64_t need100 = int64_t(W) * P;

  int f = 1;
  while (f <= N && !good(f))
    ++f;
  int left = 0;
  int right = 0;
  bool stretch = false;
  // Starting at the first good value, a whole window must still fit. A read of W bases or fewer,
  // or one without a good value, goes straight to the fallback below.
  if (f <= N && f <= N - W) {
    int count = 0;
    for (int i = f; i <= f + W; ++i)
      count += good(i);
    for (int s = f;; ++s) {
      if (int64_t(count) * 100 >= need100) {
        left = s;
        stretch = true;
        break;
      }
      // The next window would end at s + 1 + W; stopping here keeps the slide from reading past
      // q[N].
      if (s + 1 > N - W) break;
      count += good(s + W + 1) - good(s);
    }
    if (stretch) {
      // A qualifying window may begin with poor values, so the clip moves on to the first good
      // one.
      while (left < N && !good(left))
        ++left;
      int r = N;
      while (r > 0 && !good(r))
        --r;
      if (r >= W + 1) {
        count = 0;
        for (int i = r - W; i <= r; ++i)
          count += good(i);
        // The mirror of the left scan: e is the last value of the window, which slides towards the
        // start until it qualifies or its first value is base 1.
        for (int e = r;; --e) {
          if (int64_t(count) * 100 >= need100) {
            r = e;
            break;
          }
          if (e - 1 < W + 1) break;
          count += good(e - W - 1) - good(e);
        }
      }
      // The window found may end on poor values; the kept range has to end on a good one.
      while (r > 0 && !good(r))
        --r;
      right = r;
    }
  }
  if (!stretch) {
    // Without a qualifying window the clips keep the last two bases rather than none: 49 to 50 for
    // a read of 50.
    left = N - 1;
    right = N;
  }
  Assert(right >= left, "FClipQualLeft> FClipQualRight");
  // Written directly, not through the setters, so a new run can also widen quality clips set
  // earlier. The adaptor clips stay as they are.
  FClipQualLeft = static_cast<uint32_t>(left);
  FClipQualRight = static_cast<uint32_t>(right);
  Trimmed = true;
}

void TSample::WriteDebugSample(const std::string& FileName) const {
  std::string text = "> " + Name + "\r\n" + Bases + "\r\n";
  for (int i = 1; i <= NoOfBases && static_cast<size_t>(i) < QVMX.size(); ++i)
    text += std::to_string(QVMX[static_cast<size_t>(i)]) + "\r\n";
  StringToFileA(FileName, text, true, true);
}

// ---- TSFFRead ----

TSFFRead::TSFFRead(TParserR* aParent) {
  TSFFRead::Clear();
  ParentParser = aParent;
}

void TSFFRead::Clear() {
  TSample::Clear();
  FlowsPerRead = 0;
  HdrLength = 0;
  FlowValues.clear();
}

// An overload, not an override: a call through a TSample reference copies only the common fields.
// The target keeps its own RStream.
void TSFFRead::Assign(const TSFFRead& Source) {
  // A source without flows, such as one just cleared, is refused before anything is changed.
  Assert(Source.FlowsPerRead != 0, "FlowsPerRead is 0");
  TSample::Assign(Source);
  HdrLength = Source.HdrLength;
  FlowsPerRead = Source.FlowsPerRead;
  ClipAdaptLeftOrig = Source.ClipAdaptLeftOrig;
  ClipAdaptRightOrig = Source.ClipAdaptRightOrig;
  FlowIndex = Source.FlowIndex;
  FlowValues = Source.FlowValues;
}

void TSFFRead::RestoreOriginalClipInfo() {
  // The setters keep a tighter clip that is already set, so the stored values come back exactly
  // only after ResetClipAdaptInfo.
  SetClipAdaptLeft(ClipAdaptLeftOrig);
  SetClipAdaptRight(ClipAdaptRightOrig);
}

// ---- TFastqRead ----

TFastqRead::TFastqRead(TParserR* aParent) {
  Assert(aParent != nullptr, "TFastqRead needs its parent reader");
  ParentParser = aParent;
}

void TFastqRead::Assign(const TSample& aSample) {
  TSample::Assign(aSample);
  // The writer copies the quality text as read, so a copy must carry it too.
  if (auto* fastq = dynamic_cast<const TFastqRead*>(&aSample); fastq && fastq != this)
    QualityStr = fastq->QualityStr;
}

void TFastqRead::BuildSample(const std::string& sName, const std::string& sBases, uint8_t EncOffset,
                             const std::string& sQualStr) {
  uint8_t lowest = 0;
  uint8_t highest = 0;
  BuildSample(std::string_view(sName), std::string_view(sBases), EncOffset,
              std::string_view(sQualStr), lowest, highest);
}

void TFastqRead::BuildSample(std::string_view sName, std::string_view sBases, uint8_t EncOffset,
                             std::string_view sQualStr, uint8_t& LowestChar, uint8_t& HighestChar) {
  Name.assign(sName);
  Bases.assign(sBases);
  QualityStr.assign(sQualStr);
  NoOfBases = static_cast<int>(sBases.size());
  FClipQualLeft = 1;
  FClipQualRight = static_cast<uint32_t>(NoOfBases);
  QVMX.resize(sBases.size() + 1);
  // The two texts may differ in length; the conversion must not read past the shorter one.
  const size_t n = std::min(sBases.size(), sQualStr.size());
  ngs_text::QualityToValues(reinterpret_cast<const uint8_t*>(sQualStr.data()), n, EncOffset,
                            QVMX.data() + 1, LowestChar, HighestChar);
}

uint8_t TFastqRead::GetLowestQV() const {
  uint8_t lowest = 255;
  for (char c : QualityStr)
    lowest = std::min(lowest, static_cast<uint8_t>(c));
  return lowest;
}

// ---- TFastaRead ----

void TFastaRead::BuildSample(std::string_view sName, std::string_view sBases) {
  Name.assign(sName);
  Bases.assign(sBases);
  NoOfBases = static_cast<int>(sBases.size());
  Trimmed = false;
  FClipQualLeft = 1;
  FClipQualRight = static_cast<uint32_t>(NoOfBases);
  // Every entry gets the same placeholder, so CheckQVSize holds and nothing of the previous read
  // remains. At the default threshold of 20 all bases count as good, and trimming leaves a read of
  // 15 or more bases whole.
  QVMX.assign(sBases.size() + 1, 65);
}

void TFastaRead::SaveAsFasta(const std::string& FullName) const {
  StringToFileA(FullName, "> " + Name + "\r\n" + Bases, true, false);
}

void TFastaRead::SaveAsFastaAutoName(const std::string& Folder) const {
  // The read name becomes one file name inside Folder, never a path out of it.
  std::string name = foundation::CorrectFilename(Name, " ");
  // "." and ".." name directories, so they cannot serve as the file's name.
  if (name.empty() || name == "." || name == ".." || name.size() > 255)
    name = foundation::SanitizeFileName(Name);
  SaveAsFasta(Folder + name);
}

} // namespace legacy
