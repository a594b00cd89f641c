#pragma once
// Typed access to the answer of the E-utilities link service (root "eLinkResult"): one class per
// element type over the XML layer, one accessor per child, named after it. Only the members that
// the link task reads are bound, and "Info" and the attributes of "Id" that come with them.
#include "apps/pipeline/XmlAnswer.h"

namespace pipeline {

// "Id": the ID is the element's own text.
class TXMLIdType : public TXmlNode {
public:
  explicit TXMLIdType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string HasLinkOut() const { return Attribute("HasLinkOut"); }
  std::string HasNeighbor() const { return Attribute("HasNeighbor"); }
};

class TXMLLinkType : public TXmlNode {
public:
  explicit TXMLLinkType(const TXmlNode& Node) : TXmlNode(Node) {}
  TXMLIdType Id() const { return TXMLIdType(Child("Id")); }
  std::string Score() const { return ChildText("Score"); }
};
using TXMLLinkTypeList = TXmlList<TXMLLinkType>;

class TXMLLinkSetDbType : public TXmlNode {
public:
  explicit TXMLLinkSetDbType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string DbTo() const { return ChildText("DbTo"); }
  std::string LinkName() const { return ChildText("LinkName"); }
  TXMLLinkTypeList Link() const { return TXMLLinkTypeList(*this, "Link"); }
  std::string Info() const { return ChildText("Info"); }
};
using TXMLLinkSetDbTypeList = TXmlList<TXMLLinkSetDbType>;

class TXMLLinkSetType : public TXmlNode {
public:
  explicit TXMLLinkSetType(const TXmlNode& Node) : TXmlNode(Node) {}
  std::string DbFrom() const { return ChildText("DbFrom"); }
  TXMLLinkSetDbTypeList LinkSetDb() const { return TXMLLinkSetDbTypeList(*this, "LinkSetDb"); }
};
using TXMLLinkSetTypeList = TXmlList<TXMLLinkSetType>;

class TXMLELinkResultType : public TXmlNode {
public:
  explicit TXMLELinkResultType(const TXmlNode& Node) : TXmlNode(Node) {}
  TXMLLinkSetTypeList LinkSet() const { return TXMLLinkSetTypeList(*this, "LinkSet"); }
};

// The loaded answer's root; raises EXmlError when it is not "eLinkResult".
TXMLELinkResultType GetELinkResult(TXmlDocument& Doc);

} // namespace pipeline
