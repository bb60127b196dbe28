#pragma once

// The header of a scheme file, and the description of a scheme loaded from the database: which
// library versions may read it, its format generation, test kind and contents, its version and
// creation date, and from generation 4 on the size and SHA-1 digest of the data after it.
//
// Layout from generation 4 on (all numbers little-endian):
//   int32 0x33545346 ("FST3"), int32 n, n x int32 supported versions, int32 generation,
//   int32 test kind, uint64 data size, uint64 total size, text digest,
//   int32 contents kind, text version ("%d.%d%d"), text creation date ("%d.%m.%Y %H:%M:%S")
// Older layout: int32 library version, then the last three fields.
// Texts are archive strings (length prefix, then 1251 bytes).
#include <vector>

#include "CArchive.h"
#include "CEnum.h"
#include "CString.h"
#include "CTime.h"
#include "CVersion.h"
#include "QorDatExport.h"
#include "WinTypes.h"

namespace SCHEME {

class QOR_DAT_API CSchemeHeader {
public:
    /// "FST3" read as a little-endian int32.
    static constexpr long DefaultSignature = 0x33545346;

    /// Test kinds, format generations and contents kinds: the tables the header's items point
    /// into.
    static const CEnum* GetProjectTypes();
    static const CEnum* GetGenerations();
    static const CEnum* GetSchemeTypes();

    /// An empty scheme of unknown generation and test kind, created now.
    CSchemeHeader();
    CSchemeHeader(const CSchemeHeader&) = default;
    /// Takes the source's description; see Clone. The error text and the text buffer stay.
    CSchemeHeader& operator=(const CSchemeHeader& source);
    ~CSchemeHeader();

    /// Assigns `*source` to this header. A test kind, generation or contents kind the tables do
    /// not hold becomes the table's unknown item, and an empty supported list keeps this
    /// header's own; each such fault leaves the header invalid.
    void Clone(CSchemeHeader* source);

    long Signature() const { return m_signature; }

    const std::vector<long>& GetSupportedVersions() const { return m_supported; }
    /// Appends the version unless the list holds it already.
    void AddSupported(long version);
    /// 1 when the list holds the version.
    int HasSupportedVersion(long version) const;
    int IsVersionSupported(long version) const;
    /// Removes the first occurrence: 1, or 0 when absent.
    int RemoveSupportedVersion(long version);

    const CEnum::CItem* GetSchemeType() const { return m_schemeType; }
    const LONG& GetSchemeTypeCode() const { return m_schemeType->code; }
    CString GetSchemeTypeName() const { return m_schemeType->name; }
    /// An unknown code gives the empty scheme kind.
    void SetSchemeTypeCode(long code);

    const CVersion& GetSchemeVersion() const { return m_schemeVersion; }
    /// Parses the compact form ("14.21" is 14.2.1).
    void SetSchemeVersion(CString version);
    void SetSchemeVersion(CVersion version) { m_schemeVersion = version; }
    /// The compact form, kept in the text buffer that GetCreationDateString also uses: each call
    /// overwrites what the other returned.
    const CString& GetShortSchemeVersion() const;

    CTime GetCreationDate() const { return m_creationDate; }
    void SetCreationDate(CTime date) { m_creationDate = date; }
    /// "%d.%m.%Y %H:%M:%S" in local time, in the text buffer (see GetShortSchemeVersion).
    const CString& GetCreationDateString() const;

    const CEnum::CItem* GetGeneration() const { return m_generation; }
    const LONG& GetGenerationCode() const { return m_generation->code; }
    /// Throws std::out_of_range for a code the table does not hold.
    void SetGeneration(long code);

    const CEnum::CItem* GetProjectType() const { return m_projectType; }
    const LONG& GetProjectTypeCode() const { return m_projectType->code; }
    /// Throws std::out_of_range for a code the table does not hold.
    void SetProjectType(long code);

    /// SHA-1 of the scheme data as 40 upper-case hexadecimal digits.
    CString GetCRC() const { return m_crc; }
    void SetCRC(CString crc) { m_crc = crc; }
    /// The data size plus the header's own size.
    ULONGLONG GetTotalSize() const { return m_totalSize; }
    void SetTotalSize(ULONGLONG size) { m_totalSize = size; }
    /// Bytes of scheme data after the header.
    ULONGLONG GetDataSize() const { return m_dataSize; }
    void SetDataSize(ULONGLONG size) { m_dataSize = size; }
    /// What the reader has read so far (it only ever adds).
    ULONGLONG GetBytesRead() const { return m_bytesRead; }
    /// What the last write wrote.
    ULONGLONG GetBytesWritten() const { return m_bytesWritten; }

    CString GetErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(CString text) { m_errorMessage = text; }
    /// 1 when the last read succeeded (or the last assignment found no fault).
    int IsValid() const { return m_valid; }
    /// 1 when the last read found the "FST3" layout.
    int IsV3() const { return m_v3; }

    /// 1 when this library may read the scheme; otherwise 0 with the reason in `error`
    /// (replaced; untouched on success).
    int CheckAccessability(CString* error);

    /// Reads the header. A short, damaged or unknown header is not thrown: it leaves the header
    /// invalid with the reason as its error text.
    friend QOR_DAT_API CArchive& operator>>(CArchive& ar, CSchemeHeader& header);
    /// Writes the header in the layout of its generation; archive exceptions reach the caller.
    friend QOR_DAT_API CArchive& operator<<(CArchive& ar, CSchemeHeader& header);

private:
    void Read(CArchive& ar);
    /// Reads an int32 code into `item`; 0, with the error text made from `unknown` and the
    /// header invalid, when the table does not hold the code.
    int ReadKnownCode(CArchive& ar, const CEnum* table, const char* unknown,
                      const CEnum::CItem*& item);

    long m_signature = DefaultSignature;
    std::vector<long> m_supported;
    const CEnum::CItem* m_schemeType;
    CVersion m_schemeVersion;
    CTime m_creationDate;
    const CEnum::CItem* m_generation;
    const CEnum::CItem* m_projectType;
    CString m_crc;
    ULONGLONG m_totalSize = 0;
    ULONGLONG m_dataSize = 0;
    ULONGLONG m_bytesRead = 0;
    ULONGLONG m_bytesWritten = 0;
    CString m_errorMessage;
    int m_valid = 0;
    int m_v3 = 0;
    mutable CString m_text;
};

QOR_DAT_API CArchive& operator>>(CArchive& ar, CSchemeHeader& header);
QOR_DAT_API CArchive& operator<<(CArchive& ar, CSchemeHeader& header);

}  // namespace SCHEME
