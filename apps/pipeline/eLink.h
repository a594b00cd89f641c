#pragma once
// The link task: for every data row, the ID of its input column is sent to the E-utilities link
// service, and the IDs that NCBI links to it in the target database are written, joined by
// commas, into the output column; after the last row every joined list becomes one row per ID.
// In update mode rows that hold a linked ID from an earlier run are checked again: "Same" or
// "Obsolete" in "Link update sts" (an obsolete row's local genome folder is set aside), and one
// row marked "NEW" for every link that the table does not hold yet.
//
// Block level after those of TTask and TeUtilsTask: Cmd and Term (counted UTF-8), 256 zero bytes.
#include "apps/pipeline/eLinkParser.h"
#include "apps/pipeline/eUtilsTask.h"

namespace pipeline {

inline constexpr const char* kColLinkUpdateSts = "Link update sts";
inline constexpr const char* kColLocalGenomeFolder = "Local genome folder";

class TELink : public TeUtilsTask {
public:
  TELink(TTorvaneTable* Table, TTaskLog* aLog);

  static const TTaskClass& StaticClass();
  const TTaskClass& Class() const override { return StaticClass(); }

  // The message of the last empty field of Input column, Output column, DBFrom, DBTo.
  std::string ValidateUserInput() override;
  // False only when the input column does not exist.
  bool Start() override;

  // The link command ("neighbor", "neighbor_score", ...), sent unchanged.
  std::string Cmd = "neighbor";
  // An Entrez query sent as "term" when not empty ("gene+in+plasmid[prop]", ...).
  std::string Term;

protected:
  // Sends the link request for ID; the answer text, empty when the download failed. Turns a
  // "nucleotide" DBTo or DBFrom into "nuccore" for good.
  std::string RequestLinks(const std::string& ID);

  void ReadFields() override;
  void WriteFields() override;

private:
  // Reads the answer of one row into the row's cells; raises EXmlError for an answer that is not
  // a link answer.
  void WriteRow(TXmlDocument& Doc, const std::string& Answer, int Row, const std::string& ID,
                const std::string& Previous, int InCol, int OutCol, int StsCol);
  // The first LinkSetDb named DBFrom + "_" + DBTo (case ignored); -1 when none.
  int FindLinkSetDb(const TXMLLinkSetDbTypeList& Dbs) const;
  // Update mode on a row that holds a linked ID from an earlier run.
  void UpdateRow(int Row, const std::string& ID, const std::string& OldLink,
                 const TXMLLinkTypeList& Links, int InCol, int OutCol, int StsCol);
  void SetObsoleteFolderAside(int Row);
};

} // namespace pipeline
