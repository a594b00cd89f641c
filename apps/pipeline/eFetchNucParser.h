/*
 * Wraps nodes of a parsed answer in typed views, from the record set down to single intervals and
 * qualifiers. A list view gathers the matching child nodes when it is built, and Items then wraps
 * one of them in its item class on request. Field accessors look the child up at each call and
 * return its text as a new string. The views hold handles into the tree of the TXmlDocument and
 * not the data, so they lose their meaning once that document is loaded again or destroyed.
 */
#pragma once
// Typed access to the GBSeq answer of the efetch service ("&rettype=gb&retmode=xml" or
// "&rettype=gp&retmode=xml"): the root "GBSet" holds "GBSeq" records. One class per element type
// over the XML layer, one accessor per child named after it (hyphens dropped); flags read their
// attribute "value"; integers are read as their text. Only the members that the nucleotide and
// protein tasks read are bound.
#include "apps/pipeline/XmlAnswer.h"

namespace pipeline {

// An empty element whose attribute "value" is "true" or "false"; absent: the empty text.
class TXMLGBFlagType : public TXmlNode {
public:
  // The list template builds its items from a TXmlNode, so each item class needs a constructor of
  // this form.
  explicit TXMLGBFlagType(const TXmlNode& Node) : TXmlNode(Node) {}
  // The result has three states: an element with value="true" gives "true", one with value="false"
  // gives "false", and a missing element or attribute gives the empty text. Empty therefore does
  // not mean "false".
  std::string Value() const { return Attribute("value"); }
};

// One cross-reference, a database name paired with an identifier in that database.
class TXMLGBXrefType : public TXmlNode {
public:
  explicit TXMLGBXrefType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string GBXref_dbname() const { return ChildText("GBXref_dbname"); }
  std::string GBXref_id() const { return ChildText("GBXref_id"); }
};
// Serves both the record and its features, which hold the same items under different wrapper
// elements.
class TXMLGBXrefListType : public TXmlList<TXMLGBXrefType> {
public:
  // Node is the wrapper around the items, not the record or feature that contains it. An absent
  // wrapper gives a Count of 0.
  explicit TXMLGBXrefListType(const TXmlNode& Node) : TXmlList<TXMLGBXrefType>(Node, "GBXref") {}
};

class TXMLGBReferenceType : public TXmlNode {
public:
  explicit TXMLGBReferenceType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string GBReference_title() const { return ChildText("GBReference_title"); }
  // Empty for a reference without a PubMed number; the fetch task relies on this to tell such
  // references apart.
  std::string GBReference_pubmed() const { return ChildText("GBReference_pubmed"); }
};
class TXMLGBSeq_referencesType : public TXmlList<TXMLGBReferenceType> {
public:
  // The search goes one level deep: the items must be direct children of the references element.
  explicit TXMLGBSeq_referencesType(const TXmlNode& Node)
      : TXmlList<TXMLGBReferenceType>(Node, "GBReference") {}
};

class TXMLGBAltSeqDataType : public TXmlNode {
public:
  explicit TXMLGBAltSeqDataType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string GBAltSeqData_name() const { return ChildText("GBAltSeqData_name"); }
};
class TXMLGBSeq_altseqType : public TXmlList<TXMLGBAltSeqDataType> {
public:
  explicit TXMLGBSeq_altseqType(const TXmlNode& Node)
      : TXmlList<TXMLGBAltSeqDataType>(Node, "GBAltSeqData") {}
};

// One stretch or point of a feature's location. Coordinates remain text, so they need converting
// before any arithmetic or numeric comparison.
class TXMLGBIntervalType : public TXmlNode {
public:
  explicit TXMLGBIntervalType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string GBInterval_from() const { return ChildText("GBInterval_from"); }
  std::string GBInterval_to() const { return ChildText("GBInterval_to"); }
  std::string GBInterval_point() const { return ChildText("GBInterval_point"); }
  // For an absent element the flag view wraps an empty node, so calling Value on the result needs
  // no test beforehand.
  TXMLGBFlagType GBInterval_iscomp() const { return TXMLGBFlagType(Child("GBInterval_iscomp")); }
  TXMLGBFlagType GBInterval_interbp() const { return TXMLGBFlagType(Child("GBInterval_interbp")); }
  std::string GBInterval_accession() const { return ChildText("GBInterval_accession"); }
};
// Intervals keep the order of the answer, and their index is what the fetch task uses as the
// sub-column label.
class TXMLGBFeature_intervalsType : public TXmlList<TXMLGBIntervalType> {
public:
  explicit TXMLGBFeature_intervalsType(const TXmlNode& Node)
      : TXmlList<TXMLGBIntervalType>(Node, "GBInterval") {}
};

// A name with its value. A qualifier may consist of a name alone, in which case the value reads as
// empty text.
class TXMLGBQualifierType : public TXmlNode {
public:
  explicit TXMLGBQualifierType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string GBQualifier_name() const { return ChildText("GBQualifier_name"); }
  std::string GBQualifier_value() const { return ChildText("GBQualifier_value"); }
};
class TXMLGBFeature_qualsType : public TXmlList<TXMLGBQualifierType> {
public:
  explicit TXMLGBFeature_qualsType(const TXmlNode& Node)
      : TXmlList<TXMLGBQualifierType>(Node, "GBQualifier") {}
};

// One entry of the feature table. Its key and location are plain text, while intervals, qualifiers
// and cross-references are nested lists that may each be missing.
class TXMLGBFeatureType : public TXmlNode {
public:
  explicit TXMLGBFeatureType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string GBFeature_key() const { return ChildText("GBFeature_key"); }
  std::string GBFeature_location() const { return ChildText("GBFeature_location"); }
  // Each call walks the children again and builds a new list, so a loop should keep the result in
  // a local variable.
  TXMLGBFeature_intervalsType GBFeature_intervals() const {
    return TXMLGBFeature_intervalsType(Child("GBFeature_intervals"));
  }
  std::string GBFeature_operator() const { return ChildText("GBFeature_operator"); }
  // The 5' and 3' ends are flagged separately, so a feature can be partial at either end or at
  // both.
  TXMLGBFlagType GBFeature_partial5() const { return TXMLGBFlagType(Child("GBFeature_partial5")); }
  TXMLGBFlagType GBFeature_partial3() const { return TXMLGBFlagType(Child("GBFeature_partial3")); }
  TXMLGBFeature_qualsType GBFeature_quals() const {
    return TXMLGBFeature_qualsType(Child("GBFeature_quals"));
  }
  TXMLGBXrefListType GBFeature_xrefs() const {
    return TXMLGBXrefListType(Child("GBFeature_xrefs"));
  }
};
// Features come in document order; the position of a feature here becomes the number in its label.
class TXMLGBSeq_featuretableType : public TXmlList<TXMLGBFeatureType> {
public:
  explicit TXMLGBSeq_featuretableType(const TXmlNode& Node)
      : TXmlList<TXMLGBFeatureType>(Node, "GBFeature") {}
};

class TXMLGBSeqType : public TXmlNode {
public:
  explicit TXMLGBSeqType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string GBSeq_locus() const { return ChildText("GBSeq_locus"); }
  // Stays text; a caller that needs the number converts it, and an absent length then converts to
  // 0 with atol.
  std::string GBSeq_length() const { return ChildText("GBSeq_length"); }
  std::string GBSeq_strandedness() const { return ChildText("GBSeq_strandedness"); }
  std::string GBSeq_moltype() const { return ChildText("GBSeq_moltype"); }
  std::string GBSeq_topology() const { return ChildText("GBSeq_topology"); }
  std::string GBSeq_division() const { return ChildText("GBSeq_division"); }
  // The tag keeps the hyphen that the method name cannot have. A misspelled tag would not fail but
  // read as empty text, so these strings must match the answer exactly.
  std::string GBSeq_updatedate() const { return ChildText("GBSeq_update-date"); }
  std::string GBSeq_createdate() const { return ChildText("GBSeq_create-date"); }
  std::string GBSeq_updaterelease() const { return ChildText("GBSeq_update-release"); }
  std::string GBSeq_createrelease() const { return ChildText("GBSeq_create-release"); }
  std::string GBSeq_definition() const { return ChildText("GBSeq_definition"); }
  std::string GBSeq_primaryaccession() const { return ChildText("GBSeq_primary-accession"); }
  std::string GBSeq_entryversion() const { return ChildText("GBSeq_entry-version"); }
  std::string GBSeq_accessionversion() const { return ChildText("GBSeq_accession-version"); }
  // Two levels are involved: the first tag names the wrapper, the second the items inside it, each
  // read as its own text.
  TXmlTextList GBSeq_otherseqids() const {
    return TXmlTextList(Child("GBSeq_other-seqids"), "GBSeqid");
  }
  TXmlTextList GBSeq_secondaryaccessions() const {
    // The item tag is abbreviated and cannot be derived from the wrapper's name.
    return TXmlTextList(Child("GBSeq_secondary-accessions"), "GBSecondary-accn");
  }
  std::string GBSeq_project() const { return ChildText("GBSeq_project"); }
  TXmlTextList GBSeq_keywords() const { return TXmlTextList(Child("GBSeq_keywords"), "GBKeyword"); }
  std::string GBSeq_segment() const { return ChildText("GBSeq_segment"); }
  std::string GBSeq_source() const { return ChildText("GBSeq_source"); }
  std::string GBSeq_organism() const { return ChildText("GBSeq_organism"); }
  std::string GBSeq_taxonomy() const { return ChildText("GBSeq_taxonomy"); }
  TXMLGBSeq_referencesType GBSeq_references() const {
    return TXMLGBSeq_referencesType(Child("GBSeq_references"));
  }
  std::string GBSeq_comment() const { return ChildText("GBSeq_comment"); }
  // Lists of GBComment and GBStrucComment items: a whole list is read as its items' texts.
  TXmlNode GBSeq_commentset() const { return Child("GBSeq_comment-set"); }
  // Returned as a bare node and not as a typed list, so the caller supplies the item tag, here
  // "GBStrucComment".
  TXmlNode GBSeq_struccomments() const { return Child("GBSeq_struc-comments"); }
  std::string GBSeq_primary() const { return ChildText("GBSeq_primary"); }
  std::string GBSeq_sourcedb() const { return ChildText("GBSeq_source-db"); }
  std::string GBSeq_databasereference() const { return ChildText("GBSeq_database-reference"); }
  TXMLGBSeq_featuretableType GBSeq_featuretable() const {
    return TXMLGBSeq_featuretableType(Child("GBSeq_feature-table"));
  }
  std::string GBSeq_sequence() const { return ChildText("GBSeq_sequence"); }
  std::string GBSeq_contig() const { return ChildText("GBSeq_contig"); }
  TXMLGBSeq_altseqType GBSeq_altseq() const { return TXMLGBSeq_altseqType(Child("GBSeq_alt-seq")); }
  // Cross-references of the record as a whole; those of a single feature are reached through
  // GBFeature_xrefs.
  TXMLGBXrefListType GBSeq_xrefs() const { return TXMLGBXrefListType(Child("GBSeq_xrefs")); }
};

// "GBSet": items "GBSeq".
class TXMLGBSetType : public TXmlList<TXMLGBSeqType> {
public:
  // Here Node is the root itself, since the records stand directly under it without a wrapper. A
  // root without records gives a Count of 0, which the fetch task reports as no result.
  explicit TXMLGBSetType(const TXmlNode& Node) : TXmlList<TXMLGBSeqType>(Node, "GBSeq") {}
};

// The root of a GBSeq answer; another root raises EXmlError.
TXMLGBSetType GetGBSet(TXmlDocument& Doc);

} // namespace pipeline
