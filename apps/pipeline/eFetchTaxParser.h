#pragma once
// Typed access to the Taxonomy answer of the efetch service: the root "TaxaSet" holds one "Taxon"
// per record. One class per element type over the XML layer; only the members that the taxonomy
// task and the lineage comparer read are bound. The repeated names of OtherNames are value lists
// of the element itself (no wrapper element).
#include "apps/pipeline/XmlAnswer.h"

namespace pipeline {

class TXMLNameType : public TXmlNode {
public:
  explicit TXMLNameType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string ClassCDE() const { return ChildText("ClassCDE"); }
  std::string DispName() const { return ChildText("DispName"); }
  std::string UniqueName() const { return ChildText("UniqueName"); }
};
class TXMLNameTypeList : public TXmlList<TXMLNameType> {
public:
  explicit TXMLNameTypeList(const TXmlNode& Node) : TXmlList<TXMLNameType>(Node, "Name") {}
};

class TXMLOtherNamesType : public TXmlNode {
public:
  explicit TXMLOtherNamesType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string GenbankCommonName() const { return ChildText("GenbankCommonName"); }
  std::string GenbankAcronym() const { return ChildText("GenbankAcronym"); }
  std::string BlastName() const { return ChildText("BlastName"); }
  // The value list of one tag: EquivalentName, Synonym, Acronym, Misspelling, Anamorph,
  // Includes, CommonName, Inpart, Misnomer, Teleomorph, GenbankSynonym, GenbankAnamorph.
  TXmlTextList Values(const char* Tag) const { return TXmlTextList(*this, Tag); }
  TXMLNameTypeList Name() const { return TXMLNameTypeList(*this); }
};

class TXMLGeneticCodeType : public TXmlNode {
public:
  explicit TXMLGeneticCodeType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string GCId() const { return ChildText("GCId"); }
  std::string GCName() const { return ChildText("GCName"); }
};

class TXMLMitoGeneticCodeType : public TXmlNode {
public:
  explicit TXMLMitoGeneticCodeType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string MGCId() const { return ChildText("MGCId"); }
  std::string MGCName() const { return ChildText("MGCName"); }
};

class TXMLCitationType : public TXmlNode {
public:
  explicit TXMLCitationType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string CitPubmedId() const { return ChildText("CitPubmedId"); }
};
class TXMLCitationsType : public TXmlList<TXMLCitationType> {
public:
  explicit TXMLCitationsType(const TXmlNode& Node) : TXmlList<TXMLCitationType>(Node, "Citation") {}
};

class TXMLModifierType : public TXmlNode {
public:
  explicit TXMLModifierType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string ModId() const { return ChildText("ModId"); }
  std::string ModType() const { return ChildText("ModType"); }
  std::string ModName() const { return ChildText("ModName"); }
  std::string ModGBhidden() const { return ChildText("ModGBhidden"); }
  std::string RModId() const { return ChildText("RModId"); }
  std::string RTaxId() const { return ChildText("RTaxId"); }
};
class TXMLModifiersType : public TXmlList<TXMLModifierType> {
public:
  explicit TXMLModifiersType(const TXmlNode& Node) : TXmlList<TXMLModifierType>(Node, "Modifier") {}
};

class TXMLLineageExType;

class TXMLTaxonType : public TXmlNode {
public:
  explicit TXMLTaxonType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string TaxId() const { return ChildText("TaxId"); }
  std::string ScientificName() const { return ChildText("ScientificName"); }
  TXMLOtherNamesType OtherNames() const { return TXMLOtherNamesType(Child("OtherNames")); }
  std::string Rank() const { return ChildText("Rank"); }
  TXMLGeneticCodeType GeneticCode() const { return TXMLGeneticCodeType(Child("GeneticCode")); }
  TXMLMitoGeneticCodeType MitoGeneticCode() const {
    return TXMLMitoGeneticCodeType(Child("MitoGeneticCode"));
  }
  TXMLLineageExType LineageEx() const;
  TXMLCitationsType Citations() const { return TXMLCitationsType(Child("Citations")); }
  TXMLModifiersType Modifiers() const { return TXMLModifiersType(Child("Modifiers")); }
  std::string UpdateDate() const { return ChildText("UpdateDate"); }
  TXmlTextList AkaTaxIds() const { return TXmlTextList(Child("AkaTaxIds"), "TaxId"); }
};

// The ancestors, root first: Taxon items of which the service fills TaxId, ScientificName, Rank.
class TXMLLineageExType : public TXmlList<TXMLTaxonType> {
public:
  explicit TXMLLineageExType(const TXmlNode& Node) : TXmlList<TXMLTaxonType>(Node, "Taxon") {}
};

inline TXMLLineageExType TXMLTaxonType::LineageEx() const {
  return TXMLLineageExType(Child("LineageEx"));
}

// "TaxaSet": items "Taxon".
class TXMLTaxaSetType : public TXmlList<TXMLTaxonType> {
public:
  explicit TXMLTaxaSetType(const TXmlNode& Node) : TXmlList<TXMLTaxonType>(Node, "Taxon") {}
};

// The root of a Taxonomy answer; another root raises EXmlError.
TXMLTaxaSetType GetTaxaSet(TXmlDocument& Doc);

} // namespace pipeline
