// Selection criteria: clearing, look-up by code, and the criteria files of the settings folder.
#include <fstream>
#include <iterator>
#include <string>

#include "CCriterionsData.h"
#include "CriteriaFile.h"
#include "CriteriaText.h"
#include "DIRFN.h"
#include "Logging.h"
#include "PathOnDisk.h"
#include "SchemeGlobal.h"

namespace {

CString FaultText(const CString& path, long line, const CString& reason) {
    CString text;
    // The line arrives as long and is cast to match %d; 0 is used for faults that concern the
    // whole file.
    text.Format("Файл критериев '%s', строка %d: %s", path.GetString(), static_cast<int>(line),
                reason.GetString());
    return text;
}

}  // namespace

void CCriterion::ClearData() {
    m_Code = 0;
    m_Name.Empty();
    m_Query.Empty();
    m_ApplicableTypesMask = 0;
}

_smart_ptr_t<CCriterion> CCriterioArray::ByCode(const long& code) const {
    for (const _smart_ptr_t<CCriterion>& criterion : *this) {
        // Null entries are skipped; the first match wins, and an empty pointer means no criterion
        // has the code.
        if (criterion && criterion->GetCode() == code)
            return criterion;
    }
    return _smart_ptr_t<CCriterion>();
}

namespace QorUseLoad {

const char* CriterionCondition(const CString& predicate) {
    return Internal::CriterionCondition(predicate);
}

int ReadCriterionsFile(const CString& path, CCriterionsData& table, CString* error) {
    // The table is replaced before any check, so every failure leaves it as freshly built from
    // path, never holding an earlier file's rows.
    table = CCriterionsData(path);
    auto fail = [&](long line, const CString& reason) {
        if (error)
            *error = FaultText(path, line, reason);
        return 0;
    };
    // Binary mode passes the bytes to the parser without newline translation.
    std::ifstream in(Platform::ToDiskPath(path.GetString()), std::ios::binary);
    if (!in)
        return fail(0, "файл не открыт");
    std::string bytes;
    // One byte past the limit is enough to know the file is too large.
    bytes.resize(Internal::kCriteriaFileLimit + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file shorter than the buffer sets eof and fail, which is normal here; only bad marks a
    // read that failed.
    if (in.bad())
        return fail(0, "файл не прочитан");
    bytes.resize(static_cast<size_t>(in.gcount()));

    std::vector<Internal::CriterionLine> rows;
    long line = 0;
    CString reason;
    if (!Internal::ParseCriteria(bytes.data(), bytes.size(), rows, line, reason))
        return fail(line, reason);
    // Rows are added only after the whole file has parsed, in file order, so a parse error adds
    // none.
    for (const Internal::CriterionLine& row : rows) {
        _smart_ptr_t<CCriterion> criterion(new CCriterion);
        criterion->SetCode(row.code);
        criterion->SetName(row.name);
        criterion->SetQuery(row.predicate);
        criterion->SetApplicableTypesMask(row.mask);
        table.Add(criterion);
    }
    return 1;
}

CCriterionsData ReadSettingsCriterions(const CString& fileName) {
    CCriterionsData table(fileName);
    CString folder, error;
    if (!SCHEME::GLOBAL::GetInitModulePath(folder, &error)) {
        error = FaultText(fileName, 0, error);
    } else if (ReadCriterionsFile(DIRFN::IOSlash(folder, 1) + fileName, table, &error)) {
        return table;
    }
    // Criterions() has no error channel: the fault goes to the log and the table stays empty.
    QorUtilLibrary::Logging::Trace(QorUtilLibrary::Logging::Level::Error, "QorUseLoad", __FILE__,
                                   __func__, __LINE__, "%s\r\n", error.GetString());
    return table;
}

}  // namespace QorUseLoad

namespace CriterionsDataNS {

const CCriterionsData& Criterions() {
    // The file is read once, on the first call; every later call gets the same table, even one
    // left empty by a failed read.
    static const CCriterionsData table = QorUseLoad::ReadSettingsCriterions(FileName);
    return table;
}

}  // namespace CriterionsDataNS
