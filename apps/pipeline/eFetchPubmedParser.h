#pragma once
// Typed access to the PubMed answer of the efetch service: the root "PubmedArticleSet" holds one
// "PubmedArticle" per record (a MedlineCitation with the bibliographic data, a PubmedData with
// the publication status and identifiers). One class per element type over the XML layer; only
// the members that the PubMed task reads are bound. Text members read every text below the
// element, so a title with inline markup (<i>, <sup>) reads as its words.
#include "apps/pipeline/XmlAnswer.h"

namespace pipeline {

// DateCompleted, DateRevised and PubDate: the parts of a date.
class TXMLDateType : public TXmlNode {
public:
  explicit TXMLDateType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string Year() const { return ChildDeepText("Year"); }
  std::string Month() const { return ChildDeepText("Month"); }
  std::string Day() const { return ChildDeepText("Day"); }
};

// An element with an attribute Version and an identifier as its text.
class TXMLPMIDType : public TXmlNode {
public:
  explicit TXMLPMIDType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string Version() const { return Attribute("Version"); }
  std::string Value() const { return DeepText(); }
};

class TXMLAuthorType : public TXmlNode {
public:
  explicit TXMLAuthorType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string ValidYN() const { return Attribute("ValidYN"); }
  std::string LastName() const { return ChildDeepText("LastName"); }
  std::string ForeName() const { return ChildDeepText("ForeName"); }
  std::string Initials() const { return ChildDeepText("Initials"); }
  std::string CollectiveName() const { return ChildDeepText("CollectiveName"); }
};

// "AuthorList": attribute CompleteYN, items "Author".
class TXMLAuthorListType : public TXmlList<TXMLAuthorType> {
public:
  explicit TXMLAuthorListType(const TXmlNode& Node)
      : TXmlList<TXMLAuthorType>(Node, "Author"), FNode(Node) {}
  std::string CompleteYN() const { return FNode.Attribute("CompleteYN"); }

private:
  TXmlNode FNode;
};

class TXMLJournalIssueType : public TXmlNode {
public:
  explicit TXMLJournalIssueType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string Volume() const { return ChildDeepText("Volume"); }
  std::string Issue() const { return ChildDeepText("Issue"); }
  TXMLDateType PubDate() const { return TXMLDateType(Child("PubDate")); }
};

class TXMLJournalType : public TXmlNode {
public:
  explicit TXMLJournalType(const TXmlNode& Node) : TXmlNode(Node) {}
  TXMLJournalIssueType JournalIssue() const { return TXMLJournalIssueType(Child("JournalIssue")); }
  std::string Title() const { return ChildDeepText("Title"); }
  std::string ISOAbbreviation() const { return ChildDeepText("ISOAbbreviation"); }
};

class TXMLArticleType : public TXmlNode {
public:
  explicit TXMLArticleType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string PubModel() const { return Attribute("PubModel"); }
  TXMLJournalType Journal() const { return TXMLJournalType(Child("Journal")); }
  std::string ArticleTitle() const { return ChildDeepText("ArticleTitle"); }
  TXMLAuthorListType AuthorList() const { return TXMLAuthorListType(Child("AuthorList")); }
};

class TXMLMedlineJournalInfoType : public TXmlNode {
public:
  explicit TXMLMedlineJournalInfoType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string Country() const { return ChildDeepText("Country"); }
  std::string MedlineTA() const { return ChildDeepText("MedlineTA"); }
  std::string NlmUniqueID() const { return ChildDeepText("NlmUniqueID"); }
  std::string ISSNLinking() const { return ChildDeepText("ISSNLinking"); }
};

class TXMLMedlineCitationType : public TXmlNode {
public:
  explicit TXMLMedlineCitationType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string Owner() const { return Attribute("Owner"); }
  std::string Status() const { return Attribute("Status"); }
  TXMLPMIDType PMID() const { return TXMLPMIDType(Child("PMID")); }
  TXMLDateType DateCompleted() const { return TXMLDateType(Child("DateCompleted")); }
  TXMLDateType DateRevised() const { return TXMLDateType(Child("DateRevised")); }
  TXMLArticleType Article() const { return TXMLArticleType(Child("Article")); }
  TXMLMedlineJournalInfoType MedlineJournalInfo() const {
    return TXMLMedlineJournalInfoType(Child("MedlineJournalInfo"));
  }
  std::string NumberOfReferences() const { return ChildDeepText("NumberOfReferences"); }
};

class TXMLArticleIdType : public TXmlNode {
public:
  explicit TXMLArticleIdType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string IdType() const { return Attribute("IdType"); }
};
// "ArticleIdList": items "ArticleId".
class TXMLArticleIdListType : public TXmlList<TXMLArticleIdType> {
public:
  explicit TXMLArticleIdListType(const TXmlNode& Node)
      : TXmlList<TXMLArticleIdType>(Node, "ArticleId") {}
};

class TXMLPubmedDataType : public TXmlNode {
public:
  explicit TXMLPubmedDataType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string PublicationStatus() const { return ChildDeepText("PublicationStatus"); }
  TXMLArticleIdListType ArticleIdList() const {
    return TXMLArticleIdListType(Child("ArticleIdList"));
  }
};

class TXMLPubmedArticleType : public TXmlNode {
public:
  explicit TXMLPubmedArticleType(const TXmlNode& Node) : TXmlNode(Node) {}
  TXMLMedlineCitationType MedlineCitation() const {
    return TXMLMedlineCitationType(Child("MedlineCitation"));
  }
  TXMLPubmedDataType PubmedData() const { return TXMLPubmedDataType(Child("PubmedData")); }
};
// The articles of the set; book articles are other elements and never among them.
class TXMLPubmedArticleTypeList : public TXmlList<TXMLPubmedArticleType> {
public:
  explicit TXMLPubmedArticleTypeList(const TXmlNode& Node)
      : TXmlList<TXMLPubmedArticleType>(Node, "PubmedArticle") {}
};

class TXMLPubmedArticleSetType : public TXmlNode {
public:
  explicit TXMLPubmedArticleSetType(const TXmlNode& Node) : TXmlNode(Node) {}
  TXMLPubmedArticleTypeList PubmedArticle() const { return TXMLPubmedArticleTypeList(*this); }
  TXmlTextList PubmedBookArticle() const { return TXmlTextList(*this, "PubmedBookArticle"); }
};

// The root of a PubMed answer; another root raises EXmlError.
TXMLPubmedArticleSetType GetPubmedArticleSet(TXmlDocument& Doc);

} // namespace pipeline
