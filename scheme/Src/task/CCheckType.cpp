/*
 * Describes one check type: its code, name, task type code, alphabets, parameter names, and the
 * module and function names of a plug-in that scores an answer. After loading, InitPointers
 * resolves the task type code through CTask::GetTaskTypes, and InitFunction loads the module from
 * a folder and looks up the function. DoCheck then calls that function. Copies share the loaded
 * module through m_module. Insert, update and delete are keyed by CheckTypeCode.
 */
#include "CCheckType.h"

#include <exception>

#include "CArchive.h"
#include "CCheckTypeArray.h"
#include "CCommentCreater.h"
#include "CDatabase.h"
#include "CRecordset.h"
#include "CTask.h"
#include "DynamicLibrary.h"
#include "Recordset.h"
#include "TaskRecords.h"
#include "element/ElementRecord.h"

namespace SCHEME {

namespace {

// The system error codes a failed load reports, as the check-module folder's administrators know
// them: a name that is no bare file name, a module that cannot be loaded, a missing function.
constexpr int kInvalidName = 123;
constexpr int kModuleNotFound = 126;
constexpr int kProcNotFound = 127;

const char kInsertCheckType[] =
    "INSERT INTO sc_CheckTypes\n"
    "      (CheckTypeCode,\tCheckTypeName, TaskTypeCode, CheckAlphabet, RemoveAlphabet,\n"
    "       NumberParamName, StringParamName, Modulename, FunctionName)\n"
    "       VALUES(?, ?, ?, ?, ?, ?, ?, ?, ?)";
// The tenth placeholder is the WHERE key. UpdateDB passes m_checkTypeCode both first and last.
const char kUpdateCheckType[] =
    "UPDATE sc_CheckTypes\n"
    "   SET CheckTypeCode = ?, CheckTypeName = ?, TaskTypeCode = ?,\n"
    "       CheckAlphabet = ?, RemoveAlphabet = ?, NumberParamName = ?,\n"
    "       StringParamName = ?, ModuleName = ?, FunctionName = ?\n"
    " WHERE (CheckTypeCode = ?)";
const char kDeleteCheckType[] = "DELETE FROM sc_CheckTypes WHERE (CheckTypeCode = ?)";

}  // namespace

CCheckType::CCheckType() {
    ClearCheckType();
}

// A defaulted copy shares m_module and copies m_function, so the copy can call the function with
// the library still held.
CCheckType::CCheckType(const CCheckType& other) = default;

CCheckType& CCheckType::operator=(const CCheckType& other) = default;

// Releases the function pointer along with this object's share of the module.
CCheckType::~CCheckType() {
    ClearFunction();
}

// Unlike categories and sheets, no code is generated here. The source's code is kept as it is,
// even 0.
_smart_ptr_t<CCheckType> CCheckType::Create(const CCheckType& source) {
    _smart_ptr_t<CCheckType> created(new CCheckType);
    *created = source;
    return created;
}

void CCheckType::ClearCheckType() {
    m_checkTypeCode = 0;
    m_taskTypeCode = 0;
    m_checkTypeName.Empty();
    m_checkAlphabet.Empty();
    m_removeAlphabet.Empty();
    m_numberParamName.Empty();
    m_stringParamName.Empty();
    m_moduleName.Empty();
    m_functionName.Empty();
    m_taskType = nullptr;
    // Our share of the plug-in goes; copies that still use it keep it loaded.
    m_module.reset();
    m_function = nullptr;
    // A cleared check type counts as valid and carries no message.
    m_isValid = 1;
    m_errorMessage.Empty();
}

void CCheckType::ClearFunction() {
    m_function = nullptr;
    m_module.reset();
}

HMODULE CCheckType::GetModule() const {
    // Returns null when no module is held, such as before InitFunction or after it failed to load.
    return m_module ? m_module->GetHandle() : nullptr;
}

// The scheme is unused, because the task type table comes from CTask.
int CCheckType::InitPointers(const CScheme&, CString* err) {
    return InitPointers(err);
}

int CCheckType::InitPointers(CString* err) {
    CCommentCreater comment(err, "CCheckType::InitPointers");
    const CEnum& taskTypes = CTask::GetTaskTypes();
    // An unknown task type code clears the link, reports that code with this type's code and name,
    // and returns 0.
    if (!taskTypes.Exists(m_taskTypeCode)) {
        m_taskType = nullptr;
        CString text;
        text.Format("Неверная ссылка на тип задания (%ld) для типа проверки (%ld, '%s').",
                    m_taskTypeCode, m_checkTypeCode, m_checkTypeName.GetString());
        comment.CreateComment(text, 0);
        return 0;
    }
    m_taskType = taskTypes.ByCode(m_taskTypeCode);
    return 1;
}

int CCheckType::InitFunction(const CString& folder, CString* err) {
    CCommentCreater comment(err, "CCheckType::InitFunction");
    // Any earlier module is released first, so a failed reload leaves no old function callable.
    ClearFunction();
    // With no module name or no function name there is nothing to load, and this counts as
    // success. DoCheck will then report the uninitialized function.
    if (m_moduleName.IsEmpty() || m_functionName.IsEmpty())
        return 1;

    auto library = std::make_shared<Platform::DynamicLibrary>();
    CString reason;
    // A name that is not bare is never loaded and is reported with kInvalidName. A bare name that
    // fails to load gets kModuleNotFound. In both cases the loader's reason is appended to the
    // message.
    const bool bare = Platform::DynamicLibrary::IsBareName(m_moduleName, &reason);
    if (!bare || !library->Load(folder, m_moduleName, &reason)) {
        CString text;
        text.Format(
            "Ошибка загрузки модуля проверки (код: %d, модуль: '%s') для типа проверки (%ld, "
            "'%s').\n",
            bare ? kModuleNotFound : kInvalidName, m_moduleName.GetString(), m_checkTypeCode,
            m_checkTypeName.GetString());
        comment.CreateComment(text + reason, 0);
        return 0;
    }
    // The module is kept before the lookup, so when the function is missing the library stays held
    // and m_function stays null.
    m_module = library;
    void* address = m_module->GetProcAddress(m_functionName.GetString());
    if (!address) {
        CString text;
        text.Format(
            "Не найдена функция проверки (код: %d, функция: '%s') для типа проверки (%ld, '%s').",
            kProcNotFound, m_functionName.GetString(), m_checkTypeCode,
            m_checkTypeName.GetString());
        comment.CreateComment(text, 0);
        return 0;
    }
    m_function = reinterpret_cast<check_function_t>(address);
    return 1;
}

int CCheckType::DoCheck(const long& maxScore, const long& numberParam, const CString& stringParam,
                        const CString& key, const CString& answer, long& score, int& result,
                        CString* err) const {
    CCommentCreater comment(err, "CCheckType::DoCheck");
    // Both outputs are set before any check, so every path starts with score at maxScore and
    // result at 0.
    score = maxScore;
    result = 0;
    if (!m_function) {
        comment.CreateComment("Не проинициализирована функция проверки.", 0);
        return 0;
    }
    // The function runs when a key is present or for task type codes 2 and 3. Otherwise score
    // stays maxScore and result stays 0, and success is returned. For example, maxScore 4 with an
    // empty key and task type 1 gives score 4.
    if (!key.IsEmpty() || m_taskTypeCode == 2 || m_taskTypeCode == 3) {
        // The out value starts at maxScore, so a function that never writes it yields maxScore.
        int32_t points = static_cast<int32_t>(score);
        result = m_function(static_cast<int32_t>(maxScore), static_cast<int32_t>(numberParam),
                            stringParam.GetString(), key.GetString(), answer.GetString(), &points);
        score = points;
    }
    return 1;
}

int CCheckType::LoadDB(long& column, CRecordset& recordset, int& isNull, CString* err) {
    CCommentCreater comment(err, "CCheckType::LoadDB");
    const short first = short(column);
    // The cursor skips all 9 columns first, so it advances even when the read fails or the code is
    // null.
    column += 9;
    const int done = QorDat::Internal::Guarded(comment, [&] {
        // A null code marks the row as absent, and the other eight fields keep their old values.
        isNull = !Recordset::GetFieldValue(recordset, first, m_checkTypeCode);
        if (isNull)
            return;
        short at = short(first + 1);
        Recordset::GetFieldValue(recordset, at++, m_checkTypeName);
        Recordset::GetFieldValue(recordset, at++, m_taskTypeCode);
        Recordset::GetFieldValue(recordset, at++, m_checkAlphabet);
        Recordset::GetFieldValue(recordset, at++, m_removeAlphabet);
        Recordset::GetFieldValue(recordset, at++, m_numberParamName);
        Recordset::GetFieldValue(recordset, at++, m_stringParamName);
        Recordset::GetFieldValue(recordset, at++, m_moduleName);
        Recordset::GetFieldValue(recordset, at++, m_functionName);
    });
    return done;
}

int CCheckType::InsertDB(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CCheckType::InsertDB");
    return QorDat::Internal::Execute(
        database, kInsertCheckType,
        {m_checkTypeCode, m_checkTypeName, m_taskTypeCode, m_checkAlphabet, m_removeAlphabet,
         m_numberParamName, m_stringParamName, m_moduleName, m_functionName},
        comment);
}

int CCheckType::UpdateDB(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CCheckType::UpdateDB");
    return QorDat::Internal::Execute(
        database, kUpdateCheckType,
        {m_checkTypeCode, m_checkTypeName, m_taskTypeCode, m_checkAlphabet, m_removeAlphabet,
         m_numberParamName, m_stringParamName, m_moduleName, m_functionName, m_checkTypeCode},
        comment);
}

int CCheckType::DeleteDB(CDatabase& database, CString* err) const {
    CCommentCreater comment(err, "CCheckType::DeleteDB");
    return QorDat::Internal::Execute(database, kDeleteCheckType, {m_checkTypeCode}, comment);
}

CArchive& operator>>(CArchive& archive, CCheckType& checkType) {
    // The previous highest code goes into the error context, along with the low 32 bits of the
    // stream position in hex.
    const long before = CCheckTypeArray::LastCheckTypeCode;
    QorDat::Internal::ReadRecord(
        archive, checkType.m_isValid, checkType.m_errorMessage,
        [&] {
            archive >> checkType.m_checkTypeCode >> checkType.m_checkTypeName >>
                checkType.m_taskTypeCode >> checkType.m_checkAlphabet >>
                checkType.m_removeAlphabet >> checkType.m_numberParamName >>
                checkType.m_stringParamName >> checkType.m_moduleName >> checkType.m_functionName;
        },
        [&](ULONGLONG position, const CString&) {
            CString context;
            context.Format("[%08X]: Ошибка при чтении типа проверки: %ld (прд: %ld):",
                           static_cast<unsigned>(position & 0xFFFFFFFFu), checkType.m_checkTypeCode,
                           before);
            return context;
        });
    // Only archive reads raise the shared highest code. LoadDB leaves it unchanged.
    if (checkType.m_checkTypeCode > CCheckTypeArray::LastCheckTypeCode)
        CCheckTypeArray::LastCheckTypeCode = checkType.m_checkTypeCode;
    return archive;
}

CArchive& operator<<(CArchive& archive, const CCheckType& checkType) {
    archive << checkType.m_checkTypeCode << checkType.m_checkTypeName << checkType.m_taskTypeCode
            << checkType.m_checkAlphabet << checkType.m_removeAlphabet
            << checkType.m_numberParamName << checkType.m_stringParamName << checkType.m_moduleName
            << checkType.m_functionName;
    return archive;
}

}  // namespace SCHEME
