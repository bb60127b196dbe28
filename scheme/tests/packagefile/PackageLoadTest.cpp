// Packages read back from B2P and CSV files against the demo scheme: forms bound to their subject
// sheet, header values, attachments in the package's private folder, delimiter and header line
// detection, and the messages of a file that does not read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "CSheetValueArray.h"
#include "CSubjectSheet.h"
#include "DemoScheme.h"
#include "RegistrationFormTest.h"
#include "TempDir.h"

namespace PackageLoadTest {
namespace {

namespace fs = std::filesystem;

// Exposes the package's protected file readers and writers to the tests.
class TestPackage : public CSheetValueArray {
public:
    using CSheetValueArray::_LoadB2P;
    using CSheetValueArray::_LoadCSV;
    using CSheetValueArray::_SaveB2P;
    using CSheetValueArray::_SaveCSV;
};

class PackageLoadTest : public RegistrationFormTest {
protected:
    // Each test gets a fresh demo scheme. ASSERT_NO_FATAL_FAILURE stops SetUp when an assertion
    // inside UseScheme fails, because that assertion only returns from UseScheme.
    void SetUp() override {
        CString error;
        _smart_ptr_t<SCHEME::CScheme> scheme = QorTest::Demo::MakeScheme(&error);
        ASSERT_TRUE(scheme) << error.GetString();
        ASSERT_NO_FATAL_FAILURE(UseScheme(scheme));
    }

    // An assertion here ends only Bind, so a failed bind still lets the calling test go on.
    void Bind(TestPackage& package) {
        CString error;
        ASSERT_EQ(package.Init(m_scheme.get(), &error), 1) << error.GetString();
    }

    // gtest makes a new fixture for each test, so each test gets its own folder.
    QorTest::TempDir m_temp{"qor-package-load"};
};

TEST_F(PackageLoadTest, StoredControlSumMatchesTheSumComputedAfterReading) {
    m_temp.Write("in/scan.jpg", "abc");
    TestPackage written;
    Bind(written);
    written.GetHeader().PackageName = "77_01_01";
    written.GetHeader().ExamDate = "2026.05.29";
    // Read back below, to check that the condition travels in the file.
    written.SetCondition(19);
    written.Add(Form("Иванов", "Иван", "1"));
    written.Add(Form("Петров;\"П\"", "", "0"));
    // Only the first form has an attachment, which is checked after reading.
    written.Get(0)->AddAttachment("Фамилия01", m_temp.Text("in/scan.jpg"));
    CString error;
    ASSERT_EQ(written._SaveB2P(m_temp.Text("77_01_01.b2p"), &error), 1) << error.GetString();

    // Kept outside the block, so the folder can be checked after the loaded package is gone.
    std::string folder;
    {
        TestPackage read;
        Bind(read);
        ASSERT_EQ(read._LoadB2P(m_temp.Text("77_01_01.b2p"), m_sheet, &error), 1)
            << error.GetString();
        ASSERT_EQ(read.Size(), 2u);
        EXPECT_EQ(read.GetCondition(), 19);
        EXPECT_EQ(read.GetHeader().PackageName, "77_01_01");
        EXPECT_EQ(read.GetHeader().ExamDate, "2026.05.29");
        // The version is the one read from the file, not the one set on the written package.
        EXPECT_EQ(read.GetVersion().ToShortString(), "14.2.140.1");
        EXPECT_EQ(read.CRCIsOk(), 1);
        for (unsigned long i = 0; i < 2; ++i) {
            EXPECT_EQ(read.Get(i)->GetFieldValues().GetSize(), 3);
            for (long f = 0; f < 3; ++f)
                EXPECT_EQ(read.Get(i)->GetValueAt(f), written.Get(i)->GetValueAt(f));
            // For a B2P load, a form's file name is the package's name without folder or
            // extension.
            EXPECT_EQ(read.Get(i)->GetFileName(), "77_01_01");
            EXPECT_EQ(read.Get(i)->GetControlSum(), written.Get(i)->GetControlSum());
        }
        const CString copy = read.Get(0)->GetAttachments().at("Фамилия01")->FilePaths.at(0);
        EXPECT_EQ(QorTest::ReadBytes(copy.str()), "abc");
        // The folder holding the copied attachment is the loaded package's private folder.
        folder = fs::path(copy.str()).parent_path().string();
        // A copy of the package shares the forms and their files.
        TestPackage copyOfPackage;
        // Both `read` and its copy are destroyed when the block ends.
        copyOfPackage = read;
    }
    // The forms went with the package, and their private folder with them.
    EXPECT_FALSE(fs::exists(folder)) << folder;
}

TEST_F(PackageLoadTest, ConditionOutsideItsTableLeavesThePackagesCondition) {
    TestPackage written;
    Bind(written);
    // The header's Condition is set directly instead of through SetCondition.
    written.GetHeader().Condition = 15;
    CString error;
    ASSERT_EQ(written._SaveB2P(m_temp.Text("p.b2p"), &error), 1) << error.GetString();
    TestPackage read;
    Bind(read);
    // The value that a load from this file must not replace.
    read.SetCondition(12);
    ASSERT_EQ(read._LoadB2P(m_temp.Text("p.b2p"), m_sheet, &error), 1) << error.GetString();
    EXPECT_EQ(read.GetCondition(), 12);
    // The file has no forms, so none are added.
    EXPECT_EQ(read.Size(), 0u);
}

TEST_F(PackageLoadTest, FormThatCannotBeBoundStopsTheLoad) {
    TestPackage written;
    Bind(written);
    written.Add(Form("Иванов", "Иван", "1"));
    CString error;
    ASSERT_EQ(written._SaveB2P(m_temp.Text("p.b2p"), &error), 1) << error.GetString();
    // A package never given a scheme cannot bind the forms it reads.
    TestPackage unbound;  // no scheme
    EXPECT_EQ(unbound._LoadB2P(m_temp.Text("p.b2p"), m_sheet, &error), 0);
    // The loader's message comes first, with the form's own reason on the next line.
    EXPECT_EQ(error, "Ошибка инициализации бланка.\nНекорректный указатель на схему тестирования.");
}

TEST_F(PackageLoadTest, CsvPackageReadsBackInBothDelimiters) {
    // Both delimiters, each with and without a header line: four rounds, each with fresh packages.
    for (char delimiter : {';', '#'})
        for (int header : {0, 1}) {
            TestPackage written;
            Bind(written);
            written.InitFormatCSV(delimiter, header);
            written.Add(Form("Иванов", "Иван", "1"));
            // The surname holds both delimiters and quotes, so each round tests quoting.
            written.Add(Form("Пе;тр#ов \"П\"", "", "0"));
            CString error;
            ASSERT_EQ(written._SaveCSV(m_temp.Text("p.csv"), &error), 1) << error.GetString();
            TestPackage read;
            Bind(read);
            // No delimiter or header flag is passed; the load works both out from the file.
            ASSERT_EQ(read._LoadCSV(m_temp.Text("p.csv"), m_sheet, &error), 1)
                << error.GetString() << " " << delimiter << header;
            EXPECT_EQ(read.GetDelimeter(), delimiter);
            EXPECT_EQ(read.GetIsSaveHeader(), header);
            ASSERT_EQ(read.Size(), 2u);
            for (unsigned long i = 0; i < 2; ++i)
                for (long f = 0; f < 3; ++f)
                    EXPECT_EQ(read.Get(i)->GetValueAt(f), written.Get(i)->GetValueAt(f));
            // For a CSV load, a form's file name is the full path of the file, unlike a B2P load.
            EXPECT_EQ(read.Get(0)->GetFileName(), m_temp.Text("p.csv"));
        }
}

TEST_F(PackageLoadTest, CsvLinesAreDetectedAndRefusedWithTheirMessages) {
    // clang-format off
    const struct { const char* what; std::string text; int loaded; unsigned long forms; const char* error; } cases[] = {
        {"header in other case, LF",  "ФАМИЛИЯ;Имя;Отметка\nИванов;Иван;1\n",         1, 1, ""},
        {"blank lines and spaces",    "\r\n   \r\n  Иванов#Иван#1  \r\n\t\r\nА#Б#0\r\n", 1, 2, ""},
        {"last column missing later", "Иванов;Иван;1\nПетров;Пётр\n",                 1, 2, ""},
        {"last column missing first", "Иванов;Иван\n",                                0, 0,
         "Ошибка определения разделителя полей в строке."},
        {"one column too many",       "Иванов;Иван;1\nА;Б;0;лишнее\n",                0, 1,
         "Ошибка загрузки данных бланка.\nНеверное число разделителей в строке."},
        {"unclosed quote",            "Иванов;Иван;1\n\"А;Б;0\n",                     0, 1,
         "Ошибка загрузки данных бланка.\nНеверное число разделителей в строке."},
        {"no delimiter",              "Иванов,Иван,1\n",                              0, 0,
         "Ошибка определения разделителя полей в строке."},
        {"empty file",                "",                                             1, 0, ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Each case overwrites the same file.
        m_temp.Write("p.csv", c.text);
        // A fresh package per case, so forms loaded in one case do not count in the next.
        TestPackage read;
        Bind(read);
        CString error;
        EXPECT_EQ(read._LoadCSV(m_temp.Text("p.csv"), m_sheet, &error), c.loaded) << c.what;
        // Forms read before a bad line stay in the package. The delimiter comes from the first
        // line, which is why a short first line is refused while a short later line loads.
        EXPECT_EQ(read.Size(), c.forms) << c.what;
        // A successful load leaves the error empty.
        EXPECT_EQ(error, c.error) << c.what;
    }
    TestPackage read;
    Bind(read);
    CString error;
    // Only that a message is given is checked, not its text.
    EXPECT_EQ(read._LoadCSV(m_temp.Text("missing.csv"), m_sheet, &error), 0);
    EXPECT_FALSE(error.IsEmpty());
}

}  // namespace
}  // namespace PackageLoadTest
