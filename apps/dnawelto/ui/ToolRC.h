#pragma once
// The work of the reverse-complement tool without its window: a typed or pasted sequence, and a
// single-sequence file written beside itself with " RC" before the extension.
#include <string>

namespace foundation {
class TRamLog;
}

namespace dnawelto {

inline constexpr const char* kRcMultiFastaError =
    "MultiFasta file detected. This tool only works with single sequence Fasta files!";
inline constexpr const char* kRcMultiFastaWarning =
    "MultiFasta file detected. Only the first sequence was loaded!";

struct TRcText {
  std::string Input;  // the typed text without its line breaks
  std::string Output; // its reverse complement
};

TRcText ReverseComplementText(const std::string& Input);

// The name the file's reverse complement is written under: " RC" before the extension.
std::string RcFileName(const std::string& FileName);

enum class TRcFileResult { Written, LoadFailed, MultiFasta };

// Loads the file with end cleaning (the loader logs why it fails) and, unless it holds several
// records, writes its reverse complement as wrapped FASTA under RcFileName. A multi-record file
// writes nothing; the caller shows kRcMultiFastaError.
TRcFileResult ReverseComplementFile(const std::string& FileName, foundation::TRamLog& Log);

// The first record's cleaned bases for the input memo; false when the file does not load.
// MultiFasta tells that only the first of several records was taken.
bool LoadSequenceForRc(const std::string& FileName, foundation::TRamLog& Log, std::string& Bases,
                       bool& MultiFasta);

} // namespace dnawelto
