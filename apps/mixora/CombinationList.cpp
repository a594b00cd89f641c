/*
 * Turns lists of probe groups into a file of 16-bit words and back, checks them against the hit
 * matrix and builds the text exports. Saving runs from the sink messages through the file writer
 * to the byte builder, which refuses a bad list before the disk is touched. Loading takes the
 * matrix first, because the list's column numbers are compared with its column count. Failures
 * travel upwards as an error text beside a false result.
 */
#include "apps/mixora/CombinationList.h"

#include "apps/mixora/DesignFiles.h"
#include "oldlib/OldRoutines.h"
#include "oldlib/OldStrings.h"
#include "platform/AtomicFile.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace mixora {

namespace {

const char* const CrLf = "\r\n";

// Keeps the low 16 bits only, low byte first; this is why the group count is split over two words.
void PutWord(std::string& Bytes, size_t Word) {
  Bytes += char(Word & 0xFF);
  Bytes += char((Word >> 8) & 0xFF);
}

// Index counts words, not bytes, and is not checked here: the caller must know that byte 2 * Index
// + 1 exists.
uint16_t WordAt(const std::string& Bytes, size_t Index) {
  return uint16_t(static_cast<unsigned char>(Bytes[2 * Index]) |
                  (static_cast<unsigned char>(Bytes[2 * Index + 1]) << 8));
}

std::string BaseName(const std::string& FileName) {
  return std::filesystem::path(FileName).filename().string();
}

} // namespace

std::string JoinLines(const std::vector<std::string>& Lines) {
  std::string text;
  for (const std::string& line : Lines)
    text += line + CrLf;
  return text;
}

// The upper count word holds Count >> 8, which reaches 65535 exactly at the limit; one group more
// would wrap it to 0.
std::string CombinationCountError(size_t Count) {
  if (Count <= MaxCombinationGroups) return "";
  return "Too many probe mixes for a combination file: " + std::to_string(Count) + " (at most " +
         std::to_string(MaxCombinationGroups) + ")";
}

std::string CombinationFileBytes(const TCombinationList& List, std::string& Error) {
  Error.clear();
  if (List.Groups.empty()) {
    Error = "No probe mix was found !";
    return "";
  }
  Error = CombinationCountError(List.Groups.size());
  if (!Error.empty()) return "";
  const size_t length = List.Groups.front().size();
  std::string bytes;
  bytes.reserve(2 * (CombinationHeaderWords + List.Groups.size() * length));
  const size_t count = List.Groups.size();
  // A count of 70000 is stored as 273 and 112, and the reader gets it back as 273 * 256 + 112.
  for (size_t word : {size_t(4), size_t(List.Step), count >> 8, count & 255, size_t(List.MaxHit),
                      length, size_t(List.Optimized)})
    PutWord(bytes, word);
  // The seven words above and these 99 make up CombinationHeaderWords, the place where the reader
  // expects the first group.
  bytes.append(2 * 99, '\0');
  for (const TCombinMX& group : List.Groups) {
    // The header stores one length for the whole list and groups have no separators, so a group of
    // another size would shift all groups after it.
    if (group.size() != length) {
      Error = "The probe mixes of a list must all have the same number of probes";
      return "";
    }
    for (uint16_t column : group)
      PutWord(bytes, column);
  }
  return bytes;
}

bool WriteCombinationFile(const TCombinationList& List, const std::string& FileName,
                          std::string& Error, bool* LargeList) {
  const std::string bytes = CombinationFileBytes(List, Error);
  // Accepted lists give at least the header's 212 bytes, so an empty string can only mean a
  // refusal, with Error already set.
  if (bytes.empty()) return false;
  if (LargeList) *LargeList = List.Groups.size() > 100000;
  std::string why;
  if (!platform::WriteFileAtomic(FileName, bytes, &why)) {
    Error = "Cannot write " + FileName + CrLf + why;
    return false;
  }
  return true;
}

bool ReadCombinationFile(TCombinationList& List, std::string& Error, const std::string& FileName) {
  // Cleared before the first check, so that an early return cannot leave groups of a previous
  // list.
  List = TCombinationList{};
  Error.clear();
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FileName, ec)) {
    Error = FileName + CrLf + "File not found!";
    return false;
  }
  std::ifstream in(FileName, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size test comes first because WordAt needs two bytes.
  if (bytes.size() < 2 || WordAt(bytes, 0) != 4) {
    Error = std::string("Invalid file version") + CrLf + FileName;
    return false;
  }
  // An odd last byte is dropped by the division, and words after the last announced group are
  // ignored.
  const size_t words = bytes.size() / 2;
  if (words < CombinationHeaderWords) {
    Error = std::string("The file is shorter than its header") + CrLf + FileName;
    return false;
  }
  const size_t count = size_t(WordAt(bytes, 2)) * 256 + WordAt(bytes, 3);
  const size_t length = WordAt(bytes, 5);
  // Dividing avoids the product count * length, and the test for length 0 must precede it. With
  // 112 words and length 3, (112 - 106) / 3 gives room for 2 groups, so a header announcing 3 is
  // refused. A count of 0 passes and gives an empty list.
  if (count > 0 && (length == 0 || (words - CombinationHeaderWords) / length < count)) {
    Error = "The file holds fewer probe mixes than its header announces (" + std::to_string(count) +
            ")" + CrLf + FileName;
    return false;
  }
  List.Step = WordAt(bytes, 1);
  List.MaxHit = WordAt(bytes, 4);
  List.Optimized = WordAt(bytes, 6);
  List.Groups.assign(count, TCombinMX(length));
  size_t at = CombinationHeaderWords;
  for (TCombinMX& group : List.Groups)
    for (uint16_t& column : group) {
      column = WordAt(bytes, at++);
      if (column == 0) {
        // Only the groups are dropped; Step, MaxHit and Optimized keep the values read from the
        // header.
        List.Groups.clear();
        Error = std::string("Invalid probe number 0 in the list") + CrLf + FileName;
        return false;
      }
    }
  return true;
}

bool SaveCombinationList(const TCombinationList& List, const std::string& FileName,
                         TDesignSink& Sink) {
  Sink.Status("Saving 'combination list' to disk. " + std::to_string(List.Groups.size()) +
              " records. Step " + std::to_string(List.Step));
  std::string error;
  bool large = false;
  if (!WriteCombinationFile(List, FileName, error, &large)) {
    Sink.Log(error, TLogColour::Red);
    Sink.Log("Error saving combinations as " + BaseName(FileName), TLogColour::Red);
    return false;
  }
  // The writer sets the flag before it writes, so it is acted on only here, after success.
  if (large) Sink.Signal(TDesignSignal::LargeList);
  Sink.Status(" Combinations from loop " + std::to_string(List.Step) + " saved as " +
              BaseName(FileName));
  Sink.Signal(TDesignSignal::FilesChanged);
  return true;
}

bool ReadListForMatrix(const TMismatchGrid& Grid, const std::string& FileName,
                       TCombinationList& List, std::string& Error) {
  if (!ReadCombinationFile(List, Error, FileName)) return false;
  // Later steps use these numbers as grid columns. With a ColCount of 11, columns 1 to 10 pass, 0
  // having been refused by the reader; a single column outside discards the whole list.
  for (const TCombinMX& group : List.Groups)
    for (uint16_t column : group)
      if (column >= Grid.ColCount()) {
        Error = "The list names probe " + std::to_string(column) + " but the hit matrix has " +
                std::to_string(Grid.ProbeCount()) + " probes" + CrLf + FileName;
        List.Groups.clear();
        return false;
      }
  return true;
}

bool LoadMatrixAndList(TMismatchGrid& Grid, const std::string& ProjectFolder,
                       const std::string& ListFile, TCombinationList& List, std::string& Error,
                       TDesignSink& Sink) {
  if (!Grid.LoadTable(ProjectFolder + HitMatrixFile, Error)) {
    Error = "Mismatch table 2 cannot be loaded!" + std::string(CrLf) + Error;
    Sink.Log(Error, TLogColour::Red);
    return false;
  }
  // The result can be ignored because the reader clears Error at its start and each failure fills
  // it, so the text alone decides the return value.
  ReadListForMatrix(Grid, ProjectFolder + ListFile, List, Error);
  Sink.Log(Error, TLogColour::Red);
  return Error.empty();
}

// Unlike LoadMatrixAndList, this takes FileName as it stands, without the project folder in front,
// and leaves it to the caller to show Error.
bool LoadCombinations(TMismatchGrid& Grid, const std::string& ProjectFolder,
                      const std::string& FileName, TCombinationList& List, std::string& Error,
                      TDesignSink& Sink) {
  List = TCombinationList{};
  Sink.Status("Loading mismatch table (MismatchTable_Comb.st2)...");
  std::string gridError;
  if (!Grid.LoadTable(ProjectFolder + HitMatrixFile, gridError)) {
    Error = "Mismatch table 2 cannot be loaded!" + std::string(CrLf) + gridError;
    return false;
  }
  Sink.Status("Mismatch table succesfuly loaded from disk.");
  Sink.Status("\r\nLoading combinations. (" + FileName + ")");
  if (!ReadListForMatrix(Grid, FileName, List, Error)) return false;
  // The file format gives all groups one length, so the first speaks for the rest; an empty list
  // has no first group.
  const size_t length = List.Groups.empty() ? 0 : List.Groups.front().size();
  Sink.Log("\r\n\r\n\r\n\r\n\"Combinations file succesfuly loaded from disk. (" + FileName + ")",
           TLogColour::Blue);
  Sink.Log("\r\nSTATISTICS: \r\n Number of probe mixes: " + std::to_string(List.Groups.size()) +
               "\r\n Number of probes in one group: " + std::to_string(length) +
               "\r\n Biggest hit: " + std::to_string(List.MaxHit) + "\r\n Optimizate: " +
               std::to_string(List.Optimized) + "\r\n Step: " + std::to_string(List.Step),
           TLogColour::Green);
  return true;
}

// Probe names come from row 0 of the grid, so the groups' columns must belong to this grid. Deltas
// runs parallel to Groups, and a group beyond its end is printed with a delta of 0.
std::string FinalListText(const TMismatchGrid& Grid, const TArrayOfGroupsOfComb& Groups,
                          const TDeltaTm& Deltas, const std::string& Report) {
  std::vector<std::string> lines{Report, "\r\n\r\n"};
  for (size_t g = 0; g < Groups.size(); ++g) {
    for (uint16_t column : Groups[g])
      lines.push_back(Grid.Cells(column, 0));
    lines.push_back("Delta Tm: " + oldlib::Real2Str(2, g < Deltas.size() ? Deltas[g] : 0));
    lines.push_back(" ");
  }
  return JoinLines(lines);
}

// The existing list constant has no extension, so ".TXT" is added here. Failure is reported
// through the log and the result, without an error text for the caller.
bool SaveFinalList(const TMismatchGrid& Grid, const TArrayOfGroupsOfComb& Groups,
                   const TDeltaTm& Deltas, const std::string& Report,
                   const std::string& ProjectFolder, TDesignSink& Sink) {
  const std::string file = ProjectFolder + FinalListFile + ".TXT";
  if (!oldlib::StringToFile(file, FinalListText(Grid, Groups, Deltas, Report), true)) {
    Sink.Log("Cannot write " + file, TLogColour::Red);
    return false;
  }
  Sink.Log("\r\nCompiled list of probes was saved to disk as \"" + file + "\"", TLogColour::Blue);
  return true;
}

// A group of columns 3 and 12 becomes the line " 3 12"; without groups only the title line
// remains.
std::string CombinationsText(const TArrayOfGroupsOfComb& Groups) {
  std::vector<std::string> lines{
      "List of gropus of probes after the cleaning the crosshybridized ones"};
  for (const TCombinMX& group : Groups) {
    std::string line;
    for (uint16_t column : group)
      line += " " + std::to_string(column);
    lines.push_back(line);
  }
  return JoinLines(lines);
}

} // namespace mixora
