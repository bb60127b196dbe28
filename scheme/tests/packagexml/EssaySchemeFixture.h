#pragma once

// The demo scheme with an essay form for the archive tests: the once-per-form fields and 31 rows
// of participant fields, bound as the essay layout of the unified exam's Russian language.
#include <string>
#include <utility>
#include <vector>

#include "CDepartmentArray.h"
#include "CSheetFieldArray.h"
#include "CSimpleCRC.h"
#include "XmlSchemeFixture.h"

namespace QorTest::Essay {

inline constexpr long SheetID = 4;
inline constexpr long SheetCode = 4;
inline constexpr long Rows = 31;
/// Essay archives opened by name take the first sheet of the first subject of test type 1.
inline constexpr long TestTypeCode = 1;
inline constexpr long SubjectCode = 20;

inline const char* const OnceFields[] = {"Код_предмета",
                                         "Название_предмета",
                                         "Регион",
                                         "Название_региона",
                                         "Код_ОУ",
                                         "Название_ОО",
                                         "Номер_изображения",
                                         "Дата_редактирования"};
inline const char* const RowFields[] = {
    "Фамилия",       "Имя",        "Отчество",         "Дата_сканирования",   "Класс",
    "Дата_рождения", "Номер_темы", "Порядковый_номер", "Перечень_изображений"};

inline _smart_ptr_t<SCHEME::CScheme> MakeScheme() {
    using namespace QorTest::Demo;
    _smart_ptr_t<SCHEME::CScheme> scheme(new SCHEME::CScheme);
    BuildScheme(*scheme);
    std::vector<long> kinds;
    long id = 40;
    for (const char* name : OnceFields) {
        Detail::AddField(*scheme, id, name, 0, 200, "", 20);
        kinds.push_back(id++);
    }
    std::vector<long> rowKinds;
    for (const char* name : RowFields) {
        Detail::AddField(*scheme, id, name, 0, 200, "", 20);
        rowKinds.push_back(id++);
    }
    for (long row = 0; row < Rows; ++row)
        kinds.insert(kinds.end(), rowKinds.begin(), rowKinds.end());

    SCHEME::SHEET record;
    record.SheetID = SheetID;
    record.SheetName = "Бланк сочинения";
    record.IsClassic = 1;
    record.SheetData = Detail::Blob(BlankPicture::Png3x2());
    _smart_ptr_t<SCHEME::CSheet> sheet = SCHEME::CSheet::Create(record);
    long number = 0;
    for (long kind : kinds) {
        ++number;
        SCHEME::SHEETFIELD placed;
        placed.SheetFieldID = SheetID * 1000 + number;
        placed.SheetFK = SheetID;
        placed.FieldFK = kind;
        placed.FieldNumber = number;
        placed.FieldOrder = number;
        placed.FieldWidth = 200;
        placed.FieldHeight = 20;
        placed.FieldBox = 20;
        sheet->GetFields()->Add(SCHEME::CSheetField::Create(placed));
    }
    scheme->GetSheets()->Add(sheet);

    XmlPackage::AddRussianSheet(*scheme, SheetID, SheetCode, "Бланк сочинения");
    const long testTypeID = 3;
    const long subjectID = 31;
    auto subject = Detail::Subject(subjectID, testTypeID, SubjectCode, "Итоговое сочинение",
                                   "Итоговому сочинению", 401, 0);
    subject->GetSheets()->Clear();
    subject->GetSheets()->Add(
        XmlPackage::MakeSubjectSheet(testTypeID, subjectID, SheetID, SheetCode, "Бланк сочинения"));
    Detail::AddTestType(*scheme, testTypeID, TestTypeCode, "Итоговое сочинение", {subject});
    CString error;
    if (!scheme->InitPointers(&error))
        return _smart_ptr_t<SCHEME::CScheme>();
    return scheme;
}

inline const SCHEME::CSubjectSheet* SubjectSheet(const SCHEME::CScheme& scheme) {
    return Demo::RussianSheet(scheme, SheetCode);
}

namespace Detail {

inline void Put(std::string& out, unsigned long value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
}

}  // namespace Detail

/// A zip archive of stored (uncompressed) entries, name (UTF-8) and bytes each.
inline std::string StoredZip(const std::vector<std::pair<std::string, std::string>>& entries) {
    using Detail::Put;
    std::string out;
    std::string directory;
    for (const auto& [name, bytes] : entries) {
        const unsigned long crc = CSimpleCRC::GetCrc32(bytes.data(), unsigned(bytes.size()));
        const unsigned long offset = out.size();
        for (std::string* part : {&out, &directory}) {
            const bool central = part == &directory;
            Put(*part, central ? 0x02014B50 : 0x04034B50, 4);
            if (central)
                Put(*part, 20, 2);  // made by
            Put(*part, 20, 2);      // needed to extract
            Put(*part, 0x0800, 2);  // UTF-8 names
            Put(*part, 0, 2);       // stored
            Put(*part, 0, 4);       // time and date
            Put(*part, crc, 4);
            Put(*part, bytes.size(), 4);
            Put(*part, bytes.size(), 4);
            Put(*part, name.size(), 2);
            Put(*part, 0, 2);
            if (central) {
                Put(*part, 0, 2);  // comment
                Put(*part, 0, 2);  // disk
                Put(*part, 0, 2);  // internal attributes
                Put(*part, 0, 4);  // external attributes
                Put(*part, offset, 4);
            }
            *part += name;
        }
        out += bytes;
    }
    const unsigned long start = out.size();
    out += directory;
    Put(out, 0x06054B50, 4);
    Put(out, 0, 4);
    Put(out, entries.size(), 2);
    Put(out, entries.size(), 2);
    Put(out, directory.size(), 4);
    Put(out, start, 4);
    Put(out, 0, 2);
    return out;
}

}  // namespace QorTest::Essay
