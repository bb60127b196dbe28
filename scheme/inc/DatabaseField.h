#pragma once

// Codes of the shared table of database fields (CSheetConformity::GetDatabaseFields) that the
// form and package code names. Any other code of the table is just as valid as a value.
namespace DatabaseField {

enum Codes : long {
    ImageNumber = 1,
    RegionCode = 2,
    DepartmentCode = 4,
    StationCode = 7,
    AuditoriumCode = 8,
    SubjectCode = 13,
    SubjectName = 14,
    Surname = 15,
    Name = 16,
    SecondName = 17,
    TaskA = 21,
    TaskB = 22,
    TaskC = 23,
    AnswerA = 151,
    ReplaceAnswerA = 159,
    ExamDate = 206,
    SheetAuditoriumCode = 208,
    AnswerAB = 291,
    ReplaceAnswerAB = 295,
    ExerciseName = 420,
    CriterionName = 421,
};

}  // namespace DatabaseField
