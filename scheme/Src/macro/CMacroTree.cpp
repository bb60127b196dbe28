// The compiler of the rule language: a recursive descent over positions of the one rule text.
// Every node keeps the range of the text it was made from; no token list is built. Which shape
// a range has is decided by trying the shapes in a fixed order, and an operator splits at its
// leftmost occurrence, so the stored rules' grouping (a - b - c is a - (b - c)) is kept.
#include "CMacroTree.h"

#include <cstring>

#include "BuiltIns.h"
#include "CFunction.h"
#include "CVariable.h"

namespace MACRO {

namespace {

// GetError returns a reference, so the empty text it gives without main params must outlive the
// call.
const CString NoText;

const char* const TooDeep = "Слишком глубокая вложенность в тексте правила";

// strchr also matches the terminating nul, hence the explicit '\0' test; these characters may not
// appear in a declared variable name.
bool IsNameBreaker(char c) {
    return std::strchr(" {}();[]'\"=", c) != nullptr && c != '\0';
}

}  // namespace

CMacroTree::CMacroTree() = default;

CMacroTree::~CMacroTree() {
    DeleteAll();
}

// Resets the node to the state of a new one so CreateTree can reuse it. Only the node that created
// the main params deletes them; children share the pointer without owning it.
void CMacroTree::DeleteAll() {
    for (CMacroTree* child : m_Children)
        delete child;
    m_Children.clear();
    m_ChildCount = 0;
    if (m_OwnsMainParams)
        delete m_MainParams;
    m_MainParams = nullptr;
    m_OwnsMainParams = 0;
    m_Function = nullptr;
    m_FunctionName.Empty();
    m_Value.SetArgumentType(ArgUntyped);
    m_Kind = QorDat::Internal::RunLeaf;
    m_Depth = 0;
}

const CString& CMacroTree::GetError() const {
    return m_MainParams ? m_MainParams->GetError() : NoText;
}

// Stores the text, turns tabs and line breaks into blanks, parses, then binds calls to the
// function table. The compiled flag is set only when both steps succeed. It returns 1 or 0, and
// the error is kept in the main params.
int CMacroTree::CreateTree(CString text) {
    DeleteAll();
    m_OwnsMainParams = 1;
    m_MainParams = new CMainParams;
    m_MainParams->GetText() = text;
    m_Start = 0;
    m_End = text.GetLength();
    if (text.IsEmpty())
        return SetErrorParams(0, 0, "Текст правила не может быть пустым.");
    SetExtraCharsToSpaces();
    if (!ConvertNStrings() || !SetOIDInTree())
        return 0;
    m_MainParams->SetCompiled(true);
    return 1;
}

// Scanning helpers.

char CMacroTree::At(long position) const {
    // Positions outside the text read as '\0', so scanners can look one past a range without their
    // own bounds check.
    const std::string& text = Text().str();
    return position >= 0 && position < static_cast<long>(text.size()) ? text[position] : '\0';
}

// The replacement is one character for one, so no positions move, and later scanners need treat
// only ' ' as a blank.
void CMacroTree::SetExtraCharsToSpaces() {
    for (char& c : m_MainParams->GetText().str())
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
}

// Trims blanks from both ends of the range in place; for example [0,5) over '  a  ' becomes [2,3),
// and an all-blank range collapses to start == end.
void CMacroTree::ClearSpaces(long& start, long& end) const {
    while (end > start && At(end - 1) == ' ')
        --end;
    while (start < end && At(start) == ' ')
        ++start;
}

int CMacroTree::CheckForNullString(long start, long end) const {
    for (long i = start; i < end; ++i)
        if (At(i) != ' ')
            return 0;
    return 1;
}

int CMacroTree::IsEmpty() const {
    return CheckForNullString(m_Start, m_End);
}

// The keyword must be followed by one of the given characters inside this node's range, so
// 'iffy(x);' is not an if while 'if(x)' and 'if (x)' are.
int CMacroTree::CheckKeyword(long start, const char* keyword, const char* followers) const {
    const long length = static_cast<long>(std::strlen(keyword));
    if (start + length >= m_End || Text().str().compare(start, length, keyword) != 0)
        return 0;
    const char next = At(start + length);
    return std::strchr(followers, next) != nullptr && next != '\0';
}

int CMacroTree::CheckForIf(long start) const {
    return CheckKeyword(start, "if", " (");
}

int CMacroTree::CheckForElse(long start) const {
    return CheckKeyword(start, "else", " {");
}

int CMacroTree::CheckForFor(long start) const {
    return CheckKeyword(start, "for", " (");
}

int CMacroTree::CheckForReturn(long start) const {
    return CheckKeyword(start, "return", " (");
}

namespace {

// Balanced brackets of one kind, quoted text skipped.
int Balanced(const std::string& text, long start, long end, char open, char close) {
    // Quotes are counted and an odd count means quoted text, whose brackets are ignored; '(\')\')'
    // is balanced. A closing bracket with no open one fails at once.
    long depth = 0;
    long quotes = 0;
    for (long i = start; i < end; ++i) {
        const char c = text[i];
        if (c == '\'')
            ++quotes;
        else if (quotes % 2)
            continue;
        else if (c == open)
            ++depth;
        else if (c == close && --depth < 0)
            return 0;
    }
    return depth == 0;
}

}  // namespace

int CMacroTree::IsCorrectRoundScobes(long start, long end) const {
    return Balanced(Text().str(), start, end, '(', ')');
}

int CMacroTree::IsCorrectFigureScobes(long start, long end) const {
    return Balanced(Text().str(), start, end, '{', '}');
}

// The pair is removed only when what lies between is balanced on its own, so '(a)+(b)' keeps its
// brackets: the inner 'a)+(b' closes before it opens.
int CMacroTree::StripPair(char open, char close) {
    if (m_End - m_Start < 2 || At(m_Start) != open || At(m_End - 1) != close ||
        !Balanced(Text().str(), m_Start + 1, m_End - 1, open, close))
        return 0;
    ++m_Start;
    --m_End;
    ClearSpaces(m_Start, m_End);
    return 1;
}

int CMacroTree::ClearRoundScobe() {
    return StripPair('(', ')');
}

int CMacroTree::ClearFigureScobe() {
    return StripPair('{', '}');
}

// Repeats until no outer pair is left, so '((a))' becomes 'a'.
void CMacroTree::ClearRoundScobes() {
    ClearSpaces(m_Start, m_End);
    while (ClearRoundScobe()) {
    }
}

void CMacroTree::ClearFigureScobes() {
    ClearSpaces(m_Start, m_End);
    while (ClearFigureScobe()) {
    }
}

// Always returns 0, so a caller can report the error and fail in one return statement.
int CMacroTree::SetErrorParams(long start, long end, const CString& text) {
    m_MainParams->SetError(start, end, text);
    return 0;
}

void CMacroTree::SetBordersAndMainParams(long start, long end, CMainParams* params) {
    m_Start = start;
    m_End = end;
    m_MainParams = params;
}

// The child shares the main params without owning them and sits one level deeper, which the
// MaxDepth checks use to bound recursion. m_ChildCount is kept equal to the list size because
// binding compares it with argument counts.
CMacroTree* CMacroTree::AddChild(long start, long end) {
    auto* child = new CMacroTree;
    m_Children.push_back(child);
    m_ChildCount = static_cast<long>(m_Children.size());
    child->SetBordersAndMainParams(start, end, m_MainParams);
    child->m_Depth = m_Depth + 1;
    return child;
}

// A leaf holding the variable pointer; these leaves are what V-kind parameters match when calls
// are bound.
CMacroTree* CMacroTree::AddVariableChild(long start, long end, CVariable* variable) {
    CMacroTree* child = AddChild(start, end);
    child->m_FunctionName = "DONE";
    child->m_Value.SetArgumentType(ArgVariable);
    child->m_Value = variable;
    return child;
}

// Blocks and statements.

int CMacroTree::ConvertNStrings() {
    // Checked before any work, so deeply nested text ends with an error rather than ever deeper
    // recursion.
    if (m_Depth > MaxDepth)
        return SetErrorParams(m_Start, m_End, TooDeep);
    ClearFigureScobes();
    const long start = m_Start;
    const long end = m_End;
    struct Range {
        long start, end;
    };
    std::vector<Range> statements;
    long from = start;
    bool afterIf = false;
    long round = 0, figure = 0, quotes = 0;
    // Splits the block at ';' or '}' outside brackets and quotes, counting brackets so that
    // separators inside a call or a nested block are not split points.
    for (long i = start; i < end; ++i) {
        const char c = At(i);
        if (c == '\'') {
            ++quotes;
            continue;
        }
        if (quotes % 2)
            continue;
        if (c == '(') {
            ++round;
        } else if (c == ')') {
            // Comparing before decrementing catches a closing bracket that has no opening one.
            if (round-- == 0)
                return SetErrorParams(start, end, "Неверная скобочная структура");
        } else if (c == '{') {
            ++figure;
        } else if (c == '}') {
            if (figure-- == 0)
                return SetErrorParams(start, end, "Неверная скобочная структура");
        }
        if ((c == ';' || c == '}') && round == 0 && figure == 0) {
            // A statement owns the blanks before it: it runs from where the previous one ended,
            // and its keyword is read at its first non-blank character.
            long first = from;
            long last = i + 1;
            ClearSpaces(first, last);
            // An else is glued onto the preceding if statement, so 'if (a) x; else y;' becomes one
            // statement. afterIf is then cleared, so a second else in a row is an error.
            if (CheckKeyword(first, "else", " {")) {
                if (!afterIf)
                    return SetErrorParams(from, i + 1,
                                          "Невозможно привязать слово else к соответствующему if");
                statements.back().end = i + 1;
                afterIf = false;
            } else {
                statements.push_back({from, i + 1});
                afterIf = CheckKeyword(first, "if", " (");
            }
            from = i + 1;
        }
    }
    // Whatever follows the last separator must be blank; 'x = 1' without ';' fails here.
    if (!CheckForNullString(from, end))
        return SetErrorParams(from, end, "Последняя строка может заканчиваться только ; или }");

    std::vector<Range> body;
    // Every declaration of this block is registered before any of its statements is converted, and
    // declarations are dropped from what will run.
    for (const Range& statement : statements) {
        int ok = 1;
        if (!IsVariableDeclaration(statement.start, statement.end, ok))
            body.push_back(statement);
        else if (!ok)
            return SetErrorParams(statement.start, statement.end,
                                  "Некорректное объявление переменной");
    }
    if (body.empty())
        return SetErrorParams(start, end, "Нет строк, не являющихся объявлением переменных");
    // A single statement takes over this node's range directly instead of becoming the only child
    // of a Sequence.
    if (body.size() == 1) {
        m_Start = body[0].start;
        m_End = body[0].end;
        return Convert1String();
    }
    // Sequence nodes get their run kind by name when bound, without a table lookup.
    m_FunctionName = "Sequence";
    m_Value.SetArgumentType(ArgUntyped);
    for (const Range& statement : body)
        if (!AddChild(statement.start, statement.end)->Convert1String())
            return 0;
    return 1;
}

// Returns 0 when the statement is not a declaration and 1 when it is, with ok telling whether it
// was valid. The keyword needs a following blank, so 'integer x;' is not a declaration.
int CMacroTree::IsVariableDeclaration(long start, long end, int& ok) {
    ok = 1;
    if (end <= start || At(end - 1) != ';')
        return 0;
    ClearSpaces(start, end);
    static const struct {
        const char* keyword;
        long type;
    } kinds[] = {{"bool ", ArgBool}, {"int ", ArgInt}, {"string ", ArgString}};
    const std::string& text = Text().str();
    long type = 0;
    for (const auto& kind : kinds) {
        const long length = static_cast<long>(std::strlen(kind.keyword));
        if (end - start >= length && text.compare(start, length, kind.keyword) == 0) {
            type = kind.type;
            start += length;
            break;
        }
    }
    if (type == 0)
        return 0;
    --end;  // the ";"
    // Each comma-separated name is registered as it is read, so in 'int a, a;' the first a is
    // added before the duplicate fails.
    for (long from = start;;) {
        long comma = from;
        while (comma < end && text[comma] != ',')
            ++comma;
        long first = from, last = comma;
        ClearSpaces(first, last);
        const CString name(text.substr(first, last - first));
        bool good = !name.IsEmpty() && !m_MainParams->FindVariable(name);
        for (long i = first; good && i < last; ++i)
            good = !IsNameBreaker(text[i]);
        if (!good) {
            ok = 0;
            return 1;
        }
        m_MainParams->AddVariable(name, type);
        if (comma >= end)
            return 1;
        from = comma + 1;
    }
}

// If-else is tried before plain if because the plain form takes everything after the condition as
// its then-part and would swallow the else. Blocks and keyword forms need no ';' of their own;
// everything else must end with one.
int CMacroTree::Convert1String() {
    if (m_Depth > MaxDepth)
        return SetErrorParams(m_Start, m_End, TooDeep);
    ClearSpaces(m_Start, m_End);
    int ok = 0;
    if (ConvertIfElseStruct(ok) || ConvertIfStruct(ok) || ConvertForStruct(ok))
        return ok;
    if (m_End - m_Start >= 2 && At(m_Start) == '{' && At(m_End - 1) == '}' &&
        IsCorrectFigureScobes(m_Start + 1, m_End - 1))
        return ConvertNStrings();
    if (m_End <= m_Start || At(m_End - 1) != ';')
        return SetErrorParams(m_Start, m_End, "Невозможно обработать строчку");
    if (ConvertReturnStruct(ok))
        return ok;
    // The ';' is dropped so the expression parser sees only the expression.
    --m_End;
    return ConvertFunctionStruct();
}

namespace {

// The parts of an if statement: condition and then-part; brackets are counted, quotes are not.
struct IfParts {
    // -1 marks a part that was not found.
    long open = -1, close = -1, thenEnd = -1;
};

// Finds the first '(' and its matching ')', then takes the then-part up to the first ';' or '}'
// outside brackets. In 'if (a) {x;} else y;' the then-part ends right after '}'.
IfParts ParseIf(const std::string& text, long start, long end) {
    IfParts parts;
    for (long i = start; i < end; ++i)
        if (text[i] == '(') {
            parts.open = i;
            break;
        }
    if (parts.open < 0)
        return parts;
    long depth = 0;
    for (long i = parts.open; i < end; ++i) {
        if (text[i] == '(')
            ++depth;
        else if (text[i] == ')' && --depth == 0) {
            parts.close = i;
            break;
        }
    }
    if (parts.close < 0)
        return parts;
    long round = 0, figure = 0;
    for (long i = parts.close + 1; i < end; ++i) {
        const char c = text[i];
        if (c == '(')
            ++round;
        else if (c == ')')
            --round;
        else if (c == '{')
            ++figure;
        else if (c == '}')
            --figure;
        if ((c == ';' || c == '}') && round == 0 && figure == 0) {
            parts.thenEnd = i + 1;
            break;
        }
    }
    return parts;
}

}  // namespace

int CMacroTree::ConvertIfElseStruct(int& ok) {
    if (!CheckForIf(m_Start))
        return 0;
    const IfParts parts = ParseIf(Text().str(), m_Start, m_End);
    if (parts.close < 0 || parts.thenEnd < 0)
        return 0;
    // Blanks between the then-part and a possible else are skipped before the keyword test.
    long elseAt = parts.thenEnd;
    while (elseAt < m_End && At(elseAt) == ' ')
        ++elseAt;
    if (!CheckForElse(elseAt))
        return 0;
    m_FunctionName = "IfElse";
    // The children are condition, then-part and else-part; elseAt + 4 skips the four letters of
    // 'else'. The condition is parsed as an expression and the branches as statements.
    ok = AddChild(parts.open + 1, parts.close)->ConvertFunctionStruct() &&
         AddChild(parts.close + 1, parts.thenEnd)->Convert1String() &&
         AddChild(elseAt + 4, m_End)->Convert1String();
    return 1;
}

int CMacroTree::ConvertIfStruct(int& ok) {
    if (!CheckForIf(m_Start))
        return 0;
    const IfParts parts = ParseIf(Text().str(), m_Start, m_End);
    if (parts.close < 0)
        return 0;
    m_FunctionName = "If";
    ok = AddChild(parts.open + 1, parts.close)->ConvertFunctionStruct() &&
         AddChild(parts.close + 1, m_End)->Convert1String();
    return 1;
}

int CMacroTree::ConvertForStruct(int& ok) {
    if (!CheckForFor(m_Start))
        return 0;
    const std::string& text = Text().str();
    long open = -1;
    for (long i = m_Start; i < m_End && open < 0; ++i)
        if (text[i] == '(')
            open = i;
    if (open < 0)
        return 0;
    long marks[3] = {-1, -1, -1};  // the two ";" and the closing bracket
    long found = 0;
    long depth = 0;
    // Separators count only outside nested brackets: 'for (i = 0; i < f(a;b); i++) x;' still
    // splits at the two outer ';'. The ')' that closes the header is accepted only after both are
    // found.
    for (long i = open + 1; i < m_End && found < 3; ++i) {
        const char c = text[i];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            if (depth == 0 && found == 2)
                marks[found++] = i;
            else
                --depth;
        } else if (c == ';' && depth == 0 && found < 2) {
            marks[found++] = i;
        }
    }
    if (found < 3)
        return 0;
    m_FunctionName = "For";
    // The children come in the order init, condition, step and body, which is the index order
    // For's callback steps through.
    ok = AddChild(open + 1, marks[0])->ConvertFunctionStruct() &&
         AddChild(marks[0] + 1, marks[1])->ConvertFunctionStruct() &&
         AddChild(marks[1] + 1, marks[2])->ConvertFunctionStruct() &&
         AddChild(marks[2] + 1, m_End)->Convert1String();
    return 1;
}

int CMacroTree::ConvertReturnStruct(int& ok) {
    if (!CheckForReturn(m_Start))
        return 0;
    m_FunctionName = "Return";
    m_Value.SetArgumentType(ArgReturn);
    // The range skips the six letters of 'return' and, because ';' has not yet been dropped, ends
    // before it.
    ok = AddChild(m_Start + 6, m_End - 1)->ConvertFunctionStruct();
    return 1;
}

// Expressions.

int CMacroTree::ConvertFunctionStruct() {
    // An empty expression becomes an untyped leaf, as the empty parts of 'for (;;)' do. The order
    // of the tries below sets precedence: assignment splits first, then ||, &&, comparisons, and
    // only later + - * /.
    if (m_Depth > MaxDepth)
        return SetErrorParams(m_Start, m_End, TooDeep);
    if (IsEmpty()) {
        m_FunctionName = "DONE";
        m_Value.SetArgumentType(ArgUntyped);
        return 1;
    }
    ClearRoundScobes();
    int ok = 0;
    if (ConvertSetVariable(ok))
        return ok;
    // <= and >= are tried before < and >, or '<' would split 'a <= b' into 'a' and '= b'.
    for (const char* op : {"||", "&&", "!=", "==", ">=", "<=", "<", ">"})
        if (ConvertBinaryStruct(op, ok))
            return ok;
    // Literals are tried before the arithmetic split so '-5' stays a number rather than becoming a
    // subtraction with an empty left side.
    if (ConvertNumber() || ConvertString())
        return 1;
    // Tried before '+' and '-' so 'i++' is not split into 'i' + '+'.
    if (ConvertVariablePlusPlus("++", ok) || ConvertVariablePlusPlus("--", ok))
        return ok;
    for (const char* op : {"+", "-", "*", "/"})
        if (ConvertBinaryStruct(op, ok))
            return ok;
    if (ConvertNotStruct(ok) || ConvertGetVariable(ok) || ConvertFunction(ok))
        return ok;
    return SetErrorParams(m_Start, m_End, "Невозможно интерпретировать строку");
}

int CMacroTree::ConvertSetVariable(int& ok) {
    const std::string& text = Text().str();
    long round = 0, quotes = 0;
    for (long i = m_Start; i < m_End; ++i) {
        const char c = text[i];
        // An '=' is an assignment only when it is not part of ==, !=, <= or >=, lies outside
        // brackets and quotes, and is not the last character of the range.
        if (c == '=' && i != 0 && i + 1 < m_End && round == 0 && quotes % 2 == 0 &&
            std::strchr("!<>=", text[i - 1]) == nullptr && text[i + 1] != '=') {
            long first = m_Start, last = i;
            ClearSpaces(first, last);
            CVariable* variable =
                m_MainParams->FindVariable(CString(text.substr(first, last - first)));
            if (!variable) {
                // ok is 0, but returning 1 stops the other shapes from being tried on this text.
                ok = SetErrorParams(m_Start, i, "Переменная не была объявлена");
                return 1;
            }
            const long type = variable->GetValue().GetArgumentType();
            m_FunctionName = type == ArgBool ? "SetB" : (type == ArgInt ? "SetI" : "SetS");
            AddVariableChild(first, last, variable);
            ok = AddChild(i + 1, m_End)->ConvertFunctionStruct();
            return 1;
        }
        if (c == '\'')
            ++quotes;
        else if (quotes % 2 == 0 && c == '(')
            ++round;
        else if (quotes % 2 == 0 && c == ')')
            --round;
    }
    return 0;
}

int CMacroTree::ConvertBinaryStruct(const char* op, int& ok) {
    const std::string& text = Text().str();
    const long length = static_cast<long>(std::strlen(op));
    long round = 0, quotes = 0;
    // A match is checked before the current character updates the bracket count, so only the
    // leftmost occurrence outside brackets and quotes is taken.
    for (long i = m_Start; i + length <= m_End; ++i) {
        if (round == 0 && quotes % 2 == 0 && text.compare(i, length, op) == 0) {
            m_FunctionName = op;
            ok = AddChild(m_Start, i)->ConvertFunctionStruct() &&
                 AddChild(i + length, m_End)->ConvertFunctionStruct();
            return 1;
        }
        const char c = text[i];
        if (c == '\'')
            ++quotes;
        else if (quotes % 2 == 0 && c == '(')
            ++round;
        else if (quotes % 2 == 0 && c == ')')
            --round;
    }
    return 0;
}

// Accepts an optional '-' and one to five digits; '-123' gives -123, while '123456' is not taken
// as a number here.
int CMacroTree::ConvertNumber() {
    long i = m_Start;
    if (At(i) == '-')
        ++i;
    const long digits = m_End - i;
    if (digits < 1 || digits > 5)
        return 0;
    int value = 0;
    for (; i < m_End; ++i) {
        const char c = At(i);
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    m_FunctionName = "DONE";
    m_Value.SetArgumentType(ArgInt);
    m_Value = At(m_Start) == '-' ? -value : value;
    return 1;
}

int CMacroTree::ConvertString() {
    if (m_End - m_Start < 2 || At(m_Start) != '\'')
        return 0;
    const std::string& text = Text().str();
    const size_t next = text.find('\'', m_Start + 1);
    // The first closing quote must be the range's last character, so 'a' + 'b' is not read as one
    // literal.
    if (next != static_cast<size_t>(m_End - 1))
        return 0;
    CString value(text.substr(m_Start + 1, m_End - m_Start - 2));
    // The two characters backslash and n become a newline in the stored value.
    value.Replace("\\n", "\n");
    m_FunctionName = "DONE";
    m_Value.SetArgumentType(ArgString);
    m_Value = value;
    return 1;
}

int CMacroTree::ConvertVariablePlusPlus(const char* op, int& ok) {
    const std::string& text = Text().str();
    // The operator's first occurrence must end the range, as in 'i++'. An unknown name returns 0
    // so other shapes are tried; a known non-int variable is an error.
    const size_t at = text.find(op, m_Start);
    if (at == std::string::npos || static_cast<long>(at) + 2 != m_End)
        return 0;
    long first = m_Start, last = static_cast<long>(at);
    ClearSpaces(first, last);
    CVariable* variable = m_MainParams->FindVariable(CString(text.substr(first, last - first)));
    if (!variable)
        return 0;
    if (variable->GetValue().GetArgumentType() != ArgInt) {
        ok = SetErrorParams(m_Start, static_cast<long>(at),
                            "++ или -- работает только с числовыми переменнными");
        return 1;
    }
    m_FunctionName = op;
    AddVariableChild(first, last, variable);
    ok = 1;
    return 1;
}

// A leading '!' applies to the rest, but comparisons split earlier, so '!a == b' parses as (!a) ==
// b.
int CMacroTree::ConvertNotStruct(int& ok) {
    if (At(m_Start) != '!')
        return 0;
    m_FunctionName = "!";
    ok = AddChild(m_Start + 1, m_End)->ConvertFunctionStruct();
    return 1;
}

int CMacroTree::ConvertGetVariable(int& ok) {
    // The whole range must be exactly a declared name.
    const CString name(Text().str().substr(m_Start, m_End - m_Start));
    CVariable* variable = m_MainParams->FindVariable(name);
    if (!variable)
        return 0;
    const long type = variable->GetValue().GetArgumentType();
    m_FunctionName = type == ArgBool ? "GetB" : (type == ArgInt ? "GetI" : "GetS");
    AddVariableChild(m_Start, m_End, variable);
    ok = 1;
    return 1;
}

// The name before the first '(' may not contain blanks, and the arguments are split at top-level
// commas. The name is not checked here; binding reports names with no fitting entry.
int CMacroTree::ConvertFunction(int& ok) {
    const std::string& text = Text().str();
    if (m_End - m_Start < 2 || text[m_End - 1] != ')')
        return 0;
    const size_t open = text.find('(', m_Start);
    const size_t later = text.find('(', m_Start + 1);
    if (later == std::string::npos || static_cast<long>(later) >= m_End)
        return 0;
    long first = m_Start, last = static_cast<long>(open);
    ClearSpaces(first, last);
    const CString name(text.substr(first, last - first));
    if (name.Find(' ') >= 0) {
        ok = SetErrorParams(m_Start, m_End,
                            "Имя функции не должно содержать пробелов: '" + name + "'");
        return 1;
    }
    const long inner = static_cast<long>(open) + 1;
    const long close = m_End - 1;
    if (!IsCorrectRoundScobes(inner, close)) {
        ok = SetErrorParams(m_Start, m_End,
                            "Неверная скобочная структура для функции '" + name + "'");
        return 1;
    }
    m_FunctionName = name;
    ok = 1;
    // An empty argument list leaves no children, so 'true()' binds to the zero-argument entry.
    if (CheckForNullString(inner, close))
        return 1;
    // Brackets inside quotes count here too, as they always have for argument lists.
    long depth = 0, quotes = 0, from = inner;
    for (long i = inner; i < close; ++i) {
        const char c = text[i];
        if (c == '\'')
            ++quotes;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == ',' && depth == 0 && quotes % 2 == 0) {
            if (!AddChild(from, i)->ConvertFunctionStruct()) {
                ok = 0;
                return 1;
            }
            from = i + 1;
        }
    }
    ok = AddChild(from, close)->ConvertFunctionStruct();
    return 1;
}

// Binding.

int CMacroTree::SetOIDInTree() {
    // Children are bound first so each child's result kind is known when this node picks its
    // entry, and the entries are scanned in table order. For example 'Mid('abc', 1)' has children
    // of kinds text and int and binds to the two-argument Mid.
    for (CMacroTree* child : m_Children)
        if (!child->SetOIDInTree())
            return 0;
    if (m_FunctionName == "DONE") {
        m_Kind = QorDat::Internal::RunLeaf;
        return 1;
    }
    if (m_FunctionName == "Sequence") {
        m_Kind = QorDat::Internal::RunSequence;
        return 1;
    }
    for (const auto& function : m_MainParams->GetFunctions()) {
        if (function->GetName() != m_FunctionName || function->GetArgCount() != m_ChildCount)
            continue;
        const std::vector<unsigned>& types = function->GetArgTypes();
        bool fits = true;
        for (long k = 0; fits && k < m_ChildCount; ++k)
            fits = types[k] == ArgUntyped || long(types[k]) == m_Children[k]->GetArgType();
        if (!fits)
            continue;
        m_Function = function.get();
        // The chosen entry's result kind becomes this node's kind, which the parent then matches
        // against its own parameters.
        m_Value.SetArgumentType(function->GetResultType());
        function->SetContext(m_MainParams);
        // Return is chosen by name because its callback Nothing is shared with the comment
        // statements.
        m_Kind = m_FunctionName == "Return" ? QorDat::Internal::RunReturn
                                            : QorDat::Internal::RunKindOf(*function);
        return 1;
    }
    return SetErrorParams(m_Start, m_End, "Для данного выражения нет подходящей функции");
}

}  // namespace MACRO
