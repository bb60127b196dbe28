#pragma once

// The '$'-separated file of the category imports: one row per variant with its number, a
// category code and a text per task of one type. While it is read each row is checked against
// the subject's variants, and a variant the subject lacks can be added on the way.
#include <vector>

#include "CEnum.h"
#include "CFileCSV.h"
#include "CString.h"
#include "QorDatExport.h"

namespace SCHEME {

class CSubject;

class QOR_DAT_API CDataFile : public CFileCSV {
public:
    /// Neither the subject nor the task type item is owned.
    CDataFile(const CSubject* subject, const CEnum::CItem* taskType);
    ~CDataFile() override;

    /// Non-zero: a row naming a variant the subject lacks adds it (in memory) with the task
    /// settings of the subject's first variant.
    void SetAddExamVariant(int adding) { m_examVariantAdding = adding; }
    const CSubject& GetSubject() const { return *m_subject; }
    /// " %d" per variant added while reading.
    CString GetAddedVariants() const { return m_addedVariants; }
    /// " %s" per row whose variant was there already (its first field as written).
    CString GetOldVariants() const { return m_oldVariants; }

protected:
    int _Check(const std::vector<CString>& row, CString* error) override;

private:
    const CSubject* m_subject;
    const CEnum::CItem* m_taskType;
    int m_examVariantAdding = 0;
    std::vector<long> m_fileVariants;
    CString m_addedVariants;
    CString m_oldVariants;
};

}  // namespace SCHEME
