#pragma once

// The model's code sets: code-to-text tables built once on first use and kept until the library
// is unloaded, so pointers to their items stay valid. Files and database rows store the codes;
// the texts are what the user sees. The classes that own each set (CSchemeHeader, CExam,
// CSheetValueArray) hand out these same tables.
#include "CEnum.h"
#include "QorDatExport.h"

/// Test kinds of a scheme.
namespace ProjectType {
enum Codes {
    Unknown = -1,
    Lumex = 1,
    Runex = 2,
    Training11 = 3,
    Training9 = 4,
    LumexTrial = 5,
    RunexTrial = 6,
    Diagnostics10 = 7,
    Orlanta = 8,
    Velmars = 9,
    Essay = 10,
};
}  // namespace ProjectType

/// Format generations: the yearly layouts of the scheme data.
namespace SchemeGeneration {
enum Codes {
    Unknown = -2,
    Obsolete = -1,
    Format2010 = 0,
    Format2011 = 1,
    Format2012 = 2,
    Format2013 = 3,
    /// The first generation whose file header starts with the "FST3" signature.
    Format2016 = 4,
    Format2019 = 5,
    Format2023 = 6,
};
}  // namespace SchemeGeneration

/// What a scheme holds; each kind holds everything the one before it holds.
namespace SchemeType {
enum Codes {
    Empty = 1,
    Dictionaries = 2,
    Sheets = 3,
    Keys = 4,
};
}  // namespace SchemeType

namespace SCHEME::Tables {

/// Conditions of a package of forms.
QOR_DAT_API const CEnum* PackageConditions();
/// Test kinds (ProjectType::Codes).
QOR_DAT_API const CEnum* ProjectTypes();
/// Format generations (SchemeGeneration::Codes), ascending.
QOR_DAT_API const CEnum* Generations();
/// Scheme contents kinds (SchemeType::Codes).
QOR_DAT_API const CEnum* SchemeTypes();
/// Waves (stages) of an exam.
QOR_DAT_API const CEnum* ExamWaves();

}  // namespace SCHEME::Tables

namespace SCHEME {

/// The test kind this library serves (Runex): the only kind whose scheme files it reads, and the
/// kind a scheme of unknown kind is saved as. Set while the library loads; never null.
extern QOR_DAT_API const CEnum::CItem* const LibraryProjectType;

}  // namespace SCHEME
