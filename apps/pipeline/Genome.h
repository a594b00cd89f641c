#pragma once
// The genome download task: for every row, the NCBI assembly folder named by the row's RefSeq or
// GenBank FTP address is fetched from NCBI's FTP server into "<project>/<DirPrefix><assembly>/",
// its sequence archives are unpacked with the 7-Zip extractor, the unpacked FASTA file goes into
// the output column and the assembly statistics of unit "all" into four columns.
//
// The server is spoken to over FTP whatever scheme its address setting holds (only its host and
// port are taken). Names from the table and from server listings must be single, plain path
// components: anything else is refused, so that nothing is written outside the genome folders and
// no name adds FTP commands.
//
// One row never ends the run: a folder missing on the server, or a listed file that cannot be
// fetched or written, fails that row (an error naming it); the run goes on, and the task reports
// failure at the end with the count of failed rows. The pipeline's abort also stops a transfer
// under way.
#include "apps/pipeline/PipelineSettings.h"
#include "apps/pipeline/Task.h"
#include "download/FtpClient.h"

#include <string>

namespace pipeline {

using download::EFtpError;
using download::FtpHostOf;
using download::IsSafeFtpName;
using download::TFtpClient;
using download::TFtpItem;

inline constexpr const char* kColRefSeqFtp = "RefSeq FTP folder";
inline constexpr const char* kColGenBankFtp = "GenBank FTP folder";
inline constexpr const char* kColSynonymSimilarity = "Synonym Similarity";

class TGenome : public TTask {
public:
  TGenome(TTorvaneTable* Table, TTaskLog* aLog);

  static const TTaskClass& StaticClass();
  const TTaskClass& Class() const override { return StaticClass(); }

  void Clear() override {}
  std::string ValidateUserInput() override;
  // The run; false when a column or the extractor is missing, the first connection fails or a
  // row failed.
  bool Start() override;

  bool ConnectFtp();
  // False when the folder's name was refused, its local folder could not be made, it could not be
  // listed or one of its files not fetched (logged).
  bool DownloadGenomeFolder(const std::string& FolderUrl, int Row);
  // The unpacked file's name, or "ERROR".
  std::string UnpackFile(const std::string& ArchiveName);
  static bool UnpackLogIsOk(const std::string& LogName);
  static void ParseAssemblyStats(const std::string& FileName, int Row, TTorvaneTable& Table);

  // The 7-Zip extractor: "7za" of the program's "system" folder, else the one on the PATH.
  static std::string FindExtractor();

  TFtpClient FTP;
  int ColOutputPos = -1;
  bool LatestAssembly = true;
  std::string DirPrefix = "Genome_";
  // The NCBI FTP server (the pipeline's "NcbiFtp" setting).
  std::string NcbiFtpUrl = kDefaultNcbiFtpUrl;
  // Empty: FindExtractor.
  std::string Extractor;
  // The wait before reconnecting after a lost connection.
  int ReconnectDelayMs = 5000;
  // Rows of the last run that failed.
  int FailedRows = 0;

protected:
  void ReadFields() override;
  void WriteFields() override;

private:
  bool RunRows();
};

} // namespace pipeline
