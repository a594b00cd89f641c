/*
 * Keeps a list of named recognition sequences, stores it as fixed-size records, and uses it to
 * mark or cut those sequences in reads. Entries live in FVectors; BuildActiveLists derives
 * VectorSequences and VectorNames from the active ones, two lists matched by index, with ambiguity
 * codes expanded when AutoExtrapolate is set. Detection and cleaning read the derived lists, so
 * after Add they must be rebuilt before the new entry takes part; LoadFromFile and
 * BuildSampleVectors rebuild them themselves. Saving and SequenceDetectMID work from FVectors,
 * with the codes as entered.
 */
#include "sequence/VectorProcessing.h"

#include "foundation/StreamErrors.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "platform/Assert.h"
#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "sequence/Alignment.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace fs = std::filesystem;

namespace sequence {

namespace {

constexpr size_t kShortStringMax = 255;
// The flag is at byte 0, the name's length byte at 1 with its text in 2 to 256, the value's length
// byte at 257 with its text in 258 to 512: 1 + 256 + 256 = 513 bytes.
constexpr size_t kNameOffset = 1;
constexpr size_t kValueOffset = 257;

// UTF-8 bytes of the form 10xxxxxx continue a character; counting the others counts code points.
bool IsContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// The text cut to Max characters (UTF-8 code points).
std::string CutToChars(std::string_view Text, size_t Max) {
  size_t chars = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (IsContinuationByte(Text[i])) continue;
    // The cut falls before the first byte of character Max + 1, so the last kept character stays
    // whole.
    if (chars++ == Max) return std::string(Text.substr(0, i));
  }
  return std::string(Text);
}

// The 8-bit bytes of a short string. Text that needs the UTF-8 form can take more than one byte
// per character: it is cut on a character boundary so that it fits the 255 bytes.
std::string ShortStringBytes(std::string_view Text) {
  std::string bytes = platform::Utf8ToAnsi(CutToChars(Text, kShortStringMax));
  if (bytes.size() > kShortStringMax) {
    size_t cut = kShortStringMax;
    // bytes[cut] is the first byte dropped. If a two-byte character fills bytes 254 and 255, byte
    // 255 is a continuation, cut steps back to 254 and the whole character goes.
    while (cut > 0 && IsContinuationByte(bytes[cut]))
      --cut;
    bytes.resize(cut);
  }
  return bytes;
}

// Writes just the length byte and the text; the rest of the field keeps what Record held, which is
// zeros when VectorToRecord calls it. Record must already have its full size.
void PutShortString(std::string& Record, size_t Offset, std::string_view Text) {
  const std::string bytes = ShortStringBytes(Text);
  Record[Offset] = static_cast<char>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), Record.begin() + static_cast<std::ptrdiff_t>(Offset + 1));
}

std::string GetShortString(std::string_view Record, size_t Offset) {
  // Without the unsigned cast a length above 127 could turn negative and become a huge size_t.
  const size_t length = static_cast<unsigned char>(Record[Offset]);
  return platform::AnsiToUtf8(Record.substr(Offset + 1, length));
}

// The bases an ambiguity code stands for, in the order their variants are listed; empty for a
// letter that is not an upper-case code.
std::string_view CodeBases(char Code) {
  switch (Code) {
  case 'M':
    return "AC";
  case 'R':
    return "AG";
  case 'W':
    return "AT";
  case 'S':
    return "CG";
  case 'Y':
    return "CT";
  case 'K':
    return "GT";
  case 'V':
    return "ACG";
  case 'H':
    return "ACT";
  case 'D':
    return "AGT";
  case 'B':
    return "CGT";
  case 'X':
  case 'N':
    return "GATC";
  default:
    return {};
  }
}

// The variants of a sequence in the order of its codes, the first code varying slowest; at most
// Max of them. Truncated tells whether some were left out.
std::vector<std::string> Variants(const std::string& Sequence, size_t Max, bool& Truncated) {
  std::vector<size_t> codes;
  for (size_t i = 0; i < Sequence.size(); ++i)
    if (!CodeBases(Sequence[i]).empty()) codes.push_back(i);
  std::vector<size_t> choice(codes.size(), 0);
  std::vector<std::string> out;
  Truncated = false;
  for (;;) {
    std::string variant = Sequence;
    for (size_t k = 0; k < codes.size(); ++k)
      variant[codes[k]] = CodeBases(Sequence[codes[k]])[choice[k]];
    out.push_back(std::move(variant));
    // Odometer: the last code turns fastest.
    size_t k = codes.size();
    // A code that runs past its last base returns to its first and carries to the code before it;
    // k reaches 0 when the first code has wrapped too, which means the list is complete.
    while (k > 0 && ++choice[k - 1] == CodeBases(Sequence[codes[k - 1]]).size()) {
      choice[k - 1] = 0;
      --k;
    }
    if (k == 0) return out;
    // Tested after the completeness check, so a sequence with exactly Max variants is not reported
    // as truncated: six N give 4^6 = 4096 and pass.
    if (out.size() == Max) {
      Truncated = true;
      return out;
    }
  }
}

size_t CodeCount(const std::string& Sequence) {
  return static_cast<size_t>(std::count_if(Sequence.begin(), Sequence.end(),
                                           [](char c) { return !CodeBases(c).empty(); }));
}

// Changes ASCII letters alone and keeps the length, so a position found in the result is valid in
// the original text.
std::string UpperAscii(std::string_view Text) {
  std::string out(Text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

size_t FindNoCase(std::string_view Text, std::string_view Word) {
  return UpperAscii(Text).find(UpperAscii(Word));
}

std::string ReadWholeFile(const fs::path& FileName) {
  std::string bytes;
  if (!foundation::ReadWholeFile(FileName, bytes))
    throw std::runtime_error("Cannot read " + FileName.string());
  return bytes;
}

// Turns the false result of the atomic write into an exception that carries its error text.
void WriteWholeFile(const fs::path& FileName, std::string_view bytes) {
  std::string error;
  if (!platform::WriteFileAtomic(FileName, bytes, &error)) throw foundation::EWriteError(error);
}

} // namespace

std::string VectorToRecord(const TVector& Vector) {
  // The zero fill gives unused text bytes a fixed value, so equal entries produce equal records.
  std::string record(VectorRecordSize, '\0');
  record[0] = Vector.Active ? 1 : 0;
  PutShortString(record, kNameOffset, Vector.Name);
  PutShortString(record, kValueOffset, Vector.Value);
  return record;
}

TVector VectorFromRecord(std::string_view Record) {
  // The fields are read at fixed offsets, so a shorter record would be read past its end.
  platform::Assert(Record.size() == VectorRecordSize,
                   "VectorFromRecord: " + std::to_string(Record.size()) + " bytes");
  TVector vector;
  vector.Active = Record[0] != 0;
  vector.Name = GetShortString(Record, kNameOffset);
  vector.Value = GetShortString(Record, kValueOffset);
  return vector;
}

// Sequence stays upper-cased even when the check fails, and Message is left alone on success. U
// and X are refused here, but Add and LoadFromFile do not run this check, so the list can still
// hold them.
bool CheckVectorSequence(std::string& Sequence, std::string& Message) {
  Sequence = UpperAscii(Sequence);
  if (Sequence.empty()) {
    Message = "The sequence cannot be empty!";
    return false;
  }
  std::string ch;
  const int position = FirstInvalidChar(Sequence, "CGATMRWSYKVHDBN", ch);
  if (position > 0) {
    Message = "The sequence contains the invalid character '" + ch + "' at position " +
              std::to_string(position);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- entries

void TVectorDetector::Clear() {
  FVectors.clear();
  VectorSequences.clear();
  VectorNames.clear();
}

const TVector& TVectorDetector::At(int Position) const {
  platform::Assert(Position >= 0 && Position < Count(), std::to_string(Position));
  return FVectors[static_cast<size_t>(Position)];
}

std::string TVectorDetector::GetName(int Position) const { return At(Position).Name; }

std::string TVectorDetector::GetValue(int Position) const { return At(Position).Value; }

bool TVectorDetector::ItemIsActive(int Position) const { return At(Position).Active; }

// Leaves the active lists as they were. The limit counts characters; text that takes more than 255
// bytes in its 8-bit form is shortened again when the record is written.
void TVectorDetector::Add(const std::string& Name, const std::string& Value, bool Active) {
  FVectors.push_back(
      TVector{Active, CutToChars(Name, kShortStringMax), CutToChars(Value, kShortStringMax)});
}

void TVectorDetector::Add(const TVector& Vector) { Add(Vector.Name, Vector.Value, Vector.Active); }

void TVectorDetector::Warn(const std::string& Message) const {
  if (Log) Log->AddWarn(Message);
}

// ---------------------------------------------------------------- active lists

void TVectorDetector::BuildActiveLists() {
  VectorSequences.clear();
  VectorNames.clear();
  for (const TVector& v : FVectors) {
    if (!v.Active) continue;
    VectorSequences.push_back(v.Value);
    VectorNames.push_back(v.Name);
  }
  if (AutoExtrapolate) ExpandAmbiguityCodes();
}

// Replaces both active lists with their expanded form. Entries with an empty sequence drop out,
// and a name is repeated for each variant so that an index still pairs a sequence with its name.
void TVectorDetector::ExpandAmbiguityCodes() {
  for (std::string& s : VectorSequences)
    for (char& c : s)
      if (c == 'u')
        c = 't';
      else if (c == 'U')
        c = 'T';
  // Expanding one code per pass and appending the variants to the end of the list leaves the
  // sequences without codes in place, followed by the variants of the sequences with one code,
  // then of those with two codes, and so on; each sequence's variants in the order of its codes.
  std::vector<std::string> sequences, names;
  std::vector<std::pair<size_t, size_t>> pending; // (code count, item)
  for (size_t i = 0; i < VectorSequences.size(); ++i) {
    const size_t codes = CodeCount(VectorSequences[i]);
    if (codes > 0) {
      pending.emplace_back(codes, i);
    } else if (!VectorSequences[i].empty()) {
      sequences.push_back(VectorSequences[i]);
      names.push_back(VectorNames[i]);
    }
  }
  // The stable sort keeps entries with the same number of codes in list order, which decides the
  // order in which detection and cleaning try them.
  std::stable_sort(pending.begin(), pending.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [codes, item] : pending) {
    bool truncated = false;
    for (std::string& variant : Variants(VectorSequences[item], MaxVariantsPerVector, truncated)) {
      sequences.push_back(std::move(variant));
      names.push_back(VectorNames[item]);
    }
    if (truncated)
      Warn("The recognition sequence \"" + VectorNames[item] + "\" has more than " +
           std::to_string(MaxVariantsPerVector) + " variants; only the first " +
           std::to_string(MaxVariantsPerVector) + " are used.");
  }
  // The new lists take over only now, because the loops above still read the old ones by item
  // index.
  VectorSequences.swap(sequences);
  VectorNames.swap(names);
}

// ---------------------------------------------------------------- database file

bool TVectorDetector::LoadFromFile(const fs::path& FileName) {
  if (!foundation::FileExistsMsg(FileName))
    throw platform::EAssertionFailed("File does not exist!\r\n" + FileName.string());
  bool complete = true;
  std::ifstream in(FileName, std::ios::binary);
  if (!in) {
    Warn("Cannot open the recognition sequence database " + FileName.string());
    complete = false;
  }
  std::string record(VectorRecordSize, '\0');
  size_t loaded = 0;
  // A file that did not open skips the loop. With 1100 bytes, two records (1026 bytes) load, the
  // third read gets 74, and the result is false with both entries kept.
  while (complete) {
    in.read(record.data(), static_cast<std::streamsize>(VectorRecordSize));
    const auto got = static_cast<size_t>(in.gcount());
    if (got == VectorRecordSize) {
      FVectors.push_back(VectorFromRecord(record));
      ++loaded;
      continue;
    }
    if (got == 0 && !in.bad()) break; // the end of the last record
    complete = false;
    Warn("The recognition sequence database " + FileName.string() +
         (in.bad() ? " could not be read to its end" : " ends with an incomplete record") +
         "; its first " + std::to_string(loaded) + " complete records were loaded.");
  }
  // Runs after a failed read as well, so the records that did load become active.
  BuildActiveLists();
  return complete;
}

void TVectorDetector::SaveToFile(const fs::path& FileName) const {
  std::string bytes;
  bytes.reserve(FVectors.size() * VectorRecordSize);
  for (const TVector& v : FVectors)
    bytes += VectorToRecord(v);
  WriteWholeFile(FileName, bytes);
}

void TVectorDetector::SaveWithBackup(const fs::path& FileName) const {
  std::error_code ec;
  if (fs::is_regular_file(FileName, ec)) {
    fs::path backup = FileName;
    backup += VectorBackupSuffix;
    // The backup is made before the save replaces the file. If reading or copying raises,
    // SaveToFile is not reached and the current file stays as it was.
    const std::string current = ReadWholeFile(FileName);
    // A damaged database would replace the last good copy: the backup then stays as it is.
    if (current.size() % VectorRecordSize == 0)
      WriteWholeFile(backup, current);
    else
      Warn("The damaged recognition sequence database " + FileName.string() +
           " was not copied over its backup.");
  }
  SaveToFile(FileName);
}

void TVectorDetector::BuildSampleVectors(const fs::path& FileName) {
  // Add appends, so the list is emptied first; entries held until now are dropped.
  Clear();
  Add("Degenerated recognition seq", "TCAGAATTACW", false);
  Add("Sample recognition seq", "AGACGAAGTAA", true);
  Add("Sample recognition seq (reverse)", "CAGCGATGACGTGGGCAGAGA", true);
  BuildActiveLists();
  SaveToFile(FileName);
}

// ---------------------------------------------------------------- detection and cleaning

void TVectorDetector::DetectVectors(TBasicSample& Cub) {
  Cub.VectorsClearColor();
  // Positions count from 1. With 100 bases half is 50: a hit starting at 49 marks the left side,
  // one starting at 50 the right.
  const int half = Cub.NoOfBases() / 2;
  // One lookup marks every hit of Text; a later hit replaces an earlier one on the same side.
  const auto lookup = [&](const std::string& Text, const std::string& Name) {
    bool found = false;
    // Resuming one base after the last hit also finds hits that overlap it.
    for (int p = Cub.Search(Text, 1); p > 0; p = Cub.Search(Text, p + 1)) {
      found = true;
      RDetectedVector mark{p, p + static_cast<int>(Text.size()) - 1, Name, Text};
      (p < half ? Cub.Vectors.Left : Cub.Vectors.Right) = std::move(mark);
    }
    return found;
  };
  int found = 0;
  for (size_t k = 0; k < VectorSequences.size(); ++k) {
    // A lookup counts once however many hits it has. The second one that succeeds ends the
    // detection, so list order decides which sequences get marked.
    if (lookup(VectorSequences[k], VectorNames[k]) && ++found >= 2) return;
    if (lookup(ReverseComplement(VectorSequences[k]), VectorNames[k]) && ++found >= 2) return;
  }
}

// A forward hit removes the start of the bases, a reverse-complement hit the end, and each
// sequence searches what the earlier ones left. The reverse is tried only when the forward form is
// absent.
std::string TVectorDetector::CleanVectors(const std::string& Bases, bool KeepVector,
                                          std::string& CleanedVectors) const {
  std::string result = Bases;
  CleanedVectors.clear();
  for (size_t k = 0; k < VectorSequences.size(); ++k) {
    const std::string& sequence = VectorSequences[k];
    if (sequence.empty()) continue;
    const size_t before = result.size();
    if (result.find(sequence) != std::string::npos) {
      const size_t at = FindNoCase(result, sequence);
      // For "ACG" in "GGACGTCC" at is 2: keeping the sequence leaves "ACGTCC", cutting it leaves
      // "TCC".
      result.erase(0, KeepVector ? at : at + sequence.size());
    } else {
      const std::string reverse = ReverseComplement(sequence);
      if (result.find(reverse) != std::string::npos) {
        const size_t at = FindNoCase(result, reverse);
        // Mirror case: for "GTT" in "CCGTTGG" at is 2, which leaves "CCGTT" or "CC".
        result.erase(KeepVector ? at + reverse.size() : at);
      }
    }
    // An unchanged length means nothing was cut, as when a kept sequence already starts the bases,
    // and the name is not listed.
    if (result.size() == before) continue;
    if (!CleanedVectors.empty()) CleanedVectors += ", ";
    CleanedVectors += VectorNames[k];
  }
  return result;
}

std::string TVectorDetector::CleanVectors(const std::string& Bases,
                                          std::string& CleanedVectors) const {
  return CleanVectors(Bases, FKeep, CleanedVectors);
}

std::string TVectorDetector::CleanVectors(const std::string& Bases) const {
  std::string names;
  return CleanVectors(Bases, FKeep, names);
}

int TVectorDetector::SequenceDetectMID(const std::string& Sequence, int ClipLeft) const {
  REngScor scores;
  scores.SetDefaultValues();
  const REngAsm barcode{10, 80, 0}; // word size, identity percent, overlap
  // Turns the 1-based clip into an index; zero and negative clips count as 1.
  const size_t from = static_cast<size_t>(std::max(ClipLeft, 1) - 1);
  for (const TVector& v : FVectors) {
    // Skipping when from lies past the end also keeps substr from throwing. Near the end the piece
    // can be shorter than the entry, yet a match still returns the entry's full length.
    if (!v.Active || v.Value.empty() || from >= Sequence.size()) continue;
    const std::string piece = Sequence.substr(from, v.Value.size());
    if (SequencesOverlap(piece, v.Value, scores, barcode, nullptr))
      return static_cast<int>(v.Value.size());
  }
  return 0;
}

} // namespace sequence
