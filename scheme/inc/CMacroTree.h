#pragma once

#include <vector>

#include "CArgument.h"
#include "CMainParams.h"
#include "CString.h"
#include "QorDatExport.h"

class CSheetValue;

namespace MACRO {

class CFunction;

/// A rule of the scheme compiled into a tree of nodes. The root owns the shared main
/// parameters; every other node is a literal, a variable reference, a list of statements or a
/// call of a built-in (operators and statements included). Compiled once, run once per form.
class QOR_DAT_API CMacroTree {
public:
    CMacroTree();
    ~CMacroTree();
    // A tree shares its table and variables between its nodes; nothing copies one.
    CMacroTree(const CMacroTree&) = delete;
    CMacroTree& operator=(const CMacroTree&) = delete;

    /// Drops whatever was built before and compiles `text`: 1 on success, 0 with the reason in
    /// GetError() and its range in the main parameters.
    int CreateTree(CString text);
    /// The compile message (or the reason a run failed); empty before any CreateTree.
    const CString& GetError() const;
    CMainParams* GetMainParams() const { return m_MainParams; }
    long GetArgType() const { return m_Value.GetArgumentType(); }

    /// Runs the compiled rule on one form: 1 when a return statement ran (its value is the main
    /// parameters' result), 0 when none did or the run failed (the reason in GetError()).
    int Execute(const CSheetValue* sheet);

    // The shape of the compiled tree.
    const CString& GetFunctionName() const { return m_FunctionName; }
    long GetChildCount() const { return m_ChildCount; }
    const CMacroTree* GetChild(long index) const { return m_Children[index]; }
    long GetStart() const { return m_Start; }
    long GetEnd() const { return m_End; }
    const CArgument& GetValue() const { return m_Value; }
    const CFunction* GetFunction() const { return m_Function; }

    /// Nodes one rule may nest; deeper texts do not compile, so neither compiling nor running
    /// can exhaust the stack.
    static constexpr long MaxDepth = 400;

protected:
    /// Runs this node: 1 when a return statement ran in it, else 0. Throws on a run error.
    int Execute();
    void DeleteAll();

    void SetExtraCharsToSpaces();
    int ConvertNStrings();
    int Convert1String();
    int ConvertIfElseStruct(int& ok);
    int ConvertIfStruct(int& ok);
    int ConvertForStruct(int& ok);
    int ConvertReturnStruct(int& ok);
    int ConvertFunctionStruct();
    int ConvertSetVariable(int& ok);
    int ConvertBinaryStruct(const char* op, int& ok);
    int ConvertNumber();
    int ConvertString();
    int ConvertVariablePlusPlus(const char* op, int& ok);
    int ConvertNotStruct(int& ok);
    int ConvertGetVariable(int& ok);
    int ConvertFunction(int& ok);
    /// 1 when the statement [start, end) is a declaration; `ok` 0 when it is a bad one.
    int IsVariableDeclaration(long start, long end, int& ok);
    int SetOIDInTree();

    int CheckForIf(long start) const;
    int CheckForElse(long start) const;
    int CheckForFor(long start) const;
    int CheckForReturn(long start) const;
    int CheckForNullString(long start, long end) const;
    void ClearSpaces(long& start, long& end) const;
    void ClearRoundScobes();
    void ClearFigureScobes();
    int ClearRoundScobe();
    int ClearFigureScobe();
    int IsCorrectRoundScobes(long start, long end) const;
    int IsCorrectFigureScobes(long start, long end) const;
    int IsEmpty() const;
    int SetErrorParams(long start, long end, const CString& text);
    void SetBordersAndMainParams(long start, long end, CMainParams* params);

private:
    // The run of one node; kept inside the library so the recursion calls it directly.
    __attribute__((visibility("hidden"))) int RunNode();
    // The run of a call through its argument list and its built-in.
    __attribute__((visibility("hidden"))) int RunBuiltIn();
    const CString& Text() const { return m_MainParams->GetText(); }
    char At(long position) const;
    /// A new last child of this node over [start, end).
    CMacroTree* AddChild(long start, long end);
    /// A variable reference child over [start, end).
    CMacroTree* AddVariableChild(long start, long end, CVariable* variable);
    int CheckKeyword(long start, const char* keyword, const char* followers) const;
    /// Strips one enclosing pair of brackets whose inside is balanced; 0 when there is none.
    int StripPair(char open, char close);

    // What a run reads comes first, so a node's run touches as few cache lines as it can.
    int m_Kind = 0;  // how the node runs: a QorDat::Internal::RunKind, 0 for a leaf
    CFunction* m_Function = nullptr;
    CMainParams* m_MainParams = nullptr;
    std::vector<CMacroTree*> m_Children;
    CArgument m_Value;
    CString m_FunctionName;
    long m_ChildCount = 0;
    long m_Start = 0;
    long m_End = 0;
    int m_OwnsMainParams = 0;
    long m_Depth = 0;
};

}  // namespace MACRO
