/*
 * Builds a small but complete scheme in code and hands it to tests either linked in memory or as a
 * scheme file. BuildScheme is the one entry point that fills a scheme. It clears the scheme, sets
 * a fixed header, and adds check types, fields and rules before the sheets that place them by ID.
 * It then adds the test types with their subjects, variants, tasks and exams, and finally the
 * dictionaries. MakeScheme then resolves cross references with InitPointers, SaveScheme writes the
 * unlinked build to a file, and RussianSheet looks up an answer form in a linked scheme. The
 * Detail helpers each fill one plain record and add the object made from it to the matching scheme
 * collection.
 */
#pragma once

// A small but complete test scheme built in code, the starting point of the tests that need a
// whole scheme: check types bound to the plug-ins of this build, two test types with subjects,
// variants, tasks and exams, two answer sheets with placed fields, rules, conformities and a
// blank picture, and the dictionaries. A test program that includes this links QorDat.
//
//   _smart_ptr_t<SCHEME::CScheme> scheme = QorTest::Demo::MakeScheme();  // linked, ready to use
//   QorTest::Demo::SaveScheme(dir.Text("demo.scheme"), &error);          // the same as a file
#include <cstdlib>
#include <string>

#include "BlankPicture.h"
#include "CArchive.h"
#include "CCategory.h"
#include "CCheckType.h"
#include "CCurator.h"
#include "CDepartment.h"
#include "CExam.h"
#include "CExamVariant.h"
#include "CField.h"
#include "CMarkBorder.h"
#include "CMemFile.h"
#include "CRegion.h"
#include "CRule.h"
#include "CScheme.h"
#include "CSheet.h"
#include "CSheetConformity.h"
#include "CSheetField.h"
#include "CSheetRule.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheet.h"
#include "CSubjectSheetArray.h"
#include "CTask.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "CTime.h"
#include "CVariant.h"
#include "CVersion.h"
#include "ModelTables.h"
#include "TESTTYPE.h"
#include "_smart_ptr_t.h"

namespace QorTest::Demo {

// Keys the tests refer to.
inline constexpr long RegionCode = 77;
inline constexpr char RegionName[] = "Москва";
inline constexpr long OtherRegionCode = 50;
inline constexpr long CuratorCode = 1;
inline constexpr char DepartmentCode[] = "7701";
inline constexpr char DepartmentName[] = "Центр обработки ЕГЭ";
// Sheet IDs are also the base of the IDs AddSheet derives: each placed field, rule and conformity
// gets sheet ID times 100 plus its position.
inline constexpr long RegistrationSheetID = 1;
inline constexpr long AnswerSheetID = 2;
// Field IDs are what the sheet plans in BuildScheme list, so a field must be added under this ID
// before a sheet places it.
inline constexpr long SurnameFieldID = 1;
inline constexpr long NameFieldID = 2;
inline constexpr long AnswerFieldID = 3;
inline constexpr long MarkFieldID = 4;
inline constexpr long SurnameRuleID = 1;
inline constexpr long AnswerRuleID = 2;
/// Check types: short answers by ProbeA, positional answers by ProbeB, the rest by ProbeC.
inline constexpr long DichotomicCheckCode = 1;
inline constexpr long PositionalCheckCode = 2;
inline constexpr long DefaultCheckCode = 3;
/// Test types: the unified exam (code 4) with two subjects, the basic exam (code 3) with one.
inline constexpr long UnifiedTestTypeID = 1;
inline constexpr long UnifiedTestTypeCode = 4;
inline constexpr long BasicTestTypeID = 2;
inline constexpr long BasicTestTypeCode = 3;
inline constexpr long RussianSubjectID = 11;
inline constexpr long RussianSubjectCode = 1;
inline constexpr long MathematicsSubjectID = 12;
inline constexpr long MathematicsSubjectCode = 2;
inline constexpr long BasicRussianSubjectID = 21;
/// Each subject's registration sheet (Фамилия, Имя, Отметка) is its answer form of code 1.
inline constexpr long RegistrationSheetCode = 1;
inline constexpr char RussianExamDate[] = "2026-05-29";

namespace Detail {

// Turns raw bytes into a blob by round-tripping them through an in-memory archive. It stores a
// long length followed by the bytes, rewinds, and loads the blob from the same file. For the 3x2
// picture, the archive holds its byte count and then those bytes.
inline SCHEME::CBlobData Blob(const std::string& bytes) {
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        archive << long(bytes.size());
        archive.Write(bytes.data(), UINT(bytes.size()));
        // The store archive is closed in its own scope before the file is rewound, so the load
        // reads everything that was written.
        archive.Close();
    }
    file.Seek(0, CFile::begin);
    SCHEME::CBlobData blob;
    CArchive archive(&file, CArchive::load);
    archive >> blob;
    return blob;
}

// The task type code ties the check type to tasks of that type. Module and function name the
// plug-in entry that checks them, and the alphabet lists the accepted symbols.
inline void AddCheckType(SCHEME::CScheme& scheme, long code, long taskType, const char* name,
                         const char* module, const char* function, const char* alphabet) {
    SCHEME::CCheckType checkType;
    checkType.SetCheckTypeCode(code);
    checkType.SetCheckTypeName(name);
    checkType.SetTaskTypeCode(taskType);
    checkType.SetModuleName(module);
    checkType.SetFunctionName(function);
    checkType.SetCheckAlphabet(alphabet);
    scheme.GetCheckTypes()->Add(SCHEME::CCheckType::Create(checkType));
}

// Every field is one row of `boxesX` boxes (BoxCountY is 1). VisibleMask -1 has all bits set.
inline void AddField(SCHEME::CScheme& scheme, long id, const char* name, long type, long maxLength,
                     const char* alphabet, long boxesX) {
    SCHEME::FIELD field;
    field.FieldID = id;
    field.FieldName = name;
    field.FieldTypeCode = type;
    field.IsVisible = 1;
    field.MaxTextLength = maxLength;
    field.Alphabet = alphabet;
    field.BoxCountX = boxesX;
    field.BoxCountY = 1;
    field.VisibleMask = -1;
    field.IsSingle = 1;
    scheme.GetFields()->Add(SCHEME::CField::Create(field));
}

inline void AddRule(SCHEME::CScheme& scheme, long id, const char* name, int critical,
                    const char* text) {
    SCHEME::RULE rule;
    rule.RuleID = id;
    rule.RuleName = name;
    rule.IsCritical = critical;
    rule.RuleText = text;
    scheme.GetRules()->Add(SCHEME::CRule::Create(rule));
}

/// A sheet with its fields placed in a row, its rules and its conformities.
struct SheetPlan {
    long id;
    const char* name;
    std::initializer_list<long> fields;
    std::initializer_list<long> rules;
    std::initializer_list<std::pair<long, const char*>> conformities;
};

// Numbering restarts at 1 for fields, rules and conformities, so their IDs come from the sheet ID
// and the position. For the answer sheet (ID 2), the placed fields are 201, 202 and 203, the rules
// 201 and 202, and the conformity 201. These IDs repeat across the three collections but not
// within one.
inline void AddSheet(SCHEME::CScheme& scheme, const SheetPlan& plan) {
    SCHEME::SHEET record;
    record.SheetID = plan.id;
    record.SheetName = plan.name;
    record.IsClassic = 1;
    // Every sheet carries the same blank picture, wrapped as a blob.
    record.SheetData = Blob(BlankPicture::Png3x2());
    record.Description = "Демонстрационный бланк";
    _smart_ptr_t<SCHEME::CSheet> sheet = SCHEME::CSheet::Create(record);
    long number = 0;
    for (long field : plan.fields) {
        ++number;
        SCHEME::SHEETFIELD placed;
        placed.SheetFieldID = plan.id * 100 + number;
        placed.SheetFK = plan.id;
        placed.FieldFK = field;
        placed.FieldNumber = number;
        placed.FieldOrder = number;
        placed.LeftTopX = 10;
        // Fields are stacked down the sheet by their position: the first at y 30, the second at
        // 60, the third at 90, all at x 10.
        placed.LeftTopY = 30 * number;
        placed.FieldWidth = 200;
        placed.FieldHeight = 20;
        placed.FieldBox = 20;
        sheet->GetFields()->Add(SCHEME::CSheetField::Create(placed));
    }
    number = 0;
    for (long rule : plan.rules) {
        ++number;
        SCHEME::SHEETRULE placed;
        placed.SheetRuleID = plan.id * 100 + number;
        placed.SheetFK = plan.id;
        placed.RuleFK = rule;
        placed.RuleNumber = number;
        sheet->GetRules()->Add(SCHEME::CSheetRule::Create(placed));
    }
    number = 0;
    for (const auto& [code, fieldName] : plan.conformities) {
        ++number;
        SCHEME::SHEETCONFORMITY conformity;
        conformity.SheetConformityID = plan.id * 100 + number;
        conformity.SheetFK = plan.id;
        conformity.DatabaseFieldCode = code;
        conformity.SheetFieldName = fieldName;
        sheet->GetConformities()->Add(SCHEME::CSheetConformity::Create(conformity));
    }
    scheme.GetSheets()->Add(sheet);
}

inline void AddDictionaries(SCHEME::CScheme& scheme) {
    // In code order, as linking sorts them: a linked demo scheme saves to the same bytes.
    for (const auto& [code, name] :
         {std::pair{OtherRegionCode, "Московская область"}, std::pair{RegionCode, RegionName}}) {
        SCHEME::REGION region;
        region.RegionCode = code;
        region.RegionName = name;
        scheme.GetRegions()->Add(SCHEME::CRegion::Create(region));
    }
    // Curator 0 stands for none: a department taken from the registry has it.
    for (const auto& [code, name] :
         {std::pair{0L, "Без куратора"}, std::pair{CuratorCode, "Куратор региона"}}) {
        SCHEME::CCurator curator;
        curator.GetCuratorCodeRef() = code;
        curator.SetCuratorName(name);
        scheme.GetCurators()->Add(SCHEME::CCurator::Create(curator));
    }
    SCHEME::CDepartment department;
    department.SetDepartmentCode(DepartmentCode);
    department.SetDepartmentName(DepartmentName);
    department.SetRegionCode(RegionCode);
    department.SetCuratorCode(CuratorCode);
    scheme.GetDepartments()->Add(SCHEME::CDepartment::Create(department));
}

/// A task with its answer key as categories: 0 for a wrong answer, 1 for `key`.
inline _smart_ptr_t<SCHEME::CTask> Task(long id, long variant, long type, long number,
                                        long checkCode, const char* key) {
    // The main number is the task type times 100 plus the number, so type 2, number 1 gives 201.
    _smart_ptr_t<SCHEME::CTask> task(new SCHEME::CTask);
    task->SetTaskID(id);
    task->SetVariantFK(variant);
    task->SetMainNumber(type * 100 + number);
    task->SetTaskTypeCode(type);
    task->SetTaskNumber(number);
    task->SetCheckTypeCode(checkCode);
    // Each task gets exactly two categories: code 0 with an empty value and code 1 with `key`.
    // Category IDs are the task ID times 10 plus the code, so task 1101 gets 11010 and 11011.
    for (const auto& [code, value] : {std::pair{0L, ""}, std::pair{1L, key}}) {
        _smart_ptr_t<SCHEME::CCategory> category(new SCHEME::CCategory);
        category->SetCategoryID(id * 10 + code);
        category->SetTaskFK(id);
        category->SetCategoryCode(code);
        category->SetCategoryValue(value);
        task->GetCategories()->Add(category);
    }
    return task;
}

/// A variant with three short-answer tasks (type 1) and two detailed ones (type 2).
inline _smart_ptr_t<SCHEME::CVariant> Variant(long id, long testType, long subject, long code) {
    // Task IDs are the variant ID times 10 plus 1 to 5. Variant 110 holds tasks 1101 through 1105,
    // and their task types match the 3 and 2 set as amounts B and C.
    _smart_ptr_t<SCHEME::CVariant> variant(new SCHEME::CVariant);
    variant->SetVariantID(id);
    variant->SetTestTypeFK(testType);
    variant->SetSubjectFK(subject);
    variant->SetVariantCode(code);
    variant->SetTaskAmountB(3);
    variant->SetTaskAmountC(2);
    variant->GetTasks()->Add(Task(id * 10 + 1, id, 1, 1, DichotomicCheckCode, "12"));
    variant->GetTasks()->Add(Task(id * 10 + 2, id, 1, 2, DichotomicCheckCode, "345"));
    variant->GetTasks()->Add(Task(id * 10 + 3, id, 1, 3, PositionalCheckCode, "213"));
    variant->GetTasks()->Add(Task(id * 10 + 4, id, 2, 1, DefaultCheckCode, "2"));
    variant->GetTasks()->Add(Task(id * 10 + 5, id, 2, 2, DefaultCheckCode, "3"));
    return variant;
}

/// A subject with `variants` variants (codes from `firstVariantCode`), both sheets of the scheme
/// as its answer forms and a mark border.
inline _smart_ptr_t<SCHEME::CSubject> Subject(long id, long testType, long code, const char* name,
                                              const char* dative, long firstVariantCode,
                                              long variants) {
    _smart_ptr_t<SCHEME::CSubject> subject(new SCHEME::CSubject);
    subject->SetSubjectID(id);
    subject->SetTestTypeFK(testType);
    subject->SetSubjectCode(code);
    subject->SetSubjectName(name);
    subject->SetShortName(CString(name).Left(3));
    subject->SetDativeName(dative);
    subject->SetTaskAmountB(3);
    subject->SetTaskAmountC(2);
    // Variant IDs are the subject ID times 10 plus the index. The unified Russian subject (ID 11,
    // two variants from code 101) gets variants 110 and 111 with codes 101 and 102.
    for (long i = 0; i < variants; ++i)
        subject->GetVariants()->Add(Variant(id * 10 + i, testType, id, firstVariantCode + i));
    long sheetCode = 0;
    // Sheet codes follow this list's order, so the registration sheet always gets code 1 and the
    // answer sheet code 2. Subject sheet IDs are the subject ID times 10 plus that code, for
    // example 111 and 112 for subject 11.
    for (const auto& [sheetID, sheetName] : {std::pair{RegistrationSheetID, "Бланк регистрации"},
                                             std::pair{AnswerSheetID, "Бланк ответов №1"}}) {
        ++sheetCode;
        _smart_ptr_t<SCHEME::CSubjectSheet> sheet(new SCHEME::CSubjectSheet);
        sheet->SetSubjectSheetID(id * 10 + sheetCode);
        sheet->SetTestTypeFK(testType);
        sheet->SetSubjectFK(id);
        sheet->SetSheetFK(sheetID);
        sheet->SetSheetCode(sheetCode);
        sheet->SetSheetName(sheetName);
        sheet->SetIsStation(1);
        subject->GetSheets()->Add(sheet);
    }
    // One mark border per subject, with the same ID as the subject.
    _smart_ptr_t<SCHEME::CMarkBorder> border(new SCHEME::CMarkBorder);
    border->SetMarkBorderID(id);
    border->SetTestTypeFK(testType);
    border->SetSubjectFK(id);
    border->SetMark5(3);
    border->SetLowBorder(4);
    subject->GetBorders()->Add(border);
    return subject;
}

inline void AddTestType(SCHEME::CScheme& scheme, long id, long code, const char* name,
                        std::initializer_list<_smart_ptr_t<SCHEME::CSubject>> subjects) {
    SCHEME::TESTTYPE record;
    record.TestTypeID = id;
    record.TestTypeCode = code;
    record.TestTypeName = name;
    record.PackageMacros = "[BB]-{I}";
    record.Description = "Демонстрационный вид тестирования";
    _smart_ptr_t<SCHEME::CTestType> testType = SCHEME::CTestType::Create(record);
    for (const auto& subject : subjects)
        testType->GetSubjects()->Add(subject);
    scheme.GetTestTypes()->Add(testType);
}

inline void AddExam(SCHEME::CScheme& scheme, long id, long testType, long subject, const char* date,
                    const char* variants) {
    _smart_ptr_t<SCHEME::CExam> exam(new SCHEME::CExam);
    exam->SetExamID(id);
    exam->SetTestTypeFK(testType);
    exam->SetSubjectFK(subject);
    exam->SetWaveCode(2);
    exam->SetExamDate(date);
    exam->SetExamType(1);
    _smart_ptr_t<SCHEME::CExamVariant> variant(new SCHEME::CExamVariant);
    variant->SetExamFK(id);
    variant->SetTechnologyCode(1);
    // A variant list that SetVariantCodes rejects aborts the program rather than leaving an exam
    // without variants. "101-102" names both variant codes of the unified Russian subject.
    if (!variant->SetVariantCodes(CString(variants)))
        std::abort();
    exam->GetVariants()->Add(variant);
    scheme.GetExams()->Add(exam);
}

// Each exam names its test type and subject by ID, and its variant codes must match those the
// subject's variants were given. Basic Russian has 301, unified Russian 101 and 102, and
// Mathematics 201.
inline void AddSubjectTree(SCHEME::CScheme& scheme) {
    AddTestType(scheme, BasicTestTypeID, BasicTestTypeCode, "ОГЭ",
                {Subject(BasicRussianSubjectID, BasicTestTypeID, RussianSubjectCode, "Русский язык",
                         "Русскому языку", 301, 1)});
    AddTestType(scheme, UnifiedTestTypeID, UnifiedTestTypeCode, "ЕГЭ",
                {Subject(RussianSubjectID, UnifiedTestTypeID, RussianSubjectCode, "Русский язык",
                         "Русскому языку", 101, 2),
                 Subject(MathematicsSubjectID, UnifiedTestTypeID, MathematicsSubjectCode,
                         "Математика", "Математике", 201, 1)});
    AddExam(scheme, 201, BasicTestTypeID, BasicRussianSubjectID, "2026-05-26", "301");
    AddExam(scheme, 101, UnifiedTestTypeID, RussianSubjectID, RussianExamDate, "101-102");
    AddExam(scheme, 102, UnifiedTestTypeID, MathematicsSubjectID, "2026-06-01", "201");
}

}  // namespace Detail

/// Empties `scheme` and fills it with the demo scheme (newest generation, this library's test
/// kind, sheets and keys), not yet linked.
inline void BuildScheme(SCHEME::CScheme& scheme) {
    using namespace Detail;
    // ClearData comes first, so a scheme that already holds data ends up with only the demo
    // content.
    scheme.ClearData();
    SCHEME::CSchemeHeader& header = *scheme.GetHeader();
    header.SetGeneration(SchemeGeneration::Format2023);
    header.SetProjectType(SCHEME::LibraryProjectType->code);
    header.SetSchemeTypeCode(SchemeType::Keys);
    // Version and creation date are fixed values, so every build yields the same header and a
    // saved demo scheme the same bytes.
    header.SetSchemeVersion(CVersion(26, 1, 0, 0));
    header.SetCreationDate(CTime(2026, 1, 15, 9, 30, 0));

    // Short and positional answers are task type 1, matching the type 1 tasks that use these codes
    // in Variant. The detailed check is type 2.
    AddCheckType(scheme, DichotomicCheckCode, 1, "Краткий ответ", "ProbeA.dll", "CheckDichotomic",
                 "0123456789");
    AddCheckType(scheme, PositionalCheckCode, 1, "Ответ по позициям", "ProbeB.dll",
                 "CheckInplaceSymbol", "0123456789");
    AddCheckType(scheme, DefaultCheckCode, 2, "Развёрнутый ответ", "ProbeC.dll", "CheckDefault",
                 "0123456789");

    AddField(scheme, SurnameFieldID, "Фамилия", 0, 40, "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ-", 20);
    AddField(scheme, NameFieldID, "Имя", 0, 40, "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ-", 20);
    AddField(scheme, AnswerFieldID, "Ответ", 0, 17, "0123456789", 17);
    AddField(scheme, MarkFieldID, "Отметка", 1, 1, "X", 1);
    AddRule(scheme, SurnameRuleID, "Фамилия указана", 1, "return 1 == 1;");
    AddRule(scheme, AnswerRuleID, "Ответы заполнены", 0, "return 2 > 1;");
    // Sheet plans refer to fields and rules by ID, so AddField and AddRule must run before
    // AddSheet.
    AddSheet(scheme, {RegistrationSheetID,
                      "Бланк регистрации",
                      {SurnameFieldID, NameFieldID, MarkFieldID},
                      {SurnameRuleID},
                      {{15, "Фамилия"}, {16, "Имя"}}});
    // The answer field is placed twice, at positions 1 and 2, and then the mark field. Its rules
    // list the answer rule before the surname rule, so rule numbers follow this order.
    AddSheet(scheme, {AnswerSheetID,
                      "Бланк ответов №1",
                      {AnswerFieldID, AnswerFieldID, MarkFieldID},
                      {AnswerRuleID, SurnameRuleID},
                      {{21, "Ответ01"}}});
    // The subject tree names sheets 1 and 2 as answer forms, and they were added just above.
    AddSubjectTree(scheme);
    AddDictionaries(scheme);
}

/// The demo scheme, linked (its cross references resolved); an empty pointer when it does not
/// link, with the reason in `error`.
inline _smart_ptr_t<SCHEME::CScheme> MakeScheme(CString* error = nullptr) {
    _smart_ptr_t<SCHEME::CScheme> scheme(new SCHEME::CScheme);
    BuildScheme(*scheme);
    // When linking fails, the caller gets an empty pointer, and `error` (when given) receives the
    // reason from InitPointers.
    if (!scheme->InitPointers(error))
        return _smart_ptr_t<SCHEME::CScheme>();
    return scheme;
}

/// The unified exam's Russian language answer form of `code` in a linked scheme; null when the
/// scheme has none.
inline const SCHEME::CSubjectSheet* RussianSheet(const SCHEME::CScheme& scheme,
                                                 long code = RegistrationSheetCode) {
    // Walks from the unified test type (code 4) to its Russian subject (code 1) and then to the
    // answer form of `code`. By default this is code 1, which Subject gives to the registration
    // sheet.
    return scheme.GetTestTypes()
        ->GetByCode(UnifiedTestTypeCode)
        ->GetSubjects()
        ->GetByCode(RussianSubjectCode)
        ->GetSheets()
        ->GetByCode(code)
        .get();
}

/// Writes the demo scheme as a scheme file at `path`.
inline int SaveScheme(const CString& path, CString* error = nullptr) {
    // The scheme is built but not linked before saving, and the result of SaveFile is passed back
    // unchanged.
    SCHEME::CScheme scheme;
    BuildScheme(scheme);
    return scheme.SaveFile(path, error);
}

}  // namespace QorTest::Demo
