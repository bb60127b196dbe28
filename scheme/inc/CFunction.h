#pragma once

#include <vector>

#include "CArgument.h"
#include "CString.h"
#include "QorDatExport.h"

class CSheetValue;

namespace MACRO {

class CMainParams;
class CRuleError;

/// How a built-in is called.
enum FunctionForm : long {
    FormPlain = 1,    // once, with the evaluated arguments
    FormSheet = 2,    // once, also with the form being checked
    FormViewer = 3,   // once, also with the rule's error record
    FormControl = 4,  // repeatedly; it asks for the next argument to evaluate
};

/// What a callback answers when it needs no further argument.
constexpr int FunctionDone = 123;

using PlainCallback = int (*)(CArgument* args, CArgument& result);
using SheetCallback = int (*)(CArgument* args, CArgument& result, const CSheetValue* sheet);
using ViewerCallback = int (*)(CArgument* args, CArgument& result, CRuleError* error);
/// Gets the index of the argument evaluated last; answers the index of the next one to
/// evaluate, or FunctionDone.
using ControlCallback = int (*)(long last, CArgument* args, CArgument& result);

/// One entry of the table of built-in functions. A call of the rule language binds to the first
/// entry whose name, argument count and argument kinds fit.
class QOR_DAT_API CFunction {
public:
    CFunction(long resultType, const char* name, std::vector<unsigned> argTypes, long form,
              long firstCount = -1);

    long GetResultType() const { return m_ResultType; }
    const CString& GetName() const { return m_Name; }
    long GetArgCount() const { return m_ArgCount; }
    long GetFirstCount() const { return m_FirstCount; }
    long GetForm() const { return m_Form; }
    const std::vector<unsigned>& GetArgTypes() const { return m_ArgTypes; }
    CMainParams* GetContext() const { return m_Context; }
    void SetContext(CMainParams* context) { m_Context = context; }

    PlainCallback plain = nullptr;
    SheetCallback sheet = nullptr;
    ViewerCallback viewer = nullptr;
    ControlCallback control = nullptr;

private:
    long m_ResultType;
    CString m_Name;
    long m_ArgCount;
    long m_FirstCount;  // arguments evaluated before the first call of a control callback
    long m_Form;
    std::vector<unsigned> m_ArgTypes;
    CMainParams* m_Context = nullptr;
};

}  // namespace MACRO
