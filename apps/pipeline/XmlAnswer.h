#pragma once
// The XML answers of the web services, read through one small layer over pugixml. A bound node
// reads a child's text, an attribute, or the children of one tag as a list; whatever an answer
// lacks reads as the empty text, an empty node or an empty list, so a missing field never fails
// a read. Every value stays the text the answer holds (numbers and dates are not converted).
//
// Answers may carry a document type declaration; it is skipped. Nothing outside the answer (a
// DTD, an external entity) is ever loaded: such references stay as they are written.
#include <pugixml.hpp>

#include <stdexcept>
#include <string>
#include <vector>

namespace pipeline {

// An answer that is not well-formed XML, a root element of another name, a list index outside
// the list.
class EXmlError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// One element of an answer; an absent element is an empty node.
class TXmlNode {
public:
  TXmlNode() = default;
  explicit TXmlNode(pugi::xml_node Node) : FNode(Node) {}

  bool Exists() const { return static_cast<bool>(FNode); }
  std::string NodeName() const { return FNode.name(); }
  // The element's own text.
  std::string Text() const { return FNode.text().get(); }
  // Replaces the element's own text (nothing for an absent element).
  void SetText(const std::string& Value);
  // The text of the first child element named Tag.
  std::string ChildText(const char* Tag) const { return FNode.child(Tag).text().get(); }
  std::string Attribute(const char* Name) const { return FNode.attribute(Name).value(); }
  // The first child element named Tag.
  TXmlNode Child(const char* Tag) const { return TXmlNode(FNode.child(Tag)); }
  // The child elements named Tag, in document order.
  std::vector<pugi::xml_node> Children(const char* Tag) const;

protected:
  pugi::xml_node FNode;
};

// The child elements of one tag under a node, in document order, each bound to Item.
template <class Item> class TXmlList {
public:
  TXmlList(const TXmlNode& Parent, const char* Tag) : FItems(Parent.Children(Tag)) {}

  int Count() const { return static_cast<int>(FItems.size()); }
  // Raises EXmlError outside 0 .. Count - 1.
  Item Items(int Index) const { return Item(TXmlNode(At(Index))); }

private:
  pugi::xml_node At(int Index) const {
    if (Index < 0 || Index >= Count())
      throw EXmlError("List index out of bounds (" + std::to_string(Index) + ")");
    return FItems[static_cast<size_t>(Index)];
  }
  std::vector<pugi::xml_node> FItems;
};

// A list whose items are read as their text.
class TXmlTextList {
public:
  TXmlTextList(const TXmlNode& Parent, const char* Tag) : FItems(Parent, Tag) {}
  int Count() const { return FItems.Count(); }
  std::string Items(int Index) const { return FItems.Items(Index).Text(); }

private:
  TXmlList<TXmlNode> FItems;
};

// One answer at a time: loading the next answer replaces the whole tree, so nodes taken from
// the previous answer must not be used after it.
class TXmlDocument {
public:
  // Raises EXmlError when Text (UTF-8) is not well-formed XML.
  void LoadFromXML(const std::string& Text);
  // The root element, which must be named Tag: a document without one gets an empty root of that
  // name; a root of another name raises EXmlError.
  TXmlNode BindRoot(const char* Tag);

private:
  pugi::xml_document FDoc;
};

} // namespace pipeline
