#pragma once

// One XML part of a workbook as a libxml2 document. Parsing refuses document type declarations
// (and so every entity trick) and never touches the network; text stays UTF-8 as stored.
#include <libxml/tree.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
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

/// Appends to a string through a cursor into its spare room: a part is written in tens of
/// thousands of short pieces, and std::string's checks per piece cost more than the copying.
class XmlOutput {
public:
    explicit XmlOutput(std::string& s) : m_s(s), m_len(s.size()) { m_s.resize(m_s.capacity()); }
    ~XmlOutput() { m_s.resize(m_len); }
    XmlOutput(const XmlOutput&) = delete;
    XmlOutput& operator=(const XmlOutput&) = delete;

    [[gnu::always_inline]] void append(const char* text, size_t n) {
        if (m_s.size() - m_len < n)
            Grow(n);
        char* to = m_s.data() + m_len;
        m_len += n;
        // Most pieces are a few bytes: a call to memcpy costs more than copying them.
        if (n > 32)
            std::memcpy(to, text, n);
        else
            while (n--)
                *to++ = *text++;
    }
    void append(const char* begin, const char* end) {
        append(begin, static_cast<size_t>(end - begin));
    }
    [[gnu::always_inline]] void append(std::string_view text) { append(text.data(), text.size()); }
    [[gnu::always_inline]] XmlOutput& operator+=(const char* text) {
        append(text, std::strlen(text));
        return *this;
    }
    [[gnu::always_inline]] XmlOutput& operator+=(char c) {
        if (m_len == m_s.size())
            Grow(1);
        m_s[m_len++] = c;
        return *this;
    }
    /// Writes a non-negative number in decimal.
    void Number(unsigned long long value) {
        char digits[24];
        char* p = digits + sizeof digits;
        do
            *--p = static_cast<char>('0' + value % 10);
        while (value /= 10);
        append(p, digits + sizeof digits);
    }

private:
    [[gnu::noinline]] void Grow(size_t n) { m_s.resize(std::max(m_s.size() * 2, m_len + n)); }

    std::string& m_s;
    size_t m_len;
};

/// An element whose children are written by `fill` instead of from the tree; `empty` says that
/// `fill` writes nothing, so that the element closes itself.
struct XmlHole {
    const xmlNode* node = nullptr;
    bool empty = true;
    size_t size = 0;  // about what `fill` writes
    std::function<void(XmlOutput&)> fill;
};

/// The most tree nodes the parts of one book may parse into, each counted as it is built: an
/// element, a text, a comment, an instruction, a CDATA section or a namespace declaration one,
/// an attribute two (with its text). Our templates parse into some thousands; each node costs
/// some thirty times the four bytes an empty element takes, so parts within the zip limits could
/// otherwise take gigabytes. The bound keeps a book's trees to some tens of megabytes.
constexpr size_t kMaxBookXmlNodes = 1u << 19;

/// Parses the part `name`; throws SheetFailure naming it when it is not well-formed or carries a
/// document type declaration. The nodes it builds are taken from `*nodesLeft` (from a budget of
/// kMaxBookXmlNodes of its own when null); the parse stops and the part is refused as soon as
/// they would pass it.
QOR_SHEET_API XmlDocPtr ParseXmlPart(std::string_view bytes, std::string_view name,
                                     size_t* nodesLeft = nullptr);

/// Counts, while it lives, the reads of each part on this thread by ParseXmlPart and
/// ReadChildTexts: a part read again costs its whole reading again, and a test sees through this
/// that a book reads each of its parts once.
class QOR_SHEET_API PartReadCount {
public:
    PartReadCount();
    ~PartReadCount();
    PartReadCount(const PartReadCount&) = delete;
    PartReadCount& operator=(const PartReadCount&) = delete;

    /// The number of reads of each part read, by name.
    const std::map<std::string, int>& Reads() const { return m_reads; }

private:
    friend void CountPartRead(std::string_view name);
    std::map<std::string, int> m_reads;
    PartReadCount* m_outer;
};

/// Texts one after another in one string, each ending where `ends` says: a book's shared strings
/// are many and short, and a string object apiece would cost more than their text.
struct XmlTexts {
    std::string text;
    std::vector<size_t> ends;

    size_t Count() const { return ends.size(); }
    std::string_view At(size_t i) const {
        const size_t begin = i ? ends[i - 1] : 0;
        return std::string_view(text).substr(begin, ends[i] - begin);
    }
};

/// Reads the part `name` without building a tree: the string each child of its root with the
/// local name `child` holds, its <t> text or its runs' <t> texts joined, without phonetic guides
/// or the whitespace between elements (inside a <t> all is kept). Throws SheetFailure naming the
/// part as ParseXmlPart does, and when it holds more than `maxElements` elements.
QOR_SHEET_API XmlTexts ReadChildTexts(std::string_view bytes, std::string_view name,
                                      const char* child, size_t maxElements);
/// The document as UTF-8 with its declaration. With a hole, a document our writer cannot write
/// is refused rather than handed to libxml2, which would leave the hole empty.
QOR_SHEET_API std::string SerializeXml(xmlDoc* doc, const XmlHole* hole = nullptr);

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
