#include "XmlPart.h"

#include <libxml/parser.h>
#include <libxml/xmlsave.h>

#include <cstring>

#include "SheetFailure.h"

namespace QorSheet::Internal {

XmlDocPtr ParseXmlPart(std::string_view bytes, std::string_view name) {
    CString text;
    text.Format("Часть книги '%.*s' повреждена.", static_cast<int>(name.size()), name.data());
    if (bytes.size() > static_cast<size_t>(INT32_MAX))
        throw SheetFailure(text);
    XmlDocPtr doc(xmlReadMemory(
        bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
        XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT));
    if (!doc || !xmlDocGetRootElement(doc.get()))
        throw SheetFailure(text);
    // Workbook parts never need a DTD; one is only ever there to declare entities.
    if (doc->intSubset || doc->extSubset)
        throw SheetFailure(text);
    return doc;
}

std::string SerializeXml(xmlDoc* doc) {
    xmlChar* out = nullptr;
    int size = 0;
    xmlDocDumpMemoryEnc(doc, &out, &size, "UTF-8");
    if (!out)
        throw SheetFailure("Недостаточно памяти для записи книги.");
    std::string result(reinterpret_cast<char*>(out), static_cast<size_t>(size));
    xmlFree(out);
    return result;
}

bool IsElement(const xmlNode* node, const char* name) {
    return node && node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::vector<xmlNode*> Children(xmlNode* parent, const char* name) {
    std::vector<xmlNode*> out;
    for (xmlNode* n = parent ? parent->children : nullptr; n; n = n->next)
        if (IsElement(n, name))
            out.push_back(n);
    return out;
}

xmlNode* FirstChild(xmlNode* parent, const char* name) {
    for (xmlNode* n = parent ? parent->children : nullptr; n; n = n->next)
        if (IsElement(n, name))
            return n;
    return nullptr;
}

std::string Attr(const xmlNode* node, const char* name, std::string fallback) {
    xmlChar* value = xmlGetNoNsProp(const_cast<xmlNode*>(node), BAD_CAST name);
    if (!value)
        return fallback;
    std::string result(reinterpret_cast<char*>(value));
    xmlFree(value);
    return result;
}

std::string AttrNs(const xmlNode* node, const char* name, const char* nsUri) {
    xmlChar* value = xmlGetNsProp(const_cast<xmlNode*>(node), BAD_CAST name, BAD_CAST nsUri);
    if (!value)
        return std::string();
    std::string result(reinterpret_cast<char*>(value));
    xmlFree(value);
    return result;
}

void SetAttr(xmlNode* node, const char* name, const std::string& value) {
    xmlSetProp(node, BAD_CAST name, BAD_CAST value.c_str());
}

void RemoveAttr(xmlNode* node, const char* name) {
    if (xmlAttr* attr = xmlHasNsProp(node, BAD_CAST name, nullptr))
        xmlRemoveProp(attr);
}

xmlNode* NewElement(xmlNode* parent, const char* name) {
    return xmlNewDocNode(parent->doc, parent->ns, BAD_CAST name, nullptr);
}

std::string TextOf(const xmlNode* node) {
    xmlChar* value = xmlNodeGetContent(node);
    if (!value)
        return std::string();
    std::string result(reinterpret_cast<char*>(value));
    xmlFree(value);
    return result;
}

xmlNode* EnsureChild(xmlNode* parent, const char* name, const std::vector<const char*>& order) {
    if (xmlNode* found = FirstChild(parent, name))
        return found;
    size_t rank = order.size();
    for (size_t i = 0; i < order.size(); ++i)
        if (std::strcmp(order[i], name) == 0)
            rank = i;
    xmlNode* node = NewElement(parent, name);
    for (xmlNode* n = parent->children; n; n = n->next) {
        if (n->type != XML_ELEMENT_NODE)
            continue;
        for (size_t i = rank + 1; i < order.size(); ++i)
            if (IsElement(n, order[i]))
                return xmlAddPrevSibling(n, node);
    }
    return xmlAddChild(parent, node);
}

}  // namespace QorSheet::Internal
