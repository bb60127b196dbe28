/*
 * Wraps nodes of a libxml2 tree in reference-counted DOM objects and sets up the libraries once
 * per process. Every wrapper and node list holds a shared DocHolder. The libxml2 document, and the
 * loose nodes in its kept list, are freed only after the last object holding that DocHolder is
 * released. NodeAccess creates the wrappers, choosing the class from the libxml2 node type, and
 * can rebind a document wrapper to a new holder. The text helpers convert between the callers'
 * code page 1251 and libxml2's UTF-8, and QuietErrors mutes libxml2's generic error output while
 * one such object lives.
 */
#include "XmlDom.h"
#include "PathOnDisk.h"

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltutils.h>

#include <mutex>

#include "CodePage.h"
#include "DomInternal.h"

using namespace DomBridge::Internal;

IXMLDOMNode::IXMLDOMNode(std::shared_ptr<DocHolder> holder, _xmlNode* node)
    : m_holder(std::move(holder)), m_node(node) {}

IXMLDOMNode::~IXMLDOMNode() = default;

unsigned long IXMLDOMNode::AddRef() {
    return ++m_refs;
}

// Deletes the wrapper when the count reaches zero, and with it the wrapper's holder reference,
// which may free the whole document; the object must not be touched after a call that returned
// zero.
unsigned long IXMLDOMNode::Release() {
    const unsigned long left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

IXMLDOMElement::~IXMLDOMElement() = default;
IXMLDOMAttribute::~IXMLDOMAttribute() = default;
IXMLDOMText::~IXMLDOMText() = default;
IXMLDOMCDATASection::~IXMLDOMCDATASection() = default;
IXMLDOMComment::~IXMLDOMComment() = default;
IXMLDOMProcessingInstruction::~IXMLDOMProcessingInstruction() = default;
IXMLDOMDocument::~IXMLDOMDocument() = default;
IXMLDOMDocument2::~IXMLDOMDocument2() = default;

IXMLDOMNodeList::IXMLDOMNodeList(std::shared_ptr<DocHolder> holder, std::vector<_xmlNode*> nodes)
    : m_holder(std::move(holder)), m_nodes(std::move(nodes)) {}

IXMLDOMNodeList::~IXMLDOMNodeList() = default;

unsigned long IXMLDOMNodeList::AddRef() {
    return ++m_refs;
}

unsigned long IXMLDOMNodeList::Release() {
    const unsigned long left = --m_refs;
    if (left == 0)
        delete this;
    return left;
}

IXMLDOMNamedNodeMap::~IXMLDOMNamedNodeMap() = default;

namespace DomBridge::Internal {

DocHolder::DocHolder(xmlDocPtr doc, std::shared_ptr<DocProps> props)
    : m_doc(doc), m_props(std::move(props)) {}

DocHolder::~DocHolder() {
    // Nodes put back into a tree go with that tree; free only the loose subtrees, found before
    // anything is freed since a kept node may lie inside another kept subtree.
    std::vector<xmlNodePtr> loose;
    for (xmlNodePtr node : m_kept)
        if (node->parent == nullptr)
            loose.push_back(node);
    for (xmlNodePtr node : loose) {
        // Attribute nodes have the separate xmlAttr layout and need xmlFreeProp; any other loose
        // node is freed with its whole subtree.
        if (node->type == XML_ATTRIBUTE_NODE)
            xmlFreeProp(reinterpret_cast<xmlAttrPtr>(node));
        else
            xmlFreeNode(node);
    }
    // The document goes last; the loose subtrees freed above are not reachable from it.
    xmlFreeDoc(m_doc);
}

IXMLDOMNode* NodeAccess::Wrap(const std::shared_ptr<DocHolder>& holder, xmlNodePtr node) {
    // Each call allocates a new wrapper, so two calls on one node give two distinct objects; node
    // types without a class of their own, such as document types or entity references, get the
    // plain IXMLDOMNode.
    switch (node->type) {
        case XML_ELEMENT_NODE:
            return new IXMLDOMElement(holder, node);
        case XML_ATTRIBUTE_NODE:
            return new IXMLDOMAttribute(holder, node);
        case XML_TEXT_NODE:
            return new IXMLDOMText(holder, node);
        case XML_CDATA_SECTION_NODE:
            return new IXMLDOMCDATASection(holder, node);
        case XML_COMMENT_NODE:
            return new IXMLDOMComment(holder, node);
        case XML_PI_NODE:
            return new IXMLDOMProcessingInstruction(holder, node);
        case XML_DOCUMENT_NODE:
            return new IXMLDOMDocument(holder, node);
        default:
            return new IXMLDOMNode(holder, node);
    }
}

IXMLDOMNodeList* NodeAccess::MakeList(const std::shared_ptr<DocHolder>& holder,
                                      std::vector<xmlNodePtr> nodes) {
    return new IXMLDOMNodeList(holder, std::move(nodes));
}

IXMLDOMNamedNodeMap* NodeAccess::MakeMap(const std::shared_ptr<DocHolder>& holder,
                                         std::vector<xmlNodePtr> nodes) {
    return new IXMLDOMNamedNodeMap(holder, std::move(nodes));
}

IXMLDOMDocument2* NodeAccess::NewDocument(std::shared_ptr<DocHolder> holder) {
    // The xmlDoc is used as a node pointer because libxml2 lays out the start of xmlDoc like
    // xmlNode, so type and children read the same.
    xmlNodePtr node = reinterpret_cast<xmlNodePtr>(holder->Doc());
    return new IXMLDOMDocument2(std::move(holder), node);
}

void NodeAccess::Reset(IXMLDOMDocument2* document, std::shared_ptr<DocHolder> holder) {
    // The document pointer is read before the holder is moved in; in the other order holder would
    // already be empty. Replacing m_holder drops the old holder, which frees the old tree if no
    // other wrapper still holds it.
    document->m_node = reinterpret_cast<xmlNodePtr>(holder->Doc());
    document->m_holder = std::move(holder);
}

std::string ToUtf8(const char* text) {
    // A null text gives an empty string instead of reaching the converter.
    return text ? CodePage::Cp1251ToUtf8(text) : std::string();
}

CString FromUtf8(const xmlChar* text) {
    if (!text)
        return CString();
    return CString(CodePage::Utf8ToCp1251(reinterpret_cast<const char*>(text)));
}

std::string DiskPath(const char* path) {
    return Platform::ToDiskPath(path ? path : "");
}

namespace {
void SilentXslt(void*, const char*, ...) {}
void SilentXml(void*, const char*, ...) {}
}  // namespace

// Saves the current handler and context so the destructor can put them back; since this state is
// global to libxml2, nested objects must be destroyed in reverse order of creation.
QuietErrors::QuietErrors() : m_function(xmlGenericError), m_context(xmlGenericErrorContext) {
    xmlSetGenericErrorFunc(nullptr, SilentXml);
}

QuietErrors::~QuietErrors() {
    xmlSetGenericErrorFunc(m_context, m_function);
}

void InitLibraries() {
    // call_once runs the setup once even when several threads load documents at the same time;
    // later calls return at once.
    static std::once_flag once;
    std::call_once(once, [] {
        xmlInitParser();
        // Stylesheets come from callers' text: they may neither read nor write files or the
        // network, imports included.
        xsltSecurityPrefsPtr prefs = xsltNewSecurityPrefs();
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_FILE, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_CREATE_DIRECTORY, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_READ_NETWORK, xsltSecurityForbid);
        xsltSetSecurityPrefs(prefs, XSLT_SECPREF_WRITE_NETWORK, xsltSecurityForbid);
        // The prefs become the default for every transform context created afterwards, so they are
        // kept for the life of the process.
        xsltSetDefaultSecurityPrefs(prefs);
        // Stylesheet complaints would go to the terminal; the bridge reports failures itself.
        xsltSetGenericErrorFunc(nullptr, SilentXslt);
    });
}

}  // namespace DomBridge::Internal
