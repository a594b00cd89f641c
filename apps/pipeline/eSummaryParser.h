/*
 * Lets the summary task walk an assembly answer by named accessors instead of element names.
 * Reading starts at GetESummaryResult on a loaded document and goes down through the summary set
 * to a single summary, whose accessors return either plain text or a wrapper for a nested element.
 * Apart from the summary list, which the set builds once and keeps, the wrappers store nothing of
 * their own and look the child up on each call. The element names are spelled out in the
 * accessors, so a change in the service's answer is followed here.
 */
#pragma once
// Typed access to the answer of the E-utilities summary service for assemblies: "eSummaryResult",
// one "DocumentSummarySet", any number of "DocumentSummary" elements. One class per element type
// over the XML layer, one accessor per child, named after it; only the members that the summary
// task reads are bound.
#include "apps/pipeline/XmlAnswer.h"

namespace pipeline {

// A pair of type and value; the summary task turns each pair into a sub-column named by the type.
class TXMLInfraspecieType : public TXmlNode {
public:
  explicit TXMLInfraspecieType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string Sub_type() const { return ChildText("Sub_type"); }
  std::string Sub_value() const { return ChildText("Sub_value"); }
};
// "InfraspeciesList": items "Infraspecie".
class TXMLInfraspeciesListType : public TXmlList<TXMLInfraspecieType> {
public:
  // Node is the list element itself, not its parent; the base class is told which item name to
  // pick from it.
  explicit TXMLInfraspeciesListType(const TXmlNode& Node)
      : TXmlList<TXMLInfraspecieType>(Node, "Infraspecie") {}
};

// Groups the source details of a sample. Two are plain texts, while the infraspecies form a list
// of their own.
class TXMLBiosourceType : public TXmlNode {
public:
  explicit TXMLBiosourceType(const TXmlNode& Node) : TXmlNode(Node) {}
  TXMLInfraspeciesListType InfraspeciesList() const {
    // Steps down to the list element first, because the items sit inside it and not directly under
    // this node.
    return TXMLInfraspeciesListType(Child("InfraspeciesList"));
  }
  std::string Sex() const { return ChildText("Sex"); }
  std::string Isolate() const { return ChildText("Isolate"); }
};

// One remark on an anomalous assembly. The summary task takes only Pubmed from it, and only from
// the first entry.
class TXMLAnomalousType : public TXmlNode {
public:
  explicit TXMLAnomalousType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string Property() const { return ChildText("Property"); }
  std::string Comment() const { return ChildText("Comment"); }
  std::string Pubmed() const { return ChildText("Pubmed"); }
};
// "AnomalousList": items "Anomalous".
class TXMLAnomalousListType : public TXmlList<TXMLAnomalousType> {
public:
  explicit TXMLAnomalousListType(const TXmlNode& Node)
      : TXmlList<TXMLAnomalousType>(Node, "Anomalous") {}
};

// "PropertyList": text items "string".
class TXMLPropertyListType : public TXmlTextList {
public:
  // The items carry nothing but text, so Items gives strings directly and no item class is needed.
  explicit TXMLPropertyListType(const TXmlNode& Node) : TXmlTextList(Node, "string") {}
};

// Relates the GenBank and RefSeq versions of an assembly; each text gets its own column in the
// summary task.
class TXMLSynonymType : public TXmlNode {
public:
  explicit TXMLSynonymType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string Genbank() const { return ChildText("Genbank"); }
  std::string RefSeq() const { return ChildText("RefSeq"); }
  std::string Similarity() const { return ChildText("Similarity"); }
};

// One assembly. Every value is handed out as text, numbers and dates included, so a caller that
// needs to calculate must convert it first.
class TXMLDocumentSummaryType : public TXmlNode {
public:
  explicit TXMLDocumentSummaryType(const TXmlNode& Node) : TXmlNode(Node) {}
  // An attribute of the element itself; the accessors below read child elements.
  std::string uid() const { return Attribute("uid"); }
  std::string RsUid() const { return ChildText("RsUid"); }
  std::string GbUid() const { return ChildText("GbUid"); }
  std::string AssemblyAccession() const { return ChildText("AssemblyAccession"); }
  std::string LastMajorReleaseAccession() const { return ChildText("LastMajorReleaseAccession"); }
  std::string ChainId() const { return ChildText("ChainId"); }
  std::string AssemblyName() const { return ChildText("AssemblyName"); }
  std::string UCSCName() const { return ChildText("UCSCName"); }
  std::string EnsemblName() const { return ChildText("EnsemblName"); }
  std::string Taxid() const { return ChildText("Taxid"); }
  std::string Organism() const { return ChildText("Organism"); }
  std::string SpeciesTaxid() const { return ChildText("SpeciesTaxid"); }
  std::string SpeciesName() const { return ChildText("SpeciesName"); }
  std::string AssemblyType() const { return ChildText("AssemblyType"); }
  std::string AssemblyClass() const { return ChildText("AssemblyClass"); }
  std::string AssemblyStatus() const { return ChildText("AssemblyStatus"); }
  std::string WGS() const { return ChildText("WGS"); }
  std::string BioSampleAccn() const { return ChildText("BioSampleAccn"); }
  std::string BioSampleId() const { return ChildText("BioSampleId"); }
  // Returns a new wrapper by value on each call, so callers that need several of its fields keep
  // it in a variable.
  TXMLBiosourceType Biosource() const { return TXMLBiosourceType(Child("Biosource")); }
  std::string Coverage() const { return ChildText("Coverage"); }
  std::string PartialGenomeRepresentation() const {
    return ChildText("PartialGenomeRepresentation");
  }
  std::string Primary() const { return ChildText("Primary"); }
  std::string AssemblyDescription() const { return ChildText("AssemblyDescription"); }
  std::string ReleaseLevel() const { return ChildText("ReleaseLevel"); }
  std::string AsmReleaseDate() const { return ChildText("AsmReleaseDate"); }
  std::string SeqReleaseDate() const { return ChildText("SeqReleaseDate"); }
  // Update mode compares this text with the table's cell character by character, so it must be
  // passed on unchanged.
  std::string AsmUpdateDate() const { return ChildText("AsmUpdateDate"); }
  std::string NCBIReleaseDate() const { return ChildText("NCBIReleaseDate"); }
  std::string SubmissionDate() const { return ChildText("SubmissionDate"); }
  std::string LastUpdateDate() const { return ChildText("LastUpdateDate"); }
  std::string SubmitterOrganization() const { return ChildText("SubmitterOrganization"); }
  std::string RefSeq_category() const { return ChildText("RefSeq_category"); }
  TXMLAnomalousListType AnomalousList() const {
    return TXMLAnomalousListType(Child("AnomalousList"));
  }
  // Mixes status words, the genome representation and other flags in one list; SplitProperties in
  // the summary task separates them.
  TXMLPropertyListType PropertyList() const { return TXMLPropertyListType(Child("PropertyList")); }
  TXMLSynonymType Synonym() const { return TXMLSynonymType(Child("Synonym")); }
  std::string SortOrder() const { return ChildText("SortOrder"); }
};
using TXMLDocumentSummaryTypeList = TXmlList<TXMLDocumentSummaryType>;

// Differs from the other wrappers in holding its list as a member, built together with the object.
class TXMLDocumentSummarySetType : public TXmlNode {
public:
  explicit TXMLDocumentSummarySetType(const TXmlNode& Node)
      : TXmlNode(Node), FDocumentSummary(Node, "DocumentSummary") {}
  std::string status() const { return Attribute("status"); }
  // The reference is valid only as long as this object lives. A caller that reaches it through a
  // temporary, as WriteRow does, must copy the list.
  const TXMLDocumentSummaryTypeList& DocumentSummary() const { return FDocumentSummary; }

private:
  TXMLDocumentSummaryTypeList FDocumentSummary;
};

class TXMLESummaryResultType : public TXmlNode {
public:
  explicit TXMLESummaryResultType(const TXmlNode& Node) : TXmlNode(Node) {}
  // Builds a new set, and with it a new summary list, on every call.
  TXMLDocumentSummarySetType DocumentSummarySet() const {
    return TXMLDocumentSummarySetType(Child("DocumentSummarySet"));
  }
};

// The loaded answer's root; raises EXmlError when it is not "eSummaryResult".
TXMLESummaryResultType GetESummaryResult(TXmlDocument& Doc);

} // namespace pipeline
