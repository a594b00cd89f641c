/*
 * Takes the path of one sample file, finds a reader that recognises it and copies what was read
 * into samples that the importer owns. Load empties the importer, tries the plain sequence, SCF,
 * ABI and GenBank tests in that order, and has NewSample append a sample, already holding the
 * trimming values, for an Assign method to fill. Plain sequence text passes through TMultiFasta
 * first, which cuts it into records. When more than one sample results, MarkMultiRecords gives
 * them distinct file names.
 */
#include "apps/converters/SmplImporter.h"

#include "apps/converters/AbiObj.h"
#include "apps/converters/ScfObj.h"
#include "foundation/ccIO.h"
#include "foundation/clRamLog.h"
#include "oldlib/OldRoutines.h"
#include "platform/Assert.h"
#include "platform/CodePage.h"
#include "platform/RegularFile.h"
#include "platform/TextLines.h"
#include "sequence/ParseGenBankMulti.h"
#include "sequence/QuarnDNA.h"

#include <cctype>
#include <filesystem>

namespace converters {

namespace {

const char* const CrLf = "\r\n";

std::string Upper(std::string text) {
  // toupper is undefined for negative values; the cast keeps the bytes above 127 of UTF-8 text in
  // range where char is signed.
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A '>' anywhere in the line makes it a header, not just one at the start.
bool IsHeader(const std::string& line) { return line.find('>') != std::string::npos; }

} // namespace

bool TMultiFasta::LoadFromFile(const std::string& FileName) {
  Records.clear();
  Log.Clear();
  const oldlib::TSeqFileType type = oldlib::SeqFileTypeOf(FileName);
  std::error_code ec;
  if (type == oldlib::sfNone || !std::filesystem::is_regular_file(FileName, ec)) {
    Log.AddError(std::string("The file does not exist or it is not valid!") + CrLf + FileName);
    return false;
  }
  std::string bytes;
  if (!foundation::ReadWholeFile(FileName, bytes)) {
    Log.AddError(std::string(foundation::kUnreadableFile) + CrLf + FileName);
    return false;
  }
  // A chromatogram or a program renamed .fasta is no sequence: its bytes are not read as letters.
  if (foundation::HoldsNulBytes(bytes)) {
    Log.AddError(std::string(foundation::kBinaryNotText) + CrLf + FileName);
    return false;
  }
  std::vector<std::string> lines = platform::SplitLines(platform::AnsiToUtf8(bytes));
  std::erase_if(lines, [](const std::string& l) { return l.empty(); });
  size_t i = 0;
  // Each pass takes at least one line, a header or a body line, so the loop ends. The lines ">a",
  // "AC", "GT", ">b" give the first record the body "ACGT"; the second has no body and is dropped
  // with an error in the log. Text ahead of the first header becomes a record with a generated
  // comment.
  while (i < lines.size()) {
    auto record = std::make_unique<oldlib::TSimpleSeqObj>();
    record->FileName = FileName;
    record->FileType = type;
    std::string header;
    if (IsHeader(lines[i])) header = lines[i++];
    std::string body;
    for (; i < lines.size() && !IsHeader(lines[i]); ++i)
      body += lines[i];
    record->SetBases(oldlib::FilterBases(Upper(body)));
    if (header.empty())
      record->GenerateComment();
    else
      record->SetComment(header);
    if (record->NoOfBases() == 0) {
      Log.AddError("File is empty! " + FileName);
      continue;
    }
    Records.push_back(std::move(record));
  }
  return !Records.empty();
}

// The reference stays valid while further samples are added, since the vector holds pointers, but
// ends with Clear and so with the next Load.
TCubObj& TSmplImporter::Sample(int Index) {
  platform::Assert(Index >= 0 && Index < Count(),
                   "TSmplImporter.Sample - Index:" + std::to_string(Index));
  return *FSamples[size_t(Index)];
}

void TSmplImporter::Clear() {
  FSamples.clear();
  Multi = false;
  Log.Clear();
}

// The trimming values are copied here, so they must be set before Load; a later change does not
// reach existing samples.
TCubObj& TSmplImporter::NewSample() {
  auto sample = std::make_unique<TCubObj>();
  sample->EngTrim = sequence::REngTrim{GoodBasesNr, WindLength, GoodQVTresh};
  FSamples.push_back(std::move(sample));
  return *FSamples.back();
}

bool TSmplImporter::Load(const std::string& FileName) {
  Clear();
  std::error_code ec;
  if (!std::filesystem::exists(FileName, ec)) {
    Log.AddError("File does not exist: " + FileName);
    return false;
  }
  // A folder or a pipe is refused by what it is (a pipe would block the reader).
  if (const std::string kind = platform::NotRegularFileReason(FileName); !kind.empty()) {
    Log.AddError(kind + CrLf + FileName);
    return false;
  }
  bool result = false;
  // The first test that matches decides: when its reader fails, the remaining ones are not tried.
  if (oldlib::SeqFileTypeOf(FileName) != oldlib::sfNone) {
    TMultiFasta fasta;
    result = fasta.LoadFromFile(FileName);
    for (const auto& record : fasta.Records)
      NewSample().AssignSeq(*record);
    if (!result) Log.Assign(fasta.Log);
  } else if (sequence::IsScfFile(FileName)) {
    TScfObj scf;
    result = scf.LoadFromFile(FileName);
    if (result) NewSample().AssignScf(scf);
    Log.Assign(scf.Log);
  } else if (sequence::IsAbiFile(FileName)) {
    TAbiObj abi;
    result = abi.LoadFromFile(FileName, false);
    // Each line loses its first three characters before it is logged again, so it must have at
    // least three: substr throws on a shorter one.
    if (!result) {
      // A failed load says why in the run log.
      for (const std::string& line : abi.Log.Lines())
        Log.AddError(line.substr(3));
    } else if (abi.Set1.UsableCount() == 0) {
      // A sample needs at least one base with its position and quality.
      Log.AddError("This ABI file holds no bases: " + FileName);
      result = false;
    } else {
      // Set 1 is the base set whose usable bases were counted just above.
      NewSample().AssignAbi(abi, 1);
    }
  } else if (sequence::IsGenBankFile(FileName)) {
    // Declared before the reader, which holds its address, so that it is destroyed after it.
    foundation::TRamLog gbkLog;
    sequence::TMultiGbk gbk(&gbkLog);
    result = gbk.LoadFromFile(FileName);
    for (int r = 0; r < gbk.Count(); ++r) {
      sequence::TGbkObj& bank = gbk.getBank(r);
      // A record without bases (a protein entry without its sequence, a damaged ORIGIN) is no
      // sample; the other records still are.
      if (bank.Bases().empty()) {
        Log.AddWarn("Record " + std::to_string(r + 1) + " holds no bases: " + FileName);
        continue;
      }
      TCubObj& sample = NewSample();
      sample.AssignGbk(bank);
      sample.FileName = FileName; // the records are named after the file below
    }
    if (!result)
      for (const std::string& line : gbkLog.Lines())
        Log.AddError(foundation::TRamLog::TextOfRawLine(line));
    else if (Count() == 0) {
      Log.AddError("File is empty! " + FileName);
      result = false;
    }
  } else {
    Log.AddError(std::string("Unsupported file!") + CrLf + FileName);
  }
  // Counts the samples kept, not the records read: a GenBank file of two records, one without
  // bases, keeps its plain name.
  Multi = Count() > 1;
  if (result && Multi) MarkMultiRecords();
  return result;
}

// Changes the names held in the samples, not files on disk. Two samples from "/d/x.gbk" become
// "/d/x_Multi_0.gbk" and "/d/x_Multi_1.gbk". The index is the sample's position, so a skipped
// record leaves no gap. A second call would add a second suffix.
void TSmplImporter::MarkMultiRecords() {
  for (int i = 0; i < Count(); ++i) {
    TCubObj& sample = *FSamples[size_t(i)];
    const std::filesystem::path path(sample.FileName);
    sample.FileName = (path.parent_path() / (oldlib::ExtractOnlyName(sample.FileName) + "_Multi_" +
                                             std::to_string(i) + path.extension().string()))
                          .string();
    sample.IsMultiPart = true;
  }
}

} // namespace converters
