// Node, attribute and XPath operations inside the document.
#include <libxml/tree.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <charconv>
#include <cstdlib>
#include <cstring>

#include "CodePage.h"
#include "DomInternal.h"
#include "WrBaseMSXML.h"

using namespace DomBridge::Internal;

namespace DomBridge::Internal {

// Scans space-separated declarations: each must be xmlns or xmlns:prefix, with optional blanks
// around '=', then a value in single or double quotes. For example, "xmlns:a='urn:a'
// xmlns="urn:d"" yields one pair (a, urn:a): an unprefixed declaration is accepted but not stored.
// Pairs found before a malformed part stay in `out`.
bool ParseNamespaces(const std::string& text,
                     std::vector<std::pair<std::string, std::string>>& out) {
    size_t at = 0;
    // Skips the four XML white-space characters.
    auto skip = [&] {
        while (at < text.size() &&
               (text[at] == ' ' || text[at] == '\t' || text[at] == '\r' || text[at] == '\n'))
            ++at;
    };
    for (skip(); at < text.size(); skip()) {
        // compare clips its count at the end of the text, so a short tail such as "xml" fails here
        // rather than reading past the end.
        if (text.compare(at, 5, "xmlns") != 0)
            return false;
        at += 5;
        std::string prefix;
        if (at < text.size() && text[at] == ':') {
            // The prefix ends at '=' or white space; a text that ends inside the prefix is
            // malformed.
            size_t end = text.find_first_of("= \t\r\n", ++at);
            if (end == std::string::npos)
                return false;
            prefix = text.substr(at, end - at);
            at = end;
        }
        skip();
        if (at >= text.size() || text[at] != '=')
            return false;
        ++at;
        skip();
        if (at >= text.size() || (text[at] != '\'' && text[at] != '"'))
            return false;
        // The value ends at the next quote of the same kind, so it may contain the other kind.
        size_t end = text.find(text[at], at + 1);
        if (end == std::string::npos)
            return false;
        std::string uri = text.substr(at + 1, end - at - 1);
        at = end + 1;
        if (!prefix.empty()) {
            // A prefix must be an NCName: for example, "1a" or "a:b" is refused.
            if (xmlValidateNCName(BAD_CAST prefix.c_str(), 0) != 0)
                return false;
            out.emplace_back(prefix, uri);
        }
    }
    return true;
}

}  // namespace DomBridge::Internal

namespace {

xmlNodePtr N(IXMLDOMNode* node) {
    return NodeAccess::Node(node);
}

// A null name reads as empty text in messages.
const char* Safe(const char* text) {
    return text ? text : "";
}

// Maps libxml2 node kinds onto DOM node types. Kinds with no DOM counterpart, such as namespace
// declarations, give NODE_INVALID.
DOMNodeType DomType(xmlNodePtr node) {
    switch (node->type) {
        case XML_ELEMENT_NODE:
            return NODE_ELEMENT;
        case XML_ATTRIBUTE_NODE:
            return NODE_ATTRIBUTE;
        case XML_TEXT_NODE:
            return NODE_TEXT;
        case XML_CDATA_SECTION_NODE:
            return NODE_CDATA_SECTION;
        case XML_ENTITY_REF_NODE:
            return NODE_ENTITY_REFERENCE;
        case XML_ENTITY_NODE:
        case XML_ENTITY_DECL:
            return NODE_ENTITY;
        case XML_PI_NODE:
            return NODE_PROCESSING_INSTRUCTION;
        case XML_COMMENT_NODE:
            return NODE_COMMENT;
        case XML_DOCUMENT_NODE:
        case XML_HTML_DOCUMENT_NODE:
            return NODE_DOCUMENT;
        case XML_DOCUMENT_TYPE_NODE:
        case XML_DTD_NODE:
            return NODE_DOCUMENT_TYPE;
        case XML_DOCUMENT_FRAG_NODE:
            return NODE_DOCUMENT_FRAGMENT;
        case XML_NOTATION_NODE:
            return NODE_NOTATION;
        default:
            return NODE_INVALID;
    }
}

// Builds prefix:name from the node's bound namespace, for example "x:item"; a node without a
// prefixed namespace gives just its name.
std::string QualifiedName(xmlNodePtr node) {
    std::string name;
    if (node->ns && node->ns->prefix) {
        name = reinterpret_cast<const char*>(node->ns->prefix);
        name += ':';
    }
    if (node->name)
        name += reinterpret_cast<const char*>(node->name);
    return name;
}

// Whether the DOM lets `child` stand under `parent`.
bool CanHold(xmlNodePtr parent, xmlNodePtr child, xmlNodePtr replaced = nullptr) {
    // A node cannot be moved into another document.
    if (parent->doc != child->doc)
        return false;
    for (xmlNodePtr up = parent; up; up = up->parent)
        if (up == child)
            return false;  // a node cannot hold itself or its own ancestor
    // Only elements, PIs, comments, text, CDATA and entity references may become children;
    // attributes, documents and every other kind are refused.
    switch (child->type) {
        case XML_ELEMENT_NODE:
        case XML_PI_NODE:
        case XML_COMMENT_NODE:
            break;
        case XML_TEXT_NODE:
        case XML_CDATA_SECTION_NODE:
        case XML_ENTITY_REF_NODE:
            if (parent->type == XML_DOCUMENT_NODE)
                return false;
            break;
        default:
            return false;
    }
    // Under the document, comments and PIs are always allowed, but a second element is refused.
    // `replaced` is left out of the count so ReplaceChild can swap the root, and the child itself
    // is left out so appending the current root again passes.
    if (parent->type == XML_DOCUMENT_NODE) {
        if (child->type != XML_ELEMENT_NODE)
            return true;
        // One document element only.
        for (xmlNodePtr c = parent->children; c; c = c->next)
            if (c->type == XML_ELEMENT_NODE && c != child && c != replaced)
                return false;
        return true;
    }
    // Otherwise only elements and fragments may hold children; a text node, for example, cannot.
    return parent->type == XML_ELEMENT_NODE || parent->type == XML_DOCUMENT_FRAG_NODE;
}

// Appends without merging text nodes, which libxml2 would do by freeing one of them.
void LinkLast(xmlNodePtr parent, xmlNodePtr child) {
    // A node still in a list is unlinked first, so its old siblings and parent close up around the
    // gap.
    if (child->parent || child->prev || child->next)
        xmlUnlinkNode(child);
    child->parent = parent;
    child->prev = parent->last;
    child->next = nullptr;
    if (parent->last)
        parent->last->next = child;
    else
        parent->children = child;
    parent->last = child;
}

// Matches by the name as written, prefix included, not by namespace URI, and the first match wins.
// For example, "x:id" does not find an attribute named id under another prefix.
xmlAttrPtr FindAttribute(xmlNodePtr element, const std::string& name) {
    for (xmlAttrPtr attr = element->properties; attr; attr = attr->next)
        if (QualifiedName(reinterpret_cast<xmlNodePtr>(attr)) == name)
            return attr;
    return nullptr;
}

// xmlNodeGetContent gives the concatenated text: an attribute's value, a text node's own text, or
// an element's text from all its descendants. The buffer is freed after conversion.
CString ContentOf(xmlNodePtr node) {
    xmlChar* content = xmlNodeGetContent(node);
    CString text = FromUtf8(content);
    xmlFree(content);
    return text;
}

// Reads a leading decimal number: "12abc" gives 12, while "" and "abc" give 0.
long ToLong(const CString& text) {
    return std::strtol(text.GetString(), nullptr, 10);
}

// As the C library reads a leading decimal number, whatever the process locale says.
double ToDouble(const CString& text) {
    const char* p = text.GetString();
    // from_chars accepts neither leading blanks nor a '+', so both are skipped first, as strtod
    // would skip them; " +2.5x" gives 2.5.
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    if (*p == '+')
        ++p;
    double value = 0;
    // When nothing matches, from_chars leaves `value` untouched, so the result is 0.
    std::from_chars(p, p + std::strlen(p), value);
    return value;
}

// For example, -7 gives "-7".
CString FormatLong(long value) {
    return CString(std::to_string(value));
}

// "%lf" in the C locale: six decimals and a point.
CString FormatDouble(double value) {
    char buffer[512];
    // Uses fixed notation, so 2.5 gives "2.500000". Even the largest double, about 309 digits plus
    // seven more characters, fits the buffer.
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    return CString(buffer, static_cast<int>(result.ptr - buffer));
}

// Swallows XPath errors, so a failed evaluation shows only as a false return from Select.
void SilentXPathError(void*, xmlErrorPtr) {}

// The nodes an expression selects, in document order; false when it cannot be evaluated or
// gives no node set.
bool Select(IXMLDOMNode* context, const char* expression,
            const CWrBaseMSXML::XPathVariables* variables, std::vector<xmlNodePtr>& nodes) {
    const auto& holder = NodeAccess::Holder(context);
    // QuietErrors keeps libxml2's messages off the terminal for the whole evaluation.
    QuietErrors quiet;
    xmlXPathContextPtr xpath = xmlXPathNewContext(holder->Doc());
    if (!xpath)
        return false;
    // Relative expressions start at the handle's node.
    xpath->node = N(context);
    xpath->error = SilentXPathError;
    bool ok = true;
    std::vector<std::pair<std::string, std::string>> namespaces;
    // The stored text was checked when it was set, so the result is not tested here; each query
    // registers the prefixes again.
    ParseNamespaces(holder->Props()->selectionNamespaces, namespaces);
    for (const auto& ns : namespaces)
        ok = ok &&
             xmlXPathRegisterNs(xpath, BAD_CAST ns.first.c_str(), BAD_CAST ns.second.c_str()) == 0;
    // Each variable is bound as a string, and the context takes the new string object. A failed
    // registration makes the whole selection fail, and once ok is false no further strings are
    // created.
    if (variables) {
        for (const auto& variable : *variables) {
            std::string name = ToUtf8(variable.first);
            std::string value = ToUtf8(variable.second);
            ok = ok && xmlXPathRegisterVariable(xpath, BAD_CAST name.c_str(),
                                                xmlXPathNewString(BAD_CAST value.c_str())) == 0;
        }
    }
    std::string text = ToUtf8(expression);
    // A failed setup skips evaluation, and ok then turns false because result is null.
    xmlXPathObjectPtr result = ok ? xmlXPathEval(BAD_CAST text.c_str(), xpath) : nullptr;
    // A result of another type, for example from count(//a), counts as a failure here, not as an
    // empty set.
    ok = result && result->type == XPATH_NODESET;
    if (ok && result->nodesetval) {
        for (int i = 0; i < result->nodesetval->nodeNr; ++i) {
            xmlNodePtr node = result->nodesetval->nodeTab[i];
            // Namespace nodes live only as long as the result: they are not offered.
            if (node->type != XML_NAMESPACE_DECL)
                nodes.push_back(node);
        }
    }
    // Freeing the result does not free the tree nodes it listed, so the collected pointers stay
    // valid.
    xmlXPathFreeObject(result);
    xmlXPathFreeContext(xpath);
    return ok;
}

// The returned copy of the holder pointer keeps the tree alive for the whole operation.
std::shared_ptr<DocHolder> RequireDocument(IXMLDOMDocument2* document, const CString& text,
                                           const char* function) {
    if (!document)
        Raise(text, kPointer, function);
    return NodeAccess::Holder(document);
}

// The fresh node is kept at once, before it is linked anywhere, so the holder owns it even if the
// append that follows fails. A null node from libxml2 is reported as out of memory.
xmlNodePtr Kept(const std::shared_ptr<DocHolder>& holder, xmlNodePtr node, const CString& text,
                const char* function) {
    if (!node)
        Raise(text, kOutOfMemory, function);
    holder->Keep(node);
    return node;
}

// Wraps a fresh node, appends it and hands back the appended node; the caller's text is added
// to a failure of the append.
void AppendCreated(IXMLDOMNode* parent, const std::shared_ptr<DocHolder>& holder,
                   xmlNodePtr created, IXMLDOMNode** appended,
                   void (*add)(IXMLDOMNode*, IXMLDOMNode*, IXMLDOMNode**)) {
    // The temporary handle lets the public AddChild check and link the node. It is released on
    // both paths; `appended`, when asked for, is a separate handle the caller owns.
    IXMLDOMNode* wrapped = NodeAccess::Wrap(holder, created);
    try {
        add(parent, wrapped, appended);
    } catch (...) {
        wrapped->Release();
        throw;
    }
    wrapped->Release();
}

// `out` is checked before anything is written, and *out is cleared before the node checks so a
// failure leaves no stale handle. A wrong kind raises kNoInterface; otherwise the new handle wraps
// the same libxml2 node.
template <class T>
void Cast(IXMLDOMNode* node, T** out, bool fits, const char* text, const char* function) {
    if (!out)
        Raise(text, kInvalidArg, function);
    *out = nullptr;
    if (!node)
        Raise(text, kInvalidArg, function);
    if (!fits)
        Raise(text, kNoInterface, function);
    *out = static_cast<T*>(NodeAccess::Wrap(NodeAccess::Holder(node), N(node)));
}

// A step that yields null (no child, sibling or parent) leaves *out null without raising; only
// missing arguments raise.
void Walk(IXMLDOMNode* node, IXMLDOMNode** out, xmlNodePtr (*step)(xmlNodePtr), const char* text,
          const char* function) {
    if (out)
        *out = nullptr;
    if (!node || !out)
        Raise(text, kInvalidArg, function);
    if (xmlNodePtr found = step(N(node)))
        *out = NodeAccess::Wrap(NodeAccess::Holder(node), found);
}

bool IsAttribute(xmlNodePtr node) {
    return node->type == XML_ATTRIBUTE_NODE;
}

}  // namespace

// Creating and appending

void CWrBaseMSXML::AddChild(IXMLDOMNode* parent, IXMLDOMNode* child, IXMLDOMNode** appended) {
    const char* text = "Ошибка добавления вершины в дерево.";
    const char* function = "CWrBaseMSXML::AddChild";
    if (appended)
        *appended = nullptr;
    // CanHold checks the document, ancestry and node kinds; a refused child raises kInvalidArg
    // with nothing changed.
    if (!parent || !child || !CanHold(N(parent), N(child)))
        Raise(text, kInvalidArg, function);
    // A child already in the tree is moved, because LinkLast unlinks it from its old place first.
    LinkLast(N(parent), N(child));
    if (appended)
        *appended = NodeAccess::Wrap(NodeAccess::Holder(parent), N(child));
}

// Validates the tag, creates the element in the document and keeps it, then appends it under
// `parent` through AddChild; a null parent makes AddChild raise kInvalidArg. Failures in the
// append and the cast get this method's text appended.
void CWrBaseMSXML::AddElement(IXMLDOMNode* parent, const char* tag, IXMLDOMElement** element) {
    const CString text = CString("Ошибка создания объекта \"") + Safe(tag) + "\".";
    const char* function = "CWrBaseMSXML::AddElement";
    if (element)
        *element = nullptr;
    auto holder = RequireDocument(m_pDocument, text, function);
    std::string name = ToUtf8(tag);
    // An empty or ill-formed name, such as "1a" or "a b", is refused before anything is created.
    if (name.empty() || xmlValidateQName(BAD_CAST name.c_str(), 0) != 0)
        Raise(text, kInvalidArg, function);
    xmlNodePtr created =
        Kept(holder, xmlNewDocNode(holder->Doc(), nullptr, BAD_CAST name.c_str(), nullptr), text,
             function);
    IXMLDOMNode* appended = nullptr;
    try {
        // The appended handle is requested only when the caller wants the element. It is cast to
        // an element handle and then released, so the caller holds only the cast handle.
        AppendCreated(parent, holder, created, element ? &appended : nullptr, &AddChild);
        if (element) {
            try {
                GetNodeAsElement(appended, element);
            } catch (...) {
                appended->Release();
                throw;
            }
            appended->Release();
        }
    } catch (_wr_xml_error& e) {
        Append(e, text, function);
        throw;
    }
}

// The parent is the document itself, so CanHold allows this only while the document has no element
// yet.
void CWrBaseMSXML::CreateRoot(const char* tag, IXMLDOMElement** root) {
    AddElement(m_pDocument, tag, root);
}

// The comment text is not checked. The node is created and kept before the append, so a refused
// parent leaves it detached but still held by the holder.
void CWrBaseMSXML::AddComment(IXMLDOMNode* parent, const char* text, IXMLDOMComment** comment) {
    const char* own = "Ошибка создания комментария.";
    const char* function = "CWrBaseMSXML::AddComment";
    if (comment)
        *comment = nullptr;
    if (!parent)
        Raise(own, kInvalidArg, function);
    auto holder = RequireDocument(m_pDocument, own, function);
    xmlNodePtr created =
        Kept(holder, xmlNewDocComment(holder->Doc(), BAD_CAST ToUtf8(text).c_str()), own, function);
    IXMLDOMNode* appended = nullptr;
    try {
        AppendCreated(parent, holder, created, comment ? &appended : nullptr, &AddChild);
        if (comment) {
            try {
                GetNodeAsComment(appended, comment);
            } catch (...) {
                appended->Release();
                throw;
            }
            appended->Release();
        }
    } catch (_wr_xml_error& e) {
        Append(e, own, function);
        throw;
    }
}

// The instruction always goes at document level. With no arguments it becomes an XML declaration:
// target xml, with version and WINDOWS-1251 encoding.
void CWrBaseMSXML::AddProcessingInstruction(const char* target, const char* data,
                                            IXMLDOMProcessingInstruction** instruction) {
    const char* own = "Ошибка создания объекта processing instruction";
    const char* function = "CWrBaseMSXML::AddProcessingInstruction";
    if (instruction)
        *instruction = nullptr;
    auto holder = RequireDocument(m_pDocument, own, function);
    std::string name = ToUtf8(target ? target : "xml");
    std::string content = ToUtf8(data ? data : "version=\"1.0\" encoding=\"WINDOWS-1251\"");
    // The target must be an NCName, and the data may not contain "?>", which would end the
    // instruction early.
    if (xmlValidateNCName(BAD_CAST name.c_str(), 0) != 0 || content.find("?>") != std::string::npos)
        Raise(own, kInvalidArg, function);
    xmlNodePtr created =
        Kept(holder, xmlNewDocPI(holder->Doc(), BAD_CAST name.c_str(), BAD_CAST content.c_str()),
             own, function);
    IXMLDOMNode* appended = nullptr;
    try {
        AppendCreated(m_pDocument, holder, created, instruction ? &appended : nullptr, &AddChild);
        if (instruction) {
            try {
                GetNodeAsProcessingInstruction(appended, instruction);
            } catch (...) {
                appended->Release();
                throw;
            }
            appended->Release();
        }
    } catch (_wr_xml_error& e) {
        Append(e, own, function);
        throw;
    }
}

// Setting an existing attribute replaces its value in place, keeping its position and node; a new
// attribute goes after the others through xmlNewProp. The lookup is by qualified name, as
// FindAttribute does it.
void CWrBaseMSXML::AddAttribute(IXMLDOMElement* element, const char* name, const char* value,
                                IXMLDOMAttribute** attribute) {
    const CString own = CString("Ошибка создания атрибута \"") + Safe(name) + "\".";
    const char* function = "CWrBaseMSXML::AddAttribute";
    if (attribute)
        *attribute = nullptr;
    if (!element)
        Raise(own, kInvalidArg, function);
    std::string key = ToUtf8(name);
    if (key.empty() || xmlValidateQName(BAD_CAST key.c_str(), 0) != 0)
        Raise(own, kInvalidArg, function);
    const auto& holder = NodeAccess::Holder(element);
    xmlNodePtr node = N(element);
    std::string text = ToUtf8(value);
    if (xmlAttrPtr attr = FindAttribute(node, key)) {
        // The old value's nodes may still have handles: keep them rather than free them.
        while (xmlNodePtr child = attr->children) {
            xmlUnlinkNode(child);
            holder->Keep(child);
        }
        if (xmlNodePtr fresh = xmlNewDocText(node->doc, BAD_CAST text.c_str()))
            LinkLast(reinterpret_cast<xmlNodePtr>(attr), fresh);
    } else {
        xmlNewProp(node, BAD_CAST key.c_str(), BAD_CAST text.c_str());
    }
    // The returned handle is looked up again by name after the change.
    if (attribute) {
        try {
            GetAttribute(element, name, attribute);
        } catch (_wr_xml_error& e) {
            Append(e, own, function);
            throw;
        }
    }
}

// Text goes into the element's first text child when there is one, appended to its content; only
// otherwise is a new text node created. For example, adding "a" and then "b" gives one text node
// "ab", and *node stays null on that second call.
void CWrBaseMSXML::AddText(IXMLDOMElement* element, const char* text, IXMLDOMText** node) {
    const char* own = "Ошибка добавления текста.";
    const char* function = "CWrBaseMSXML::AddText";
    if (node)
        *node = nullptr;
    if (!element)
        Raise(own, kInvalidArg, function);
    try {
        IXMLDOMNode* existing = nullptr;
        GetTypedNode(element, NODE_TEXT, &existing);
        if (existing) {
            // The addition goes to the first text child even when other text nodes follow it.
            xmlNodeAddContent(N(existing), BAD_CAST ToUtf8(text).c_str());
            existing->Release();
            return;
        }
        auto holder = RequireDocument(m_pDocument, own, function);
        xmlNodePtr created = Kept(
            holder, xmlNewDocText(holder->Doc(), BAD_CAST ToUtf8(text).c_str()), own, function);
        IXMLDOMNode* appended = nullptr;
        AppendCreated(element, holder, created, node ? &appended : nullptr, &AddChild);
        if (node) {
            try {
                GetNodeAsText(appended, node);
            } catch (...) {
                appended->Release();
                throw;
            }
            appended->Release();
        }
    } catch (_wr_xml_error& e) {
        Append(e, own, function);
        throw;
    }
}

// Follows the same rule as AddText, but for the first CDATA section: its content grows, otherwise
// a new section is appended.
void CWrBaseMSXML::AddCDATA(IXMLDOMElement* element, const char* text, IXMLDOMCDATASection** node) {
    const char* own = "Ошибка добавления блака данных.";
    const char* function = "CWrBaseMSXML::AddCDATA";
    if (node)
        *node = nullptr;
    if (!element)
        Raise(own, kInvalidArg, function);
    try {
        IXMLDOMNode* existing = nullptr;
        GetTypedNode(element, NODE_CDATA_SECTION, &existing);
        std::string utf8 = ToUtf8(text);
        if (existing) {
            xmlNodeAddContent(N(existing), BAD_CAST utf8.c_str());
            existing->Release();
            return;
        }
        auto holder = RequireDocument(m_pDocument, own, function);
        // The explicit length makes the whole UTF-8 text be copied into the section.
        xmlNodePtr created = Kept(
            holder,
            xmlNewCDataBlock(holder->Doc(), BAD_CAST utf8.c_str(), static_cast<int>(utf8.size())),
            own, function);
        IXMLDOMNode* appended = nullptr;
        AppendCreated(element, holder, created, node ? &appended : nullptr, &AddChild);
        if (node) {
            try {
                GetNodeAsCDATA(appended, node);
            } catch (...) {
                appended->Release();
                throw;
            }
            appended->Release();
        }
    } catch (_wr_xml_error& e) {
        Append(e, own, function);
        throw;
    }
}

// Only a direct, non-attribute child may be removed. The unlinked node is kept, so handles to it
// and its subtree stay usable and it can be appended again.
void CWrBaseMSXML::DeleteChild(IXMLDOMNode* parent, IXMLDOMNode* child) {
    if (!parent || !child || IsAttribute(N(child)) || N(child)->parent != N(parent))
        Raise("Ошибка удаления вершины.", kInvalidArg, "CWrBaseMSXML::DeleteChild");
    xmlUnlinkNode(N(child));
    NodeAccess::Holder(child)->Keep(N(child));
}

// newChild takes oldChild's place and is taken out of wherever it was. The old child is kept so
// its handles stay usable.
void CWrBaseMSXML::ReplaceChild(IXMLDOMNode* parent, IXMLDOMNode* oldChild, IXMLDOMNode* newChild) {
    if (!parent || !oldChild || !newChild || IsAttribute(N(oldChild)) ||
        N(oldChild)->parent != N(parent) || !CanHold(N(parent), N(newChild), N(oldChild)))
        Raise("Ошибка замены вершины.", kInvalidArg, "CWrBaseMSXML::ReplaceChild");
    // Two handles can wrap one node, so the node pointers are compared as well as the handles.
    if (oldChild == newChild || N(oldChild) == N(newChild))
        return;
    xmlReplaceNode(N(oldChild), N(newChild));
    NodeAccess::Holder(oldChild)->Keep(N(oldChild));
}

// Setting values

void CWrBaseMSXML::SetTextValue(IXMLDOMElement* element, const char* value) {
    // Adds to any existing text, as AddText does, rather than replacing it.
    AddText(element, value);
}

// For example, 42 is stored as "42".
void CWrBaseMSXML::SetTextValue(IXMLDOMElement* element, long value) {
    AddText(element, FormatLong(value));
}

// For example, 2.5 is stored as "2.500000"; the decimal point never depends on the locale.
void CWrBaseMSXML::SetTextValue(IXMLDOMElement* element, double value) {
    AddText(element, FormatDouble(value));
}

// true is stored as "1" and false as "0"; GetTextValue reads any nonzero integer as true.
void CWrBaseMSXML::SetTextValue(IXMLDOMElement* element, bool value) {
    AddText(element, value ? "1" : "0");
}

void CWrBaseMSXML::SetCDATAValue(IXMLDOMElement* element, const char* value) {
    AddCDATA(element, value);
}

// Replaces the attribute's value if it exists, otherwise adds the attribute.
void CWrBaseMSXML::SetAttributeValue(IXMLDOMElement* element, const char* name, const char* value) {
    AddAttribute(element, name, value);
}

void CWrBaseMSXML::SetAttributeValue(IXMLDOMElement* element, const char* name, long value) {
    AddAttribute(element, name, FormatLong(value));
}

void CWrBaseMSXML::SetAttributeValue(IXMLDOMElement* element, const char* name, double value) {
    AddAttribute(element, name, FormatDouble(value));
}

void CWrBaseMSXML::SetAttributeValue(IXMLDOMElement* element, const char* name, bool value) {
    AddAttribute(element, name, value ? "1" : "0");
}

// Reading values

bool CWrBaseMSXML::GetTextValue(IXMLDOMElement* element, CString& value, CString defaultValue) {
    if (!element)
        Raise("Ошибка получения значения вершины.", kInvalidArg, "CWrBaseMSXML::GetTextValue");
    IXMLDOMText* text = nullptr;
    // Only the first text child counts. CDATA sections are not text here, so an element holding
    // only CDATA reports no text and gets the default.
    GetText(element, &text);
    if (!text) {
        value = defaultValue;
        return false;
    }
    value = ContentOf(N(text));
    text->Release();
    return true;
}

bool CWrBaseMSXML::GetTextValue(IXMLDOMElement* element, long& value, long defaultValue) {
    CString text;
    if (!GetTextValue(element, text)) {
        value = defaultValue;
        return false;
    }
    // For example, "  15px" gives 15; a text with no leading digits gives 0 and still returns
    // true.
    value = ToLong(text);
    return true;
}

bool CWrBaseMSXML::GetTextValue(IXMLDOMElement* element, double& value, double defaultValue) {
    CString text;
    if (!GetTextValue(element, text)) {
        value = defaultValue;
        return false;
    }
    // For example, "1.5e3" gives 1500.
    value = ToDouble(text);
    return true;
}

bool CWrBaseMSXML::GetTextValue(IXMLDOMElement* element, bool& value, bool defaultValue) {
    CString text;
    if (!GetTextValue(element, text)) {
        value = defaultValue;
        return false;
    }
    // "2" and "-1" read as true, while "true" reads as false because atoi finds no digits.
    value = std::atoi(text.GetString()) != 0;
    return true;
}

// Unlike GetTextValue it reports nothing about absence; `value` simply becomes the default.
void CWrBaseMSXML::GetCDATAValue(IXMLDOMElement* element, CString& value,
                                 const CString& defaultValue) {
    if (!element)
        Raise("Ошибка получения блока данных.", kInvalidArg, "CWrBaseMSXML::GetCDATAValue");
    IXMLDOMCDATASection* cdata = nullptr;
    GetCDATA(element, &cdata);
    if (!cdata) {
        value = defaultValue;
        return;
    }
    value = ContentOf(N(cdata));
    cdata->Release();
}

// A missing attribute leaves `value` as it was, so callers preset it. The numeric forms therefore
// read an empty text and give 0 or false.
void CWrBaseMSXML::GetAttributeValue(IXMLDOMElement* element, const char* name, CString& value) {
    if (!element)
        Raise(CString("Ошибка получения значения атрибута\"") + Safe(name) + "\".", kInvalidArg,
              "CWrBaseMSXML::GetAttributeValue");
    if (xmlAttrPtr attr = FindAttribute(N(element), ToUtf8(name)))
        value = ContentOf(reinterpret_cast<xmlNodePtr>(attr));
}

void CWrBaseMSXML::GetAttributeValue(IXMLDOMElement* element, const char* name, long& value) {
    CString text;
    GetAttributeValue(element, name, text);
    value = ToLong(text);
}

void CWrBaseMSXML::GetAttributeValue(IXMLDOMElement* element, const char* name, double& value) {
    CString text;
    GetAttributeValue(element, name, text);
    value = ToDouble(text);
}

void CWrBaseMSXML::GetAttributeValue(IXMLDOMElement* element, const char* name, bool& value) {
    CString text;
    GetAttributeValue(element, name, text);
    value = std::atoi(text.GetString()) != 0;
}

// Returns true whenever it does not raise; absence shows only as a null *attribute, which
// HasAttribute checks.
bool CWrBaseMSXML::GetAttribute(IXMLDOMElement* element, const char* name,
                                IXMLDOMAttribute** attribute) {
    if (attribute)
        *attribute = nullptr;
    if (!element || !attribute)
        Raise("Ошибка получения атрибута.", kInvalidArg, "CWrBaseMSXML::GetAttribute");
    if (xmlAttrPtr attr = FindAttribute(N(element), ToUtf8(name)))
        *attribute = static_cast<IXMLDOMAttribute*>(
            NodeAccess::Wrap(NodeAccess::Holder(element), reinterpret_cast<xmlNodePtr>(attr)));
    return true;
}

bool CWrBaseMSXML::HasAttribute(IXMLDOMElement* element, const char* name) {
    IXMLDOMAttribute* attribute = nullptr;
    if (!GetAttribute(element, name, &attribute) || !attribute)
        return false;
    attribute->Release();
    return true;
}

// The map is a snapshot: attributes added or removed later do not show in it.
void CWrBaseMSXML::GetAttributeMap(IXMLDOMElement* element, IXMLDOMNamedNodeMap** map) {
    if (map)
        *map = nullptr;
    if (!element || !map)
        Raise("Ошибка получения списка атрибутов.", kInvalidArg, "CWrBaseMSXML::GetAttributeMap");
    std::vector<xmlNodePtr> attributes;
    for (xmlAttrPtr attr = N(element)->properties; attr; attr = attr->next)
        attributes.push_back(reinterpret_cast<xmlNodePtr>(attr));
    *map = NodeAccess::MakeMap(NodeAccess::Holder(element), std::move(attributes));
}

// True when any direct child is a text node; CDATA does not count.
bool CWrBaseMSXML::HasText(IXMLDOMElement* element) {
    IXMLDOMNode* node = nullptr;
    GetTypedNode(element, NODE_TEXT, &node);
    if (!node)
        return false;
    node->Release();
    return true;
}

bool CWrBaseMSXML::HasCDATA(IXMLDOMElement* element) {
    IXMLDOMNode* node = nullptr;
    GetTypedNode(element, NODE_CDATA_SECTION, &node);
    if (!node)
        return false;
    node->Release();
    return true;
}

void CWrBaseMSXML::GetText(IXMLDOMElement* element, IXMLDOMText** text) {
    const char* own = "Ошибка получения текста.";
    const char* function = "CWrBaseMSXML::GetText";
    if (text)
        *text = nullptr;
    if (!text)
        Raise(own, kInvalidArg, function);
    try {
        IXMLDOMNode* node = nullptr;
        GetTypedNode(element, NODE_TEXT, &node);
        // The found node is handed over as it is, without a second wrap, so its reference passes
        // to the caller.
        if (node) {
            *text = static_cast<IXMLDOMText*>(node);
        }
    } catch (_wr_xml_error& e) {
        Append(e, own, function);
        throw;
    }
}

void CWrBaseMSXML::GetCDATA(IXMLDOMElement* element, IXMLDOMCDATASection** cdata) {
    const char* own = "Ошибка получения блока данных.";
    const char* function = "CWrBaseMSXML::GetCDATA";
    if (cdata)
        *cdata = nullptr;
    if (!cdata)
        Raise(own, kInvalidArg, function);
    try {
        IXMLDOMNode* node = nullptr;
        GetTypedNode(element, NODE_CDATA_SECTION, &node);
        if (node)
            *cdata = static_cast<IXMLDOMCDATASection*>(node);
    } catch (_wr_xml_error& e) {
        Append(e, own, function);
        throw;
    }
}

// Looks only at direct children and stops at the first of the requested kind; when there is none,
// *result stays null without raising. An attribute's children are the text nodes of its value.
void CWrBaseMSXML::GetTypedNode(IXMLDOMNode* node, DOMNodeType type, IXMLDOMNode** result) {
    if (result)
        *result = nullptr;
    if (!node || !result)
        Raise("Ошибка получения вершины.", kInvalidArg, "CWrBaseMSXML::GetTypedNode");
    for (xmlNodePtr child = N(node)->children; child; child = child->next) {
        if (DomType(child) == type) {
            *result = NodeAccess::Wrap(NodeAccess::Holder(node), child);
            return;
        }
    }
}

// For example, the children "a", "", "b", <x/> become "ab", <x/>. Merged and emptied nodes are
// kept, not freed, because handles to them may still exist.
void CWrBaseMSXML::Normalize(IXMLDOMElement* element) {
    if (!element)
        Raise("Ошибка нормализации объекта.", kInvalidArg, "CWrBaseMSXML::Normalize");
    const auto& holder = NodeAccess::Holder(element);
    // Merges neighbouring text nodes and drops empty ones, in the whole subtree.
    std::vector<xmlNodePtr> pending{N(element)};
    while (!pending.empty()) {
        xmlNodePtr parent = pending.back();
        pending.pop_back();
        for (xmlNodePtr child = parent->children; child;) {
            xmlNodePtr next = child->next;
            if (child->type == XML_TEXT_NODE) {
                // Each following text node is folded into the first of the run, and `next` then
                // points past the run.
                while (next && next->type == XML_TEXT_NODE) {
                    xmlNodeAddContent(child, next->content);
                    xmlNodePtr merged = next;
                    next = next->next;
                    xmlUnlinkNode(merged);
                    holder->Keep(merged);
                }
                // A run whose text ends up empty, or a lone empty node, is removed.
                if (!child->content || !*child->content) {
                    xmlUnlinkNode(child);
                    holder->Keep(child);
                }
            } else if (child->type == XML_ELEMENT_NODE) {
                // Element children are queued on the stack, so deep trees need no recursion.
                pending.push_back(child);
            }
            child = next;
        }
    }
}

// Finding and walking

void CWrBaseMSXML::GetChildNodes(IXMLDOMNode* node, IXMLDOMNodeList** list) {
    if (list)
        *list = nullptr;
    if (!node || !list)
        Raise("Ошибка получения дочерних вершин.", kInvalidArg, "CWrBaseMSXML::GetChildNodes");
    // Takes a snapshot of the direct children at this moment, without attributes.
    std::vector<xmlNodePtr> children;
    for (xmlNodePtr child = N(node)->children; child; child = child->next)
        children.push_back(child);
    *list = NodeAccess::MakeList(NodeAccess::Holder(node), std::move(children));
}

// Attributes stand outside the tree: the DOM gives them neither siblings nor a parent.
void CWrBaseMSXML::GetFirstChild(IXMLDOMNode* node, IXMLDOMNode** child) {
    // On an attribute, the first child is the text node holding its value.
    Walk(
        node, child, [](xmlNodePtr n) { return n->children; }, "Ошибка получения вершины.",
        "CWrBaseMSXML::GetFirstChild");
}

void CWrBaseMSXML::GetLastChild(IXMLDOMNode* node, IXMLDOMNode** child) {
    Walk(
        node, child, [](xmlNodePtr n) { return n->last; }, "Ошибка получения вершины.",
        "CWrBaseMSXML::GetLastChild");
}

void CWrBaseMSXML::GetLeftSibling(IXMLDOMNode* node, IXMLDOMNode** sibling) {
    Walk(
        node, sibling, [](xmlNodePtr n) { return IsAttribute(n) ? nullptr : n->prev; },
        "Ошибка получения вершины.", "CWrBaseMSXML::GetLeftSibling");
}

void CWrBaseMSXML::GetRightSibling(IXMLDOMNode* node, IXMLDOMNode** sibling) {
    Walk(
        node, sibling, [](xmlNodePtr n) { return IsAttribute(n) ? nullptr : n->next; },
        "Ошибка получения вершины.", "CWrBaseMSXML::GetRightSibling");
}

void CWrBaseMSXML::GetParent(IXMLDOMNode* node, IXMLDOMNode** parent) {
    // An attribute gives no parent, even though libxml2 links it to its element.
    Walk(
        node, parent, [](xmlNodePtr n) { return IsAttribute(n) ? nullptr : n->parent; },
        "Ошибка получения родительской вершины.", "CWrBaseMSXML::GetParent");
}

// An index outside 0 to length-1 gives a null *node, not an error.
void CWrBaseMSXML::GetNodeFromList(IXMLDOMNodeList* list, long index, IXMLDOMNode** node) {
    if (node)
        *node = nullptr;
    if (!list || !node)
        Raise("Ошибка получения вершины.", kInvalidArg, "CWrBaseMSXML::GetNodeFromList");
    const auto& items = NodeAccess::Items(list);
    if (index >= 0 && static_cast<size_t>(index) < items.size())
        *node = NodeAccess::Wrap(NodeAccess::Holder(list), items[static_cast<size_t>(index)]);
}

void CWrBaseMSXML::GetNodeListLength(IXMLDOMNodeList* list, long& length) {
    if (!list)
        Raise("Ошибка получения размера списка.", kInvalidArg, "CWrBaseMSXML::GetNodeListLength");
    // This is the length fixed when the list was made.
    length = static_cast<long>(NodeAccess::Items(list).size());
}

// Searches descendants only, not the element itself. "*" matches every element; any other name is
// compared with QualifiedName.
void CWrBaseMSXML::GetElementsByTagName(IXMLDOMElement* element, const char* tag,
                                        IXMLDOMNodeList** list) {
    if (list)
        *list = nullptr;
    if (!element || !list)
        Raise("Ошибка получения дочерних вершин.", kInvalidArg,
              "CWrBaseMSXML::GetElementsByTagName");
    const std::string name = ToUtf8(tag);
    std::vector<xmlNodePtr> found;
    // Document order without recursion: down first, then along, then back up.
    xmlNodePtr top = N(element);
    xmlNodePtr node = top->children;
    while (node) {
        if (node->type == XML_ELEMENT_NODE && (name == "*" || QualifiedName(node) == name))
            found.push_back(node);
        // Only element children are descended into; other nodes with children are passed over.
        if (node->type == XML_ELEMENT_NODE && node->children) {
            node = node->children;
            continue;
        }
        // Climbs until a node with a next sibling appears, stopping at `top` so the walk never
        // leaves the subtree. For example, under <r><a><b/></a><c/></r>, after b it climbs to a
        // and moves on to c; after c it climbs to r and ends.
        while (node && node != top && !node->next)
            node = node->parent;
        node = (node && node != top) ? node->next : nullptr;
    }
    *list = NodeAccess::MakeList(NodeAccess::Holder(element), std::move(found));
}

void CWrBaseMSXML::GetPathedNode(IXMLDOMNode* node, const char* expression, IXMLDOMNode** result) {
    // Evaluates the expression with no variables bound.
    GetPathedNode(node, expression, XPathVariables(), result);
}

// A failed or non-node-set evaluation raises kFail, while an expression that selects nothing
// leaves *result null. Namespace nodes are never returned.
void CWrBaseMSXML::GetPathedNode(IXMLDOMNode* node, const char* expression,
                                 const XPathVariables& variables, IXMLDOMNode** result) {
    const char* own = "Ошибка получения вершины.";
    const char* function = "CWrBaseMSXML::GetPathedNode";
    if (result)
        *result = nullptr;
    if (!node || !result || !expression)
        Raise(own, kInvalidArg, function);
    std::vector<xmlNodePtr> nodes;
    if (!Select(node, expression, &variables, nodes))
        Raise(own, kFail, function);
    if (!nodes.empty())
        *result = NodeAccess::Wrap(NodeAccess::Holder(node), nodes.front());
}

void CWrBaseMSXML::GetPathedNodeList(IXMLDOMNode* node, const char* expression,
                                     IXMLDOMNodeList** result) {
    GetPathedNodeList(node, expression, XPathVariables(), result);
}

// An empty selection gives an empty list, not null; a failed or non-node-set evaluation raises
// kFail.
void CWrBaseMSXML::GetPathedNodeList(IXMLDOMNode* node, const char* expression,
                                     const XPathVariables& variables, IXMLDOMNodeList** result) {
    const char* own = "Ошибка получения вершины.";
    const char* function = "CWrBaseMSXML::GetPathedNodeList";
    if (result)
        *result = nullptr;
    if (!node || !result || !expression)
        Raise(own, kInvalidArg, function);
    std::vector<xmlNodePtr> nodes;
    if (!Select(node, expression, &variables, nodes))
        Raise(own, kFail, function);
    *result = NodeAccess::MakeList(NodeAccess::Holder(node), std::move(nodes));
}

// Quotes a value for use inside an XPath expression. For example, it's "x" becomes concat('it',
// "'", 's "x"').
CString CWrBaseMSXML::XPathLiteral(const char* value) {
    const CString text = Safe(value);
    if (text.Find('\'') < 0)
        return "'" + text + "'";
    if (text.Find('"') < 0)
        return "\"" + text + "\"";
    // Both quotes: XPath 1.0 has no escape, so the pieces are joined with concat().
    CString result = "concat(";
    int start = 0;
    // Each apostrophe ends a single-quoted piece and is then added on its own inside double
    // quotes.
    for (int quote; (quote = text.Find('\'', start)) >= 0; start = quote + 1)
        result += "'" + text.Mid(start, quote - start) + "', \"'\", ";
    return result + "'" + text.Mid(start) + "')";
}

// Nodes without a name get the DOM's fixed names. Every other kind gives its qualified name, which
// for a PI is its target.
void CWrBaseMSXML::GetName(IXMLDOMNode* node, CString& name) {
    if (!node)
        Raise("Ошибка получения имени вершины.", kInvalidArg, "CWrBaseMSXML::GetName");
    xmlNodePtr n = N(node);
    switch (n->type) {
        case XML_TEXT_NODE:
            name = "#text";
            break;
        case XML_CDATA_SECTION_NODE:
            name = "#cdata-section";
            break;
        case XML_COMMENT_NODE:
            name = "#comment";
            break;
        case XML_DOCUMENT_NODE:
            name = "#document";
            break;
        case XML_DOCUMENT_FRAG_NODE:
            name = "#document-fragment";
            break;
        default:
            name = FromUtf8(BAD_CAST QualifiedName(n).c_str());
    }
}

void CWrBaseMSXML::GetType(IXMLDOMNode* node, DOMNodeType& type) {
    if (!node)
        Raise("Ошибка получения типа вершины.", kInvalidArg, "CWrBaseMSXML::GetType");
    type = DomType(N(node));
}

// An attribute counts its value text as children.
bool CWrBaseMSXML::HasChildNodes(IXMLDOMNode* node) {
    if (!node)
        Raise("", kInvalidArg, "CWrBaseMSXML::HasChildNodes");
    return N(node)->children != nullptr;
}

// Typed interfaces

void CWrBaseMSXML::GetNodeAsElement(IXMLDOMNode* node, IXMLDOMElement** element) {
    // Only the node kind is checked; the new handle wraps the same node.
    Cast(node, element, node && N(node)->type == XML_ELEMENT_NODE,
         "Ошибка получения у вершины интерфейса вершины типа ELEMENT_NODE.",
         "CWrBaseMSXML::GetNodeAsElement");
}

void CWrBaseMSXML::GetNodeAsAttribute(IXMLDOMNode* node, IXMLDOMAttribute** attribute) {
    Cast(node, attribute, node && N(node)->type == XML_ATTRIBUTE_NODE,
         "Ошибка получения у вершины интерфейса вершины типа ATTRIBUTE_NODE.",
         "CWrBaseMSXML::GetNodeAsAttribute");
}

void CWrBaseMSXML::GetNodeAsCDATA(IXMLDOMNode* node, IXMLDOMCDATASection** cdata) {
    Cast(node, cdata, node && N(node)->type == XML_CDATA_SECTION_NODE,
         "Ошибка получения у вершины интерфейса вершины типа CDATA_NODE.",
         "CWrBaseMSXML::GetNodeAsCDATA");
}

void CWrBaseMSXML::GetNodeAsComment(IXMLDOMNode* node, IXMLDOMComment** comment) {
    Cast(node, comment, node && N(node)->type == XML_COMMENT_NODE,
         "Ошибка получения у вершины интерфейса вершины типа COMMENT_NODE.",
         "CWrBaseMSXML::GetNodeAsComment");
}

void CWrBaseMSXML::GetNodeAsProcessingInstruction(IXMLDOMNode* node,
                                                  IXMLDOMProcessingInstruction** instruction) {
    Cast(node, instruction, node && N(node)->type == XML_PI_NODE,
         "Ошибка получения у вершины интерфейса вершины типа PROCESSING_INSTRUCTION_NODE.",
         "CWrBaseMSXML::GetNodeAsProcessingInstruction");
}

// A CDATA section is a text node too.
void CWrBaseMSXML::GetNodeAsText(IXMLDOMNode* node, IXMLDOMText** text) {
    // Text and CDATA nodes both pass; an element does not, even when it holds text.
    Cast(node, text,
         node && (N(node)->type == XML_TEXT_NODE || N(node)->type == XML_CDATA_SECTION_NODE),
         "Ошибка получения у вершины интерфейса вершины типа TEXT_NODE.",
         "CWrBaseMSXML::GetNodeAsText");
}
