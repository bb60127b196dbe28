#pragma once

// What the bridge's sources share and do not export.
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "CString.h"
#include "XmlDom.h"
#include "_wr_xml_error.h"

namespace DomBridge::Internal {

// Failure codes, numbered as the system numbers them; their texts come from DescribeFailure.
typedef uint32_t HRESULT;
constexpr HRESULT kFail = 0x80004005;
constexpr HRESULT kPointer = 0x80004003;
constexpr HRESULT kNoInterface = 0x80004002;
constexpr HRESULT kInvalidArg = 0x80070057;
constexpr HRESULT kOutOfMemory = 0x8007000E;
constexpr HRESULT kFileNotFound = 0x80070002;
constexpr HRESULT kAccessDenied = 0x80070005;
constexpr HRESULT kDiskFull = 0x80070070;
constexpr HRESULT kCrc = 0x80070017;
constexpr HRESULT kFileTooLarge = 0x800700DF;
constexpr HRESULT kPasswordNeeded = 0x80070056;

/// The file every message names: the bridge's chief header.
constexpr const char* kSourceFile = "WrBaseMSXML.h";

/// The system's text for a failure code.
CString DescribeFailure(HRESULT code);
/// The failure code of an errno value.
HRESULT FailureOfErrno(int error);

[[noreturn]] void Raise(const CString& text, const CString& description, const char* function);
[[noreturn]] void Raise(const CString& text, HRESULT code, const char* function);
/// Appends an enclosing step's text (empty description) to a caught error.
void Append(_wr_xml_error& error, const CString& text, const char* function);

/// Properties that belong to the document object and outlive its reloads.
struct DocProps {
    std::string selectionLanguage = "XSLPattern";
    std::string selectionNamespaces;  // UTF-8
    CString lastParseError;
};

/// Owns one libxml2 tree. Nodes taken out of the tree are kept until the holder goes, since
/// handles may still point at them.
class DocHolder {
public:
    DocHolder(xmlDocPtr doc, std::shared_ptr<DocProps> props);
    ~DocHolder();
    DocHolder(const DocHolder&) = delete;
    DocHolder& operator=(const DocHolder&) = delete;

    xmlDocPtr Doc() const { return m_doc; }
    const std::shared_ptr<DocProps>& Props() const { return m_props; }
    /// Keeps a node that is (or may become) outside the tree.
    void Keep(xmlNodePtr node) { m_kept.insert(node); }

private:
    xmlDocPtr m_doc;
    std::shared_ptr<DocProps> m_props;
    std::unordered_set<xmlNodePtr> m_kept;
};

/// The inside of the handles.
struct NodeAccess {
    static xmlNodePtr Node(const IXMLDOMNode* node) { return node->m_node; }
    static const std::shared_ptr<DocHolder>& Holder(const IXMLDOMNode* node) {
        return node->m_holder;
    }
    /// A new handle of the kind that fits the node.
    static IXMLDOMNode* Wrap(const std::shared_ptr<DocHolder>& holder, xmlNodePtr node);
    static IXMLDOMNodeList* MakeList(const std::shared_ptr<DocHolder>& holder,
                                     std::vector<xmlNodePtr> nodes);
    static IXMLDOMNamedNodeMap* MakeMap(const std::shared_ptr<DocHolder>& holder,
                                        std::vector<xmlNodePtr> nodes);
    static const std::vector<xmlNodePtr>& Items(const IXMLDOMNodeList* list) {
        return list->m_nodes;
    }
    static const std::shared_ptr<DocHolder>& Holder(const IXMLDOMNodeList* list) {
        return list->m_holder;
    }
    static IXMLDOMDocument2* NewDocument(std::shared_ptr<DocHolder> holder);
    /// Points the document object at a new tree.
    static void Reset(IXMLDOMDocument2* document, std::shared_ptr<DocHolder> holder);
};

// Text at the edge: the model is code page 1251, libxml2 works in UTF-8.
std::string ToUtf8(const char* text);
CString FromUtf8(const xmlChar* text);
/// A file name on disk: UTF-8, with '\' taken as '/'.
std::string DiskPath(const char* path);

/// Where a parse failed, as the parser reports it.
struct ParseError {
    int code = 0;
    int line = 0;
    int column = 0;
    std::string reason;  // UTF-8
};
/// The parse-error text the loaders report.
CString ParseErrorText(const ParseError& error);

/// Parses a document. With `utf8Text` the bytes are UTF-8 whatever their declaration says;
/// otherwise the declaration (or a byte-order mark) names the encoding. White space that only
/// separates markup is dropped unless `keepBlanks` or xml:space="preserve" asks to keep it. The
/// XML declaration becomes the tree's first child, a processing instruction, as the DOM shows it.
xmlDocPtr ParseDocument(const char* data, size_t size, bool utf8Text, bool keepBlanks,
                        ParseError& error);

/// The XML text (UTF-8) of a node and its subtree; a document gives its children, each followed
/// by a line break (CR LF).
std::string Serialize(xmlNodePtr node);
/// The encoding named by the document's leading XML declaration, empty without one.
std::string DeclaredEncoding(xmlDocPtr doc);
/// UTF-8 text in another encoding; characters the encoding lacks become character references.
bool Encode(const std::string& utf8, const std::string& encoding, std::string& out);

/// Zipped XML: the first entry of an archive, at most `limit` bytes unpacked.
bool ReadFirstZipEntry(const std::string& diskPath, std::string& bytes, HRESULT& code);
bool ReadFirstZipEntry(const void* data, size_t size, std::string& bytes, HRESULT& code);
/// An archive holding one deflated entry.
bool BuildZip(const std::string& entryName, const std::string& content, std::string& archive);
/// Largest unpacked entry a zipped load trusts.
constexpr uint64_t kMaxZippedXmlSize = 64ull * 1024 * 1024;

/// Reads a whole file; 0 or an errno value.
int ReadWholeFile(const std::string& diskPath, std::string& bytes);

/// The prefixes and URIs of a selection-namespaces text ("xmlns:a='uri' ..."); false when it is
/// malformed.
bool ParseNamespaces(const std::string& text,
                     std::vector<std::pair<std::string, std::string>>& namespaces);

/// Keeps libxml2's complaints off the terminal on this thread while it lives: failures reach the
/// caller as _wr_xml_error instead.
class QuietErrors {
public:
    QuietErrors();
    ~QuietErrors();
    QuietErrors(const QuietErrors&) = delete;
    QuietErrors& operator=(const QuietErrors&) = delete;

private:
    xmlGenericErrorFunc m_function;
    void* m_context;
};

/// libxml2 and libxslt set up once per process: no network, no file access from stylesheets.
void InitLibraries();

}  // namespace DomBridge::Internal
