#pragma once

// The XML document bridge: one DOM document with plain and zipped XML files, node and attribute
// operations, XPath selection and XSL transforms. Texts in and out are code page 1251; every
// failure is raised as _wr_xml_error.
#include <utility>
#include <vector>

#include "CString.h"
#include "DomBridgeExport.h"
#include "XmlDom.h"
#include "_wr_xml_error.h"

/// A wrapped DOM document. Copies share one document.
class DOMBRIDGE_API CWrBaseMSXML {
public:
    /// Values bound to the variables ($name) of a selection expression.
    typedef std::vector<std::pair<CString, CString>> XPathVariables;

    CWrBaseMSXML();
    CWrBaseMSXML(const CWrBaseMSXML& other) : m_pDocument(other.m_pDocument) {
        if (m_pDocument)
            m_pDocument->AddRef();
    }
    CWrBaseMSXML& operator=(const CWrBaseMSXML& other) {
        if (other.m_pDocument)
            other.m_pDocument->AddRef();
        if (m_pDocument)
            m_pDocument->Release();
        m_pDocument = other.m_pDocument;
        return *this;
    }
    virtual ~CWrBaseMSXML();

    // Document
    /// Releases any document and starts an empty one.
    void CreateDocument();
    /// Releases the document; nothing when there is none.
    void DeleteDocument();
    /// Empties the document.
    void ClearDocument();
    /// The document without an added reference; null before CreateDocument.
    IXMLDOMDocument* GetDocument() const { return m_pDocument; }
    /// The document element, null when there is none; the caller releases it.
    void GetRoot(IXMLDOMElement** root);

    /// Loads a plain XML file in the encoding its declaration names.
    void LoadFromPureFile(const char* path);
    /// Loads the first entry of a zip archive, read as code page 1251 text.
    void LoadFromFile(const char* path);
    /// Loads the document from text; any encoding its declaration names is ignored.
    void LoadFromString(const wchar_t* text);
    void LoadFromString(const char* text);
    /// Writes the document plain (in the encoding its declaration names, UTF-8 without one) or
    /// as a zip archive holding one entry named after the file, in code page 1251. The file is
    /// replaced only once the new one is complete.
    void SaveToFile(const char* path, bool zip);
    /// The XML text of a node and its subtree; null means the whole document.
    CString SaveXmlContentToString(IXMLDOMNode* node);
    /// Re-indents the document; false when the indenting stylesheet is missing.
    bool DoIndents();
    /// Replaces the document by the result of transforming `node` with the stylesheet text. The
    /// document keeps the XML declaration it had.
    void TransformXML(IXMLDOMNode* node, const char* stylesheet);

    void SetSelectionLanguage(const char* language);
    void SetSelectionNamespaces(const char* namespaces);
    void GetSelectionLanguage(CString& language);
    void GetSelectionNamespaces(CString& namespaces);

    // Creating and appending
    /// Creates an element and appends it as the parent's last child.
    void AddElement(IXMLDOMNode* parent, const char* tag, IXMLDOMElement** element = nullptr);
    /// Creates the document element.
    void CreateRoot(const char* tag, IXMLDOMElement** root = nullptr);
    void AddComment(IXMLDOMNode* parent, const char* text, IXMLDOMComment** comment = nullptr);
    /// Appends a processing instruction to the document; by default the XML declaration with
    /// version 1.0 and encoding WINDOWS-1251.
    void AddProcessingInstruction(const char* target = nullptr, const char* data = nullptr,
                                  IXMLDOMProcessingInstruction** instruction = nullptr);
    /// Removes a child from its parent.
    static void DeleteChild(IXMLDOMNode* parent, IXMLDOMNode* child);
    /// Puts `newChild` in the place of `oldChild`.
    static void ReplaceChild(IXMLDOMNode* parent, IXMLDOMNode* oldChild, IXMLDOMNode* newChild);

    // Setting values: numbers as "%ld", "%lf" (six decimals) and bool as 0 or 1. A text value is
    // appended to the element's first text child when it has one.
    void SetTextValue(IXMLDOMElement* element, const char* value);
    void SetTextValue(IXMLDOMElement* element, long value);
    void SetTextValue(IXMLDOMElement* element, double value);
    void SetTextValue(IXMLDOMElement* element, bool value);
    void SetCDATAValue(IXMLDOMElement* element, const char* value);
    /// Sets an attribute, overwriting one of the same name.
    void SetAttributeValue(IXMLDOMElement* element, const char* name, const char* value);
    void SetAttributeValue(IXMLDOMElement* element, const char* name, long value);
    void SetAttributeValue(IXMLDOMElement* element, const char* name, double value);
    void SetAttributeValue(IXMLDOMElement* element, const char* name, bool value);

    // Reading values
    /// The element's first text child; false and the default when it has none. Numbers are read
    /// as the C library reads a leading number; a missing or empty text reads as 0.
    bool GetTextValue(IXMLDOMElement* element, CString& value, CString defaultValue = CString());
    bool GetTextValue(IXMLDOMElement* element, long& value, long defaultValue = 0);
    bool GetTextValue(IXMLDOMElement* element, double& value, double defaultValue = 0);
    bool GetTextValue(IXMLDOMElement* element, bool& value, bool defaultValue = false);
    /// The element's first CDATA section, or the default.
    void GetCDATAValue(IXMLDOMElement* element, CString& value,
                       const CString& defaultValue = CString());
    /// The attribute's value; a missing attribute leaves `value` unchanged.
    static void GetAttributeValue(IXMLDOMElement* element, const char* name, CString& value);
    /// The attribute's value as a number; a missing attribute gives 0.
    static void GetAttributeValue(IXMLDOMElement* element, const char* name, long& value);
    static void GetAttributeValue(IXMLDOMElement* element, const char* name, double& value);
    static void GetAttributeValue(IXMLDOMElement* element, const char* name, bool& value);
    static bool HasAttribute(IXMLDOMElement* element, const char* name);
    static bool HasCDATA(IXMLDOMElement* element);

    // Finding and walking; a missing node gives null.
    static void GetChildNodes(IXMLDOMNode* node, IXMLDOMNodeList** list);
    static void GetFirstChild(IXMLDOMNode* node, IXMLDOMNode** child);
    static void GetLastChild(IXMLDOMNode* node, IXMLDOMNode** child);
    static void GetLeftSibling(IXMLDOMNode* node, IXMLDOMNode** sibling);
    static void GetRightSibling(IXMLDOMNode* node, IXMLDOMNode** sibling);
    static void GetParent(IXMLDOMNode* node, IXMLDOMNode** parent);
    static void GetNodeFromList(IXMLDOMNodeList* list, long index, IXMLDOMNode** node);
    static void GetNodeListLength(IXMLDOMNodeList* list, long& length);
    /// All descendant elements of that name ("*" for any), in document order.
    void GetElementsByTagName(IXMLDOMElement* element, const char* tag, IXMLDOMNodeList** list);
    /// The first node an XPath 1.0 expression selects from `node`. Outside values belong in
    /// `variables` or in XPathLiteral, never spliced into the expression as they are.
    static void GetPathedNode(IXMLDOMNode* node, const char* expression, IXMLDOMNode** result);
    static void GetPathedNode(IXMLDOMNode* node, const char* expression,
                              const XPathVariables& variables, IXMLDOMNode** result);
    /// All nodes an XPath 1.0 expression selects from `node`, in document order.
    static void GetPathedNodeList(IXMLDOMNode* node, const char* expression,
                                  IXMLDOMNodeList** result);
    static void GetPathedNodeList(IXMLDOMNode* node, const char* expression,
                                  const XPathVariables& variables, IXMLDOMNodeList** result);
    /// The value as an XPath string literal, whatever quotes it holds.
    static CString XPathLiteral(const char* value);
    /// The node's name ("#text", "#comment" and the like for unnamed kinds).
    static void GetName(IXMLDOMNode* node, CString& name);
    static void GetType(IXMLDOMNode* node, DOMNodeType& type);
    static bool HasChildNodes(IXMLDOMNode* node);

    // The typed interface of a node; a node of another kind fails.
    static void GetNodeAsElement(IXMLDOMNode* node, IXMLDOMElement** element);
    static void GetNodeAsAttribute(IXMLDOMNode* node, IXMLDOMAttribute** attribute);
    static void GetNodeAsCDATA(IXMLDOMNode* node, IXMLDOMCDATASection** cdata);
    static void GetNodeAsComment(IXMLDOMNode* node, IXMLDOMComment** comment);
    static void GetNodeAsProcessingInstruction(IXMLDOMNode* node,
                                               IXMLDOMProcessingInstruction** instruction);
    static void GetNodeAsText(IXMLDOMNode* node, IXMLDOMText** text);

private:
    void Load(const char* path);
    void GetParseError(CString& text);
    void SetProperty(const char* name, const CString& value);
    void GetProperty(const char* name, CString& value);
    static bool GetXSLFromResource(long id, const CString& type, CString& text);

    void AddAttribute(IXMLDOMElement* element, const char* name, const char* value,
                      IXMLDOMAttribute** attribute = nullptr);
    void AddText(IXMLDOMElement* element, const char* text, IXMLDOMText** node = nullptr);
    void AddCDATA(IXMLDOMElement* element, const char* text, IXMLDOMCDATASection** node = nullptr);
    static void AddChild(IXMLDOMNode* parent, IXMLDOMNode* child, IXMLDOMNode** appended = nullptr);
    static bool GetAttribute(IXMLDOMElement* element, const char* name,
                             IXMLDOMAttribute** attribute);
    void GetAttributeMap(IXMLDOMElement* element, IXMLDOMNamedNodeMap** map);
    static bool HasText(IXMLDOMElement* element);
    static void GetText(IXMLDOMElement* element, IXMLDOMText** text);
    static void GetCDATA(IXMLDOMElement* element, IXMLDOMCDATASection** cdata);
    static void GetTypedNode(IXMLDOMNode* node, DOMNodeType type, IXMLDOMNode** result);
    void Normalize(IXMLDOMElement* element);

    IXMLDOMDocument2* m_pDocument;
};
