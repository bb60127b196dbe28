#pragma once

// A way of judging answers: the plug-in function that compares an answer with one key, the
// alphabets that prepare the answer first, the names of the two check parameters and the task
// type it serves. Tasks refer to it by code.
#include <memory>

#include "CEnum.h"
#include "CString.h"
#include "QorDatExport.h"
#include "WinTypes.h"
#include "_smart_ptr_t.h"
#include "check_function_t.h"

class CArchive;
class CDatabase;
class CRecordset;
namespace Platform {
class DynamicLibrary;
}

namespace SCHEME {

class CScheme;

class QOR_DAT_API CCheckType {
public:
    CCheckType();
    /// Copies share the loaded plug-in; it is unloaded when the last copy lets go of it.
    CCheckType(const CCheckType& other);
    CCheckType& operator=(const CCheckType& other);
    virtual ~CCheckType();

    /// A new shared copy; the code is kept as it is.
    static _smart_ptr_t<CCheckType> Create(const CCheckType& source);

    /// Codes and texts emptied, resolved pointers and the plug-in dropped, flag 1.
    void ClearCheckType();
    /// Lets go of the plug-in; the function is unbound.
    void ClearFunction();

    long GetCheckTypeCode() const { return m_checkTypeCode; }
    void SetCheckTypeCode(const long& code) { m_checkTypeCode = code; }
    CString GetCheckTypeName() const { return m_checkTypeName; }
    void SetCheckTypeName(const CString& name) { m_checkTypeName = name; }
    long GetTaskTypeCode() const { return m_taskTypeCode; }
    void SetTaskTypeCode(const long& code) { m_taskTypeCode = code; }
    CString GetCheckAlphabet() const { return m_checkAlphabet; }
    void SetCheckAlphabet(const CString& alphabet) { m_checkAlphabet = alphabet; }
    CString GetRemoveAlphabet() const { return m_removeAlphabet; }
    void SetRemoveAlphabet(const CString& alphabet) { m_removeAlphabet = alphabet; }
    CString GetNumberParamName() const { return m_numberParamName; }
    void SetNumberParamName(const CString& name) { m_numberParamName = name; }
    CString GetStringParamName() const { return m_stringParamName; }
    void SetStringParamName(const CString& name) { m_stringParamName = name; }
    CString GetModuleName() const { return m_moduleName; }
    void SetModuleName(const CString& name) { m_moduleName = name; }
    CString GetFunctionName() const { return m_functionName; }
    void SetFunctionName(const CString& name) { m_functionName = name; }
    const CEnum::CItem* GetTaskType() const { return m_taskType; }
    /// The loaded plug-in's handle; null when none is loaded.
    HMODULE GetModule() const;
    check_function_t GetFunction() const { return m_function; }
    int& IsValid() { return m_isValid; }
    const int& IsValid() const { return m_isValid; }
    CString GetErrorMessage() const { return m_errorMessage; }
    void SetErrorMessage(const CString& text) { m_errorMessage = text; }

    /// The name shown to people.
    CString ToString() const { return m_checkTypeName; }

    /// Resolves the task type; the scheme is not consulted.
    int InitPointers(const CScheme& scheme, CString* err);
    /// The same without a scheme.
    int InitPointers(CString* err);
    /// Binds the plug-in function: the module name (a bare file name; "X.dll" is "libX.so")
    /// loaded from `folder`, then the function looked up by name. Empty names bind nothing.
    int InitFunction(const CString& folder, CString* err);
    /// Judges `answer` against one `key` with the bound function. `score` starts at the maximum;
    /// for task types A and B an empty key matches nothing without calling the plug-in.
    int DoCheck(const long& maxScore, const long& numberParam, const CString& stringParam,
                const CString& key, const CString& answer, long& score, int& result,
                CString* err) const;

    /// Nine columns from `column` of the current row, in the order of the file record.
    int LoadDB(long& column, CRecordset& recordset, int& isNull, CString* err);
    int InsertDB(CDatabase& database, CString* err) const;
    int UpdateDB(CDatabase& database, CString* err) const;
    int DeleteDB(CDatabase& database, CString* err) const;

    friend QOR_DAT_API CArchive& operator>>(CArchive& archive, CCheckType& checkType);
    friend QOR_DAT_API CArchive& operator<<(CArchive& archive, const CCheckType& checkType);

private:
    long m_checkTypeCode = 0;
    CString m_checkTypeName;
    long m_taskTypeCode = 0;
    CString m_checkAlphabet;
    CString m_removeAlphabet;
    CString m_numberParamName;
    CString m_stringParamName;
    CString m_moduleName;
    CString m_functionName;
    const CEnum::CItem* m_taskType = nullptr;
    std::shared_ptr<Platform::DynamicLibrary> m_module;
    check_function_t m_function = nullptr;
    int m_isValid = 1;
    CString m_errorMessage;
};

QOR_DAT_API CArchive& operator>>(CArchive& archive, CCheckType& checkType);
QOR_DAT_API CArchive& operator<<(CArchive& archive, const CCheckType& checkType);

}  // namespace SCHEME
