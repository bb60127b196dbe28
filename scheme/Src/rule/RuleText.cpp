#include "rule/RuleText.h"

#include <pugixml.hpp>

#include <string>

namespace QorDat::Internal {

namespace {

std::string LowerLanguage(const pugi::xml_node& node) {
    std::string value = node.attribute("language").value();
    for (char& c : value)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return value;
}

}  // namespace

CString UnwrapRuleText(const CString& stored) {
    // The text is 1251 bytes; read as UTF-8 they pass through the parser unchanged, only the
    // entity references are decoded.
    pugi::xml_document document;
    if (!document.load_string(stored.GetString()))
        return stored;
    const pugi::xml_node script = document.first_element_by_path("script");
    if (!script)
        return stored;
    const std::string scriptLanguage = LowerLanguage(script);
    if (scriptLanguage != "qor" && scriptLanguage != "mix")
        return stored;
    const pugi::xml_node statement = document.first_element_by_path("script/batch/statement");
    if (!statement || LowerLanguage(statement) != "qor")
        return stored;
    return CString(statement.first_child().value());
}

}  // namespace QorDat::Internal
