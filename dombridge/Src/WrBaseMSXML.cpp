// The document: creating, loading, saving, transforming and its selection properties.
#include "WrBaseMSXML.h"

#include <libxml/parser.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "CodePage.h"
#include "DomInternal.h"
#include "SafeSave.h"
#include "TextEncoding.h"

using namespace DomBridge::Internal;

namespace {

// The indenting stylesheet, kept with the library as resource 30003 of type "XSL".
constexpr long kIndentResourceId = 30003;
// Copies every attribute and node unchanged, while xsl:output asks for indented XML, so applying
// it lays the tree out again with line breaks and indentation. GetXSLFromResource hands it out for
// the one id and type it answers.
const char kIndentStylesheet[] =
    "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\r\n"
    "<xsl:stylesheet version=\"1.0\" xmlns:xsl=\"http://www.w3.org/1999/XSL/Transform\">\r\n"
    "\t<xsl:output method=\"xml\" indent=\"yes\"/>\r\n"
    "\t<xsl:template match=\"@* | node()\">\r\n"
    "\t\t<xsl:copy>\r\n"
    "\t\t\t<xsl:apply-templates select=\"@* | node()\"/>\r\n"
    "\t\t</xsl:copy>\r\n"
    "\t</xsl:template>\r\n"
    "</xsl:stylesheet>\r\n";

// A null tree gives a null holder, which every loader reads as a failed parse: the if-tests around
// it keep the old document and record the error instead.
std::shared_ptr<DocHolder> NewHolder(xmlDocPtr doc, const std::shared_ptr<DocProps>& props) {
    if (!doc)
        return nullptr;
    return std::make_shared<DocHolder>(doc, props);
}

// Marked text that does not decode in the encoding its mark names, as the parser's error.
ParseError MarkedTextError(const std::string& bytes, const Platform::TextBreak& where) {
    ParseError error;
    error.code = XML_ERR_INVALID_ENCODING;
    // Line and column come from where decoding stopped, so the report points into the marked text
    // as a parser error would.
    error.line = static_cast<int>(where.line);
    error.column = static_cast<int>(where.column);
    error.reason = Platform::BrokenTextMessage(
        Platform::FindByteOrderMark(bytes), "Input is not proper UTF-8 as its byte-order mark says",
        "Input ends in half a UTF-16 character");
    return error;
}

// A zipped entry's text as UTF-8. The files the system stores are code page 1251 whatever their
// declaration says; an entry made by another tool that starts with a byte-order mark is read by
// the mark, and one that declares UTF-8 and is valid UTF-8 is taken as UTF-8. False, with the
// error, for marked text that does not decode.
bool ZippedTextAsUtf8(const std::string& bytes, std::string& utf8, ParseError& error) {
    Platform::TextBreak where;
    switch (Platform::MarkedTextAsUtf8(bytes, utf8, &where)) {
        case Platform::MarkedText::Converted:
            return true;
        case Platform::MarkedText::Broken:
            error = MarkedTextError(bytes, where);
            return false;
        case Platform::MarkedText::Unmarked:
            break;
    }
    // Unmarked text is handled here. For example, an entry declaring encoding="UTF-8" whose bytes
    // are not valid UTF-8 is still read as code page 1251, so the declaration alone never decides.
    if (Platform::IsUtf8EncodingName(Platform::XmlDeclaredEncoding(bytes)) &&
        CodePage::IsValidUtf8(bytes))
        utf8 = bytes;
    else
        utf8 = CodePage::Cp1251ToUtf8(bytes);
    return true;
}

// A file's document. A byte-order mark decides over the declaration, as settings.xml is read;
// without one the parser follows the declaration.
xmlDocPtr ParseFileBytes(const std::string& bytes, ParseError& error) {
    std::string utf8;
    Platform::TextBreak where;
    switch (Platform::MarkedTextAsUtf8(bytes, utf8, &where)) {
        case Platform::MarkedText::Converted:
            // The text is UTF-8 by now, so the parser is told to ignore a declaration that may
            // still name another encoding.
            return ParseDocument(utf8.data(), utf8.size(), true, false, error);
        case Platform::MarkedText::Broken:
            error = MarkedTextError(bytes, where);
            return nullptr;
        case Platform::MarkedText::Unmarked:
            break;
    }
    // Without a mark the raw bytes go to the parser, which reads the declaration to choose the
    // encoding.
    return ParseDocument(bytes.data(), bytes.size(), false, false, error);
}

// The file name of a path, whichever separator it uses.
std::string LastElement(const std::string& path) {
    // For example, "C:\data\out.xml" and "dir/out.xml" both give "out.xml"; a path without a
    // separator is returned whole.
    size_t at = path.find_last_of("/\\");
    return at == std::string::npos ? path : path.substr(at + 1);
}

// Appends directly to the parent's child list, with no unlinking and no text merging, so `child`
// must not be in any list yet. It is used only for a fresh copy in a fresh document.
void LinkUnder(xmlNodePtr parent, xmlNodePtr child) {
    child->parent = parent;
    child->prev = parent->last;
    if (parent->last)
        parent->last->next = child;
    else
        parent->children = child;
    parent->last = child;
}

// A document that libxslt may own: a copy without the declaration node the DOM shows.
xmlDocPtr CopyForTransform(xmlNodePtr node) {
    xmlDocPtr copy = nullptr;
    if (node->type == XML_DOCUMENT_NODE) {
        // A document is copied whole; its declaration PI is stripped below.
        copy = xmlCopyDoc(reinterpret_cast<xmlDocPtr>(node), 1);
    } else {
        copy = xmlNewDoc(BAD_CAST "1.0");
        if (!copy)
            return nullptr;
        // An attribute cannot stand in a document of its own: it is transformed as nothing.
        xmlNodePtr clone =
            node->type == XML_ATTRIBUTE_NODE ? nullptr : xmlDocCopyNode(node, copy, 1);
        // Only an element can be the root; a copied text, comment or PI is hung directly under the
        // document node.
        if (clone && node->type == XML_ELEMENT_NODE)
            xmlDocSetRootElement(copy, clone);
        else if (clone)
            LinkUnder(reinterpret_cast<xmlNodePtr>(copy), clone);
    }
    if (!copy)
        return nullptr;
    // The DOM keeps the XML declaration as a PI named xml, and an identity template would copy it
    // like ordinary content. It is removed from the copy only, never from the live tree.
    for (xmlNodePtr child = copy->children; child;) {
        xmlNodePtr next = child->next;
        if (child->type == XML_PI_NODE && xmlStrEqual(child->name, BAD_CAST "xml")) {
            xmlUnlinkNode(child);
            xmlFreeNode(child);
        }
        child = next;
    }
    return copy;
}

// First line of libxslt's complaint, for the message.
struct XsltErrors {
    std::string first;
};

// Installed as libxslt's error callback for one transform. Later messages are dropped, so the
// message raised is the first one. vsnprintf cuts it at 511 bytes, and trailing line breaks are
// trimmed.
void CollectXsltError(void* context, const char* format, ...) {
    auto* errors = static_cast<XsltErrors*>(context);
    if (!errors->first.empty())
        return;
    char buffer[512];
    va_list args;
    va_start(args, format);
    vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    errors->first = buffer;
    while (!errors->first.empty() && (errors->first.back() == '\n' || errors->first.back() == '\r'))
        errors->first.pop_back();
}

}  // namespace

CWrBaseMSXML::CWrBaseMSXML() : m_pDocument(nullptr) {}

CWrBaseMSXML::~CWrBaseMSXML() {
    DeleteDocument();
}

// Any previous document is released first. The new empty tree gets fresh properties, so selection
// settings do not carry over from the old document object; only reloads of one document keep them.
void CWrBaseMSXML::CreateDocument() {
    DeleteDocument();
    InitLibraries();
    auto props = std::make_shared<DocProps>();
    auto holder = NewHolder(xmlNewDoc(BAD_CAST "1.0"), props);
    if (!holder)
        Raise("\"xml-документ\" не создан.", kOutOfMemory, "CWrBaseMSXML::CreateDocument");
    m_pDocument = NodeAccess::NewDocument(std::move(holder));
}

// The pointer is nulled after Release, so later calls see no document and raise kPointer.
void CWrBaseMSXML::DeleteDocument() {
    if (m_pDocument) {
        m_pDocument->Release();
        m_pDocument = nullptr;
    }
}

// Loading the empty text replaces the tree with an empty one and keeps the document's properties.
void CWrBaseMSXML::ClearDocument() {
    LoadFromString(L"");
}

// A missing out pointer raises kInvalidArg and a missing document raises kPointer. A document
// without an element leaves *root null without raising. The caller owns the returned handle and
// must Release it.
void CWrBaseMSXML::GetRoot(IXMLDOMElement** root) {
    if (root)
        *root = nullptr;
    if (!m_pDocument || !root)
        Raise("Ошибка получения корня дерева.", m_pDocument ? kInvalidArg : kPointer,
              "CWrBaseMSXML::GetRoot");
    const auto& holder = NodeAccess::Holder(m_pDocument);
    if (xmlNodePtr element = xmlDocGetRootElement(holder->Doc()))
        *root = static_cast<IXMLDOMElement*>(NodeAccess::Wrap(holder, element));
}

// Reading and parsing failures end the same way: lastParseError records the text, then the raise
// carries it, read back through GetParseError. For a read failure, FailureOfErrno turns the errno
// into the code, and its system text becomes the reason.
void CWrBaseMSXML::Load(const char* path) {
    const char* function = "CWrBaseMSXML::Load";
    if (!m_pDocument)
        Raise("Ошибка загрузки xml.", kPointer, function);
    // The props pointer is copied out before Reset, so it stays valid and is shared with the new
    // holder; selection settings survive the reload.
    auto props = NodeAccess::Holder(m_pDocument)->Props();
    ParseError error;
    std::string bytes;
    if (int failure = ReadWholeFile(DiskPath(path), bytes)) {
        error.code = static_cast<int>(FailureOfErrno(failure));
        error.reason = CodePage::Cp1251ToUtf8(DescribeFailure(FailureOfErrno(failure)).str());
    } else if (auto holder = NewHolder(ParseFileBytes(bytes, error), props)) {
        props->lastParseError.Empty();
        NodeAccess::Reset(m_pDocument, std::move(holder));
        return;
    }
    props->lastParseError = ParseErrorText(error);
    CString text;
    GetParseError(text);
    Raise("Ошибка загрузки xml.", text, function);
}

// Same as Load: the file is read as plain XML, not as an archive.
void CWrBaseMSXML::LoadFromPureFile(const char* path) {
    Load(path);
}

// Gives empty text after a successful load, and also when there is no document.
void CWrBaseMSXML::GetParseError(CString& text) {
    text = m_pDocument ? NodeAccess::Holder(m_pDocument)->Props()->lastParseError : CString();
}

void CWrBaseMSXML::LoadFromString(const wchar_t* text) {
    const char* function = "CWrBaseMSXML::LoadFromString";
    if (!m_pDocument)
        Raise("Ошибка загрузки xml из строки.", kPointer, function);
    auto props = NodeAccess::Holder(m_pDocument)->Props();
    // A null text loads like the empty one.
    std::string utf8 = text ? CodePage::WideToUtf8(text) : std::string();
    ParseError error;
    // The empty text empties the document: that is how it is cleared.
    xmlDocPtr doc = utf8.empty() ? xmlNewDoc(BAD_CAST "1.0")
                                 : ParseDocument(utf8.data(), utf8.size(), true, false, error);
    if (auto holder = NewHolder(doc, props)) {
        props->lastParseError.Empty();
        NodeAccess::Reset(m_pDocument, std::move(holder));
        return;
    }
    props->lastParseError = ParseErrorText(error);
    Raise("Ошибка загрузки xml из строки.", props->lastParseError, function);
}

// Narrow text is code page 1251; it goes through wide text and on to UTF-8.
void CWrBaseMSXML::LoadFromString(const char* text) {
    LoadFromString(text ? CodePage::Cp1251ToWide(text).c_str() : L"");
}

// Reads the first archive entry and decodes it by ZippedTextAsUtf8's rules. A read failure raises
// with the reader's code; a decode or parse failure records lastParseError and raises it.
void CWrBaseMSXML::LoadFromFile(const char* path) {
    const char* function = "CWrBaseMSXML::LoadFromFile";
    CString failure = CString("Ошибка чтения данных из файла: \"") + path + "\".";
    if (!m_pDocument)
        Raise(failure, kPointer, function);
    std::string bytes;
    // kFail stands when the reader fails without setting a more exact code.
    HRESULT code = kFail;
    if (!ReadFirstZipEntry(DiskPath(path), bytes, code))
        Raise(failure, code, function);
    std::string utf8;
    auto props = NodeAccess::Holder(m_pDocument)->Props();
    ParseError error;
    if (auto holder = NewHolder(ZippedTextAsUtf8(bytes, utf8, error)
                                    ? ParseDocument(utf8.data(), utf8.size(), true, false, error)
                                    : nullptr,
                                props)) {
        props->lastParseError.Empty();
        NodeAccess::Reset(m_pDocument, std::move(holder));
        return;
    }
    props->lastParseError = ParseErrorText(error);
    Raise("Ошибка загрузки xml.", props->lastParseError, function);
}

// A zipped save stores the same serialized text as one entry named after the file. A plain save
// encodes the text into whatever encoding the leading declaration names.
void CWrBaseMSXML::SaveToFile(const char* path, bool zip) {
    const char* function = "CWrBaseMSXML::SaveToFile";
    CString failure = CString("Ошибка сохранения в файл: \"") + path + "\".";
    if (!m_pDocument) {
        if (zip)
            SaveXmlContentToString(nullptr);  // raises as that operation does
        Raise(failure, kPointer, function);
    }
    xmlDocPtr doc = NodeAccess::Holder(m_pDocument)->Doc();
    std::string bytes;
    if (zip) {
        // The text the document gives as a string, in code page 1251; characters the code page
        // lacks are kept as character references rather than lost.
        std::string content;
        Encode(Serialize(reinterpret_cast<xmlNodePtr>(doc)), "windows-1251", content);
        // The entry takes the file's own name, converted to UTF-8: "dir\a.zip" gives "a.zip". A
        // null path gives an empty name.
        if (!BuildZip(ToUtf8(LastElement(path ? path : "").c_str()), content, bytes))
            Raise(failure, kFileNotFound, function);
    } else if (!Encode(Serialize(reinterpret_cast<xmlNodePtr>(doc)), DeclaredEncoding(doc),
                       bytes)) {
        Raise(failure, kFail, function);
    }
    // The old file stays as it was unless the new one is complete.
    CString reason;
    if (!Platform::SaveFileAtomically(path, bytes, &reason))
        Raise(failure, reason, function);
}

// With a null node the whole document is serialized, each top-level child ending in CR LF; a node
// gives just its subtree. The UTF-8 result is converted to code page 1251.
CString CWrBaseMSXML::SaveXmlContentToString(IXMLDOMNode* node) {
    if (!node && !m_pDocument)
        Raise("Ошибка сохранения вершины в xml-строку", kInvalidArg,
              "CWrBaseMSXML::SaveXmlContentToString");
    xmlNodePtr target = NodeAccess::Node(node ? node : m_pDocument);
    return CString(CodePage::Utf8ToCp1251(Serialize(target)));
}

// Only the indent resource id with type "XSL" is known; any other pair returns false and leaves
// `text` as it was.
bool CWrBaseMSXML::GetXSLFromResource(long id, const CString& type, CString& text) {
    if (id != kIndentResourceId || type != "XSL")
        return false;
    // The length leaves out the array's terminating zero.
    text = CString(kIndentStylesheet, static_cast<int>(sizeof kIndentStylesheet - 1));
    return true;
}

// Indents the whole tree by running the stylesheet on the root element. A document without a root
// is left alone and still reports true. The root handle is released on both the normal and the
// throwing path.
bool CWrBaseMSXML::DoIndents() {
    CString stylesheet;
    if (!GetXSLFromResource(kIndentResourceId, "XSL", stylesheet))
        return false;
    IXMLDOMElement* root = nullptr;
    GetRoot(&root);
    if (root) {
        try {
            TransformXML(root, stylesheet);
        } catch (...) {
            root->Release();
            throw;
        }
        root->Release();
    }
    return true;
}

// The node's subtree is transformed, and the reparsed result becomes the whole document, even when
// the node lies below the root. Handles taken earlier hold the previous DocHolder through their
// shared pointer, not the new tree.
void CWrBaseMSXML::TransformXML(IXMLDOMNode* node, const char* stylesheet) {
    const char* function = "CWrBaseMSXML::TransformXML";
    const char* ownText = "Ошибка xsl-преобразования объекта.";
    if (!node)
        Raise(ownText, kInvalidArg, function);
    if (!m_pDocument)
        Raise(ownText, kPointer, function);
    try {
        // libxslt strips the stylesheet's white space by the XSLT rules itself (xsl:text keeps
        // its own), so the text is parsed as it stands.
        std::string styleText = ToUtf8(stylesheet);
        ParseError styleError;
        // An empty stylesheet is not parsed; below, it is reported with the parser's own
        // empty-document code and text.
        xmlDocPtr styleDoc = styleText.empty() ? nullptr
                                               : ParseDocument(styleText.data(), styleText.size(),
                                                               true, true, styleError);
        if (!styleDoc) {
            if (styleText.empty()) {
                styleError.code = XML_ERR_DOCUMENT_EMPTY;
                styleError.reason = "Document is empty";
            }
            // Stylesheet parse failures are raised as a string load; the catch at the end then
            // adds this method's own text.
            Raise("Ошибка загрузки xml из строки.", ParseErrorText(styleError),
                  "CWrBaseMSXML::LoadFromString");
        }

        const auto& holder = NodeAccess::Holder(m_pDocument);
        // The first top-level PI of the current tree, normally the declaration, is noted so the
        // result can carry it over.
        xmlNodePtr keptDeclaration = nullptr;
        for (xmlNodePtr child = holder->Doc()->children; child && !keptDeclaration;
             child = child->next)
            if (child->type == XML_PI_NODE)
                keptDeclaration = child;

        XsltErrors errors;
        // QuietErrors lives until the end of the try block, covering stylesheet compilation, the
        // transform and the reparse.
        QuietErrors quiet;
        xmlChar* resultText = nullptr;
        int resultSize = 0;
        xmlDocPtr styleCopy = CopyForTransform(reinterpret_cast<xmlNodePtr>(styleDoc));
        // The parsed stylesheet is freed once copied. On success xsltParseStylesheetDoc owns
        // styleCopy and frees it with the stylesheet, so only a failed compile frees it here.
        xmlFreeDoc(styleDoc);
        xsltStylesheetPtr style = styleCopy ? xsltParseStylesheetDoc(styleCopy) : nullptr;
        if (!style && styleCopy)
            xmlFreeDoc(styleCopy);
        // The input is copied only after the stylesheet compiles, and the transform works on the
        // copy, so the live tree is untouched if the transform fails.
        xmlDocPtr input = style ? CopyForTransform(NodeAccess::Node(node)) : nullptr;
        if (input) {
            xsltTransformContextPtr context = xsltNewTransformContext(style, input);
            if (context) {
                // Applies the default security preferences to this transform context as well.
                xsltSetCtxtSecurityPrefs(xsltGetDefaultSecurityPrefs(), context);
                xsltSetTransformErrorFunc(context, &errors, CollectXsltError);
                xmlDocPtr result =
                    xsltApplyStylesheetUser(style, input, nullptr, nullptr, nullptr, context);
                // A result built while the context stopped in error is discarded. Only a clean run
                // is serialized, using the stylesheet's xsl:output settings.
                if (result && context->state == XSLT_STATE_OK)
                    xsltSaveResultToString(&resultText, &resultSize, result, style);
                if (result)
                    xmlFreeDoc(result);
                xsltFreeTransformContext(context);
            }
            xmlFreeDoc(input);
        }
        if (style)
            xsltFreeStylesheet(style);

        // A missing or empty result text counts as failure. The first libxslt message is used when
        // there was one, otherwise the generic failure text.
        if (!resultText || resultSize <= 0) {
            xmlFree(resultText);
            Raise(ownText,
                  errors.first.empty() ? DescribeFailure(kFail)
                                       : FromUtf8(BAD_CAST errors.first.c_str()),
                  function);
        }
        // The result keeps the white space the stylesheet put out: indenting is its purpose.
        ParseError error;
        // utf8Text is false because the serialized result declares its own encoding, which the
        // parser follows.
        xmlDocPtr doc = ParseDocument(reinterpret_cast<const char*>(resultText),
                                      static_cast<size_t>(resultSize), false, true, error);
        xmlFree(resultText);
        auto props = holder->Props();
        if (!doc) {
            props->lastParseError = ParseErrorText(error);
            Raise("Ошибка загрузки xml из строки.", props->lastParseError,
                  "CWrBaseMSXML::LoadFromString");
        }
        // The result's first PI is replaced by a copy of the noted one, so a tree that declared
        // windows-1251 keeps that declaration after the transform. A result without any PI gets
        // none added.
        if (keptDeclaration) {
            for (xmlNodePtr child = doc->children; child; child = child->next) {
                if (child->type == XML_PI_NODE) {
                    xmlNodePtr copy =
                        xmlNewDocPI(doc, keptDeclaration->name, keptDeclaration->content);
                    if (copy) {
                        xmlReplaceNode(child, copy);
                        xmlFreeNode(child);
                    }
                    break;
                }
            }
        }
        // The properties move to the new holder, so selection settings survive the transform.
        auto newHolder = NewHolder(doc, props);
        NodeAccess::Reset(m_pDocument, std::move(newHolder));
    } catch (_wr_xml_error& e) {
        Append(e, ownText, function);
        throw;
    }
}

// An invalid value, or an unknown name, raises kInvalidArg naming the property and leaves the
// stored value unchanged.
void CWrBaseMSXML::SetProperty(const char* name, const CString& value) {
    const char* function = "CWrBaseMSXML::SetProperty";
    if (!m_pDocument)
        Raise(name, kPointer, function);
    DocProps& props = *NodeAccess::Holder(m_pDocument)->Props();
    std::string text = CodePage::Cp1251ToUtf8(value.str());
    if (std::strcmp(name, "SelectionLanguage") == 0) {
        // Expressions are XPath 1.0 either way; the older pattern language is its subset as
        // the system uses it.
        if (text != "XPath" && text != "XSLPattern")
            Raise(name, kInvalidArg, function);
        props.selectionLanguage = text;
    } else if (std::strcmp(name, "SelectionNamespaces") == 0) {
        std::vector<std::pair<std::string, std::string>> namespaces;
        // The namespaces are only checked here; Select parses the stored text again for each
        // query. For example, "xmlns:a='urn:a'" is stored as given.
        if (!ParseNamespaces(text, namespaces))
            Raise(name, kInvalidArg, function);
        props.selectionNamespaces = text;
    } else {
        Raise(name, kInvalidArg, function);
    }
}

// Values are stored as UTF-8 and given back in code page 1251; an unknown name raises kInvalidArg.
void CWrBaseMSXML::GetProperty(const char* name, CString& value) {
    const char* function = "CWrBaseMSXML::GetProperty";
    if (!m_pDocument)
        Raise(name, kPointer, function);
    const DocProps& props = *NodeAccess::Holder(m_pDocument)->Props();
    if (std::strcmp(name, "SelectionLanguage") == 0)
        value = CodePage::Utf8ToCp1251(props.selectionLanguage);
    else if (std::strcmp(name, "SelectionNamespaces") == 0)
        value = CodePage::Utf8ToCp1251(props.selectionNamespaces);
    else
        Raise(name, kInvalidArg, function);
}

void CWrBaseMSXML::SetSelectionLanguage(const char* language) {
    SetProperty("SelectionLanguage", language);
}

void CWrBaseMSXML::SetSelectionNamespaces(const char* namespaces) {
    SetProperty("SelectionNamespaces", namespaces);
}

void CWrBaseMSXML::GetSelectionLanguage(CString& language) {
    GetProperty("SelectionLanguage", language);
}

void CWrBaseMSXML::GetSelectionNamespaces(CString& namespaces) {
    GetProperty("SelectionNamespaces", namespaces);
}
