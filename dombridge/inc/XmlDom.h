#pragma once

// The DOM interfaces the bridge hands out: reference-counted handles on the nodes of a document.
// Whoever receives a handle through an out pointer releases it once. A handle keeps the tree it
// points into alive, so it stays valid after its node is removed or the document is reloaded.
#include <memory>
#include <vector>

#include "DomBridgeExport.h"

struct _xmlNode;

namespace DomBridge::Internal {
class DocHolder;
struct NodeAccess;
}  // namespace DomBridge::Internal

/// Node kinds, numbered as the DOM numbers them.
enum DOMNodeType {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12
};

/// Any node of a document.
class DOMBRIDGE_API IXMLDOMNode {
public:
    IXMLDOMNode(const IXMLDOMNode&) = delete;
    IXMLDOMNode& operator=(const IXMLDOMNode&) = delete;

    unsigned long AddRef();
    /// Drops one reference; the handle is freed with the last one.
    unsigned long Release();

protected:
    IXMLDOMNode(std::shared_ptr<DomBridge::Internal::DocHolder> holder, _xmlNode* node);
    virtual ~IXMLDOMNode();

private:
    friend struct DomBridge::Internal::NodeAccess;
    unsigned long m_refs = 1;
    std::shared_ptr<DomBridge::Internal::DocHolder> m_holder;
    _xmlNode* m_node;
};

#define QOR_DOM_NODE_KIND(Name, Base)                  \
    class DOMBRIDGE_API Name : public Base {           \
    protected:                                         \
        using Base::Base;                              \
        ~Name() override;                              \
                                                       \
    private:                                           \
        friend struct DomBridge::Internal::NodeAccess; \
    };

/// An element.
QOR_DOM_NODE_KIND(IXMLDOMElement, IXMLDOMNode)
/// An attribute of an element.
QOR_DOM_NODE_KIND(IXMLDOMAttribute, IXMLDOMNode)
/// A text node.
QOR_DOM_NODE_KIND(IXMLDOMText, IXMLDOMNode)
/// A CDATA section; it is a text node as well.
QOR_DOM_NODE_KIND(IXMLDOMCDATASection, IXMLDOMText)
/// A comment.
QOR_DOM_NODE_KIND(IXMLDOMComment, IXMLDOMNode)
/// A processing instruction, the XML declaration included.
QOR_DOM_NODE_KIND(IXMLDOMProcessingInstruction, IXMLDOMNode)
/// The document node.
QOR_DOM_NODE_KIND(IXMLDOMDocument, IXMLDOMNode)
/// The document object with its selection properties; loading replaces the tree it holds.
QOR_DOM_NODE_KIND(IXMLDOMDocument2, IXMLDOMDocument)

#undef QOR_DOM_NODE_KIND

/// A list of nodes, taken when it was asked for.
class DOMBRIDGE_API IXMLDOMNodeList {
public:
    IXMLDOMNodeList(const IXMLDOMNodeList&) = delete;
    IXMLDOMNodeList& operator=(const IXMLDOMNodeList&) = delete;

    unsigned long AddRef();
    unsigned long Release();

protected:
    IXMLDOMNodeList(std::shared_ptr<DomBridge::Internal::DocHolder> holder,
                    std::vector<_xmlNode*> nodes);
    virtual ~IXMLDOMNodeList();

private:
    friend struct DomBridge::Internal::NodeAccess;
    unsigned long m_refs = 1;
    std::shared_ptr<DomBridge::Internal::DocHolder> m_holder;
    std::vector<_xmlNode*> m_nodes;
};

/// The attributes of an element, taken when they were asked for.
class DOMBRIDGE_API IXMLDOMNamedNodeMap : public IXMLDOMNodeList {
protected:
    using IXMLDOMNodeList::IXMLDOMNodeList;
    ~IXMLDOMNamedNodeMap() override;

private:
    friend struct DomBridge::Internal::NodeAccess;
};
