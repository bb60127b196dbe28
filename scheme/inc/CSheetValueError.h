#pragma once

// The errors of one form and the viewer text built from them.
//
// An error line is marked up as "<HEAD>" head "<\HEAD>" line feed "<VAL>" value "<\VAL>" line
// feed message (the closing tags carry a backslash). CreateTextAndBorders strips the tags, joins
// the lines with three line feeds and records where each line, head and value stands in the
// joined text, so the viewer can highlight them.
#include "CErrorFieldArray.h"
#include "CRuleError.h"
#include "CString.h"
#include "Collections.h"
#include "QorDatExport.h"
#include "TBaseArray.h"

class CSheetValue;

class QOR_DAT_API CSheetValueError : public TBaseArray<MACRO::CRuleError> {
public:
    CSheetValueError();
    /// Deep copies: rule errors, texts, borders and error fields; the form stays shared.
    CSheetValueError(const CSheetValueError& other) = default;
    CSheetValueError& operator=(const CSheetValueError& other) = default;
    virtual ~CSheetValueError();

    /// Binds the form (not owned) and builds the caption "Изображение <image number> \n<surname>"
    /// from its values; no form gives an empty caption.
    void SetSheetValue(const CSheetValue* sheetValue);
    const CSheetValue* GetSheetValue() const { return m_SheetValue; }

    /// Appends a rule error with the field number and one line "<HEAD>Поле <name><\HEAD>\n
    /// <VAL>[value]<\VAL>\nmessage". Tags inside the value are neutralised (EscapeMarkup).
    void AddSheetValueError(long fieldNumber, const CString& fieldName, const CString& value,
                            const CString& message);

    /// Rebuilds the viewer text, the three border arrays and the error fields from the rule
    /// errors. `imageNumbers` (may be null; only read) lists the images a repeated form stands on
    /// and is added to duplicate lines. 0 with the reason in place of `error` when no form is
    /// bound; nothing is changed then.
    int CreateTextAndBorders(const CString* imageNumbers = nullptr, CString* error = nullptr);

    CString GetCaption() const { return m_Caption; }
    CString GetAverageText() const { return m_AverageText; }
    /// Start offset of each line in the viewer text, then the offset after the last separator.
    CUIntArray* GetErrorBorders() { return &m_ErrorBorders; }
    const CUIntArray* GetErrorBorders() const { return &m_ErrorBorders; }
    /// Start and end (exclusive) offset of each value part, in pairs.
    CUIntArray* GetValueBorders() { return &m_ValueBorders; }
    const CUIntArray* GetValueBorders() const { return &m_ValueBorders; }
    /// Start and end (exclusive) offset of each head part, in pairs.
    CUIntArray* GetHeadBorders() { return &m_HeadBorders; }
    const CUIntArray* GetHeadBorders() const { return &m_HeadBorders; }
    /// One located error per line of the viewer text, in line order.
    CErrorFieldArray* GetErrorFields() { return &m_ErrorFields; }
    const CErrorFieldArray* GetErrorFields() const { return &m_ErrorFields; }
    long GetObjectID() const { return 0; }

    /// The text with every "<HEAD>", "<\HEAD>", "<VAL>" and "<\VAL>" turned into look-alikes in
    /// "‹" and "›", so a keyed value shows as typed but never opens or closes a marked part.
    static CString EscapeMarkup(const CString& text);

protected:
    /// Records the head and value ranges of `line` as it will stand at `offset` in the viewer
    /// text and returns the line without its tags.
    CString ParseErrorText(const CString& line, UINT offset);
    /// A new located error for one finished (stripped) line; the caller owns it. Without a bound
    /// form the page number is 0 and the full field name is the field text.
    CErrorField* GetErrorField(const CString& line) const;

private:
    CString m_Caption;
    CString m_AverageText;
    CUIntArray m_ErrorBorders;
    CUIntArray m_ValueBorders;
    CUIntArray m_HeadBorders;
    const CSheetValue* m_SheetValue = nullptr;
    CErrorFieldArray m_ErrorFields;
};
