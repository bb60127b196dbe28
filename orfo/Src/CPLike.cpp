/*
 * Builds the text of an SQL condition that ORs together LIKE patterns, each made from the word
 * with some letters turned into "%" by ReplaceSymbol and DeleteSymbol. The column text must pass
 * IsColumnName first. Every pattern goes through AppendClause, which doubles its quotes before
 * formatting.
 */
#include "CPLike.h"

#include "CodePage.h"

namespace {

// A column is a name: letters, digits, '_', dots between parts and brackets around them.
bool IsColumnName(const CString& column) {
    if (column.IsEmpty())
        return false;
    for (char c : column.str()) {
        if (!(CodePage::IsAlpha(c) || CodePage::IsDigit(c) || c == '_' || c == '.' || c == '[' ||
              c == ']'))
            return false;
    }
    return true;
}

// The pattern is taken by value, so doubling its quotes leaves the caller's text alone; it is
// passed as a %s argument, so its "%" signs are never read as conversions.
void AppendClause(CString& condition, const char* format, const CString& column, CString pattern) {
    pattern.Replace("'", "''");
    condition.AppendFormat(format, column.GetString(), pattern.GetString());
}

}  // namespace

CPLike::~CPLike() = default;

CString CPLike::DeleteSymbol(CString text, int index) {
    if (index < 0 || index >= text.GetLength())
        return CString();
    text.Delete(index);
    return text;
}

CString CPLike::ReplaceSymbol(CString text, int index) {
    if (index < 0 || index >= text.GetLength())
        return CString();
    text.SetAt(index, '%');
    return text;
}

CString CPLike::GenerateSQL2(CString column, CString word) {
    if (!IsColumnName(column))
        return CString();
    const int n = word.GetLength();
    CString condition("(");
    for (int k = 0; k < n; ++k) {
        // Putting "%" at k and then deleting k + 1 lets one "%" stand for two neighbours. For
        // "абв" with k = 0, this gives "%в".
        if (k + 1 < n)
            AppendClause(condition, " ( %s LIKE '%s')OR", column,
                         DeleteSymbol(ReplaceSymbol(word, k), k + 1));
        // Both replacements keep the length, so index k is still valid after j is replaced.
        for (int j = k + 2; j < n; ++j)
            AppendClause(condition, " ( %s LIKE '%s')OR", column,
                         ReplaceSymbol(ReplaceSymbol(word, j), k));
    }
    // Every earlier clause ends in "OR", so this fixed clause gives the last one its right
    // operand; '%' comes in through %c so the format text holds no bare percent sign.
    condition.AppendFormat(" ( %s LIKE 'ААА%c' ) )", column.GetString(), '%');
    return condition;
}

CString CPLike::GenerateSQL3(CString column, CString word) {
    if (!IsColumnName(column))
        return CString();
    const int n = word.GetLength();
    if (n == 4)
        return GenerateSQL2(column, word);
    CString condition;
    if (n <= 3) {
        condition.Format("(( %s LIKE 'ААА%c')OR( len(%s)<5 ))", column.GetString(), '%',
                         column.GetString());
        return condition;
    }
    condition = "(";
    for (int i = 0; i < n; ++i) {
        for (int a = i + 2; a < n; ++a) {
            // For "абвгд", i = 0 and a = 2 give "%б%д", and c = 4 then gives "%б%г%".
            if (a + 1 < n)
                AppendClause(condition, " ( %s LIKE '%s' )OR", column,
                             DeleteSymbol(ReplaceSymbol(ReplaceSymbol(word, i), a), a + 1));
            for (int c = a + 2; c < n; ++c)
                AppendClause(condition, " ( %s LIKE '%s')OR", column,
                             ReplaceSymbol(ReplaceSymbol(ReplaceSymbol(word, i), a), c));
        }
    }
    condition.AppendFormat(" ( %s LIKE 'ААА%c' ))", column.GetString(), '%');
    return condition;
}
