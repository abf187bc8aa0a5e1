#pragma once
// Reading SOAP messages by local element names, whatever prefixes the sender chose.

#include <string>
#include <vector>

namespace sim {

// The content of the first element named localName (any prefix) at or after from; false when none.
// end, when given, is set past the element.
bool xmlElement(const std::string& xml, const std::string& localName, std::string* content, size_t from = 0,
                size_t* end = nullptr);
// The content of the first such element, empty when there is none.
std::string xmlText(const std::string& xml, const std::string& localName);
// The contents of every such element, in order.
std::vector<std::string> xmlTexts(const std::string& xml, const std::string& localName);
// The local name of the first element in xml.
std::string xmlFirstElementName(const std::string& xml);

}  // namespace sim
