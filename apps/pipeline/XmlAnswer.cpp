/*
 * Parses answer text into one pugixml tree and hands out nodes that point into it. LoadFromXML
 * fills the tree, then BindRoot checks the root's name, so a caller reaches the fields only
 * through a root it expects.
 */
#include "apps/pipeline/XmlAnswer.h"

#include <cstring>

namespace pipeline {

void TXmlNode::SetText(const std::string& Value) {
  if (FNode) FNode.text().set(Value.c_str());
}

std::vector<pugi::xml_node> TXmlNode::Children(const char* Tag) const {
  std::vector<pugi::xml_node> items;
  // An empty FNode gives an empty range, so an absent parent yields an empty list.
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
  // Reached for a document that was never loaded, since pugixml reports text without a root
  // element as a parse error.
  if (!root) root = FDoc.append_child(Tag);
  if (std::strcmp(root.name(), Tag) != 0)
    throw EXmlError(std::string("The XML answer's root is \"") + root.name() + "\", not \"" + Tag +
                    "\"");
  return TXmlNode(root);
}

} // namespace pipeline
