#pragma once

#include <map>
#include <vector>

#include "CGuid.h"
#include "COleDateTime.h"
#include "CString.h"
#include "QorDatExport.h"

namespace SCHEME {

/// How a scheme of one test kind, library version and generation is loaded and saved: a row of
/// dbo.sc_SchemeConfigurations plus the working part the precaching readers fill.
struct QOR_DAT_API configuration_t {
    /// Load flag: the scheme file is read whole.
    static constexpr long LoadWhole = 2;
    /// Load flag: only the selected test type, subjects and exams are kept.
    static constexpr long LoadPrecache = 4;
    /// Load flag: a save writes only the selection.
    static constexpr long SaveSelection = 8;

    configuration_t();
    configuration_t(const configuration_t& other);
    configuration_t(configuration_t&& other) noexcept;
    configuration_t& operator=(const configuration_t& other);
    configuration_t& operator=(configuration_t&& other) noexcept;
    ~configuration_t();

    /// Resets the working part only (flags, caching codes and text, both sets); the stored row's
    /// values stay.
    void clear();

    long ProjectTypeCode = 0;
    long BaseLibrary = 0;
    long GenerationCode = 0;
    CGuid SchemeConfigurationID;
    CString SchemeVersion;
    long SchemeTypeCode = 0;
    COleDateTime Created;
    COleDateTime Updated;
    long LoadFlags = LoadWhole;
    /// The test type code to precache (-1: take it from the caching text).
    long FirstCachingCode = -1;
    /// The ID of that test type, found while precaching.
    long SecondCachingCode = -1;
    /// Test types a selective save keeps: key to test type ID.
    std::map<int32_t, int32_t> TestTypeSet;
    /// Subjects precaching keeps: subject code to subject ID (-1 until the subject is read).
    std::map<int32_t, int32_t> SubjectSet;
    /// A package file name: characters 4 and 5 give the subject code, 6 the test type code.
    CString CachingText;
    std::vector<int32_t> Integers;
    CString Description;
};

}  // namespace SCHEME
