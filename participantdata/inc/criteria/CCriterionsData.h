#pragma once

// A table of selection criteria with the file it was read from.
#include "CCriterion.h"
#include "CString.h"
#include "QorUseLoadExport.h"

class QOR_USELOAD_API CCriterionsData : public CCriterioArray {
public:
    CCriterionsData() = default;
    explicit CCriterionsData(const CString& fileName) : m_FileName(fileName) {}
    CCriterionsData(const CCriterionsData&) = default;
    CCriterionsData& operator=(const CCriterionsData&) = default;
    virtual ~CCriterionsData() {}

    CString GetFileName() const { return m_FileName; }
    void SetFileName(CString value) { m_FileName = value; }

private:
    CString m_FileName;
};

namespace CriterionsDataNS {

/// The file of the participant selection criteria in the settings folder.
inline constexpr char FileName[] = "Participant.cmp";

/// The process's criteria table, read from FileName in the settings folder at the first call.
/// A file that is missing or malformed, or names an unknown predicate, gives an empty table and
/// a line in the log. (QorUseLoad)
QOR_USELOAD_API const CCriterionsData& Criterions();

}  // namespace CriterionsDataNS
