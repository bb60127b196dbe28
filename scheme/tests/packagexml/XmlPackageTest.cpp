// XML package files: the document written, both page layouts read, control sums, attachments.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "CSheetValueArray.h"
#include "EnvGuard.h"
#include "StationSettings.h"
#include "TempDir.h"
#include "XmlPackage.h"
#include "XmlSchemeFixture.h"

namespace XmlPackageTest {
namespace {

using namespace QorDat::Internal;

// Reads the whole file in binary so it can be compared byte for byte with the golden file. A file
// that cannot be opened yields an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The fixture uses the package scheme, whose sheet of code 3 holds Фамилия, Д'Артаньян, the
// three-box Отметки, Отметка and Номер_изображения.
class XmlPackage : public ::testing::Test {
protected:
    void SetUp() override {
        scheme = QorTest::XmlPackage::MakeScheme();
        ASSERT_TRUE(scheme);
        sheet = QorTest::XmlPackage::SubjectSheet(*scheme);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(package.Init(scheme.get(), nullptr));
    }

    /// A form of the fixture sheet with the five values in sheet order.
    _smart_ptr_t<CSheetValue> Form(const char* surname, const char* musketeer, const char* boxes,
                                   const char* mark, const char* image) {
        _smart_ptr_t<CSheetValue> form(new CSheetValue);
        // EXPECT is used rather than ASSERT, so a form that fails to initialise is still returned
        // and the test goes on with it.
        EXPECT_TRUE(form->Init(scheme.get(), sheet, nullptr));
        // The values are in sheet order: surname, the Д'Артаньян field, Отметки boxes, Отметка and
        // the image number.
        const char* values[] = {surname, musketeer, boxes, mark, image};
        for (long i = 0; i < 5; ++i)
            form->SetValueAt(values[i], i);
        return form;
    }

    /// The package of the golden file: two forms and a blank one between them, an attachment.
    void FillGoldenPackage() {
        // The attachment file's bytes are "abc"; the saved output has to match the golden file,
        // which takes in the form with this attachment.
        dir.Write("scan.jpg", "abc");
        package.SetCondition(19);
        package.SetVersion("14.2.140.1");
        auto first = Form("Иванов", "Атос", "101", "1", "1");
        first->AddAttachment("Фамилия00", dir.Text("scan.jpg"));
        package.Add(first);
        // The blank form is marked blank, which keeps it out of the saved file, as the
        // load-by-name test shows.
        auto blank = Form("", "", "000", "0", "2");
        blank->SetIsBlank(1);
        package.Add(blank);
        package.Add(Form("Петров & Ко", "", "010", "0", "3"));
    }

    /// Loads a document given as 1251 text into the package.
    int LoadText(const std::string& text, CString* error) {
        // The XML declaration saying windows-1251 is put before the text, and the file is loaded
        // through the fixture sheet.
        dir.Write("load.xml", "<?xml version=\"1.0\" encoding=\"windows-1251\"?>" + text);
        return LoadXMLPackage(package, dir.Text("load.xml"), sheet, error);
    }

    QorTest::TempDir dir;
    QorTest::RegistryDirGuard registry{QorTest::StationRegistryFolder(dir)};
    _smart_ptr_t<SCHEME::CScheme> scheme;
    const SCHEME::CSubjectSheet* sheet = nullptr;
    CSheetValueArray package;
};

// Base32Unpadded leaves out the "=" padding of standard Base32, so "f" gives "MY" and "abc" gives
// "MFRGG".
TEST(XmlPackageBase32, KeepsOnlyTheCharactersThatCarryData) {
    // clang-format off
    const struct { std::string bytes, text; } cases[] = {
        {"", ""},
        {"f", "MY"},
        {"abc", "MFRGG"},
        {"fooba", "MZXW6YTB"},
        {"foobar", "MZXW6YTBOI"},
    };
    // clang-format on
    for (const auto& c : cases)
        EXPECT_EQ(Base32Unpadded(c.bytes), c.text) << c.bytes;
}

TEST_F(XmlPackage, SavedPackageMatchesTheGoldenFile) {
    // CalculateCRC is called with an empty CString before saving, so the file's control sums match
    // those in the golden file.
    FillGoldenPackage();
    package.CalculateCRC(CString());
    CString error;
    ASSERT_TRUE(SaveXMLPackage(package, dir.Text("package.xml"), &error)) << error;
    // The comparison is byte for byte, so any change in encoding, attribute order or whitespace
    // breaks this test.
    EXPECT_EQ(ReadBytes(dir.File("package.xml")),
              ReadBytes(QOR_TEST_DATA_DIR "/xml/package/package.xml"));
}

// By file name: the scheme finds the sheet, the control sums are brought up to date and the same
// document is written; read back by name, the header is filled from the name and the first form,
// and a file that cannot be read leaves the package as it was.
TEST_F(XmlPackage, SaveFileAndLoadFileByName) {
    if (QorTest::RanWithStationSettings(dir, "QorXmlPackageTest"))
        return;
    FillGoldenPackage();
    // The name's "-03" matches the fixture sheet code 3, which the loaded header reports as
    // PackageKind below.
    const CString path = dir.Text("77010140-03-1.xml");
    CString error;
    // SaveFile returns 1 and writes the golden document without an explicit CalculateCRC, so it
    // brings the sums up to date itself.
    ASSERT_EQ(package.SaveFile(path, &error), 1) << error;
    EXPECT_EQ(ReadBytes(dir.File("77010140-03-1.xml")),
              ReadBytes(QOR_TEST_DATA_DIR "/xml/package/package.xml"));
    EXPECT_EQ(package.GetFileType(), CSheetValueArray::FileXML);
    EXPECT_EQ(package.GetFilePath(), path);

    CSheetValueArray loaded;
    ASSERT_TRUE(loaded.Init(scheme.get(), nullptr));
    long index = -1;
    ASSERT_EQ(loaded.LoadFile(path, index, &error), 1) << error;
    ASSERT_EQ(loaded.Size(), 2u);  // the blank form is not written
    EXPECT_EQ(loaded.GetCondition(), 19);
    // The header's package name is the file name without the ".xml" extension.
    EXPECT_EQ(loaded.GetHeader().PackageName, "77010140-03-1");
    EXPECT_EQ(loaded.GetHeader().PackageKind, QorTest::XmlPackage::SheetCode);
    EXPECT_EQ(loaded.Get(1)->GetValueAt(0), "Петров & Ко");
    // Each loaded form takes the package name as its file name.
    EXPECT_EQ(loaded.Get(1)->GetFileName(), "77010140-03-1");

    // This page holds only Фамилия while the sheet needs five blocks, so the load must fail.
    dir.Write("77010140-03-2.xml",
              "<?xml version=\"1.0\" encoding=\"windows-1251\"?><batch condition=\"13\">"
              "<Page><Block BlockName=\"Фамилия\">Сидоров</Block></Page></batch>");
    EXPECT_EQ(loaded.LoadFile(dir.Text("77010140-03-2.xml"), index, &error), 0);
    EXPECT_EQ(error.Left(int(strlen("Ошибка загрузки файла\n"))), "Ошибка загрузки файла\n")
        << error;
    // The failed load keeps the earlier forms, condition, header and file path.
    ASSERT_EQ(loaded.Size(), 2u);
    EXPECT_EQ(loaded.Get(0)->GetValueAt(0), "Иванов");
    EXPECT_EQ(loaded.GetCondition(), 19);
    EXPECT_EQ(loaded.GetHeader().PackageName, "77010140-03-1");
    EXPECT_EQ(loaded.GetFilePath(), path);
}

// Saves and loads back a package with an attachment, then checks the loaded control sum against
// the one saved.
TEST_F(XmlPackage, SavedPackageLoadedBackVerifiesItsControlSum) {
    dir.Write("scan.jpg", "abc");
    package.SetCondition(13);
    auto form = Form("Иванов", "Портос", "110", "1", "1");
    form->AddAttachment("Фамилия00", dir.Text("scan.jpg"));
    package.Add(form);
    package.Add(Form("Сидоров", "Арамис", "001", "0", "2"));
    package.CalculateCRC(CString());
    CString error;
    ASSERT_TRUE(SaveXMLPackage(package, dir.Text("round.xml"), &error)) << error;

    CSheetValueArray loaded;
    ASSERT_TRUE(loaded.Init(scheme.get(), nullptr));
    ASSERT_TRUE(LoadXMLPackage(loaded, dir.Text("round.xml"), sheet, &error)) << error;
    ASSERT_EQ(loaded.Size(), 2u);
    EXPECT_EQ(loaded.GetCondition(), 13);
    // The sum read from the file equals the sum the saved package computes from its forms, so
    // CRCIsOk holds.
    EXPECT_EQ(loaded.CRC(), package.RealCRC());
    EXPECT_TRUE(loaded.CRCIsOk());
    EXPECT_EQ(loaded.Get(0)->GetControlSum(), package.Get(0)->GetControlSum());
    // All five field values are read back for each form.
    EXPECT_EQ(loaded.Get(0)->GetFieldValues().GetSize(), 5);
    for (long i = 0; i < 5; ++i)
        EXPECT_EQ(loaded.Get(1)->GetValueAt(i), package.Get(1)->GetValueAt(i)) << i;
    // Attachments travel in the file but are not read back.
    EXPECT_TRUE(loaded.Get(0)->GetAttachments().empty());
}

// Only the non-blank form is written. The saved sum must leave out the blank one, or the one-form
// package loaded back would fail its check.
TEST_F(XmlPackage, BlankFormsLeftOutOfTheFileAreLeftOutOfItsSum) {
    package.Add(Form("Иванов", "Портос", "110", "1", "1"));
    auto blank = Form("Петров", "Атос", "011", "1", "2");
    blank->SetIsBlank(1);
    package.Add(blank);
    package.CalculateCRC(CString());
    CString error;
    ASSERT_TRUE(SaveXMLPackage(package, dir.Text("blank.xml"), &error)) << error;

    CSheetValueArray loaded;
    ASSERT_TRUE(loaded.Init(scheme.get(), nullptr));
    ASSERT_TRUE(LoadXMLPackage(loaded, dir.Text("blank.xml"), sheet, &error)) << error;
    ASSERT_EQ(loaded.Size(), 1u);
    EXPECT_TRUE(loaded.CRCIsOk()) << loaded.CRC().GetString();
}

TEST_F(XmlPackage, PagesReadInBothLayouts) {
    // clang-format off
    const struct { const char* name; std::string page; const char* values[5]; } cases[] = {
        {"the last of two blocks of one name wins",
         "<Block BlockName=\"Фамилия\">Первый</Block><Block BlockName=\"Фамилия\">Второй</Block>"
         "<Block BlockName=\"Д'Артаньян\">Гасконец</Block><Block BlockName=\"Отметки\">101</Block>"
         "<Block BlockName=\"Отметка\">1</Block><Block BlockName=\"Номер_изображения\">7</Block>",
         {"Второй", "Гасконец", "101", "1", "7"}},
        {"the older layout serves each element once",
         "<block blockName=\"Номер_изображения\">4</block><block blockName=\"Отметка\"></block>"
         "<block blockName=\"Отметки\">1</block><block blockName=\"Д'Артаньян\">Д'Артаньян</block>"
         "<block blockName=\"Фамилия\">Иванов</block>",
         {"Иванов", "Д'Артаньян", "100", "0", "4"}},
        {"short box values are padded, an empty single mark reads 0",
         "<Block BlockName=\"Фамилия\"/><Block BlockName=\"Д'Артаньян\"/>"
         "<Block BlockName=\"Отметки\"/><Block BlockName=\"Отметка\"/>"
         "<Block BlockName=\"Номер_изображения\"/>",
         {"", "", "000", "0", ""}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The package is reset by assigning a fresh array and is then re-initialised, since the
        // copy leaves it without a scheme.
        CSheetValueArray fresh;
        package = fresh;
        ASSERT_TRUE(package.Init(scheme.get(), nullptr));
        CString error;
        // The page's CRC attribute "AB" becomes the form's control sum.
        ASSERT_TRUE(LoadText("<batch condition=\"19\" version=\"14.2.140.1\"><Page CRC=\"AB\">" +
                                 c.page + "</Page></batch>",
                             &error))
            << error;
        ASSERT_EQ(package.Size(), 1u);
        for (long i = 0; i < 5; ++i)
            EXPECT_EQ(package.Get(0)->GetValueAt(i), c.values[i]) << i;
        EXPECT_EQ(package.Get(0)->GetControlSum(), "AB");
    }
}

TEST_F(XmlPackage, RootAttributes) {
    CString error;
    package.SetCondition(19);
    // With only crc on the root, the condition set before stays 19 and the version falls back to
    // 2.0.0.0. The sum is taken in upper case, so "abc" reads as "ABC".
    ASSERT_TRUE(LoadText("<batch crc=\"abc\"/>", &error)) << error;
    EXPECT_EQ(package.GetCondition(), 19);
    EXPECT_EQ(package.CRC(), "ABC");
    EXPECT_EQ(package.GetVersion().ToShortString(), "2.0.0.0");
    // A code outside the conditions table is taken all the same.
    ASSERT_TRUE(LoadText("<batch condition=\"15\" version=\"14.0.3.1\"/>", &error)) << error;
    EXPECT_EQ(package.GetCondition(), 15);
    EXPECT_EQ(package.GetVersion().ToShortString(), "14.0.3.1");
    // A root without pages gives a package of no forms.
    EXPECT_EQ(package.Size(), 0u);
}

TEST_F(XmlPackage, BadDocumentsFailAndLeaveThePackageAsItWas) {
    // clang-format off
    const struct { const char* name; std::string text; const char* message; } cases[] = {
        {"not XML", "<batch", "Ошибка загрузки XML документа.\n"},
        {"a field without its block",
         "<batch condition=\"13\"><Page><Block BlockName=\"Фамилия\">А</Block></Page></batch>",
         "Ошибка загрузки данных бланка.\nНе найден тег 'Block[@BlockName='Д'Артаньян']'."},
        {"a page without children", "<batch condition=\"13\"><Page/></batch>",
         "Ошибка загрузки данных бланка.\nНе найден тег 'Block[@BlockName='Фамилия']'."},
    };
    // clang-format on
    package.SetCondition(19);
    package.Add(Form("Иванов", "", "000", "0", "1"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CString error;
        EXPECT_FALSE(LoadText(c.text, &error));
        // Only a prefix is compared, since a message may go on past the expected text.
        EXPECT_EQ(error.Left(int(strlen(c.message))), c.message) << error;
        EXPECT_EQ(package.Size(), 1u);
        EXPECT_EQ(package.GetCondition(), 19);
    }
}

TEST_F(XmlPackage, SaveOfAMissingAttachmentFailsWithoutAFile) {
    auto form = Form("Иванов", "", "000", "0", "1");
    // The attachment path names a file that was never written.
    form->AddAttachment("Фамилия00", dir.Text("gone.jpg"));
    package.Add(form);
    CString error;
    EXPECT_FALSE(SaveXMLPackage(package, dir.Text("out.xml"), &error));
    // 26 is the length of the expected message, counting one byte per character in the single-byte
    // encoding.
    EXPECT_EQ(error.Left(26), "Ошибка сохранения бланка.\n");
    // A failed save leaves no output file.
    EXPECT_FALSE(std::filesystem::exists(dir.File("out.xml")));
}

}  // namespace
}  // namespace XmlPackageTest
