#pragma once

#include "CString.h"
#include "QorUtilExport.h"

/// A version of four numbers, read from a dotted text ("14.2.140.01", mode 0) or from the compact
/// form that GetMajorWithMinor writes ("14.2140", any other mode).
class QOR_UTIL_API CVersion {
public:
    CVersion() = default;
    CVersion(int major, int minor, int servicePack, int build)
        : m_major(major), m_minor(minor), m_servicePack(servicePack), m_build(build) {}
    /// 0.0.0.0, then Parse(text, mode).
    CVersion(CString text, int mode);
    CVersion(const CVersion&) = default;
    CVersion& operator=(const CVersion&) = default;
    /// Parse(text, 0) over the current numbers: what the text does not give is kept.
    CVersion& operator=(CString text);

    /// Sets the numbers the text gives and keeps the others.
    void Parse(CString text, int mode);

    int GetMajor() const { return m_major; }
    int GetMinor() const { return m_minor; }
    /// The third number.
    int GetServicePack() const { return m_servicePack; }
    /// The fourth number.
    int GetBuild() const { return m_build; }
    void GetVersion(int& major, int& minor, int& servicePack, int& build) const;

    /// "%d.%d.%d.%03d"
    CString GetVersion() const;
    /// "%d.%d.%d.%d"
    CString ToShortString() const;
    /// "%d.%d%d" of the first three numbers: the compact form.
    CString GetMajorWithMinor() const;
    /// major + minor / 10 + third / 1000; the fourth number is left out.
    operator double() const;

protected:
    /// The text's leading number (0 when there is none); empties the text.
    int GetVersionValue(CString& text) const;

private:
    void ParseDotted(const CString& text);
    void ParseCompact(const CString& text);

    int m_major = 0;
    int m_minor = 0;
    int m_servicePack = 0;
    int m_build = 0;
};

QOR_UTIL_API bool operator==(const CVersion& a, const CVersion& b);
QOR_UTIL_API bool operator<(const CVersion& a, const CVersion& b);
QOR_UTIL_API bool operator>(const CVersion& a, const CVersion& b);
