/*
 * Collects rule errors about one sheet value and turns them into one display text with marked
 * regions. AddSheetValueError wraps each error's field name and value in `<HEAD>` and `<VAL>`
 * tags. CreateTextAndBorders then walks every error's text lines and strips the tags through
 * ParseErrorText. It records, as offsets into m_AverageText, where each line starts
 * (m_ErrorBorders) and where the head and value parts lie (m_HeadBorders, m_ValueBorders).
 * SetSheetValue must come first: without a sheet value CreateTextAndBorders reports an error and
 * returns 0, and the caption it builds is where GetErrorField reads the page number.
 */
#include "CSheetValueError.h"

#include <algorithm>
#include <cstdlib>

#include "CCommentCreater.h"
#include "CSheet.h"
#include "CSheetConformityArray.h"
#include "CSheetValue.h"
#include "UtilText.h"

namespace {

const char kHeadOpen[] = "<HEAD>";
const char kHeadClose[] = "<\\HEAD>";
const char kValueOpen[] = "<VAL>";
const char kValueClose[] = "<\\VAL>";
// Each length is the character count of the tag above ("<HEAD>" is 6); StartsWithAt and the offset
// arithmetic in ParseErrorText depend on them matching.
const int kHeadOpenLength = 6;
const int kHeadCloseLength = 7;
const int kValueOpenLength = 5;
const int kValueCloseLength = 6;

// Database field codes of the replacement and answer fields whose names the recognition
// application knows with a "1" or "5" behind.
const long kReplaceAnswerA = 159;
const long kReplaceAnswerAB = 295;
const long kAnswerA = 151;
const long kAnswerAB = 291;

// True when the `length` characters starting at `pos` are exactly the tag.
bool StartsWithAt(const CString& text, int pos, const char* tag, int length) {
    return text.Mid(pos, length) == tag;
}

/// The leading decimal number of the text, 0 when it has none.
long LeadingInteger(const CString& text) {
    // strtol skips leading whitespace and stops at the first non-digit, so " 12ab" gives 12.
    return std::strtol(text.GetString(), nullptr, 10);
}

// The sheet field name bound to a database field code, or an empty text when there is no
// conformity array or no binding for that code.
CString BoundName(const SCHEME::CSheetConformityArray* conformities, long code) {
    if (!conformities)
        return CString();
    const auto conformity = conformities->GetByDatabaseField(code);
    return conformity ? conformity->GetSheetFieldName() : CString();
}

}  // namespace

CSheetValueError::CSheetValueError() = default;

CSheetValueError::~CSheetValueError() = default;

// The caption is cleared on every call, so a null sheet value leaves it empty and GetErrorField
// then finds no page number.
void CSheetValueError::SetSheetValue(const CSheetValue* sheetValue) {
    m_SheetValue = sheetValue;
    m_Caption.Empty();
    if (!m_SheetValue)
        return;
    // Only the leading number of the field-1 value reaches the caption: "0042" gives "Изображение
    // 42 \n" followed by the field-15 value.
    const CString image = m_SheetValue->GetValueByDatabaseFieldCode(1, 1);
    const CString surname = m_SheetValue->GetValueByDatabaseFieldCode(15, 1);
    m_Caption.Format("Изображение %d \n%s", int(LeadingInteger(image)), surname.GetString());
}

// Swaps the tag texts for look-alikes with single angle quotes, so a value that contains a tag is
// not taken as markup by ParseErrorText.
CString CSheetValueError::EscapeMarkup(const CString& text) {
    CString escaped = text;
    escaped.Replace(kHeadOpen, "‹HEAD›");
    escaped.Replace(kHeadClose, "‹\\HEAD›");
    escaped.Replace(kValueOpen, "‹VAL›");
    escaped.Replace(kValueClose, "‹\\VAL›");
    return escaped;
}

// The field name sits in angle brackets inside the head part; GetErrorField later cuts it out of
// the stripped line by the first '<' and '>'.
void CSheetValueError::AddSheetValueError(long fieldNumber, const CString& fieldName,
                                          const CString& value, const CString& message) {
    CString line;
    line.Format("<HEAD>Поле <%s><\\HEAD>\n<VAL>[%s]<\\VAL>\n%s", fieldName.GetString(),
                EscapeMarkup(value).GetString(), message.GetString());
    auto* error = new MACRO::CRuleError(nullptr, fieldNumber);
    error->SetErrorText(line);
    Add(error);
}

// Returns 1 on success. Every output is cleared first, so repeated calls do not pile up borders or
// fields.
int CSheetValueError::CreateTextAndBorders(const CString* imageNumbers, CString* error) {
    CCommentCreater comment(error, "CSheetValueError::CreateTextAndBorders");
    if (!m_SheetValue) {
        comment.CreateComment("Ошибки не привязаны к бланку.", 0);
        return 0;
    }
    m_ErrorBorders.RemoveAll();
    m_ValueBorders.RemoveAll();
    m_HeadBorders.RemoveAll();
    m_ErrorFields.DeleteAll();
    m_AverageText.Empty();
    // m_ErrorBorders holds one start per line plus one final end: entry k is where line k begins
    // in m_AverageText.
    m_ErrorBorders.Add(0);

    // Only lines that mention a repeated number get the image numbers appended. A comma picks the
    // plural: "5" gives "на изображении 5", while "5,7" gives "на изображениях 5,7".
    const bool haveImages = imageNumbers && !imageNumbers->IsEmpty();
    INT_PTR k = 0;
    for (long e = 0; e < GetSize(); ++e) {
        const MACRO::CRuleError* ruleError = GetAt(e);
        if (!ruleError)
            continue;
        // A rule error can carry several text lines; k counts lines across all errors, so it
        // always indexes the current line's start.
        for (const CString& raw : ruleError->GetErrorText()) {
            const UINT start = m_ErrorBorders[k];
            CString line = ParseErrorText(raw, start);
            if (haveImages && line.Find("повторный номер") >= 0) {
                line += imageNumbers->Find(',') < 0 ? "на изображении " : "на изображениях ";
                line += *imageNumbers;
            }
            m_ErrorFields.Add(GetErrorField(line));
            m_AverageText += line;
            m_AverageText += "\n\n\n";
            // Each line is followed by three newlines: a 40-character line starting at 0 makes the
            // next start 43.
            m_ErrorBorders.Add(start + UINT(line.GetLength()) + 3);
            ++k;
        }
    }
    return 1;
}

// Scans left to right for complete tag pairs and adds a start/end pair to the matching border
// array for each. Each start is the tag's position plus `offset` minus the tag characters removed
// before it. For example, with offset 100 and "ab<VAL>cd<\VAL>e", the pair is 102..104, which is
// "cd" in the stripped "abcde".
CString CSheetValueError::ParseErrorText(const CString& line, UINT offset) {
    struct Part {
        const char* open;
        int openLength;
        const char* close;
        int closeLength;
        CUIntArray& borders;
        INT_PTR before;  // pairs of earlier lines end here
    };
    // `before` snapshots each array's size so the clamp below touches only this line's pairs.
    const Part parts[] = {{kHeadOpen, kHeadOpenLength, kHeadClose, kHeadCloseLength, m_HeadBorders,
                           m_HeadBorders.GetSize()},
                          {kValueOpen, kValueOpenLength, kValueClose, kValueCloseLength,
                           m_ValueBorders, m_ValueBorders.GetSize()}};
    // Offsets count in the line as it stands once the tags before them are gone: `removed` tag
    // characters lie before the search position.
    const long base = long(offset);
    long removed = 0;
    int pos = 0;
    for (;;) {
        // A '<' that does not open a known tag, such as the one before the field name, is stepped
        // over one character at a time.
        const int open = line.Find('<', pos);
        if (open < 0 || line.Find('>', open) < 0)
            break;
        const Part* part = nullptr;
        for (const Part& candidate : parts)
            if (StartsWithAt(line, open, candidate.open, candidate.openLength))
                part = &candidate;
        if (!part) {
            pos = open + 1;
            continue;
        }
        const int close = line.Find(part->close, open + part->openLength);
        // An open tag with no close ends the scan; the rest of the line gets no pairs, but its
        // tags are still stripped below.
        if (close < 0)
            break;
        part->borders.Add(UINT(open + base - removed));
        part->borders.Add(UINT(close + base - removed - part->openLength));
        // Subtracting openLength at the end position and adding both lengths here keep later
        // offsets in stripped-text coordinates.
        removed += part->openLength + part->closeLength;
        pos = close + part->closeLength;
    }
    CString stripped = line;
    for (const Part& part : parts) {
        stripped.Replace(part.open, "");
        stripped.Replace(part.close, "");
    }
    // A tag nested inside a marked part is removed too, which would leave the pair reaching past
    // its line (past the whole text for the last line): keep every pair inside the line.
    const UINT lineEnd = offset + UINT(stripped.GetLength());
    for (const Part& part : parts)
        for (INT_PTR i = part.before; i < part.borders.GetSize(); ++i)
            part.borders[i] = std::clamp(part.borders[i], offset, lineEnd);
    return stripped;
}

// Returns a new CErrorField that CreateTextAndBorders stores in m_ErrorFields. The field text is
// whatever lies between the first '<' and the first '>'.
CErrorField* CSheetValueError::GetErrorField(const CString& line) const {
    CString fieldText = line;
    const int close = fieldText.Find('>');
    if (close >= 0)
        fieldText = fieldText.Left(close);
    const int open = fieldText.Find('<');
    if (open >= 0)
        fieldText = fieldText.Mid(open + 1);

    CString fieldName = fieldText;
    long fieldNumber = 1;
    const int length = fieldText.GetLength();
    // Two trailing digits are split off as the field number, so "Field12" gives name "Field" and
    // number 12. A two-character text stays whole with number 1.
    if (length > 2 && UTIL::IsNumber(fieldText.Right(2))) {
        fieldName = fieldText.Left(length - 2);
        fieldNumber = LeadingInteger(fieldText.Right(2));
    }

    long pageNumber = 0;
    const int space = m_Caption.Find(' ');
    if (space >= 0)
        pageNumber = LeadingInteger(m_Caption.Mid(space + 1));

    CString fullFieldName = fieldText;
    const SCHEME::CSheet* sheet = m_SheetValue ? m_SheetValue->GetSheet() : nullptr;
    if (sheet) {
        const auto conformities = sheet->GetConformities();
        const SCHEME::CSheetConformityArray* bound = conformities.get();
        // The suffix goes after the full field text, so "Field12" bound as a replacement answer
        // becomes "Field121".
        if (fieldName == BoundName(bound, kReplaceAnswerA) ||
            fieldName == BoundName(bound, kReplaceAnswerAB))
            fullFieldName = fieldText + "1";
        else if (fieldName == BoundName(bound, kAnswerA) ||
                 fieldName == BoundName(bound, kAnswerAB))
            fullFieldName = fieldText + "5";
    }
    return new CErrorField(CString(), pageNumber, 0, fieldName, fullFieldName, fieldNumber,
                           m_SheetValue);
}
