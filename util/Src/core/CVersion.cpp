#include "CVersion.h"

#include <tuple>

#include "LeadingNumber.h"

CVersion::CVersion(CString text, int mode) {
    Parse(text, mode);
}

CVersion& CVersion::operator=(CString text) {
    Parse(text, 0);
    return *this;
}

void CVersion::Parse(CString text, int mode) {
    if (mode == 0)
        ParseDotted(text);
    else
        ParseCompact(text);
}

int CVersion::GetVersionValue(CString& text) const {
    const int value = QorUtil::Internal::LeadingNumber(text.GetString());
    text.Empty();
    return value;
}

void CVersion::ParseDotted(const CString& text) {
    CString collected;
    int dots = 0;
    for (int i = 0; i < text.GetLength(); ++i) {
        const char c = text[i];
        if (c != '.') {
            collected += c;
            continue;
        }
        ++dots;
        // A fourth dot sets nothing and keeps collecting into the same text.
        if (dots == 1)
            m_major = GetVersionValue(collected);
        else if (dots == 2)
            m_minor = GetVersionValue(collected);
        else if (dots == 3)
            m_servicePack = GetVersionValue(collected);
    }
    // A text with no dot sets nothing here, and neither does the tail of a text with more than
    // three dots.
    if (collected.IsEmpty())
        return;
    if (dots == 1)
        m_minor = GetVersionValue(collected);
    else if (dots == 2)
        m_servicePack = GetVersionValue(collected);
    else if (dots == 3)
        m_build = GetVersionValue(collected);
}

// "5,12" gives major 5, and "12" is padded to "120": minor 1, service pack 2, build 0. "5.1234"
// gives 5, 1, 2 and build 34. Without a separator, or with one at the very end, only the major is
// set.
void CVersion::ParseCompact(const CString& text) {
    const int separator = text.FindOneOf(",.");
    if (separator < 0 || separator == text.GetLength() - 1) {
        m_major = QorUtil::Internal::LeadingNumber(text.GetString());
        return;
    }
    m_major = QorUtil::Internal::LeadingNumber(text.Left(separator).GetString());
    CString rest = text.Mid(separator + 1);
    while (rest.GetLength() < 3)
        rest += '0';
    m_minor = QorUtil::Internal::LeadingNumber(rest.Left(1).GetString());
    m_servicePack = QorUtil::Internal::LeadingNumber(rest.Mid(1, 1).GetString());
    m_build = QorUtil::Internal::LeadingNumber(rest.Mid(2).GetString());
}

void CVersion::GetVersion(int& major, int& minor, int& servicePack, int& build) const {
    major = m_major;
    minor = m_minor;
    servicePack = m_servicePack;
    build = m_build;
}

CString CVersion::GetVersion() const {
    CString text;
    text.Format("%d.%d.%d.%03d", m_major, m_minor, m_servicePack, m_build);
    return text;
}

CString CVersion::ToShortString() const {
    CString text;
    text.Format("%d.%d.%d.%d", m_major, m_minor, m_servicePack, m_build);
    return text;
}

CString CVersion::GetMajorWithMinor() const {
    CString text;
    // Minor and service pack run together: major 5, minor 1, service pack 2 gives "5.12".
    text.Format("%d.%d%d", m_major, m_minor, m_servicePack);
    return text;
}

CVersion::operator double() const {
    // Major 5, minor 1, service pack 2 gives 5.102; the build plays no part.
    return m_major + m_minor / 10.0 + m_servicePack / 1000.0;
}

namespace {
std::tuple<int, int, int, int> Numbers(const CVersion& v) {
    return {v.GetMajor(), v.GetMinor(), v.GetServicePack(), v.GetBuild()};
}
}  // namespace

bool operator==(const CVersion& a, const CVersion& b) {
    return Numbers(a) == Numbers(b);
}

bool operator<(const CVersion& a, const CVersion& b) {
    return Numbers(a) < Numbers(b);
}

bool operator>(const CVersion& a, const CVersion& b) {
    return Numbers(a) > Numbers(b);
}
