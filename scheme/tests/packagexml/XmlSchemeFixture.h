#pragma once

// The demo scheme with one more answer form for the package file tests: a text field, a field
// whose name holds an apostrophe, a three-box multi-choice field, a single mark and the image
// number (database field code 1).
#include "CScheme.h"
#include "CSubjectSheet.h"
#include "DemoScheme.h"

namespace QorTest::XmlPackage {

inline constexpr long SheetID = 3;
inline constexpr long SheetCode = 3;

/// An answer form of the subject under `code`, laid out by sheet `sheetID`.
inline _smart_ptr_t<SCHEME::CSubjectSheet> MakeSubjectSheet(long testTypeID, long subjectID,
                                                            long sheetID, long code,
                                                            const char* name) {
    _smart_ptr_t<SCHEME::CSubjectSheet> sheet(new SCHEME::CSubjectSheet);
    sheet->SetSubjectSheetID(subjectID * 10 + code);
    sheet->SetTestTypeFK(testTypeID);
    sheet->SetSubjectFK(subjectID);
    sheet->SetSheetFK(sheetID);
    sheet->SetSheetCode(code);
    sheet->SetSheetName(name);
    sheet->SetIsStation(1);
    return sheet;
}

/// Binds the sheet as an answer form of the unified exam's Russian language under `code`.
inline void AddRussianSheet(SCHEME::CScheme& scheme, long sheetID, long code, const char* name) {
    using namespace QorTest::Demo;
    scheme.GetTestTypes()
        ->GetByCode(UnifiedTestTypeCode)
        ->GetSubjects()
        ->GetByCode(RussianSubjectCode)
        ->GetSheets()
        ->Add(MakeSubjectSheet(UnifiedTestTypeID, RussianSubjectID, sheetID, code, name));
}

/// A multi-choice mark field kind of three visible boxes.
inline void AddBoxField(SCHEME::CScheme& scheme, long id, const char* name) {
    SCHEME::FIELD boxes;
    boxes.FieldID = id;
    boxes.FieldName = name;
    boxes.FieldTypeCode = 1;
    boxes.IsVisible = 1;
    boxes.MaxTextLength = 3;
    boxes.Alphabet = "X";
    boxes.BoxCountX = 3;
    boxes.BoxCountY = 1;
    boxes.VisibleMask = -1;
    scheme.GetFields()->Add(SCHEME::CField::Create(boxes));
}

inline _smart_ptr_t<SCHEME::CScheme> MakeScheme() {
    using namespace QorTest::Demo;
    _smart_ptr_t<SCHEME::CScheme> scheme(new SCHEME::CScheme);
    BuildScheme(*scheme);
    Demo::Detail::AddField(*scheme, 10, "Д'Артаньян", 0, 20, "", 20);
    Demo::Detail::AddField(*scheme, 12, "Номер_изображения", 0, 10, "0123456789", 10);
    AddBoxField(*scheme, 11, "Отметки");
    Demo::Detail::AddSheet(*scheme, {SheetID,
                                     "Бланк пакета",
                                     {SurnameFieldID, 10, 11, MarkFieldID, 12},
                                     {},
                                     {{1, "Номер_изображения"}, {15, "Фамилия"}}});
    AddRussianSheet(*scheme, SheetID, SheetCode, "Бланк пакета");
    CString error;
    if (!scheme->InitPointers(&error))
        return _smart_ptr_t<SCHEME::CScheme>();
    return scheme;
}

inline const SCHEME::CSubjectSheet* SubjectSheet(const SCHEME::CScheme& scheme) {
    return Demo::RussianSheet(scheme, SheetCode);
}

/// The sheet code of the recognition form below.
inline constexpr long RecognitionSheetCode = 5;

/// The demo scheme with a recognition form of code 5: Фамилия, two fields of the single-letter
/// kind "Б" (named Б01 and Б02 on the sheet), the three-box field Отметки and Отметка; one rule
/// reads Фамилия.
inline _smart_ptr_t<SCHEME::CScheme> MakeRecognitionScheme() {
    using namespace QorTest::Demo;
    const long sheetID = 5;
    _smart_ptr_t<SCHEME::CScheme> scheme(new SCHEME::CScheme);
    BuildScheme(*scheme);
    Demo::Detail::AddField(*scheme, 30, "Б", 1, 1, "X", 1);
    AddBoxField(*scheme, 31, "Отметки");
    Demo::Detail::AddRule(*scheme, 30, "Фамилия заполнена", 0,
                          "return SheetValue('Фамилия', 1) != '';");
    Demo::Detail::AddSheet(*scheme, {sheetID,
                                     "Бланк распознавания",
                                     {SurnameFieldID, 30, 30, 31, MarkFieldID},
                                     {AnswerRuleID, 30},
                                     {{15, "Фамилия"}}});
    AddRussianSheet(*scheme, sheetID, RecognitionSheetCode, "Бланк распознавания");
    if (!scheme->InitPointers(nullptr))
        return _smart_ptr_t<SCHEME::CScheme>();
    return scheme;
}

}  // namespace QorTest::XmlPackage
