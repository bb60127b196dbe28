#pragma once

// One XML part of a workbook as a libxml2 document. Parsing refuses document type declarations
// (and so every entity trick) and never touches the network; text stays UTF-8 as stored.
#include <libxml/tree.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "QorSheetExport.h"

namespace QorSheet::Internal {

struct XmlDocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using XmlDocPtr = std::unique_ptr<xmlDoc, XmlDocFree>;

/// Parses the part `name`; throws SheetFailure naming it when it is not well-formed or carries a
/// document type declaration.
QOR_SHEET_API XmlDocPtr ParseXmlPart(std::string_view bytes, std::string_view name);
/// The document as UTF-8 with its declaration.
QOR_SHEET_API std::string SerializeXml(xmlDoc* doc);

/// Element children of `parent` with the local name `name` (any namespace).
std::vector<xmlNode*> Children(xmlNode* parent, const char* name);
xmlNode* FirstChild(xmlNode* parent, const char* name);
bool IsElement(const xmlNode* node, const char* name);
/// The attribute `name` (no namespace), or `fallback` when absent.
std::string Attr(const xmlNode* node, const char* name, std::string fallback = std::string());
/// The attribute of a namespace given by its URI.
std::string AttrNs(const xmlNode* node, const char* name, const char* nsUri);
void SetAttr(xmlNode* node, const char* name, const std::string& value);
void RemoveAttr(xmlNode* node, const char* name);
/// A new element in `parent`'s namespace (not yet linked).
xmlNode* NewElement(xmlNode* parent, const char* name);
/// The text of all descendants.
std::string TextOf(const xmlNode* node);

/// Finds or creates the child `name` of `parent`, placed where `order` (the schema's sequence of
/// child names) puts it among the children present.
xmlNode* EnsureChild(xmlNode* parent, const char* name, const std::vector<const char*>& order);

}  // namespace QorSheet::Internal
