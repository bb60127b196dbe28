/*
 * Reads and rewrites the XML text that holds participant results as participant elements under a
 * participants_info root. ParseParticipantInfo checks the whole text through Parse and ReadRow,
 * and keeps rows only when every child passes. WriteParticipantResults runs that check first, so
 * malformed stored text is never rewritten. It then loads the text into a DOM, overwrites the
 * results of participants already named and appends the rest. Held owns each DOM handle and
 * releases it at the end of its scope.
 */
#include "ParticipantInfoText.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <set>

#include "CGuid.h"
#include "WrBaseMSXML.h"

namespace QorAC::Internal {

namespace {

// Releases a DOM handle at the end of a scope.
template <class T>
class Held {
public:
    Held() = default;
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    ~Held() { Reset(); }
    // Taking the address releases any handle already held, so a DOM call's out-parameter can fill
    // it without leaking the old one; copying is deleted so no handle is released twice.
    T** operator&() {
        Reset();
        return &m_p;
    }
    operator T*() const { return m_p; }

private:
    void Reset() {
        if (m_p)
            m_p->Release();
        m_p = nullptr;
    }
    T* m_p = nullptr;
};

// The first-character test rejects the leading spaces and plus sign that strtol would accept,
// errno catches overflow, and the end check rejects trailing text: "12" gives 12, while "12x" or a
// bare "-" gives false.
bool ReadWhole(const CString& text, long& value) {
    const char* begin = text.GetString();
    if (text.IsEmpty() || !(*begin == '-' || (*begin >= '0' && *begin <= '9')))
        return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtol(begin, &end, 10);
    return errno == 0 && end == begin + text.GetLength();
}

bool ReadRow(IXMLDOMElement* element, ParticipantInfoRow& row) {
    if (!CWrBaseMSXML::HasAttribute(element, "human_test_id") ||
        !CWrBaseMSXML::HasAttribute(element, "result"))
        return false;
    CString id, result;
    CWrBaseMSXML::GetAttributeValue(element, "human_test_id", id);
    CWrBaseMSXML::GetAttributeValue(element, "result", result);
    GUID parsed;
    if (!CGuid::ParseText(id.GetString(), parsed) || !ReadWhole(result, row.result))
        return false;
    // Parsing and reprinting through CGuid gives one text per identifier however it was spelled,
    // and the duplicate check in Parse relies on that.
    row.humanTestId = CGuid(parsed).AsText();
    return true;
}

// Any child other than a text node, a comment or a participant element makes the result false, and
// so do a bad row or an identifier already seen; text nodes are skipped whatever they hold. Rows
// are appended as they are read, so a false result can leave some behind for the caller to clear.
bool Parse(const CString& text, std::vector<ParticipantInfoRow>& rows) {
    CWrBaseMSXML document;
    document.CreateDocument();
    document.LoadFromString(text.GetString());
    Held<IXMLDOMElement> root;
    document.GetRoot(&root);
    CString name;
    if (!root)
        return false;
    CWrBaseMSXML::GetName(root, name);
    if (name != "participants_info")
        return false;
    Held<IXMLDOMNodeList> children;
    CWrBaseMSXML::GetChildNodes(root, &children);
    long count = 0;
    if (children)
        CWrBaseMSXML::GetNodeListLength(children, count);
    std::set<CString> seen;
    for (long i = 0; i < count; ++i) {
        Held<IXMLDOMNode> node;
        CWrBaseMSXML::GetNodeFromList(children, i, &node);
        DOMNodeType type = NODE_INVALID;
        CWrBaseMSXML::GetType(node, type);
        // Layout and comments between the participants carry nothing.
        if (type == NODE_TEXT || type == NODE_COMMENT)
            continue;
        if (type != NODE_ELEMENT)
            return false;
        CWrBaseMSXML::GetName(node, name);
        if (name != "participant")
            return false;
        Held<IXMLDOMElement> element;
        CWrBaseMSXML::GetNodeAsElement(node, &element);
        ParticipantInfoRow row;
        if (!ReadRow(element, row) || !seen.insert(row.humanTestId).second)
            return false;
        rows.push_back(row);
    }
    return true;
}

}  // namespace

// Whitespace-only text is an empty list and succeeds. An XML error from the wrapper counts as a
// failed parse, and rows is cleared on every failure, so partial rows never reach the caller.
bool ParseParticipantInfo(const CString& text, std::vector<ParticipantInfoRow>& rows) {
    rows.clear();
    CString trimmed = text;
    trimmed.Trim();
    if (trimmed.IsEmpty())
        return true;
    try {
        if (Parse(text, rows))
            return true;
    } catch (const _wr_xml_error&) {
    }
    rows.clear();
    return false;
}

bool WriteParticipantResults(const CString& stored, const std::vector<ParticipantInfoRow>& rows,
                             CString& written) {
    std::vector<ParticipantInfoRow> read;
    if (!ParseParticipantInfo(stored, read))
        return false;
    std::map<CString, long> pending;
    for (const ParticipantInfoRow& row : rows)
        pending[row.humanTestId] = row.result;
    try {
        CWrBaseMSXML document;
        document.CreateDocument();
        Held<IXMLDOMElement> root;
        // Only blank text gets a fresh root; <participants_info/> parses to no rows but is still
        // loaded and kept.
        if (read.empty() && CString(stored).Trim().IsEmpty())
            document.CreateRoot("participants_info", &root);
        else {
            document.LoadFromString(stored.GetString());
            document.GetRoot(&root);
        }
        Held<IXMLDOMNodeList> children;
        CWrBaseMSXML::GetChildNodes(root, &children);
        long count = 0;
        if (children)
            CWrBaseMSXML::GetNodeListLength(children, count);
        // An existing participant whose identifier is pending gets its result overwritten and is
        // removed from pending, so the next loop adds only participants the stored text did not
        // name.
        for (long i = 0; i < count; ++i) {
            Held<IXMLDOMNode> node;
            CWrBaseMSXML::GetNodeFromList(children, i, &node);
            DOMNodeType type = NODE_INVALID;
            CWrBaseMSXML::GetType(node, type);
            if (type != NODE_ELEMENT)
                continue;
            Held<IXMLDOMElement> element;
            CWrBaseMSXML::GetNodeAsElement(node, &element);
            CString id;
            CWrBaseMSXML::GetAttributeValue(element, "human_test_id", id);
            GUID parsed;
            CGuid::ParseText(id.GetString(), parsed);
            const auto found = pending.find(CGuid(parsed).AsText());
            if (found == pending.end())
                continue;
            document.SetAttributeValue(element, "result", found->second);
            pending.erase(found);
        }
        // New participants are appended in the order of rows; erasing each one after adding it
        // means an identifier repeated in rows produces a single element.
        for (const ParticipantInfoRow& row : rows) {
            if (!pending.count(row.humanTestId))
                continue;
            Held<IXMLDOMElement> element;
            document.AddElement(root, "participant", &element);
            document.SetAttributeValue(element, "human_test_id", row.humanTestId.GetString());
            document.SetAttributeValue(element, "result", row.result);
            pending.erase(row.humanTestId);
        }
        // written changes only when the whole rewrite succeeds; an XML error leaves it untouched
        // and returns false.
        written = document.SaveXmlContentToString(root);
    } catch (const _wr_xml_error&) {
        return false;
    }
    return true;
}

}  // namespace QorAC::Internal
