// Loading: libxml2's parser with the DOM's treatment of white space and of the XML declaration.
#include <libxml/entities.h>
#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/xmlerror.h>

#include <climits>
#include <cstring>

#include "DomInternal.h"

namespace DomBridge::Internal {

namespace {

bool IsBlank(const xmlChar* text) {
    if (!text)
        return true;
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    return true;
}

// xml:space of the element itself: 1 preserve, 0 default, -1 inherited.
int SpaceOf(xmlNodePtr element) {
    xmlChar* value = xmlGetNsProp(element, BAD_CAST "space", XML_XML_NAMESPACE);
    if (!value)
        return -1;
    int result = xmlStrEqual(value, BAD_CAST "preserve") ? 1 : 0;
    xmlFree(value);
    return result;
}

// The DOM keeps no white-space-only text unless asked to. The parser's depth limit bounds the
// recursion.
void DropBlanks(xmlNodePtr parent, bool preserve) {
    xmlNodePtr child = parent->children;
    while (child) {
        xmlNodePtr next = child->next;
        if (child->type == XML_TEXT_NODE && !preserve && IsBlank(child->content)) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        } else if (child->type == XML_ELEMENT_NODE) {
            int space = SpaceOf(child);
            DropBlanks(child, space < 0 ? preserve : space == 1);
        }
        child = next;
    }
}

// The declaration as it stands at the start of the text, without "<?xml" and "?>"; the bytes may
// be UTF-8 (with or without a byte-order mark), a single-byte code page or UTF-16.
bool FindDeclaration(const char* data, size_t size, std::string& declaration) {
    std::string head;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    size_t limit = size < 1024 ? size : 1024;
    if (limit >= 2 && ((bytes[0] == 0xFF && bytes[1] == 0xFE) || (bytes[0] == '<' && !bytes[1]))) {
        for (size_t i = (bytes[0] == 0xFF ? 2 : 0); i + 1 < limit; i += 2)
            head += bytes[i + 1] ? '\x01' : static_cast<char>(bytes[i]);
    } else if (limit >= 2 &&
               ((bytes[0] == 0xFE && bytes[1] == 0xFF) || (!bytes[0] && bytes[1] == '<'))) {
        for (size_t i = (bytes[0] == 0xFE ? 2 : 0); i + 1 < limit; i += 2)
            head += bytes[i] ? '\x01' : static_cast<char>(bytes[i + 1]);
    } else {
        size_t start =
            (limit >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) ? 3 : 0;
        head.assign(data + start, limit - start);
    }
    if (head.size() < 6 || head.compare(0, 5, "<?xml") != 0 ||
        !(head[5] == ' ' || head[5] == '\t' || head[5] == '\r' || head[5] == '\n'))
        return false;
    size_t end = head.find("?>", 5);
    if (end == std::string::npos)
        return false;
    declaration = head.substr(5, end - 5);
    size_t first = declaration.find_first_not_of(" \t\r\n");
    size_t last = declaration.find_last_not_of(" \t\r\n");
    declaration =
        first == std::string::npos ? std::string() : declaration.substr(first, last - first + 1);
    return true;
}

// Entities whose text would be read from elsewhere are never declared, so no outside file or
// address is opened; a reference to one fails the load as an undeclared entity. Entities with
// their text in the document are replaced as the DOM replaces them.
void DeclareInternalEntity(void* context, const xmlChar* name, int type, const xmlChar* publicId,
                           const xmlChar* systemId, xmlChar* content) {
    if (type == XML_EXTERNAL_GENERAL_PARSED_ENTITY || type == XML_EXTERNAL_PARAMETER_ENTITY)
        return;
    xmlSAX2EntityDecl(context, name, type, publicId, systemId, content);
}

}  // namespace

CString ParseErrorText(const ParseError& error) {
    std::string reason = error.reason;
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r'))
        reason.pop_back();
    CString text;
    text.Format("Код ошибки 0x%x. Строка %d позиция %d.\nОписание ошибки: %s", error.code,
                error.line, error.column, FromUtf8(BAD_CAST reason.c_str()).GetString());
    return text;
}

xmlDocPtr ParseDocument(const char* data, size_t size, bool utf8Text, bool keepBlanks,
                        ParseError& error) {
    InitLibraries();
    QuietErrors quiet;
    error = ParseError();
    if (size > static_cast<size_t>(INT_MAX)) {
        error.code = XML_ERR_INTERNAL_ERROR;
        error.reason = "Document too large";
        return nullptr;
    }
    xmlParserCtxtPtr ctxt = xmlNewParserCtxt();
    if (!ctxt) {
        error.code = XML_ERR_NO_MEMORY;
        error.reason = "Out of memory";
        return nullptr;
    }
    // No network and no external subsets or entities: outside files must not be able to pull in
    // other files. libxml2's own limits stop entities that expand without end.
    ctxt->sax->entityDecl = DeclareInternalEntity;
    int options = XML_PARSE_NONET | XML_PARSE_NOENT | XML_PARSE_NOERROR | XML_PARSE_NOWARNING;
    if (utf8Text)
        options |= XML_PARSE_IGNORE_ENC;
    xmlDocPtr doc = xmlCtxtReadMemory(ctxt, data, static_cast<int>(size), nullptr,
                                      utf8Text ? "UTF-8" : nullptr, options);
    if (!doc || !ctxt->wellFormed) {
        const xmlError* last = xmlCtxtGetLastError(ctxt);
        if (last && last->code != XML_ERR_OK) {
            error.code = last->code;
            error.line = last->line;
            error.column = last->int2;
            error.reason = last->message ? last->message : "";
        } else {
            error.code = XML_ERR_DOCUMENT_EMPTY;
            error.reason = "Document is empty";
        }
        if (doc)
            xmlFreeDoc(doc);
        xmlFreeParserCtxt(ctxt);
        return nullptr;
    }
    xmlFreeParserCtxt(ctxt);

    if (!keepBlanks)
        DropBlanks(reinterpret_cast<xmlNodePtr>(doc), false);
    std::string declaration;
    if (FindDeclaration(data, size, declaration)) {
        xmlNodePtr pi = xmlNewDocPI(doc, BAD_CAST "xml", BAD_CAST declaration.c_str());
        if (!pi) {
            xmlFreeDoc(doc);
            error.code = XML_ERR_NO_MEMORY;
            error.reason = "Out of memory";
            return nullptr;
        }
        if (doc->children)
            xmlAddPrevSibling(doc->children, pi);
        else
            xmlAddChild(reinterpret_cast<xmlNodePtr>(doc), pi);
    }
    return doc;
}

}  // namespace DomBridge::Internal
