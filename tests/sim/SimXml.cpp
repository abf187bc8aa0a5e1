#include "SimXml.h"

namespace sim {
namespace {

// The qualified name of the tag that starts at open ('<'), and its local part.
void tagName(const std::string& xml, size_t open, std::string* qualified, std::string* local) {
    const size_t nameEnd = xml.find_first_of(" \t\r\n/>", open + 1);
    *qualified = xml.substr(open + 1, nameEnd == std::string::npos ? std::string::npos : nameEnd - open - 1);
    const size_t colon = qualified->find(':');
    *local = colon == std::string::npos ? *qualified : qualified->substr(colon + 1);
}

}  // namespace

bool xmlElement(const std::string& xml, const std::string& localName, std::string* content, size_t from, size_t* end) {
    for (size_t open = xml.find('<', from); open != std::string::npos; open = xml.find('<', open + 1)) {
        if (open + 1 >= xml.size() || xml[open + 1] == '/' || xml[open + 1] == '?' || xml[open + 1] == '!') continue;
        std::string qualified, local;
        tagName(xml, open, &qualified, &local);
        if (local != localName) continue;
        const size_t close = xml.find('>', open);
        if (close == std::string::npos) return false;
        if (xml[close - 1] == '/') {
            content->clear();
            if (end) *end = close + 1;
            return true;
        }
        const std::string closing = "</" + qualified + ">";
        const size_t last = xml.find(closing, close);
        if (last == std::string::npos) return false;
        *content = xml.substr(close + 1, last - close - 1);
        if (end) *end = last + closing.size();
        return true;
    }
    return false;
}

std::string xmlText(const std::string& xml, const std::string& localName) {
    std::string content;
    return xmlElement(xml, localName, &content) ? content : std::string();
}

std::vector<std::string> xmlTexts(const std::string& xml, const std::string& localName) {
    std::vector<std::string> all;
    std::string content;
    size_t at = 0;
    while (xmlElement(xml, localName, &content, at, &at)) all.push_back(content);
    return all;
}

std::string xmlFirstElementName(const std::string& xml) {
    for (size_t open = xml.find('<'); open != std::string::npos; open = xml.find('<', open + 1)) {
        if (open + 1 < xml.size() && (xml[open + 1] == '/' || xml[open + 1] == '?' || xml[open + 1] == '!')) continue;
        std::string qualified, local;
        tagName(xml, open, &qualified, &local);
        return local;
    }
    return std::string();
}

}  // namespace sim
