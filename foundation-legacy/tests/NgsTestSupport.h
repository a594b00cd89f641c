#pragma once
// Helpers of the read-format tests: records as comparable text lines, Biopython's view of the
// same files, and a builder of small SFF files.
#include "foundation-legacy/FastaParser.h"
#include "foundation-legacy/NgCube.h"
#include "foundation-legacy/RamLog.h"

#include "platform/testing/TestEnvironment.h"
#include "sequence/tests/CommandTestSupport.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ngs_test {

inline std::string Upper(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// "name TAB BASES TAB q1,q2,..." of a record: all bases, or the good ones (with their values).
inline std::string RecordLine(const legacy::TSample& read, bool goodOnly) {
  int from = 1;
  int to = read.NoOfBases;
  if (goodOnly) {
    from = read.ClipLeft();
    to = from + read.NoOfGoodBases() - 1;
  }
  std::string line = read.Name + "\t" + Upper(read.Bases.substr(from - 1, to - from + 1)) + "\t";
  if (read.HasQualities())
    for (int i = from; i <= to; ++i)
      line += (i > from ? "," : "") + std::to_string(read.QVMX[i]);
  return line;
}

// Reads the whole file; each read as its RecordLine, each refused read as "! " + its message.
inline std::vector<std::string> PassLines(legacy::TParserR& reader, const std::string& file) {
  legacy::TRamLog log;
  reader.Log = &log;
  if (!reader.OpenFile(file)) return {"refused: " + log.GetErrors()};
  std::vector<std::string> lines;
  reader.GoToFirstSample();
  while (!reader.ReadCompleted) {
    try {
      lines.push_back(RecordLine(*reader.ReadNextSample(), false));
    } catch (const legacy::ENgsBadRead& e) {
      lines.push_back("! " + std::string(e.what()));
    }
  }
  return lines;
}

// Every record of a file read through the hub; the encoding is detected unless given.
inline std::vector<std::string> HubRecordLines(const std::filesystem::path& file, bool goodOnly,
                                               legacy::TFastqEncoding encoding,
                                               std::string& error) {
  legacy::TNgCube hub;
  hub.Encoding = encoding;
  std::vector<std::string> lines;
  try {
    if (!hub.OpenFileR(file.string())) {
      error = hub.Log.GetText();
      return lines;
    }
    legacy::TParserR& reader = *hub.ParserR;
    reader.GoToFirstSample();
    while (!reader.ReadCompleted)
      lines.push_back(RecordLine(*reader.ReadNextSample(), goodOnly));
  } catch (const std::exception& e) {
    error = e.what();
  }
  return lines;
}

// The records Biopython reads from each (file, format), in RecordLine's form; one Python run for
// all of them. Text files are read as UTF-8 with their other bytes kept as they are, so that
// names compare byte for byte. Biopython's complaints after the last record (trailing data) are
// left out.
inline std::map<std::pair<std::string, std::string>, std::vector<std::string>>
BiopythonRecordLines(const std::vector<std::pair<std::string, std::string>>& filesAndFormats) {
  const char* script = R"(import io, sys
from Bio import SeqIO
out = io.TextIOWrapper(sys.stdout.buffer, encoding="utf-8", errors="surrogateescape")
with open(sys.argv[1], encoding="utf-8", errors="surrogateescape") as listing:
    args = listing.read().split("\n")
for i in range(0, len(args) - 1, 2):
    f, fmt = args[i], args[i + 1]
    out.write("==\t" + f + "\t" + fmt + "\n")
    try:
        source = f if fmt.startswith("sff") else open(f, encoding="utf-8", errors="surrogateescape")
        for r in SeqIO.parse(source, fmt):
            la = r.letter_annotations
            q = la.get("phred_quality", la.get("solexa_quality", []))
            name = r.id if fmt.startswith("sff") else r.description
            out.write(name + "\t" + str(r.seq).upper() + "\t" + ",".join(map(str, q)) + "\n")
    except Exception as e:
        out.write("!" + str(e).replace("\n", " ") + "\n")
out.flush()
)";
  // The file list goes through a file: a command line has room for a few thousand names only.
  std::string listing;
  for (const auto& [file, format] : filesAndFormats)
    listing += file + "\n" + format + "\n";
  const std::filesystem::path list = testing_support::WriteTestFile("biopython-files.txt", listing);
  // The system's Python, which has Biopython (a test dependency), whatever PATH says.
  const std::string command =
      "/usr/bin/python3 -c '" + std::string(script) + "' '" + list.string() + "' 2>&1";
  const std::string out = command_test::CommandOutput(command);
  std::map<std::pair<std::string, std::string>, std::vector<std::string>> records;
  std::vector<std::string>* current = nullptr;
  size_t start = 0;
  for (size_t nl; (nl = out.find('\n', start)) != std::string::npos; start = nl + 1) {
    const std::string line = out.substr(start, nl - start);
    if (line.rfind("==\t", 0) == 0) {
      const size_t tab = line.find('\t', 3);
      current = &records[{line.substr(3, tab - 3), line.substr(tab + 1)}];
    } else if (current && !line.empty() && line[0] != '!') {
      current->push_back(line);
    }
  }
  return records;
}

// ---- Reads written out and read back ----

// The Biopython format of what a writer makes of the reader's reads: FASTQ in the reader's
// quality encoding (SFF reads: Sanger), FASTA for FASTA reads.
inline std::string BiopythonFormat(const legacy::TParserR& reader) {
  if (dynamic_cast<const legacy::TFasParser*>(&reader)) return "fasta";
  if (const auto* fastq = dynamic_cast<const legacy::TFSQParser*>(&reader)) {
    switch (fastq->Encoding()) {
    case legacy::encSolexa:
    case legacy::encIllumina10:
      return "fastq-solexa";
    case legacy::encIllumina13:
    case legacy::encIllumina15:
      return "fastq-illumina";
    default:
      break;
    }
  }
  return "fastq";
}

struct TWrittenReads {
  std::string file;               // the output
  std::string format;             // Biopython's name of its format
  std::vector<std::string> lines; // RecordLine of every read written
  bool complete = false;          // the pass ran through and the file is in place
  std::string error;              // the reader's or writer's reason when not
  std::string unexpected;         // an escape that is no reader error, or a pass without end
};

// Every read of Input that the reader accepts (refused ones are passed over), written through the
// hub to OutStem + ".fastq" (FASTA reads: ".fasta") in the home folder.
inline TWrittenReads WriteAcceptedReads(const std::filesystem::path& Input,
                                        const std::string& OutStem) {
  TWrittenReads out;
  legacy::TNgCube hub;
  try {
    if (!hub.OpenFileR(Input.string())) {
      out.error = hub.Log.GetErrors();
      return out;
    }
    legacy::TParserR& reader = *hub.ParserR;
    out.format = BiopythonFormat(reader);
    out.file =
        (testing_support::TestHome() / (OutStem + (out.format == "fasta" ? ".fasta" : ".fastq")))
            .string();
    auto writer = hub.OpenFileW(out.file);
    if (!writer) {
      out.error = hub.Log.GetErrors();
      return out;
    }
    reader.GoToFirstSample();
    // Each read takes at least one byte: more passes than bytes is a reader that never ends.
    for (int64_t passes = 0; !reader.ReadCompleted; ++passes) {
      if (passes > reader.FileSize()) {
        out.unexpected = "the reader does not come to an end";
        return out;
      }
      legacy::TSample* read = nullptr;
      try {
        read = reader.ReadNextSample();
      } catch (const legacy::ENgsBadRead&) {
        continue;
      }
      out.lines.push_back(RecordLine(*read, false));
      writer->WriteSample(*read);
    }
    out.complete = writer->Close();
  } catch (const legacy::ENgsError& e) {
    out.error = e.what();
  } catch (const std::exception& e) {
    out.unexpected = e.what();
  }
  return out;
}

// ---- Small SFF files ----

struct SffRead {
  std::string name;
  std::string bases;
  std::vector<uint8_t> qual; // one per base
  uint16_t clipQualLeft = 0;
  uint16_t clipQualRight = 0;
  uint16_t clipAdaptLeft = 0;
  uint16_t clipAdaptRight = 0;
  uint16_t extraHeader = 0; // zero bytes beyond the shortest read header (a multiple of 8)
};

struct SffLayout {
  uint16_t flows = 4;
  std::string key = "TCAG";
  uint8_t version = 1; // last version byte
  uint8_t flowgramCode = 1;
  int indexBefore = -1; // the index stands before this read (reads.size(): after the last)
  uint32_t indexLength = 13;
  int64_t readCount = -1; // the header's count; -1: the number of reads
};

inline void PutBE(std::string& out, uint64_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i)
    out += static_cast<char>(value >> (8 * i));
}

inline void Pad8(std::string& out) {
  while (out.size() % 8 != 0)
    out += '\0';
}

inline std::string SffReadBytes(const SffRead& read, uint16_t flows) {
  std::string out;
  const size_t headerLength = (16 + read.name.size() + 7) / 8 * 8 + read.extraHeader;
  PutBE(out, headerLength, 2);
  PutBE(out, read.name.size(), 2);
  PutBE(out, read.bases.size(), 4);
  PutBE(out, read.clipQualLeft, 2);
  PutBE(out, read.clipQualRight, 2);
  PutBE(out, read.clipAdaptLeft, 2);
  PutBE(out, read.clipAdaptRight, 2);
  out += read.name;
  out.append(headerLength - out.size(), '\0');
  for (uint16_t f = 0; f < flows; ++f)
    PutBE(out, 100u + f, 2);
  out.append(read.bases.size(), '\1');
  out += read.bases;
  for (uint8_t q : read.qual)
    out += static_cast<char>(q);
  Pad8(out);
  return out;
}

inline std::string BuildSff(const std::vector<SffRead>& reads, const SffLayout& layout = {}) {
  std::string header;
  PutBE(header, 0x2E736666, 4);
  header += std::string("\0\0\0", 3) + static_cast<char>(layout.version);
  const size_t headerLength = (31 + layout.flows + layout.key.size() + 7) / 8 * 8;
  std::string body;
  uint64_t indexOffset = 0;
  for (size_t i = 0; i <= reads.size(); ++i) {
    if (static_cast<int>(i) == layout.indexBefore) {
      indexOffset = headerLength + body.size();
      body += std::string(layout.indexLength, 'x');
      Pad8(body);
    }
    if (i < reads.size()) body += SffReadBytes(reads[i], layout.flows);
  }
  PutBE(header, indexOffset, 8);
  PutBE(header, indexOffset ? layout.indexLength : 0, 4);
  PutBE(header, layout.readCount < 0 ? reads.size() : static_cast<uint64_t>(layout.readCount), 4);
  PutBE(header, headerLength, 2);
  PutBE(header, layout.key.size(), 2);
  PutBE(header, layout.flows, 2);
  header += static_cast<char>(layout.flowgramCode);
  for (uint16_t f = 0; f < layout.flows; ++f)
    header += "TACG"[f % 4];
  header += layout.key;
  Pad8(header);
  return header + body;
}

// A read of n bases (ACGT repeated) with quality values 0, 1, 2, ...
inline SffRead MakeSffRead(const std::string& name, size_t n) {
  SffRead read;
  read.name = name;
  for (size_t i = 0; i < n; ++i) {
    read.bases += "ACGT"[i % 4];
    read.qual.push_back(static_cast<uint8_t>(i % 41));
  }
  return read;
}

} // namespace ngs_test
