/*
 * Reads and writes workbook XML parts through libxml2. ParseXmlPart builds a tree with libxml2's
 * SAX2 builder, but wraps its callbacks so each built node is charged to a budget and a document
 * type stops the parse. ReadChildTexts installs its own callbacks that build nothing and gather
 * inline-string texts into one XmlTexts. SerializeXml writes a tree straight into a string through
 * XmlOutput and falls back to libxml2's dump for what its writer cannot handle. Both readers reach
 * their state through the parser context's _private pointer, which must be set before
 * xmlParseDocument, and both record the read with the innermost PartReadCount live on the thread.
 */
#include "XmlPart.h"

#include <libxml/parser.h>
#include <libxml/parserInternals.h>
#include <libxml/SAX2.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <exception>

#include "SheetFailure.h"

namespace QorSheet::Internal {

namespace {

// The tree builder's callbacks, each taking the nodes it builds from the budget in the context's
// private pointer and stopping the parse once the budget is spent. A document type is refused
// before its declarations are built.
struct NodeBudget {
    // Points at the caller's counter, so that several parts can draw on one book-wide budget; it
    // is decremented in place.
    size_t* left;
    // Once set, Take refuses everything, so callbacks libxml2 still delivers after the stop build
    // nothing.
    bool spent = false;
    // Set by Doctype; ParseXmlPart then discards the tree.
    bool doctype = false;
};

// Precondition: _private holds a NodeBudget, as ParseXmlPart arranges before parsing.
NodeBudget& BudgetOf(void* ctx) {
    return *static_cast<NodeBudget*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
}

// A failed take leaves the counter untouched: with 3 left and 5 asked, the budget is marked spent,
// the parser is stopped and 3 remain.
bool Take(void* ctx, size_t nodes) {
    NodeBudget& budget = BudgetOf(ctx);
    if (budget.spent)
        return false;
    if (nodes > *budget.left) {
        budget.spent = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
        return false;
    }
    *budget.left -= nodes;
    return true;
}

// An element is one node, each namespace declaration one, each attribute two (with its text).
void StartElement(void* ctx, const xmlChar* localName, const xmlChar* prefix, const xmlChar* uri,
                  int namespaceCount, const xmlChar** namespaces, int attributeCount,
                  int defaultedCount, const xmlChar** attributes) {
    // Counts are widened before the multiplication, so it cannot overflow int. For example, an
    // element with one xmlns and two attributes costs 1 + 1 + 4 = 6.
    const size_t nodes =
        1 + static_cast<size_t>(namespaceCount) + 2 * static_cast<size_t>(attributeCount);
    if (Take(ctx, nodes))
        xmlSAX2StartElementNs(ctx, localName, prefix, uri, namespaceCount, namespaces,
                              attributeCount, defaultedCount, attributes);
}

// Text and CDATA join a node of their kind just before them: a node is taken only when the
// builder made a new one.
template <void (*build)(void*, const xmlChar*, int)>
void Characters(void* ctx, const xmlChar* text, int length) {
    const xmlNode* parent = static_cast<xmlParserCtxtPtr>(ctx)->node;
    // With no current element there is nothing to attach text to, so no charge is made.
    if (!parent || BudgetOf(ctx).spent)
        return;
    // The builder may merge a chunk into the existing last text node, so a node is charged only
    // when a new last child appears. A text delivered in three chunks costs one node.
    const xmlNode* last = parent->last;
    build(ctx, text, length);
    if (parent->last != last)
        Take(ctx, 1);
}

void Comment(void* ctx, const xmlChar* value) {
    if (Take(ctx, 1))
        xmlSAX2Comment(ctx, value);
}

void Instruction(void* ctx, const xmlChar* target, const xmlChar* data) {
    if (Take(ctx, 1))
        xmlSAX2ProcessingInstruction(ctx, target, data);
}

void Doctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
    BudgetOf(ctx).doctype = true;
    // Stopping here keeps the internal subset, and any entity declarations in it, from being
    // built.
    xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
}

// A parser of `bytes` with our options: no network, no messages, no ID lookups.
xmlParserCtxtPtr NewParser(std::string_view bytes) {
    // xmlCreateMemoryParserCtxt takes an int size, so larger input is refused rather than
    // truncated.
    if (bytes.size() > static_cast<size_t>(INT32_MAX))
        return nullptr;
    xmlParserCtxtPtr ctxt = xmlCreateMemoryParserCtxt(bytes.data(), static_cast<int>(bytes.size()));
    if (!ctxt)
        return nullptr;
    // Errors and warnings are silenced; failure is read from wellFormed after the parse.
    xmlCtxtUseOptions(
        ctxt, XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_COMPACT);
    // No part of ours has ID or IDREF attributes: looking each attribute up costs a good share
    // of the parse.
    ctxt->loadsubset |= XML_SKIP_IDS;
    return ctxt;
}

[[noreturn]] void TooManyElements(std::string_view name) {
    CString text;
    text.Format("Файл книги поврежден или не поддерживается: слишком много элементов в %.*s.",
                static_cast<int>(name.size()), name.data());
    throw SheetFailure(text);
}

[[noreturn]] void DamagedPart(std::string_view name) {
    CString text;
    text.Format("Часть книги '%.*s' повреждена.", static_cast<int>(name.size()), name.data());
    throw SheetFailure(text);
}

// The innermost live counter on this thread; counters form a stack through m_outer.
thread_local PartReadCount* t_partReads = nullptr;

}  // namespace

PartReadCount::PartReadCount() : m_outer(t_partReads) {
    // The new counter pushes itself and remembers the enclosing one.
    t_partReads = this;
}

PartReadCount::~PartReadCount() {
    // Pops back to the enclosing counter, so counters must end in the reverse order of their
    // creation, as nested scopes give.
    t_partReads = m_outer;
}

void CountPartRead(std::string_view name) {
    // Only the innermost counter counts; enclosing ones miss reads made during its lifetime.
    if (t_partReads)
        ++t_partReads->m_reads[std::string(name)];
}

XmlDocPtr ParseXmlPart(std::string_view bytes, std::string_view name, size_t* nodesLeft) {
    CountPartRead(name);
    xmlParserCtxtPtr ctxt = NewParser(bytes);
    if (!ctxt)
        DamagedPart(name);
    // The fallback budget lives until return, so the pointer stays valid for the whole parse.
    size_t own = kMaxBookXmlNodes;
    NodeBudget budget{nodesLeft ? nodesLeft : &own};
    ctxt->_private = &budget;
    // Only these callbacks are replaced; the rest stay the context's SAX2 defaults.
    xmlSAXHandler& sax = *ctxt->sax;
    sax.startElementNs = StartElement;
    sax.characters = Characters<xmlSAX2Characters>;
    // Ignorable whitespace is charged too, so it cannot bypass the budget.
    sax.ignorableWhitespace = Characters<xmlSAX2Characters>;
    sax.cdataBlock = Characters<xmlSAX2CDataBlock>;
    sax.comment = Comment;
    sax.processingInstruction = Instruction;
    sax.internalSubset = Doctype;
    xmlParseDocument(ctxt);
    const bool sound = ctxt->wellFormed && !budget.spent && !budget.doctype;
    // The tree is owned by doc only when sound; otherwise it is freed here. Either way the context
    // stops referring to it before being freed.
    XmlDocPtr doc(sound ? ctxt->myDoc : nullptr);
    if (!sound)
        xmlFreeDoc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
    // The budget is checked first, so an oversized part is reported as too many elements rather
    // than as damaged.
    if (budget.spent)
        TooManyElements(name);
    if (!doc || !xmlDocGetRootElement(doc.get()))
        DamagedPart(name);
    // Workbook parts never need a DTD; one is only ever there to declare entities.
    if (doc->intSubset || doc->extSubset)
        DamagedPart(name);
    return doc;
}

namespace {

// What ReadChildTexts keeps while libxml2 reads the part to it. A string is the text of its
// first <t> and of the first <t> of each run <r>, as the cells' inline strings are read: the
// phonetic guides beside them and the layout between the elements are no part of it.
struct TextReader {
    // Compared with local names at depth 2, that is, the root's children.
    const char* child = nullptr;
    // Charged once per start element, the root included.
    size_t elementsLeft = 0;
    XmlTexts texts;
    // The root is at depth 1.
    int depth = 0;
    bool inChild = false;
    bool childHadText = false;  // its first <t> is read
    bool inRun = false;
    bool runHadText = false;
    int textDepth = 0;  // of the <t> being read; 0 outside one
    bool spent = false;
    bool doctype = false;
    std::exception_ptr failure;  // thrown again once libxml2 is out of the way

    static TextReader& Of(void* ctx) {
        return *static_cast<TextReader*>(static_cast<xmlParserCtxtPtr>(ctx)->_private);
    }

    // Compares local names only; prefixes and namespaces are ignored.
    static bool Named(const xmlChar* localName, const char* name) {
        return std::strcmp(reinterpret_cast<const char*>(localName), name) == 0;
    }

    // For <sst><si><r><t>, the <si> at depth 2 sets inChild, the <r> at 3 sets inRun and the <t>
    // at 4 sets textDepth to 4. Elements under a <t> are charged but change nothing. Elements such
    // as <rPh> match no branch, which is how phonetic guides drop out.
    static void Start(void* ctx, const xmlChar* localName, const xmlChar*, const xmlChar*, int,
                      const xmlChar**, int, int, const xmlChar**) {
        TextReader& r = Of(ctx);
        // Checked before charging, so a maxElements of 0 refuses even the root.
        if (r.elementsLeft == 0) {
            r.spent = true;
            xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
            return;
        }
        --r.elementsLeft;
        ++r.depth;
        if (r.textDepth)
            return;
        if (r.depth == 2 && Named(localName, r.child)) {
            r.inChild = true;
            r.childHadText = false;
        } else if (r.depth == 3 && r.inChild) {
            // A second <t> of the same child is skipped by childHadText.
            if (Named(localName, "t") && !r.childHadText) {
                r.childHadText = true;
                r.textDepth = r.depth;
            } else if (Named(localName, "r")) {
                r.inRun = true;
                r.runHadText = false;
            }
        } else if (r.depth == 4 && r.inRun && Named(localName, "t") && !r.runHadText) {
            r.runHadText = true;
            r.textDepth = r.depth;
        }
    }

    // The post-decrement yields the depth of the element being closed.
    static void End(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
        TextReader& r = Of(ctx);
        const int depth = r.depth--;
        if (depth == r.textDepth)
            r.textDepth = 0;
        else if (depth == 3)
            r.inRun = false;
        else if (depth == 2 && r.inChild) {
            r.inChild = false;
            // An end is pushed for every matching child, even one without a <t>, so Count equals
            // the number of such children. The texts "ab" and "c" give ends {2, 3}.
            r.Guard(ctx, [&] { r.texts.ends.push_back(r.texts.text.size()); });
        }
    }

    // Only bytes inside a chosen <t> are kept, character data and CDATA alike.
    static void Text(void* ctx, const xmlChar* text, int length) {
        TextReader& r = Of(ctx);
        if (r.textDepth)
            r.Guard(ctx, [&] {
                r.texts.text.append(reinterpret_cast<const char*>(text),
                                    static_cast<size_t>(length));
            });
    }

    static void Doctype(void* ctx, const xmlChar*, const xmlChar*, const xmlChar*) {
        Of(ctx).doctype = true;
        xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
    }

    // No exception may pass through libxml2's frames.
    template <class F>
    void Guard(void* ctx, F f) {
        try {
            f();
        } catch (...) {
            failure = std::current_exception();
            xmlStopParser(static_cast<xmlParserCtxtPtr>(ctx));
        }
    }
};

}  // namespace

XmlTexts ReadChildTexts(std::string_view bytes, std::string_view name, const char* child,
                        size_t maxElements) {
    CountPartRead(name);
    xmlParserCtxtPtr ctxt = NewParser(bytes);
    if (!ctxt)
        DamagedPart(name);
    TextReader reader;
    reader.child = child;
    reader.elementsLeft = maxElements;
    ctxt->_private = &reader;
    // Only these callbacks: libxml2 builds nothing of the document.
    xmlSAXHandler& sax = *ctxt->sax;
    // Zeroing the handler removes every default tree-building callback. XML_SAX2_MAGIC makes
    // libxml2 call the namespace-aware startElementNs and endElementNs.
    sax = xmlSAXHandler{};
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = TextReader::Start;
    sax.endElementNs = TextReader::End;
    sax.characters = TextReader::Text;
    sax.ignorableWhitespace = TextReader::Text;
    sax.cdataBlock = TextReader::Text;
    sax.internalSubset = TextReader::Doctype;
    xmlParseDocument(ctxt);
    const bool wellFormed = ctxt->wellFormed;
    // Frees any document libxml2 may have begun, so nothing outlives the call.
    xmlFreeDoc(ctxt->myDoc);
    ctxt->myDoc = nullptr;
    xmlFreeParserCtxt(ctxt);
    // A stored exception is raised first and the budget before well-formedness, so the cause that
    // stopped the parse is the one reported.
    if (reader.failure)
        std::rethrow_exception(reader.failure);
    if (reader.spent)
        TooManyElements(name);
    if (!wellFormed || reader.doctype)
        DamagedPart(name);
    return std::move(reader.texts);
}

namespace {

// Writes a document the way libxml2's dump does (UTF-8, no indenting), straight into a string:
// the dump's small buffered writes cost more than the rest of a save.
class Writer {
public:
    Writer(std::string& out, const XmlHole* hole) : m_out(out), m_hole(hole) {}

    // Returns true so that it chains with Node through && in SerializeXml.
    bool Newline() {
        m_out += '\n';
        return true;
    }

    // False for a node this writer does not know; the caller then leaves it to libxml2.
    bool Node(const xmlNode* node) {
        switch (node->type) {
            case XML_ELEMENT_NODE:
                return Element(node);
            case XML_TEXT_NODE:
                if (node->content) {
                    // Text marked with xmlStringTextNoenc is written as it stands, without
                    // escaping.
                    if (node->name == xmlStringTextNoenc)
                        m_out += reinterpret_cast<const char*>(node->content);
                    else
                        Escaped(node->content, false);
                }
                return true;
            case XML_CDATA_SECTION_NODE:
                m_out += "<![CDATA[";
                if (node->content)
                    m_out += reinterpret_cast<const char*>(node->content);
                m_out += "]]>";
                return true;
            case XML_COMMENT_NODE:
                if (node->content) {
                    m_out += "<!--";
                    m_out += reinterpret_cast<const char*>(node->content);
                    m_out += "-->";
                }
                return true;
            case XML_PI_NODE:
                m_out += "<?";
                m_out += reinterpret_cast<const char*>(node->name);
                if (node->content) {
                    m_out += ' ';
                    m_out += reinterpret_cast<const char*>(node->content);
                }
                m_out += "?>";
                return true;
            default:
                // Any other node type, such as an entity reference, abandons the whole write, and
                // SerializeXml then falls back.
                return false;
        }
    }

private:
    void Name(const xmlNs* ns, const xmlChar* name) {
        // A namespace without a prefix is the default one, so only the bare name is written.
        if (ns && ns->prefix) {
            m_out += reinterpret_cast<const char*>(ns->prefix);
            m_out += ':';
        }
        m_out += reinterpret_cast<const char*>(name);
    }

    bool Element(const xmlNode* node) {
        m_out += '<';
        Name(node->ns, node->name);
        for (const xmlNs* ns = node->nsDef; ns; ns = ns->next) {
            // The xml prefix is predefined and is never declared.
            if (ns->type != XML_NAMESPACE_DECL || !ns->href ||
                (ns->prefix && xmlStrEqual(ns->prefix, BAD_CAST "xml")))
                continue;
            // The href is written between double quotes without escaping, so one that contains a
            // quote cannot be written here.
            if (xmlStrchr(ns->href, '"'))
                return false;
            m_out += " xmlns";
            if (ns->prefix) {
                m_out += ':';
                m_out += reinterpret_cast<const char*>(ns->prefix);
            }
            m_out += "=\"";
            m_out += reinterpret_cast<const char*>(ns->href);
            m_out += '"';
        }
        for (const xmlAttr* a = node->properties; a; a = a->next) {
            m_out += ' ';
            Name(a->ns, a->name);
            m_out += "=\"";
            for (const xmlNode* t = a->children; t; t = t->next) {
                // Only plain text values can be written here; any other child makes the writer
                // give up.
                if (t->type != XML_TEXT_NODE)
                    return false;
                if (t->content)
                    Escaped(t->content, true);
            }
            m_out += '"';
        }
        // The attributes still come from the tree, but the tree's children are ignored in favour
        // of fill.
        if (m_hole && node == m_hole->node) {
            if (m_hole->empty) {
                m_out += "/>";
                return true;
            }
            m_out += '>';
            m_hole->fill(m_out);
            m_out += "</";
            Name(node->ns, node->name);
            m_out += '>';
            return true;
        }
        // An element with no children closes itself.
        if (!node->children) {
            m_out += "/>";
            return true;
        }
        m_out += '>';
        for (const xmlNode* c = node->children; c; c = c->next)
            if (!Node(c))
                return false;
        m_out += "</";
        Name(node->ns, node->name);
        m_out += '>';
        return true;
    }

    // Copies runs of plain bytes in bulk and replaces only special ones: the text a<b becomes
    // a&lt;b. A carriage return is always written as a reference, so that a reader's line-end
    // normalization keeps it. Newline, tab and quote are escaped only in attributes, where values
    // are normalized.
    void Escaped(const xmlChar* text, bool attribute) {
        const char* p = reinterpret_cast<const char*>(text);
        const char* run = p;
        for (; *p; ++p) {
            // UTF-8 continuation and lead bytes are at least 0x80 and never special, so multibyte
            // text passes through the table untouched.
            if (!kSpecial[static_cast<unsigned char>(*p)])
                continue;
            const char* with = nullptr;
            switch (*p) {
                case '<':
                    with = "&lt;";
                    break;
                case '>':
                    with = "&gt;";
                    break;
                case '&':
                    with = "&amp;";
                    break;
                case '\r':
                    with = "&#13;";
                    break;
                case '\n':
                    with = attribute ? "&#10;" : nullptr;
                    break;
                case '\t':
                    with = attribute ? "&#9;" : nullptr;
                    break;
                case '"':
                    with = attribute ? "&quot;" : nullptr;
                    break;
                default:
                    break;
            }
            // A special byte without a replacement stays part of the current run.
            if (with) {
                m_out.append(run, p);
                m_out += with;
                run = p + 1;
            }
        }
        m_out.append(run, p);
    }

    // The characters Escaped may have to replace.
    static constexpr auto kSpecial = [] {
        // Built at compile time, with one entry per byte value.
        std::array<bool, 256> table{};
        for (unsigned char c : {'<', '>', '&', '\r', '\n', '\t', '"'})
            table[c] = true;
        return table;
    }();

    // When the writer is destroyed, its destructor trims the string back to the bytes written.
    XmlOutput m_out;
    const XmlHole* m_hole;
};

}  // namespace

std::string SerializeXml(xmlDoc* doc, const XmlHole* hole) {
    // Our own writer for the usual document; anything unusual goes through libxml2's dump.
    const bool v11 = doc->version && xmlStrEqual(doc->version, BAD_CAST "1.1");
    if (!doc->version || v11 || xmlStrEqual(doc->version, BAD_CAST "1.0")) {
        std::string out;
        // XmlOutput starts by resizing to the capacity, so reserving here gives it room up front.
        out.reserve((hole ? hole->size : 0) + 16 * 1024);
        out += v11 ? "<?xml version=\"1.1\" encoding=\"UTF-8\""
                   : "<?xml version=\"1.0\" encoding=\"UTF-8\"";
        // Any other value writes no standalone attribute.
        if (doc->standalone == 0)
            out += " standalone=\"no\"";
        else if (doc->standalone == 1)
            out += " standalone=\"yes\"";
        out += "?>\n";
        bool ok = true;
        {
            // Scoped so that XmlOutput trims out before it is returned.
            Writer writer(out, hole);
            // Each top-level node is followed by a newline, and writing stops at the first node
            // the writer cannot handle.
            for (const xmlNode* child = doc->children; ok && child; child = child->next)
                ok = writer.Node(child) && writer.Newline();
        }
        // On failure the partial output is dropped and the dump below starts over.
        if (ok)
            return out;
    }
    // libxml2's dump knows nothing of the hole and would write the node's tree children instead.
    if (hole)
        throw SheetFailure("Ошибка записи листа книги.");
    xmlChar* out = nullptr;
    int size = 0;
    // The dump allocates its buffer, which is freed with xmlFree once it has been copied.
    xmlDocDumpMemoryEnc(doc, &out, &size, "UTF-8");
    if (!out)
        throw SheetFailure("Недостаточно памяти для записи книги.");
    std::string result(reinterpret_cast<char*>(out), static_cast<size_t>(size));
    xmlFree(out);
    return result;
}

bool IsElement(const xmlNode* node, const char* name) {
    // Compares the local name, whatever the namespace.
    return node && node->type == XML_ELEMENT_NODE &&
           std::strcmp(reinterpret_cast<const char*>(node->name), name) == 0;
}

std::vector<xmlNode*> Children(xmlNode* parent, const char* name) {
    std::vector<xmlNode*> out;
    // A null parent yields an empty list; FirstChild likewise returns null.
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
    const xmlAttr* attr = nullptr;
    // Only attributes without a namespace match.
    if (node && node->type == XML_ELEMENT_NODE)
        for (attr = node->properties; attr; attr = attr->next)
            if (!attr->ns && std::strcmp(reinterpret_cast<const char*>(attr->name), name) == 0)
                break;
    if (!attr)
        return fallback;
    // Nearly every value is one text node: read it in place, without libxml2's copy.
    const xmlNode* text = attr->children;
    if (!text)
        return std::string();
    if (!text->next && (text->type == XML_TEXT_NODE || text->type == XML_CDATA_SECTION_NODE))
        return text->content ? std::string(reinterpret_cast<const char*>(text->content))
                             : std::string();
    // Several value nodes (for instance text with entity references) are joined by libxml2 into a
    // copy, which is freed after use.
    xmlChar* value = xmlNodeListGetString(node->doc, attr->children, 1);
    if (!value)
        return std::string();
    std::string result(reinterpret_cast<char*>(value));
    xmlFree(value);
    return result;
}

std::string AttrNs(const xmlNode* node, const char* name, const char* nsUri) {
    xmlChar* value = xmlGetNsProp(const_cast<xmlNode*>(node), BAD_CAST name, BAD_CAST nsUri);
    // An absent attribute and an empty one both give an empty string.
    if (!value)
        return std::string();
    std::string result(reinterpret_cast<char*>(value));
    xmlFree(value);
    return result;
}

void SetAttr(xmlNode* node, const char* name, const std::string& value) {
    // xmlSetProp replaces the value of an existing attribute.
    xmlSetProp(node, BAD_CAST name, BAD_CAST value.c_str());
}

void RemoveAttr(xmlNode* node, const char* name) {
    // Only an attribute without a namespace is removed.
    if (xmlAttr* attr = xmlHasNsProp(node, BAD_CAST name, nullptr))
        xmlRemoveProp(attr);
}

xmlNode* NewElement(xmlNode* parent, const char* name) {
    // Uses parent->doc and parent->ns, so the parent must not be null.
    return xmlNewDocNode(parent->doc, parent->ns, BAD_CAST name, nullptr);
}

std::string TextOf(const xmlNode* node) {
    // The copy made by libxml2 is freed once it has been copied into the string.
    xmlChar* value = xmlNodeGetContent(node);
    if (!value)
        return std::string();
    std::string result(reinterpret_cast<char*>(value));
    xmlFree(value);
    return result;
}

xmlNode* EnsureChild(xmlNode* parent, const char* name, const std::vector<const char*>& order) {
    // An existing child is returned as it is, even if it is out of order.
    if (xmlNode* found = FirstChild(parent, name))
        return found;
    size_t rank = order.size();
    // The last match wins; a name absent from order keeps rank order.size(), so the node is
    // appended at the end.
    for (size_t i = 0; i < order.size(); ++i)
        if (std::strcmp(order[i], name) == 0)
            rank = i;
    xmlNode* node = NewElement(parent, name);
    // The node goes before the first child that order ranks after it. With order {a, b, c}, name b
    // and children a, c, the node is placed before c.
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
