// Loading and saving whole packages: the format from the extension, the layout and header from
// the file name through the scheme, and a package left as it was when a load fails.
#include <gtest/gtest.h>

#include <string>

#include "CSheetConformity.h"
#include "CSheetConformityArray.h"
#include "CSheet.h"
#include "CSheetArray.h"
#include "CSheetValueArray.h"
#include "CSubjectSheet.h"
#include "CodePage.h"
#include "DemoScheme.h"
#include "EnvGuard.h"
#include "MarkedText.h"
#include "RegistrationFormTest.h"
#include "StationSettings.h"
#include "TempDir.h"

namespace PackageFileTest {
namespace {

// Names the demo scheme reads: department 7701, subject 01, test type 4, sheet 01 (the
// registration sheet: Фамилия, Имя, Отметка).
const char kName[] = "77010140-01-1";

// The demo scheme with the registration sheet's Фамилия bound to the station code and Имя to the
// exam date.
_smart_ptr_t<SCHEME::CScheme> MakeScheme() {
    // Conformity IDs start at 9101 because id is pre-incremented. The two bindings are added to
    // the registration sheet before InitPointers runs, so the call sees them. A failure of
    // InitPointers is only an EXPECT, so the scheme is still returned.
    _smart_ptr_t<SCHEME::CScheme> scheme(new SCHEME::CScheme);
    QorTest::Demo::BuildScheme(*scheme);
    long id = 9100;
    for (const auto& [code, name] : {std::pair{7L, "Фамилия"}, std::pair{206L, "Имя"}}) {
        SCHEME::SHEETCONFORMITY conformity;
        conformity.SheetConformityID = ++id;
        conformity.SheetFK = QorTest::Demo::RegistrationSheetID;
        conformity.DatabaseFieldCode = code;
        conformity.SheetFieldName = name;
        scheme->GetSheets()
            ->GetByID(QorTest::Demo::RegistrationSheetID)
            ->GetConformities()
            ->Add(SCHEME::CSheetConformity::Create(conformity));
    }
    CString error;
    EXPECT_TRUE(scheme->InitPointers(&error)) << error.GetString();
    return scheme;
}

// Each test gets a demo scheme, a temporary folder, a registry guard pointing into that folder,
// and an empty initialised package. m_registry is built from m_folder, so m_folder must stay
// declared before it.
class PackageFileTest : public RegistrationFormTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(UseScheme(MakeScheme()));
        CString error;
        ASSERT_EQ(m_package.Init(m_scheme.get(), &error), 1) << error.GetString();
    }

    // True here, false in the relocated copy with the station's settings in place.
    bool Relocated() { return QorTest::RanWithStationSettings(m_folder, "QorPackageFileTest"); }

    // Builds a path in the temporary folder that uses kName, the name the demo scheme can read,
    // with the given extension.
    CString Path(const std::string& extension) const {
        return m_folder.Text((std::string(kName) + "." + extension).c_str());
    }

    QorTest::TempDir m_folder{"qor-package-file"};
    QorTest::RegistryDirGuard m_registry{QorTest::StationRegistryFolder(m_folder)};
    CSheetValueArray m_package;
};

// Each case uses a fresh package with a previous path and a previous error text. A refused file
// returns 0, replaces the error text and keeps the path. The file type follows a known extension
// even on refusal, while an unknown extension leaves the type at 1.
TEST_F(PackageFileTest, ExtensionPicksTheFormatOrRefusesTheFile) {
    // clang-format off
    const struct { const char* name; bool save; long fileType; const char* error; } cases[] = {
        {"pack.txt",        false, 1, "Неизвестный тип файла."},
        {"pack",            false, 1, "Неизвестный тип файла."},
        {"pack.txt",        true,  1, "Неизвестный тип файла."},
        {"ESSAY_1.zip",     true,  1, "Неизвестный тип файла."},
        // Only an essay archive names its layout.
        {"pack.zip",        false, 4, "Ошибка определения бланка."},
        // Known in any letter case; the short name then fails the scheme's reading.
        {"PACK.b2p",        false, 3, "Некорректное имя файла.\n"},
        {"pack.B2P",        true,  3, "Некорректное имя файла.\n"},
        {"pack.b2P",        false, 3, "Некорректное имя файла.\n"},
        {"pack.Csv",        true,  0, "Некорректное имя файла.\n"},
        {"pack.XML",        false, 1, "Некорректное имя файла.\n"},
        {"pack.bin",        true,  2, "Некорректное имя файла.\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        CSheetValueArray package;
        ASSERT_EQ(package.Init(m_scheme.get(), nullptr), 1);
        package.SetFilePath("прежний.b2p");
        CString error = "прежний текст";
        long index = -1;
        const int result = c.save ? package.SaveFile(m_folder.Text(c.name), &error)
                                  : package.LoadFile(m_folder.Text(c.name), index, &error);
        EXPECT_EQ(result, 0) << c.name;
        const CString expected = c.error;
        // A text ending in a newline is only the first part of the error, since the scheme's own
        // reason follows it, so only that prefix is compared.
        if (expected.Right(1) == "\n")
            EXPECT_EQ(error.Left(expected.GetLength()), expected) << error.GetString();
        else
            EXPECT_EQ(error, expected) << c.name;
        EXPECT_EQ(package.GetFileType(), c.fileType) << c.name;
        EXPECT_EQ(package.GetFilePath(), "прежний.b2p") << c.name;
    }
}

// The zip save always fails, but a package in condition 10 still ends in 12. Conditions 12, 13 and
// 19 are left unchanged.
TEST_F(PackageFileTest, SaveMarksAnUncheckedPackageSavedEvenWhenItFails) {
    // clang-format off
    const struct { long before; long after; } cases[] = {
        {10, 12},
        {12, 12},
        {13, 13},
        {19, 19},
    };
    // clang-format on
    for (const auto& c : cases) {
        m_package.SetCondition(c.before);
        CString error;
        EXPECT_EQ(m_package.SaveFile(m_folder.Text("pack.zip"), &error), 0);
        EXPECT_EQ(m_package.GetCondition(), c.after) << c.before;
    }
}

TEST_F(PackageFileTest, B2PPackageSavesAndLoadsUnderItsName) {
    // The checks below run only where Relocated() returns false.
    if (Relocated())
        return;
    m_package.Add(Form("Иванов", "Иван", "1"));
    m_package.Add(Form("Петров", "Пётр", "0"));
    m_package.GetHeader().PackageName = kName;
    CString error;
    // The upper-case extension still selects b2p. Saving stamps every form with kName as its file
    // name and moves the condition to 12.
    ASSERT_EQ(m_package.SaveFile(Path("B2P"), &error), 1) << error.GetString();
    EXPECT_EQ(m_package.GetFileType(), CSheetValueArray::FileB2P);
    EXPECT_EQ(m_package.GetFilePath(), Path("B2P"));
    EXPECT_EQ(m_package.Get(0)->GetFileName(), kName);
    EXPECT_EQ(m_package.GetCondition(), 12);

    CSheetValueArray read;
    ASSERT_EQ(read.Init(m_scheme.get(), &error), 1);
    long index = -1;
    ASSERT_EQ(read.LoadFile(Path("B2P"), index, &error), 1) << error.GetString();
    ASSERT_EQ(read.Size(), 2u);
    EXPECT_EQ(read.Get(1)->GetValueAt(1), "Пётр");
    EXPECT_EQ(read.Get(1)->GetFileName(), kName);
    EXPECT_EQ(read.GetHeader().PackageName, kName);
    EXPECT_EQ(read.GetCondition(), 12);
    // The reloaded package must pass its checksum, besides matching the values and the header that
    // were written.
    EXPECT_EQ(read.CRCIsOk(), 1);
    EXPECT_EQ(read.GetFilePath(), Path("B2P"));
}

// Region, department, test type and subject come from the file name through the scheme. The
// station code comes from the leading digits of the first form's surname field ("0042" gives 42,
// "17abc" gives 17, and no digits give 0). The exam date is the second field passed through
// HeaderExamDate.
TEST_F(PackageFileTest, CsvPackageTakesItsHeaderFromTheNameAndTheFirstForm) {
    if (Relocated())
        return;
    // clang-format off
    const struct { const char* surname; const char* date; long station; const char* examDate; } cases[] = {
        {"0042",   "05-06-25",   42, "2025.06.05"},
        {"17abc",  "05-06-2025", 17, "2025.06.05"},
        {"нет",    "2025-06-05", 0,  "2025-06-05"},
    };
    // clang-format on
    for (const auto& c : cases) {
        CSheetValueArray written;
        ASSERT_EQ(written.Init(m_scheme.get(), nullptr), 1);
        // Sets ';' as the delimiter before any form is added. The read side must find the same
        // delimiter from the file.
        written.InitFormatCSV(';', 1);
        written.Add(Form(c.surname, c.date, "1"));
        CString error;
        ASSERT_EQ(written.SaveFile(Path("csv"), &error), 1) << error.GetString();

        CSheetValueArray read;
        ASSERT_EQ(read.Init(m_scheme.get(), nullptr), 1);
        long index = -1;
        ASSERT_EQ(read.LoadFile(Path("csv"), index, &error), 1) << error.GetString();
        const package_header_t& header = read.GetHeader();
        EXPECT_EQ(header.RegionCode, QorTest::Demo::RegionCode);
        EXPECT_EQ(header.DepartmentCode, QorTest::Demo::DepartmentCode);
        EXPECT_EQ(header.PackageName, kName);
        EXPECT_EQ(header.TestTypeCode, QorTest::Demo::UnifiedTestTypeCode);
        EXPECT_EQ(header.SubjectCode, QorTest::Demo::RussianSubjectCode);
        EXPECT_EQ(header.PackageKind, 1);
        EXPECT_EQ(header.StationCode, c.station) << c.surname;
        EXPECT_EQ(header.ExamDate, c.examDate) << c.date;
        EXPECT_EQ(header.PackageSubKind, 2);
        EXPECT_EQ(read.GetIsSaveHeader(), 1);
        EXPECT_EQ(read.GetDelimeter(), ';');
        EXPECT_EQ(read.Get(0)->GetFileName(), kName);
    }
}

// With index 0 the loaded form goes after the two already there, instead of replacing them.
TEST_F(PackageFileTest, LoadWithFormIndexZeroAppendsBehindTheFormsThere) {
    if (Relocated())
        return;
    CSheetValueArray written;
    ASSERT_EQ(written.Init(m_scheme.get(), nullptr), 1);
    written.Add(Form("Сидоров", "Сидор", "1"));
    CString error;
    ASSERT_EQ(written.SaveFile(Path("b2p"), &error), 1) << error.GetString();

    m_package.Add(Form("Иванов", "Иван", "1"));
    m_package.Add(Form("Петров", "Пётр", "0"));
    long index = 0;
    ASSERT_EQ(m_package.LoadFile(Path("b2p"), index, &error), 1) << error.GetString();
    ASSERT_EQ(m_package.Size(), 3u);
    EXPECT_EQ(m_package.Get(0)->GetValueAt(0), "Иванов");
    EXPECT_EQ(m_package.Get(1)->GetValueAt(0), "Петров");
    EXPECT_EQ(m_package.Get(2)->GetValueAt(0), "Сидоров");
}

// Whatever goes wrong, a failed load leaves the forms, the header and the path as they were;
// only the file type follows the extension.
TEST_F(PackageFileTest, FailedLoadLeavesThePackageAsItWas) {
    if (Relocated())
        return;
    m_package.Add(Form("Иванов", "Иван", "1"));
    m_package.GetHeader().PackageName = "прежний";
    m_package.SetFilePath("прежний.b2p");
    // The first line is valid, but the second line has four columns, so the load fails on the
    // delimiter count.
    m_folder.Write(std::string(kName) + ".csv", "Петров;Пётр;1\nлишний;столбец;1;1\n");
    m_folder.Write(std::string(kName) + ".b2p", "not a package");
    m_folder.Write("77019940-01-1.csv", "Петров;Пётр;1\n");
    // clang-format off
    const struct { CString path; long fileType; const char* error; } cases[] = {
        {Path("csv"), CSheetValueArray::FileCSV,
         "Ошибка загрузки файла\nОшибка загрузки данных бланка.\nНеверное число разделителей в строке."},
        {Path("b2p"), CSheetValueArray::FileB2P, "Ошибка загрузки файла\n"},
        {m_folder.Text("77010140-01-2.b2p"), CSheetValueArray::FileB2P, "Ошибка загрузки файла\n"},
        {Path("bin"), CSheetValueArray::FileBIN, "Ошибка загрузки файла\n"},
        {Path("xml"), CSheetValueArray::FileXML, "Ошибка загрузки файла\n"},
        {m_folder.Text("77019940-01-1.csv"), CSheetValueArray::FileCSV,
         "Некорректное имя файла.\nНеверный код предмета (99)."},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The cases are the bad second CSV line; a b2p file that is not a package; a b2p name that
        // has no file; bin and xml names with no file; and a subject code of 99, which the scheme
        // rejects before anything is read. The error text is compared only by its prefix, and the
        // package must still hold its one form, its old name and its old path.
        CString error;
        long index = -1;
        EXPECT_EQ(m_package.LoadFile(c.path, index, &error), 0) << c.path.GetString();
        EXPECT_EQ(error.Left(CString(c.error).GetLength()), c.error) << error.GetString();
        EXPECT_EQ(m_package.GetFileType(), c.fileType) << c.path.GetString();
        ASSERT_EQ(m_package.Size(), 1u) << c.path.GetString();
        EXPECT_EQ(m_package.Get(0)->GetValueAt(0), "Иванов");
        EXPECT_EQ(m_package.GetHeader().PackageName, "прежний");
        EXPECT_EQ(m_package.GetFilePath(), "прежний.b2p");
    }
}

// A spreadsheet saves "Unicode text" as UTF-16 led by its byte-order mark; such a package loaded
// with success and forms of garbage. It is read by its mark now, and a character code page 1251
// lacks fails the load instead of becoming another.
TEST_F(PackageFileTest, CsvSavedAsUnicodeTextLoadedAsGarbage) {
    if (Relocated())
        return;
    // The same two forms written in 1251, in UTF-8 with a mark and in UTF-16 of both byte orders
    // must load alike, with ';' found as the delimiter.
    const std::u16string text = u"Петров;Пётр;1\r\nСидоров;Сидор;0\r\n";
    // clang-format off
    const struct { const char* what; std::string bytes; } cases[] = {
        {"1251",                 CodePage::Utf16ToCp1251(text)},
        {"utf-8 mark",           "\xEF\xBB\xBF" + CodePage::Utf16ToUtf8(text)},
        {"utf-16 little-endian", QorTest::MarkedUtf16(text, false)},
        {"utf-16 big-endian",    QorTest::MarkedUtf16(text, true)},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        m_folder.Write(std::string(kName) + ".csv", c.bytes);
        CSheetValueArray read;
        ASSERT_EQ(read.Init(m_scheme.get(), nullptr), 1);
        long index = -1;
        CString error;
        ASSERT_EQ(read.LoadFile(Path("csv"), index, &error), 1) << error.GetString();
        ASSERT_EQ(read.Size(), 2u);
        EXPECT_EQ(read.Get(0)->GetValueAt(0), "Петров");
        EXPECT_EQ(read.Get(0)->GetValueAt(1), "Пётр");
        EXPECT_EQ(read.Get(0)->GetValueAt(2), "1");
        EXPECT_EQ(read.Get(1)->GetValueAt(0), "Сидоров");
        EXPECT_EQ(read.GetDelimeter(), ';');
    }

    m_package.Add(Form("Иванов", "Иван", "1"));
    m_folder.Write(std::string(kName) + ".csv",
                   QorTest::MarkedUtf16(u"Петров;Пётр;1\r\nСидоров;Сид\u4E2D;0\r\n"));
    long index = -1;
    CString error;
    EXPECT_EQ(m_package.LoadFile(Path("csv"), index, &error), 0);
    EXPECT_NE(error.Find("Ошибка в строке 2: символ, которого нет в кодовой странице 1251."), -1)
        << error.GetString();
    ASSERT_EQ(m_package.Size(), 1u);
    EXPECT_EQ(m_package.Get(0)->GetValueAt(0), "Иванов");
}

// The attachment points to a file that does not exist, so the b2p save fails. The existing file
// keeps its content "old", and unlike a failed load, the package's path is cleared. Left(24) takes
// exactly the length of the expected opening line.
TEST_F(PackageFileTest, FailedSaveKeepsTheOldFileAndSaysWhy) {
    if (Relocated())
        return;
    m_package.Add(Form("Иванов", "Иван", "1"));
    m_package.Get(0)->AddAttachment("Фамилия01", m_folder.Text("missing.jpg"));
    m_folder.Write(std::string(kName) + ".b2p", "old");
    CString error;
    EXPECT_EQ(m_package.SaveFile(Path("b2p"), &error), 0);
    EXPECT_EQ(error.Left(24), CString("Ошибка сохранения файла\n")) << error.GetString();
    EXPECT_EQ(m_folder.Read(std::string(kName) + ".b2p"), "old");
    EXPECT_EQ(m_package.GetFilePath(), "");
    EXPECT_EQ(m_package.SaveFile(Path("bin"), &error), 0);
    EXPECT_EQ(error.Left(24), CString("Ошибка сохранения файла\n"));
}

}  // namespace
}  // namespace PackageFileTest
