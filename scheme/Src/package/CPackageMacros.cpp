/*
 * Validates a package-name macro and uses it to read or write one letter's field in package names.
 * In a macro, "[...]" marks a fixed-width field and "{...}" a field running to the next dash; each
 * group holds one repeated letter, and groups are joined by dashes. Init keeps the macro with
 * square brackets removed, so a fixed field's positions in the kept text equal its positions in
 * the name; that is why fixed groups may not follow a variable one. For example, "[BBB]-{SS}" is
 * kept as "BBB-{SS}", and in "123-45" B gives "123" and S gives "45".
 */
#include "CPackageMacros.h"

#include <vector>

#include "CCommentCreater.h"
#include "UtilText.h"

namespace SCHEME {

namespace {

const char kAlphabet[] = "-BSADIE{}[]";
const char kBadStructure[] = "Неверная структура названия пакета.";

int CountDashes(const CString& text) {
    int count = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == '-')
            ++count;
    return count;
}

/// Position of the `n`-th dash (1-based) of the text; -1 when it has fewer.
int NthDash(const CString& text, int n) {
    for (int i = 0; i < text.GetLength(); ++i)
        if (text[i] == '-' && --n == 0)
            return i;
    return -1;
}

/// One run of a letter in the kept macro.
struct Run {
    int start;
    int end;  // last position of the run
    bool variable;
    // Dashes to the left of the run in the kept macro; for a variable run, the name's field starts
    // after that many dashes.
    int dashesBefore;
};

/// Every run of `letter` in the macro, left to right.
std::vector<Run> RunsOf(const CString& macros, char letter) {
    std::vector<Run> runs;
    int pos = macros.Find(letter);
    while (pos >= 0) {
        // A run is variable when the character just before it is '{'.
        Run run{pos, pos, pos > 0 && macros[pos - 1] == '{', 0};
        while (run.end + 1 < macros.GetLength() && macros[run.end + 1] == letter)
            ++run.end;
        run.dashesBefore = CountDashes(macros.Left(run.start));
        runs.push_back(run);
        // The search resumes after the run's end, so each run is found once.
        pos = macros.Find(letter, run.end + 1);
    }
    return runs;
}

/// Where the variable field after the name's `dashes`-th dash starts, and its length; false when
/// the name has fewer dashes.
bool VariableField(const CString& name, int dashes, int& start, int& length) {
    start = 0;
    if (dashes > 0) {
        const int dash = NthDash(name, dashes);
        if (dash < 0)
            return false;
        start = dash + 1;
    }
    // The field ends at the next dash or at the end of the name, e.g. "123-45-6" with dashes 1
    // gives start 4 and length 2.
    const int next = name.Find('-', start);
    length = (next < 0 ? name.GetLength() : next) - start;
    return true;
}

}  // namespace

CPackageMacros::~CPackageMacros() = default;

int CPackageMacros::Init(const CString& macro, CString* err) {
    CCommentCreater comment(err, "CPackageMacros::Init");
    CString text;
    // The alphabet check comes first, so the loop below only meets dashes, brackets and the
    // letters B, S, A, D, I, E.
    if (!UTIL::IsFromAlphabet(kAlphabet, macro)) {
        text.Format("Макрос названия пакета должен состоять из символов '%s'.", kAlphabet);
        comment.CreateComment(text, 0);
        return 0;
    }

    // open holds the bracket currently open and letter the first letter inside it. Both reset at
    // the close, so each group may use a different letter; an empty group passes.
    char open = 0;
    char letter = 0;
    for (int i = 0; i < macro.GetLength(); ++i) {
        const char c = macro[i];
        if (!open) {
            if (c == '[' || c == '{') {
                open = c;
            } else if (c != '-') {
                comment.CreateComment(
                    "Между закрытой и открытой скобками может быть только символ '-'.", 0);
                return 0;
            }
            continue;
        }
        if (c == '-') {
            comment.CreateComment("Внутри скобок найден символ '-'.", 0);
            return 0;
        }
        if (c == '[' || c == '{') {
            text.Format("Повторная открытая скобка '%c'.", c);
            comment.CreateComment(text, 0);
            return 0;
        }
        if (c == ']' || c == '}') {
            if ((c == ']') != (open == '[')) {
                text.Format("Не найдена пара к закрытой скобке '%c'.", c);
                comment.CreateComment(text, 0);
                return 0;
            }
            open = 0;
            letter = 0;
            continue;
        }
        if (!letter) {
            letter = c;
        } else if (c != letter) {
            comment.CreateComment("Внутри скобок могут находится только символы одного типа.", 0);
            return 0;
        }
    }
    if (open) {
        text.Format("Не найдена пара к открытой скобке '%c'.", open);
        comment.CreateComment(text, 0);
        return 0;
    }
    const int lastClose = macro.ReverseFind(']');
    const int firstVariable = macro.Find('{');
    // A '[' group after the first '{' group is refused, because a variable-width field would shift
    // every later fixed position.
    if (lastClose >= 0 && firstVariable >= 0 && firstVariable < lastClose) {
        text.Format("Найдены скобки '[]' после скобок '{%s}'.", "");
        comment.CreateComment(text, 0);
        return 0;
    }

    // Braces stay in the kept text so RunsOf can tell variable runs from fixed ones.
    CString kept = macro;
    kept.Remove('[');
    kept.Remove(']');
    m_macros = kept;
    return 1;
}

int CPackageMacros::VerifyPackage(const CString& name) const {
    // Counts dashes followed by a letter, not by '{', another dash or the end; the name needs at
    // least that many. With variable groups, the name must have a dash, or end, where the macro's
    // first variable-group dash stands. For "BBB-{SS}": "123-45" passes, "12345" fails at '4',
    // "123" passes.
    int fixedDashes = 0;
    for (int i = 0; i + 1 < m_macros.GetLength(); ++i)
        if (m_macros[i] == '-' && m_macros[i + 1] != '{' && m_macros[i + 1] != '-')
            ++fixedDashes;
    const int allDashes = CountDashes(m_macros);
    if (CountDashes(name) < fixedDashes)
        return 0;
    if (fixedDashes >= allDashes)
        return 1;
    const int variableStart = NthDash(m_macros, fixedDashes + 1);
    return !(name.GetLength() > variableStart && name[variableStart] != '-');
}

int CPackageMacros::GetData(const char& letter, const CString& name, CString& value,
                            CString* err) const {
    CCommentCreater comment(err, "CPackageMacros::GetData");
    value.Empty();
    if (!VerifyPackage(name)) {
        comment.CreateComment(kBadStructure, 0);
        return 0;
    }
    // Each run overwrites value, so with several runs of the letter the last one wins. A variable
    // run whose dash the name lacks leaves value as it was.
    for (const Run& run : RunsOf(m_macros, letter)) {
        if (!run.variable) {
            if (name.GetLength() < run.end + 1) {
                comment.CreateComment("Короткое название пакета.", 0);
                return 0;
            }
            value = name.Mid(run.start, run.end - run.start + 1);
            continue;
        }
        int start = 0;
        int length = 0;
        if (VariableField(name, run.dashesBefore, start, length))
            value = name.Mid(start, length);
    }
    return 1;
}

int CPackageMacros::SetData(const char& letter, CString& name, const CString& value,
                            CString* err) const {
    CCommentCreater comment(err, "CPackageMacros::SetData");
    if (!VerifyPackage(name)) {
        comment.CreateComment(kBadStructure, 0);
        return 0;
    }
    // Works on a copy, so name changes only when every run succeeds.
    CString result = name;
    for (const Run& run : RunsOf(m_macros, letter)) {
        if (!run.variable) {
            const int width = run.end - run.start + 1;
            if (value.GetLength() != width) {
                comment.CreateComment(
                    "Длина входных данных отличается от длины данных в названии пакета.", 0);
                return 0;
            }
            // A name too short for the field cannot take it: writing past its end would make up
            // the characters in between.
            if (result.GetLength() < run.end + 1) {
                comment.CreateComment("Короткое название пакета.", 0);
                return 0;
            }
            result = result.Left(run.start) + value + result.Mid(run.end + 1);
            continue;
        }
        int start = 0;
        int length = 0;
        // Replacing a variable field may change the name's length. Later runs are found by dash
        // count, and fixed runs of the letter all come earlier, so neither is disturbed.
        if (VariableField(result, run.dashesBefore, start, length))
            result = result.Left(start) + value + result.Mid(start + length);
    }
    name = result;
    return 1;
}

}  // namespace SCHEME
