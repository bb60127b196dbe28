#pragma once

#include <vector>

#include "CString.h"
#include "QorUtilExport.h"
#include "_non_copyable_t.h"

/// A delimited text file held in memory as rows of fields. There is no quoting: a field may not
/// hold the delimiter or a line break, and a row that does cannot be saved. A derived class checks
/// each row by overriding _Check.
class QOR_UTIL_API CFileCSV : public _non_copyable_t {
public:
    explicit CFileCSV(char delimiter = ';');
    ~CFileCSV() override;

    /// Forgets the rows and the file name and takes the delimiter.
    virtual void Clear(char delimiter);
    /// Reads the file (Clear first, then every row through _Check); 1 on success. On failure the
    /// rows read stay and the file name stays empty.
    virtual int Load(const CString& path, CString* error);
    /// Writes every row, fields joined by the delimiter, each line ended by "\r\n"; the old file
    /// stays untouched when the save fails.
    virtual int Save(const CString& path, CString* error);

    char GetDelimeter() const { return m_cDelimiter; }
    CString GetFileName() const { return m_sFileName; }
    std::vector<std::vector<CString>>& GetData() { return m_data; }

protected:
    /// Accepts every row; a derived class returns 0 (with a reason in `error`) to reject one.
    virtual int _Check(const std::vector<CString>& row, CString* error);

private:
    std::vector<std::vector<CString>> m_data;
    CString m_sFileName;
    char m_cDelimiter;
};
