// Writing: the DOM's own rendering of a tree, and its encodings.
#include <libxml/encoding.h>
#include <libxml/xmlsave.h>

#include <cctype>

#include "CodePage.h"
#include "DomInternal.h"

namespace DomBridge::Internal {

namespace {

// Null libxml2 strings are written as nothing, so fields that may be unset can be appended
// directly.
const char* Str(const xmlChar* text) {
    return text ? reinterpret_cast<const char*>(text) : "";
}

// Prefix and local name joined by a colon, e.g. prefix xs and name element give xs:element; a node
// with no namespace or a default one gives just its name.
std::string QualifiedName(xmlNodePtr node) {
    std::string name;
    if (node->ns && node->ns->prefix) {
        name += Str(node->ns->prefix);
        name += ':';
    }
    name += Str(node->name);
    return name;
}

// Line breaks in text are written as CR LF, which the parser turns back into LF.
void AppendText(std::string& out, const char* text) {
    // The greater-than sign is escaped too, so text holding the CDATA end marker stays
    // well-formed. A CR becomes a reference because the parser would otherwise fold it with the
    // following LF. Example: a, LF, b is written as a, CR LF, b.
    for (; *text; ++text) {
        switch (*text) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '\r':
                out += "&#13;";
                break;
            case '\n':
                out += "\r\n";
                break;
            default:
                out += *text;
        }
    }
}

// Attribute values keep their tabs and line breaks as references: the parser would turn them
// into blanks otherwise.
void AppendAttributeValue(std::string& out, const char* text) {
    // Values are always written inside double quotes, so only the double quote needs a reference;
    // a single quote passes unchanged.
    for (; *text; ++text) {
        switch (*text) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\t':
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                out += *text;
        }
    }
}

void AppendAttribute(std::string& out, xmlAttrPtr attr) {
    out += QualifiedName(reinterpret_cast<xmlNodePtr>(attr));
    out += "=\"";
    // xmlNodeGetContent returns the attribute's text in a new buffer, freed right after; a null
    // result is written as an empty value.
    xmlChar* value = xmlNodeGetContent(reinterpret_cast<xmlNodePtr>(attr));
    AppendAttributeValue(out, Str(value));
    xmlFree(value);
    out += '"';
}

void AppendNode(std::string& out, xmlNodePtr node) {
    switch (node->type) {
        case XML_ELEMENT_NODE: {
            out += '<';
            out += QualifiedName(node);
            // Namespace declarations made on this element come before its ordinary attributes,
            // each as xmlns or xmlns:prefix.
            for (xmlNsPtr ns = node->nsDef; ns; ns = ns->next) {
                out += " xmlns";
                if (ns->prefix) {
                    out += ':';
                    out += Str(ns->prefix);
                }
                out += "=\"";
                AppendAttributeValue(out, Str(ns->href));
                out += '"';
            }
            for (xmlAttrPtr attr = node->properties; attr; attr = attr->next) {
                out += ' ';
                AppendAttribute(out, attr);
            }
            // Only an element with no children at all, not even empty text, takes the short form,
            // e.g. <a/>.
            if (!node->children) {
                out += "/>";
                break;
            }
            out += '>';
            for (xmlNodePtr child = node->children; child; child = child->next)
                AppendNode(out, child);
            out += "</";
            out += QualifiedName(node);
            out += '>';
            break;
        }
        case XML_TEXT_NODE:
            AppendText(out, Str(node->content));
            break;
        case XML_CDATA_SECTION_NODE: {
            std::string text = Str(node->content);
            size_t at = 0;
            // Each ]]> is split across two sections so the first doesn't end early: a]]>b becomes
            // <![CDATA[a]]]]><![CDATA[>b]]>. Moving past the 15-byte replacement keeps the search
            // from finding the ]]> it just wrote and looping forever.
            while ((at = text.find("]]>", at)) != std::string::npos) {
                text.replace(at, 3, "]]]]><![CDATA[>");
                at += 15;
            }
            out += "<![CDATA[" + text + "]]>";
            break;
        }
        case XML_COMMENT_NODE:
            out += "<!--";
            // Comment and processing instruction text is written as stored, with no escaping.
            out += Str(node->content);
            out += "-->";
            break;
        case XML_PI_NODE:
            out += "<?";
            out += Str(node->name);
            // The space is left out when there is no data, giving <?target?>.
            if (node->content && *node->content) {
                out += ' ';
                out += Str(node->content);
            }
            out += "?>";
            break;
        case XML_ENTITY_REF_NODE:
            out += '&';
            out += Str(node->name);
            out += ';';
            break;
        case XML_ATTRIBUTE_NODE:
            AppendAttribute(out, reinterpret_cast<xmlAttrPtr>(node));
            break;
        case XML_DOCUMENT_NODE:
        case XML_DOCUMENT_FRAG_NODE:
            for (xmlNodePtr child = node->children; child; child = child->next) {
                AppendNode(out, child);
                // Only a document's top-level children get a CR LF after each one; a fragment's
                // children run together. The xml declaration ParseDocument inserts before the
                // first child is written here like any other top-level node.
                if (node->type == XML_DOCUMENT_NODE)
                    out += "\r\n";
            }
            break;
        default: {
            // Document types and the like: libxml2 writes them as they were read.
            xmlBufferPtr buffer = xmlBufferCreate();
            if (buffer) {
                // Level 0 and format 0 ask libxml2 for the node without added indentation; if the
                // buffer cannot be created the node is left out.
                xmlNodeDump(buffer, node->doc, node, 0, 0);
                out.append(reinterpret_cast<const char*>(xmlBufferContent(buffer)),
                           static_cast<size_t>(xmlBufferLength(buffer)));
                xmlBufferFree(buffer);
            }
            break;
        }
    }
}

std::string Lower(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Code page 1251 without iconv, so the bytes do not depend on the machine's conversion tables.
std::string ToCp1251WithReferences(const std::string& utf8) {
    std::u16string wide = CodePage::Utf8ToUtf16(utf8);
    std::string out;
    out.reserve(utf8.size());
    for (size_t i = 0; i < wide.size(); ++i) {
        char32_t u = wide[i];
        // A high surrogate is joined with the next unit into one code point: D83D DE00 gives
        // 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as &#128512; since code page 1251
        // lacks it.
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < wide.size()) {
            u = 0x10000 + ((u - 0xD800) << 10) + (wide[i + 1] - 0xDC00);
            ++i;
        }
        // FromUnicode returns the zero fallback for characters the code page lacks, so a zero byte
        // marks a missing character except when the character itself is U+0000.
        char byte = u < 0x80 ? static_cast<char>(u) : CodePage::FromUnicode(u, '\0');
        if (byte || u == 0)
            out += byte;
        else
            out += "&#" + std::to_string(static_cast<unsigned long>(u)) + ";";
    }
    return out;
}

}  // namespace

std::string Serialize(xmlNodePtr node) {
    std::string out;
    AppendNode(out, node);
    return out;
}

std::string DeclaredEncoding(xmlDocPtr doc) {
    // The declaration is looked for only as the document's first child with target xml, where
    // ParseDocument puts it; an empty result means no encoding is declared.
    xmlNodePtr first = doc->children;
    if (!first || first->type != XML_PI_NODE || !xmlStrEqual(first->name, BAD_CAST "xml"))
        return std::string();
    std::string data = Str(first->content);
    // Example: content version="1.0" encoding = 'koi8-r' gives koi8-r. Blanks around the equals
    // sign are skipped, and the closing quote must match the opening one; any missing piece gives
    // an empty string.
    size_t at = data.find("encoding");
    if (at == std::string::npos)
        return std::string();
    at = data.find_first_not_of(" \t\r\n", at + 8);
    if (at == std::string::npos || data[at] != '=')
        return std::string();
    at = data.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string::npos || (data[at] != '"' && data[at] != '\''))
        return std::string();
    size_t end = data.find(data[at], at + 1);
    if (end == std::string::npos)
        return std::string();
    return data.substr(at + 1, end - at - 1);
}

bool Encode(const std::string& utf8, const std::string& encoding, std::string& out) {
    // Names are compared without regard to case; an empty name counts as UTF-8, so a document with
    // no declared encoding is written unchanged.
    const std::string name = Lower(encoding);
    if (name.empty() || name == "utf-8" || name == "utf8") {
        out = utf8;
        return true;
    }
    if (name == "windows-1251" || name == "cp1251") {
        out = ToCp1251WithReferences(utf8);
        return true;
    }
    QuietErrors quiet;
    // Other encodings go through libxml2's handlers, looked up by the name as given; an unknown
    // name fails and leaves out untouched.
    xmlCharEncodingHandlerPtr handler = xmlFindCharEncodingHandler(encoding.c_str());
    if (!handler)
        return false;
    xmlBufferPtr in = xmlBufferCreate();
    xmlBufferPtr converted = xmlBufferCreate();
    bool ok = in && converted &&
              xmlBufferAdd(in, reinterpret_cast<const xmlChar*>(utf8.data()),
                           static_cast<int>(utf8.size())) == 0;
    if (ok)
        xmlCharEncOutFunc(handler, converted, nullptr);  // a byte-order mark where one is due
    // Characters the encoding lacks come out as character references.
    while (ok && xmlBufferLength(in) > 0) {
        // Each pass must consume input. A result of -2 means a character had no mapping and was
        // written as a reference. A pass that leaves the input size unchanged ends the loop as a
        // failure instead of spinning.
        int before = xmlBufferLength(in);
        int result = xmlCharEncOutFunc(handler, converted, in);
        ok = (result >= 0 || result == -2) && xmlBufferLength(in) < before;
    }
    // out is assigned only on full success, so a failed conversion leaves the caller's string as
    // it was.
    if (ok)
        out.assign(reinterpret_cast<const char*>(xmlBufferContent(converted)),
                   static_cast<size_t>(xmlBufferLength(converted)));
    if (in)
        xmlBufferFree(in);
    if (converted)
        xmlBufferFree(converted);
    // The handler is closed on every path once it was found.
    xmlCharEncCloseFunc(handler);
    return ok;
}

}  // namespace DomBridge::Internal
