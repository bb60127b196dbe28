#pragma once

// A small but complete test scheme built in code, the scheme of the tests and of the demo station:
// check types bound to the plug-ins of this build, three test types with subjects, variants, tasks
// and exams, answer sheets with fields placed on a blank page, rules, conformities, a tasks
// configuration, the essay form, and the dictionaries. Header-only and free of the test
// framework; a program that includes this links QorDat.
//
//   _smart_ptr_t<SCHEME::CScheme> scheme = QorTest::Demo::MakeScheme();  // linked, ready to use
//   QorTest::Demo::SaveScheme(dir.Text("demo.scheme"), &error);          // the same as a file
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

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
#include "CTasksConfig.h"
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
inline constexpr long RegistrationSheetID = 1;
inline constexpr long AnswerSheetID = 2;
inline constexpr long SurnameFieldID = 1;
inline constexpr long NameFieldID = 2;
inline constexpr long AnswerFieldID = 3;
inline constexpr long MarkFieldID = 4;
inline constexpr long SurnameRuleID = 1;
inline constexpr long AnswerRuleID = 2;
/// Fails on a form whose subject code field does not hold its subject's code.
inline constexpr long SubjectCodeRuleID = 3;
/// The keying form's rules, each failing with a viewer text that names its field: no surname, a
/// subject code keyed other than the subject's, a mark above ScoreMax.
inline constexpr long KeyedSurnameRuleID = 4;
inline constexpr long KeyedSubjectRuleID = 5;
inline constexpr long ScoreRuleID = 6;
/// Check types: short answers by ProbeA, positional answers by ProbeB, the rest by ProbeC.
inline constexpr long DichotomicCheckCode = 1;
inline constexpr long PositionalCheckCode = 2;
inline constexpr long DefaultCheckCode = 3;
/// Test types: the unified exam (code 4) with two subjects, the basic exam (code 3) with one, the
/// final essay (code 1) with one.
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
/// Exam dates as the station's date picker writes them.
inline constexpr char RussianExamDate[] = "2026.05.29";
inline constexpr char BasicExamDate[] = "2026.05.26";
inline constexpr char MathematicsExamDate[] = "2026.06.01";
/// The part of a package name after its first 8 characters, as the station's create dialog
/// writes it: "-" and the sheet code, then the exam point, the auditorium and the exam date
/// ("77010240-03-0056-0007--20260601").
inline constexpr char PackageMacros[] = "-[BB]-{S}-{A}--{D}";

/// The station's forms of the unified exam's mathematics: the exam point form (code 3) and the
/// check protocols (codes 4 and 5, one layout), each with the fields the station fills by
/// database field code. Mathematics has a tasks configuration of two exercises with criteria.
inline constexpr long PointSheetCode = 3;
inline constexpr long ProtocolSheetCode = 4;
inline constexpr long OralProtocolSheetCode = 5;
inline constexpr long PointSheetID = 6;
inline constexpr long ProtocolSheetID = 7;
inline constexpr long ImageNumberFieldID = 60;
inline constexpr long RegionFieldID = 61;
inline constexpr long PointFieldID = 62;
inline constexpr long StationFieldID = 63;
inline constexpr long AuditoriumFieldID = 64;
inline constexpr long SubjectCodeFieldID = 65;
inline constexpr long SubjectNameFieldID = 66;
inline constexpr long ExamDateFieldID = 67;
inline constexpr long CriterionFieldID = 68;
/// Rows of exercise and criterion names on a protocol: one pair per criterion.
inline constexpr long CriterionRows = 3;
// The keying form of mathematics: every kind of control the station's view lays over a field.
inline constexpr long KeyingSheetCode = 6;
inline constexpr long KeyingSheetID = 9;
inline constexpr long StaticFieldID = 90;
inline constexpr long FileListFieldID = 91;
inline constexpr long FileButtonFieldID = 92;
inline constexpr long MarkGridFieldID = 93;
inline constexpr long ShortAnswerFieldID = 94;
/// The mark for the detailed answers, keyed after the short answers; more than ScoreMax is an
/// error.
inline constexpr long ScoreFieldID = 95;
inline constexpr long ScoreMax = 4;
inline constexpr long MarkGridColumns = 6;
inline constexpr long MarkGridRows = 8;
inline constexpr long MarkGridRoute = 2;
inline constexpr long MarkGridBox = 30;
inline constexpr long ShortAnswerFields = 6;
/// Short answers the mathematics subject has at most: the fields past them are not keyed.
inline constexpr long ShortAnswersMax = 4;

/// Essay archives: test type 1 with one subject whose first answer form (code 5) is the essay
/// form, its fields once per form and in 31 participant rows.
inline constexpr long EssayTestTypeID = 3;
inline constexpr long EssayTestTypeCode = 1;
inline constexpr long EssaySubjectID = 31;
inline constexpr long EssaySubjectCode = 1;
inline constexpr long EssaySheetCode = 5;
inline constexpr long EssaySheetID = 8;
inline constexpr long EssayRows = 31;
inline const char* const EssayOnceFields[] = {"Код_предмета",
                                              "Название_предмета",
                                              "Регион",
                                              "Название_региона",
                                              "Код_ОУ",
                                              "Название_ОО",
                                              "Номер_изображения",
                                              "Дата_редактирования"};
inline const char* const EssayRowFields[] = {
    "Фамилия",       "Имя",        "Отчество",         "Дата_сканирования",   "Класс",
    "Дата_рождения", "Номер_темы", "Порядковый_номер", "Перечень_изображений"};
inline constexpr long EssayFirstFieldID = 70;

namespace Detail {

inline SCHEME::CBlobData Blob(const std::string& bytes) {
    CMemFile file;
    {
        CArchive archive(&file, CArchive::store);
        archive << long(bytes.size());
        archive.Write(bytes.data(), UINT(bytes.size()));
        archive.Close();
    }
    file.Seek(0, CFile::begin);
    SCHEME::CBlobData blob;
    CArchive archive(&file, CArchive::load);
    archive >> blob;
    return blob;
}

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
                    const std::string& text) {
    SCHEME::RULE rule;
    rule.RuleID = id;
    rule.RuleName = name;
    rule.IsCritical = critical;
    rule.RuleText = text.c_str();
    scheme.GetRules()->Add(SCHEME::CRule::Create(rule));
}

/// A rule text that fails when `failing` holds, with the viewer line the station shows: the
/// field's name, its value and `message` (no quotes, brackets or semicolons in it).
inline std::string FieldRule(const std::string& kind, const std::string& failing,
                             const std::string& message) {
    return "if (" + failing + ") { SetViewerText('<HEAD>Поле <" + kind +
           "><\\HEAD>\\n<VAL>[' + SheetValue('" + kind + "', 1) + ']<\\VAL>\\n" + message +
           "'); return false(); } return true();";
}

inline const std::string WrongSubjectCode = "Int(SheetValue('Код_предмета', 1)) != SubjectCode()";
inline const std::string WrongSubjectCodeText = "Код предмета не совпадает с предметом пакета.";

/// A field kind at its rectangle on the page; `box`, when set, the size of its mark boxes
/// (else the height).
struct Placed {
    long field;
    long x;
    long y;
    long width;
    long height;
    long box = 0;
};

/// A sheet with its fields, its rules and its conformities (in code order, as linking sorts
/// them). `fields` are placed one below the
/// other at the page's left edge, after those `placed` at rectangles of their own.
struct SheetPlan {
    long id;
    const char* name;
    std::vector<long> fields;
    std::initializer_list<long> rules;
    std::initializer_list<std::pair<long, const char*>> conformities;
    std::vector<Placed> placed = {};
};

inline void AddSheet(SCHEME::CScheme& scheme, const SheetPlan& plan) {
    SCHEME::SHEET record;
    record.SheetID = plan.id;
    record.SheetName = plan.name;
    record.IsClassic = 1;
    record.SheetData = Blob(BlankPicture::PngPage());
    record.Description = "Демонстрационный бланк";
    _smart_ptr_t<SCHEME::CSheet> sheet = SCHEME::CSheet::Create(record);
    std::vector<Placed> placed = plan.placed;
    long row = 0;
    for (long field : plan.fields) {
        ++row;
        placed.push_back({field, 10, 30 * row, 200, 20});
    }
    long number = 0;
    for (const Placed& at : placed) {
        ++number;
        SCHEME::SHEETFIELD field;
        // A thousand a sheet: the essay form places 287 fields.
        field.SheetFieldID = plan.id * 1000 + number;
        field.SheetFK = plan.id;
        field.FieldFK = at.field;
        field.FieldNumber = number;
        field.FieldOrder = number;
        field.LeftTopX = at.x;
        field.LeftTopY = at.y;
        field.FieldWidth = at.width;
        field.FieldHeight = at.height;
        field.FieldBox = at.box ? at.box : at.height;
        sheet->GetFields()->Add(SCHEME::CSheetField::Create(field));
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

/// A task with its answer key as categories: 0 for a wrong answer, 1 for `key`. Main numbers run
/// through the variant from 1, as a scheme database holds them.
inline _smart_ptr_t<SCHEME::CTask> Task(long id, long variant, long main, long type, long number,
                                        long checkCode, const char* key) {
    _smart_ptr_t<SCHEME::CTask> task(new SCHEME::CTask);
    task->SetTaskID(id);
    task->SetVariantFK(variant);
    task->SetMainNumber(main);
    task->SetTaskTypeCode(type);
    task->SetTaskNumber(number);
    task->SetCheckTypeCode(checkCode);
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
    _smart_ptr_t<SCHEME::CVariant> variant(new SCHEME::CVariant);
    variant->SetVariantID(id);
    variant->SetTestTypeFK(testType);
    variant->SetSubjectFK(subject);
    variant->SetVariantCode(code);
    variant->SetTaskAmountB(3);
    variant->SetTaskAmountC(2);
    variant->GetTasks()->Add(Task(id * 10 + 1, id, 1, 1, 1, DichotomicCheckCode, "12"));
    variant->GetTasks()->Add(Task(id * 10 + 2, id, 2, 1, 2, DichotomicCheckCode, "345"));
    variant->GetTasks()->Add(Task(id * 10 + 3, id, 3, 1, 3, PositionalCheckCode, "213"));
    variant->GetTasks()->Add(Task(id * 10 + 4, id, 4, 2, 1, DefaultCheckCode, "2"));
    variant->GetTasks()->Add(Task(id * 10 + 5, id, 5, 2, 2, DefaultCheckCode, "3"));
    return variant;
}

/// Binds sheet `sheetID` as the subject's answer form of `code`.
inline void AddSubjectSheet(SCHEME::CSubject& subject, long sheetID, long code, const char* name) {
    _smart_ptr_t<SCHEME::CSubjectSheet> sheet(new SCHEME::CSubjectSheet);
    sheet->SetSubjectSheetID(subject.GetSubjectID() * 10 + code);
    sheet->SetTestTypeFK(subject.GetTestTypeFK());
    sheet->SetSubjectFK(subject.GetSubjectID());
    sheet->SetSheetFK(sheetID);
    sheet->SetSheetCode(code);
    sheet->SetSheetName(name);
    sheet->SetIsStation(1);
    subject.GetSheets()->Add(sheet);
}

/// Two exercises of the detailed-answer part, the first with two criteria, the second with one.
inline void AddTasksConfig(SCHEME::CSubject& subject) {
    SCHEME::CTasksConfig& config = *subject.GetTasksConfig();
    config.AddExersise("13", "Уравнение", 2, 1, 1, 1);
    config.AddCriterion(1, "К1", "Решение обосновано", 1, 2, 1);
    config.AddCriterion(1, "К2", "Ответ получен", 2, 3, 1);
    config.AddExersise("14", "Неравенство", 2, 2, 4, 2);
    config.AddCriterion(2, "К1", "Решение обосновано", 1, 5, 2);
    // Bound to its subject now, so that a scheme saved without linking keeps it.
    config.InitPointers(&subject);
}

/// A subject with `variants` variants (codes from `firstVariantCode`), the registration and answer
/// sheets as its answer forms 1 and 2 and a mark border.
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
    for (long i = 0; i < variants; ++i)
        subject->GetVariants()->Add(Variant(id * 10 + i, testType, id, firstVariantCode + i));
    AddSubjectSheet(*subject, RegistrationSheetID, 1, "Бланк регистрации");
    AddSubjectSheet(*subject, AnswerSheetID, 2, "Бланк ответов №1");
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
    record.PackageMacros = PackageMacros;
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
    if (!variant->SetVariantCodes(CString(variants)))
        std::abort();
    exam->GetVariants()->Add(variant);
    scheme.GetExams()->Add(exam);
}

inline void AddSubjectTree(SCHEME::CScheme& scheme) {
    // Test types in code order, as linking sorts them.
    _smart_ptr_t<SCHEME::CSubject> essay =
        Subject(EssaySubjectID, EssayTestTypeID, EssaySubjectCode, "Итоговое сочинение",
                "Итоговому сочинению", 401, 0);
    essay->GetSheets()->Clear();
    AddSubjectSheet(*essay, EssaySheetID, EssaySheetCode, "Бланк сочинения");
    AddTestType(scheme, EssayTestTypeID, EssayTestTypeCode, "Итоговое сочинение", {essay});
    AddTestType(scheme, BasicTestTypeID, BasicTestTypeCode, "ОГЭ",
                {Subject(BasicRussianSubjectID, BasicTestTypeID, RussianSubjectCode, "Русский язык",
                         "Русскому языку", 301, 1)});
    _smart_ptr_t<SCHEME::CSubject> mathematics =
        Subject(MathematicsSubjectID, UnifiedTestTypeID, MathematicsSubjectCode, "Математика",
                "Математике", 201, 1);
    AddSubjectSheet(*mathematics, PointSheetID, PointSheetCode, "Форма ППЭ");
    AddSubjectSheet(*mathematics, ProtocolSheetID, ProtocolSheetCode, "Протокол проверки");
    AddSubjectSheet(*mathematics, ProtocolSheetID, OralProtocolSheetCode,
                    "Протокол проверки устных ответов");
    AddSubjectSheet(*mathematics, KeyingSheetID, KeyingSheetCode, "Бланк ответов с отметками");
    mathematics->SetTaskAmountB(ShortAnswersMax);
    AddTasksConfig(*mathematics);
    AddTestType(scheme, UnifiedTestTypeID, UnifiedTestTypeCode, "ЕГЭ",
                {Subject(RussianSubjectID, UnifiedTestTypeID, RussianSubjectCode, "Русский язык",
                         "Русскому языку", 101, 2),
                 mathematics});
    AddExam(scheme, 201, BasicTestTypeID, BasicRussianSubjectID, BasicExamDate, "301");
    AddExam(scheme, 101, UnifiedTestTypeID, RussianSubjectID, RussianExamDate, "101-102");
    AddExam(scheme, 102, UnifiedTestTypeID, MathematicsSubjectID, MathematicsExamDate, "201");
}

/// The station's forms: the exam point form and the check protocol of mathematics, placed in two
/// columns of the page.
inline void AddStationSheets(SCHEME::CScheme& scheme) {
    const char* const digits = "0123456789";
    const char* const letters =
        "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя -";
    AddField(scheme, ImageNumberFieldID, "Номер_изображения", 0, 6, digits, 6);
    AddField(scheme, RegionFieldID, "Код_региона", 0, 2, digits, 2);
    AddField(scheme, PointFieldID, "Код_пункта", 0, 2, digits, 2);
    AddField(scheme, StationFieldID, "Код_ППЭ", 0, 6, digits, 6);
    AddField(scheme, AuditoriumFieldID, "Код_аудитории", 0, 4, digits, 4);
    AddField(scheme, SubjectCodeFieldID, "Код_предмета", 0, 2, digits, 2);
    AddField(scheme, SubjectNameFieldID, "Название_предмета", 0, 40, letters, 20);
    AddField(scheme, ExamDateFieldID, "Дата_экзамена", 0, 8, "0123456789-", 8);
    AddField(scheme, CriterionFieldID, "Задание_критерий", 0, 20,
             "0123456789АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ", 10);
    AddRule(scheme, SubjectCodeRuleID, "Код предмета указан верно", 0,
            FieldRule("Код_предмета", WrongSubjectCode, WrongSubjectCodeText));
    // Head fields in the left column, the participant's in the right; 50 pixels a line.
    auto at = [](long field, long column, long line, long width) {
        return Placed{field, 40 + column * 380, 60 + line * 50, width, 30};
    };
    AddSheet(scheme, {PointSheetID,
                      "Форма ППЭ",
                      {},
                      {SubjectCodeRuleID},
                      {{1, "Номер_изображения"},
                       {2, "Код_региона"},
                       {4, "Код_пункта"},
                       {7, "Код_ППЭ"},
                       {8, "Код_аудитории"},
                       {13, "Код_предмета"},
                       {14, "Название_предмета"},
                       {15, "Фамилия"},
                       {16, "Имя"},
                       {206, "Дата_экзамена"}},
                      {at(ImageNumberFieldID, 0, 0, 180), at(RegionFieldID, 0, 1, 60),
                       at(PointFieldID, 0, 2, 60), at(StationFieldID, 0, 3, 180),
                       at(AuditoriumFieldID, 0, 4, 120), at(SubjectCodeFieldID, 0, 5, 60),
                       at(SubjectNameFieldID, 0, 6, 340), at(ExamDateFieldID, 0, 7, 240),
                       at(SurnameFieldID, 1, 0, 340), at(NameFieldID, 1, 1, 340)}});
    std::vector<Placed> protocol = {at(ImageNumberFieldID, 0, 0, 180), at(RegionFieldID, 0, 1, 60),
                                    at(PointFieldID, 0, 2, 60), at(SubjectCodeFieldID, 0, 3, 60),
                                    at(SubjectNameFieldID, 0, 4, 340)};
    // Each line an exercise's name and one of its criteria.
    for (long line = 0; line < CriterionRows; ++line) {
        protocol.push_back(at(CriterionFieldID, 0, 6 + line, 150));
        protocol.push_back(at(CriterionFieldID, 1, 6 + line, 150));
    }
    AddSheet(scheme, {ProtocolSheetID,
                      "Протокол проверки",
                      {},
                      {SubjectCodeRuleID},
                      {{1, "Номер_изображения"},
                       {2, "Код_региона"},
                       {4, "Код_пункта"},
                       {13, "Код_предмета"},
                       {14, "Название_предмета"},
                       {420, "Задание_критерий"},
                       {421, "Задание_критерий"}},
                      protocol});
}

/// The keying form: the image number and surname, a static field that shows the subject's code,
/// a file list with the button that fills it, a grid of mark boxes numbered up each column, six
/// short answers, of which the subject keys four, the subject code as the participant wrote it and
/// the mark; its rules point the viewer at the surname, the subject code and the mark.
inline void AddKeyingSheet(SCHEME::CScheme& scheme) {
    AddField(scheme, StaticFieldID, "Предмет_бланка", 2, 2, "0123456789", 2);
    AddField(scheme, FileListFieldID, "Список_файлов", 6, 2000, "", 1);
    AddField(scheme, FileButtonFieldID, "Выбор_файлов", 5, 40, "", 1);
    SCHEME::FIELD grid;
    grid.FieldID = MarkGridFieldID;
    grid.FieldName = "Отметки_заданий";
    grid.FieldTypeCode = 1;
    grid.IsVisible = 1;
    grid.MaxTextLength = MarkGridColumns * MarkGridRows;
    grid.Alphabet = "01";
    grid.BoxCountX = MarkGridColumns;
    grid.BoxCountY = MarkGridRows;
    grid.RouteTypeCode = MarkGridRoute;
    grid.VisibleMask = -1;
    scheme.GetFields()->Add(SCHEME::CField::Create(grid));
    AddField(scheme, ShortAnswerFieldID, "Ответ_B", 0, 17, "0123456789", 17);
    AddField(scheme, ScoreFieldID, "Балл", 0, 2, "0123456789", 2);
    AddRule(scheme, KeyedSurnameRuleID, "Фамилия участника указана", 0,
            FieldRule("Фамилия", "IsEmpty('Фамилия', 1)", "Фамилия участника не указана."));
    // Keyed from what the participant wrote: a form not yet keyed there passes.
    AddRule(scheme, KeyedSubjectRuleID, "Код предмета на бланке указан верно", 0,
            FieldRule("Код_предмета", "!IsEmpty('Код_предмета', 1) && " + WrongSubjectCode,
                      WrongSubjectCodeText));
    const std::string most = std::to_string(ScoreMax);
    AddRule(scheme, ScoreRuleID, "Балл в пределах", 0,
            FieldRule("Балл", "Int(SheetValue('Балл', 1)) > " + most,
                      "Балл за развёрнутые ответы должен быть от 0 до " + most + "."));

    const long gap = 10;
    std::vector<Placed> placed = {
        {ImageNumberFieldID, 40, 60, 180, 30},
        {SurnameFieldID, 40, 110, 340, 30},
        {StaticFieldID, 40, 160, 120, 30},
        {FileListFieldID, 40, 210, 340, 30},
        {FileButtonFieldID, 400, 210, 120, 30},
        {MarkGridFieldID, 40, 270, MarkGridColumns * (MarkGridBox + gap) - gap,
         MarkGridRows * (MarkGridBox + gap) - gap, MarkGridBox}};
    for (long k = 0; k < ShortAnswerFields; ++k)
        placed.push_back({ShortAnswerFieldID, 420, 270 + 50 * k, 200, 30});
    const long bottom = 270 + 50 * ShortAnswerFields + 10;
    placed.push_back({SubjectCodeFieldID, 420, bottom, 60, 30});
    placed.push_back({ScoreFieldID, 540, bottom, 60, 30});
    AddSheet(scheme,
             {KeyingSheetID,
              "Бланк ответов с отметками",
              {},
              {KeyedSurnameRuleID, KeyedSubjectRuleID, ScoreRuleID},
              {{1, "Номер_изображения"}, {13, "Предмет_бланка"}, {15, "Фамилия"}, {22, "Ответ_B"}},
              placed});
}

/// The essay form: its once-per-form fields in two columns at the top of the page, each with room
/// at its right for its name, then a line of small fields for each participant row, whose columns
/// are named on staggered lines above the first row; narrow enough that the last column's name,
/// the widest, fits on the page starting over its column.
inline void AddEssaySheet(SCHEME::CScheme& scheme) {
    std::vector<Placed> placed;
    long id = EssayFirstFieldID;
    long i = 0;
    for (const char* name : EssayOnceFields) {
        AddField(scheme, id, name, 0, 200, "", 20);
        placed.push_back({id++, 20 + (i % 2) * 390, 20 + (i / 2) * 30, 200, 24});
        ++i;
    }
    const long rowFirst = id;
    for (const char* name : EssayRowFields) {
        AddField(scheme, id++, name, 0, 200, "", 20);
    }
    const long columns = long(std::size(EssayRowFields));
    for (long row = 0; row < EssayRows; ++row)
        for (long column = 0; column < columns; ++column)
            placed.push_back({rowFirst + column, 20 + column * 76, 196 + row * 28, 72, 24});
    AddSheet(scheme, {EssaySheetID, "Бланк сочинения", {}, {}, {}, placed});
}

}  // namespace Detail

/// Empties `scheme` and fills it with the demo scheme (newest generation, this library's test
/// kind, sheets and keys), not yet linked.
inline void BuildScheme(SCHEME::CScheme& scheme) {
    using namespace Detail;
    scheme.ClearData();
    SCHEME::CSchemeHeader& header = *scheme.GetHeader();
    header.SetGeneration(SchemeGeneration::Format2023);
    header.SetProjectType(SCHEME::LibraryProjectType->code);
    header.SetSchemeTypeCode(SchemeType::Keys);
    header.SetSchemeVersion(CVersion(26, 1, 0, 0));
    header.SetCreationDate(CTime(2026, 1, 15, 9, 30, 0));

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
    AddSheet(scheme, {RegistrationSheetID,
                      "Бланк регистрации",
                      {SurnameFieldID, NameFieldID, MarkFieldID},
                      {SurnameRuleID},
                      {{15, "Фамилия"}, {16, "Имя"}}});
    AddSheet(scheme, {AnswerSheetID,
                      "Бланк ответов №1",
                      {AnswerFieldID, AnswerFieldID, MarkFieldID},
                      {AnswerRuleID, SurnameRuleID},
                      {{21, "Ответ01"}}});
    AddStationSheets(scheme);
    AddEssaySheet(scheme);
    AddKeyingSheet(scheme);
    AddSubjectTree(scheme);
    AddDictionaries(scheme);
}

/// The demo scheme, linked (its cross references resolved); an empty pointer when it does not
/// link, with the reason in `error`.
inline _smart_ptr_t<SCHEME::CScheme> MakeScheme(CString* error = nullptr) {
    _smart_ptr_t<SCHEME::CScheme> scheme(new SCHEME::CScheme);
    BuildScheme(*scheme);
    if (!scheme->InitPointers(error))
        return _smart_ptr_t<SCHEME::CScheme>();
    return scheme;
}

/// The unified exam's Russian language answer form of `code` in a linked scheme; null when the
/// scheme has none.
inline const SCHEME::CSubjectSheet* RussianSheet(const SCHEME::CScheme& scheme,
                                                 long code = RegistrationSheetCode) {
    return scheme.GetTestTypes()
        ->GetByCode(UnifiedTestTypeCode)
        ->GetSubjects()
        ->GetByCode(RussianSubjectCode)
        ->GetSheets()
        ->GetByCode(code)
        .get();
}

/// The unified exam's mathematics answer form of `code` (3 to 5 are the station's forms).
inline const SCHEME::CSubjectSheet* MathematicsSheet(const SCHEME::CScheme& scheme, long code) {
    return scheme.GetTestTypes()
        ->GetByCode(UnifiedTestTypeCode)
        ->GetSubjects()
        ->GetByCode(MathematicsSubjectCode)
        ->GetSheets()
        ->GetByCode(code)
        .get();
}

/// The essay form of a linked scheme.
inline const SCHEME::CSubjectSheet* EssaySheet(const SCHEME::CScheme& scheme) {
    return scheme.GetTestTypes()
        ->GetByCode(EssayTestTypeCode)
        ->GetSubjects()
        ->GetByCode(EssaySubjectCode)
        ->GetSheets()
        ->GetByCode(EssaySheetCode)
        .get();
}

/// Writes the demo scheme as a scheme file at `path`.
inline int SaveScheme(const CString& path, CString* error = nullptr) {
    SCHEME::CScheme scheme;
    BuildScheme(scheme);
    return scheme.SaveFile(path, error);
}

}  // namespace QorTest::Demo
