/*
 * Tracks sheet codes by one-based index so that a repeated code in the highest-indexed sheet can
 * be found and reported. AddSheet stores non-numeric codes as "-1", and FindDublicate never counts
 * that value as a repeat. GetSheetType reads the type from a file name and keeps it for AddError,
 * which chooses the message by that type.
 */
#include "CCrossSheetValue.h"

#include "CRuleError.h"
#include "CSheetValueError.h"
#include "UtilText.h"

CCrossSheetValue::CCrossSheetValue() = default;

CCrossSheetValue::~CCrossSheetValue() = default;

void CCrossSheetValue::AddSheet(unsigned long index, CString code) {
    // emplace leaves any existing entry for the same index unchanged.
    m_Codes.emplace(index + 1, UTIL::IsNumber(code) ? code : CString("-1"));
}

void CCrossSheetValue::ClearMap() {
    m_Codes.clear();
}

int CCrossSheetValue::GetSheetType(CString* path) {
    if (!path)
        return 0;
    // Paths come with either separator.
    int slash = path->ReverseFind('\\');
    const int forward = path->ReverseFind('/');
    if (forward > slash)
        slash = forward;
    const CString name = slash > 0 ? path->Mid(slash + 1) : *path;
    // The type is the leading digits of the two characters at positions 9 and 10 of the file name,
    // so "07" there gives 7 and no digit gives 0.
    const CString digits = name.Mid(9, 2);
    int type = 0;
    for (int i = 0; i < digits.GetLength() && digits[i] >= '0' && digits[i] <= '9'; ++i)
        type = type * 10 + (digits[i] - '0');
    m_SheetType = type;
    return type;
}

bool CCrossSheetValue::FindDublicate() {
    if (m_Codes.size() < 2)
        return false;
    const auto latest = m_Codes.rbegin();
    if (latest->second == "-1")
        return false;
    for (auto it = std::next(latest); it != m_Codes.rend(); ++it)
        if (it->second == latest->second)
            return true;
    return false;
}

void CCrossSheetValue::AddError(CSheetValueError* errors) {
    if (!errors || m_Codes.empty())
        return;
    const CString& code = m_Codes.rbegin()->second;
    CString line;
    switch (m_SheetType) {
        case 1:
        case 2:
        case 3:
            line.Format(
                "<HEAD>Поле<Код_1><\\HEAD>\n<VAL>[%s]<\\VAL>\nОбнаружен повторный номер "
                "штрихкода\n",
                code.GetString());
            break;
        case 4:
        case 5:
            line.Format(
                "<HEAD>Поле<Номер протокола><\\HEAD>\n<VAL>[%s]<\\VAL>\nОбнаружен повторный "
                "номер протокола\n",
                code.GetString());
            break;
        default:
            break;
    }
    CStringArray lines;
    lines.Add(line);
    errors->Add(new MACRO::CRuleError(&lines, -1));
}
