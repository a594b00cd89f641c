#include "apps/pipeline/XmlAnswer.h"

#include <cstring>
#include <string_view>

namespace pipeline {

void TXmlNode::SetText(const std::string& Value) {
  if (FNode) FNode.text().set(Value.c_str());
}

namespace {

bool IsText(const pugi::xml_node& Node) {
  return Node.type() == pugi::node_pcdata || Node.type() == pugi::node_cdata;
}

// Visits the texts below Node in document order (without recursion: answers can nest deeply).
template <class Visit> void ForEachText(const pugi::xml_node& Node, Visit&& Visitor) {
  pugi::xml_node n = Node.first_child();
  while (n) {
    if (IsText(n)) Visitor(n.value());
    if (n.type() == pugi::node_element && n.first_child()) {
      n = n.first_child();
      continue;
    }
    while (n != Node && !n.next_sibling())
      n = n.parent();
    if (n == Node) break;
    n = n.next_sibling();
  }
}

} // namespace

std::string TXmlNode::DeepText() const {
  std::string text;
  ForEachText(FNode, [&](const char* Piece) { text += Piece; });
  return text;
}

std::string TXmlNode::JoinedTexts(const std::string& Separator) const {
  std::string text;
  ForEachText(FNode, [&](const char* Piece) {
    std::string_view piece(Piece);
    const size_t first = piece.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return;
    piece = piece.substr(first, piece.find_last_not_of(" \t\r\n") - first + 1);
    if (!text.empty()) text += Separator;
    text += piece;
  });
  return text;
}

std::vector<pugi::xml_node> TXmlNode::Children(const char* Tag) const {
  std::vector<pugi::xml_node> items;
  for (pugi::xml_node child : FNode.children(Tag))
    items.push_back(child);
  return items;
}

void TXmlDocument::LoadFromXML(const std::string& Text) {
  // Entity references other than XML's own and numeric ones are kept as written, never resolved.
  const pugi::xml_parse_result result =
      FDoc.load_buffer(Text.data(), Text.size(), pugi::parse_default | pugi::parse_ws_pcdata_single,
                       pugi::encoding_utf8);
  if (!result)
    throw EXmlError(std::string("The XML answer is not well-formed: ") + result.description() +
                    " at offset " + std::to_string(result.offset));
}

TXmlNode TXmlDocument::BindRoot(const char* Tag) {
  pugi::xml_node root = FDoc.document_element();
  if (!root) root = FDoc.append_child(Tag);
  if (std::strcmp(root.name(), Tag) != 0)
    throw EXmlError(std::string("The XML answer's root is \"") + root.name() + "\", not \"" + Tag +
                    "\"");
  return TXmlNode(root);
}

} // namespace pipeline
