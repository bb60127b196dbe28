// Essay archives: participants from "metadata.json" become rows of essay forms, their images
// attachments from a private folder; hostile archives are refused without a file outside it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "CSheetValueArray.h"
#include "CodePage.h"
#include "EssayArchive.h"
#include "EnvGuard.h"
#include "EssaySchemeFixture.h"
#include "StoredZip.h"
#include "TempDir.h"

namespace EssayArchiveTest {
namespace {

using namespace QorDat::Internal;

/// One participant object; `extra` goes in as it stands (UTF-8 JSON).
std::string Participant(int n, const std::string& images, const std::string& theme = "5",
                        const std::string& birth = "2010-03-07") {
    // StationCode is 1000 + n and Surname is "S" + n. `theme` goes in unquoted, so callers can
    // pass a number, a quoted string or blanks.
    return "{\"Id\":\"id" + std::to_string(n) + "\",\"StationCode\":" + std::to_string(1000 + n) +
           ",\"StationName\":\"School\",\"Surname\":\"S" + std::to_string(n) +
           "\",\"Name\":\"N\",\"SecondName\":\"P\",\"ScanningDate\":\"01.06.2026\",\"Class\":"
           "\"11\",\"BirthDate\":\"" +
           birth + "\",\"ThemeNumber\":" + theme + ",\"Images\":" + images + "}";
}

// `count` participants numbered from 0, each with the single image "a.jpg". The separator is put
// only between objects.
std::string Participants(int count) {
    std::string text = "[";
    for (int n = 0; n < count; ++n)
        text += (n ? ",\n" : "") + Participant(n, "[{\"FileName\":\"a.jpg\",\"Md5Hash\":\"x\"}]");
    return text + "]";
}

class EssayArchive : public ::testing::Test {
protected:
    // Tests also call SetUp again to start over with a new scheme and a bound package. The
    // department and codes set here are what the loader takes its form values from.
    void SetUp() override {
        scheme = QorTest::Essay::MakeScheme();
        ASSERT_TRUE(scheme);
        sheet = QorTest::Essay::SubjectSheet(*scheme);
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(package.Init(scheme.get(), nullptr));
        package.SetDepartment(
            scheme->GetDepartments()->GetByCode(QorTest::Demo::DepartmentCode).get());
        package.GetHeader().TestTypeCode = QorTest::Demo::UnifiedTestTypeCode;
        package.GetHeader().SubjectCode = QorTest::Demo::RussianSubjectCode;
    }

    // The metadata goes into the archive after the images, and `files` is taken by value so the
    // default list can be extended. In these tests the result is the package's form count after
    // the load, and 0 when the load is refused.
    int Load(const std::string& metadata,
             std::vector<std::pair<std::string, std::string>> files = {{"a.jpg", "img"}},
             CString* error = nullptr) {
        files.emplace_back("metadata.json", metadata);
        dir.Write("ESSAY_77_01.zip", QorTest::StoredZip(files));
        return LoadEssayArchive(package, dir.Text("ESSAY_77_01.zip"), sheet, formIndex, error);
    }

    // Reads row `row` of the first field of kind `kind` in form `form`.
    CString Row(long form, const char* kind, long row) {
        CString value;
        package.Get((unsigned long)form)->GetFieldValueByType(kind, row, value);
        return value;
    }

    QorTest::TempDir dir;
    _smart_ptr_t<SCHEME::CScheme> scheme;
    const SCHEME::CSubjectSheet* sheet = nullptr;
    CSheetValueArray package;
    // The loader moves this to the last form it filled, and leaves it alone when it refuses an
    // archive.
    long formIndex = -1;
};

TEST_F(EssayArchive, ThirtyOneParticipantsFillAFormAndTheNextStartsAnother) {
    // clang-format off
    const struct { int participants; unsigned forms; long lastRows; } cases[] = {
        {31, 1, 31},
        {32, 2, 1},
        {62, 2, 31},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.participants);
        // Replaces the package with an empty one before SetUp binds it again.
        CSheetValueArray fresh;
        package = fresh;
        SetUp();
        CString error;
        // 31 participants fit one form and a 32nd starts a second, so 62 fill two forms.
        ASSERT_EQ(Load(Participants(c.participants), {{"a.jpg", "img"}}, &error), int(c.forms))
            << error;
        EXPECT_EQ(formIndex, long(c.forms) - 1);
        const long last = long(c.forms) - 1;
        // Rows are numbered from 1 again in each form: with 32 participants, row 0 of the second
        // form holds "1".
        EXPECT_EQ(Row(last, "Порядковый_номер", c.lastRows - 1), std::to_string(c.lastRows));
        // Participants are numbered from 0, so the last surname is S plus count minus 1.
        EXPECT_EQ(Row(last, "Фамилия", c.lastRows - 1), "S" + std::to_string(c.participants - 1));
        // A full form carries one attachment for each of its 31 rows.
        EXPECT_EQ(package.Get(0)->GetAttachments().size(), 31u);
        // A single unpacking folder holds the whole archive, however many forms it fills.
        EXPECT_EQ(package.GetTemporaryFolders().size(), 1u);
        package.ClearTemporaryFolder(nullptr);
    }
}

TEST_F(EssayArchive, ParticipantValues) {
    package.Add(_smart_ptr_t<CSheetValue>(new CSheetValue));
    package.Add(_smart_ptr_t<CSheetValue>(new CSheetValue));
    // Participant 0 has two images; participant 1 has no images, a string theme and an empty birth
    // date; participant 2 has a blank theme.
    const std::string metadata =
        "[" + Participant(0, "[{\"FileName\":\"a.jpg\"},{\"FileName\":\"b.jpg\"}]") + "," +
        Participant(1, "[]", "\"5\"", "") + "," + Participant(2, "[]", "\"  \"") + "]";
    CString error;
    // The two forms added above plus the one new form.
    ASSERT_EQ(Load(metadata, {{"a.jpg", "1"}, {"b.jpg", "2"}}, &error), 3) << error;
    EXPECT_EQ(formIndex, 2);
    const CSheetValue& form = *package.Get(2);
    CString value;
    // Both here and in LoadFileTakesTheEssayLayoutAndHeaderByName, the third form of the package
    // reads "3".
    EXPECT_EQ(form.GetValueByName("Номер_изображения", 1), "3");
    EXPECT_EQ(form.GetValueByName("Код_предмета", 1), "1");
    EXPECT_EQ(form.GetValueByName("Регион", 1), "77");
    EXPECT_EQ(form.GetValueByName("Название_региона", 1), QorTest::Demo::RegionName);
    // 1000 is the StationCode of participant 0; the 1001 and 1002 of the later participants do not
    // replace it.
    EXPECT_EQ(form.GetValueByName("Код_ОУ", 1), "1000");
    // "2010-03-07" is written day first: "07.03.2010".
    EXPECT_EQ(Row(2, "Дата_рождения", 0), "07.03.2010");
    // An empty birth date leaves only the dots of the pattern.
    EXPECT_EQ(Row(2, "Дата_рождения", 1), "..");
    EXPECT_EQ(Row(2, "Номер_темы", 0), "5");
    EXPECT_EQ(Row(2, "Номер_темы", 1), "5");
    // The number 5 and the string "5" both give "5", while the blank string gives "-1".
    EXPECT_EQ(Row(2, "Номер_темы", 2), "-1");
    EXPECT_EQ(Row(2, "Перечень_изображений", 0), "a.jpg;b.jpg");
    // Row 0's images are all kept under one key, the kind name with occurrence 00.
    ASSERT_EQ(form.GetAttachments().count("Фамилия00"), 1u);
    EXPECT_EQ(form.GetAttachments().at("Фамилия00")->FilePaths.size(), 2u);
    // The images are there for a later save to take.
    EXPECT_TRUE(std::filesystem::exists(
        CodePage::Cp1251ToUtf8(form.GetAttachments().at("Фамилия00")->FilePaths[1].str())));
    package.ClearTemporaryFolder(nullptr);
}

TEST_F(EssayArchive, RefusedArchivesLeaveThePackageAndNoFiles) {
    // clang-format off
    const struct {
        const char* name;
        std::string metadata;
        std::vector<std::pair<std::string, std::string>> files;
        const char* message;
    } cases[] = {
        {"an empty list", "[]", {}, "Файл метаданных пуст!"},
        {"bad JSON", "[{\"Id\":", {}, "[json.exception.parse_error"},
        {"a missing key", "[{\"Id\":\"1\"}]", {}, "[json.exception.out_of_range"},
        {"a file name climbing out", "[" + Participant(0, "[{\"FileName\":\"../a.jpg\"}]") + "]",
         {{"a.jpg", "x"}}, "Участник №1: недопустимое имя файла изображения '../a.jpg'."},
        {"an image without a file name", "[" + Participant(0, "[{\"Md5Hash\":\"x\"}]") + "]", {},
         "Участник №1: недопустимое имя файла изображения ''."},
        {"an entry escaping the folder", Participants(1), {{"../escaped.jpg", "x"}},
         "Ошибка распаковки архива: архив содержит недопустимые записи"},
    };
    // clang-format on
    package.Add(_smart_ptr_t<CSheetValue>(new CSheetValue));
    // The unpacking folders are made under a temporary folder of this test alone.
    std::filesystem::create_directories(dir.Path() / "tmp");
    // For the rest of the test the unpacking folders are made under dir/tmp, so the last check can
    // see that none are left.
    const QorTest::EnvGuard temporary("TMPDIR", dir.File("tmp"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CString error;
        // Preset, to see that a refused load leaves it alone.
        formIndex = 7;
        EXPECT_EQ(Load(c.metadata, c.files, &error), 0);
        // Only the start is compared, since the messages from the JSON parser go on with details.
        EXPECT_EQ(error.Left(int(strlen(c.message))), c.message) << error;
        EXPECT_EQ(package.Size(), 1u);
        EXPECT_EQ(formIndex, 7);
        EXPECT_TRUE(package.GetTemporaryFolders().empty());
        // No file from the climbing entry appears beside the test folder.
        EXPECT_FALSE(std::filesystem::exists(dir.Path().parent_path() / "escaped.jpg"));
    }
    // Every unpacking folder made by the refused loads has been removed.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "tmp"));
}

TEST_F(EssayArchive, MissingDepartmentOrNameFails) {
    CString error;
    package.SetDepartment(nullptr);
    // Without a department the load is refused with its own message.
    EXPECT_EQ(Load(Participants(1), {{"a.jpg", "img"}}, &error), 0);
    EXPECT_EQ(error, "Не задан пункт обработки для архива эссе.");
    dir.Write("plain.zip", "");
    error.Empty();
    // "plain.zip" is empty and not named like the essay archives; it is refused with 0 and no
    // message.
    EXPECT_EQ(LoadEssayArchive(package, dir.Text("plain.zip"), sheet, formIndex, &error), 0);
    EXPECT_EQ(error, "");
}

TEST_F(EssayArchive, UnpackedFolderGoesWhenNoPackageHoldsItAnyMore) {
    std::filesystem::create_directories(dir.Path() / "tmp");
    const QorTest::EnvGuard temporary("TMPDIR", dir.File("tmp"));
    // The path of the first recorded folder, converted from CP1251 for the file system.
    auto unpacked = [&] {
        return std::filesystem::path(
            CodePage::Cp1251ToUtf8(package.GetTemporaryFolders().begin()->second.str()));
    };
    CString error;

    // Emptied: the folder goes with its entry; an entry the package did not make stays.
    ASSERT_EQ(Load(Participants(1), {{"a.jpg", "img"}}, &error), 1) << error;
    std::filesystem::path folder = unpacked();
    package.GetTemporaryFolders()[5] = "/elsewhere";
    ASSERT_TRUE(std::filesystem::exists(folder / "a.jpg"));
    {
        // A copy shares the folder: it stays while the copy holds it.
        CSheetValueArray copy(package);
        package.DeInit();
        // DeInit leaves the folder alone while the copy still holds it.
        EXPECT_TRUE(std::filesystem::exists(folder / "a.jpg"));
        // The entry under key 5, which the package did not make, stays in the list.
        EXPECT_EQ(package.GetTemporaryFolders().size(), 1u);
        EXPECT_EQ(package.GetTemporaryFolders().count(5), 1u);
    }
    // When the last package holding the folder is gone, the folder goes too.
    EXPECT_FALSE(std::filesystem::exists(folder));

    // Closed: the package's end removes it.
    SetUp();
    package.GetTemporaryFolders().clear();
    {
        // A second package, destroyed at the end of this block without a DeInit.
        CSheetValueArray closing;
        ASSERT_TRUE(closing.Init(scheme.get(), nullptr));
        closing.SetDepartment(package.GetDepartment());
        // The header is copied so the load sees the same codes as the fixture's package.
        closing.GetHeader() = package.GetHeader();
        dir.Write("ESSAY_77_02.zip",
                  QorTest::StoredZip({{"a.jpg", "img"}, {"metadata.json", Participants(1)}}));
        ASSERT_EQ(LoadEssayArchive(closing, dir.Text("ESSAY_77_02.zip"), sheet, formIndex, &error),
                  1)
            << error;
        folder = CodePage::Cp1251ToUtf8(closing.GetTemporaryFolders().begin()->second.str());
        EXPECT_TRUE(std::filesystem::exists(folder));
    }
    // Destroying the package removes its unpacking folder.
    EXPECT_FALSE(std::filesystem::exists(folder));

    // Loading again into an emptied package records the new folder under the same key and
    // lets the old one go.
    ASSERT_EQ(Load(Participants(1), {{"a.jpg", "img"}}, &error), 1) << error;
    // The folder of the load just before Clear.
    folder = unpacked();
    package.Clear();
    // The new folder is recorded under the key the cleared package had, and the old folder is
    // removed.
    ASSERT_EQ(Load(Participants(1), {{"a.jpg", "img"}}, &error), 1) << error;
    EXPECT_FALSE(std::filesystem::exists(folder));
    EXPECT_TRUE(std::filesystem::exists(unpacked()));
    package.DeInit();
    // After DeInit no unpacking folder is left.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "tmp"));
}

TEST_F(EssayArchive, LoadFileTakesTheEssayLayoutAndHeaderByName) {
    _smart_ptr_t<CSheetValue> earlier(new CSheetValue);
    package.Add(earlier);
    package.GetHeader().PackageName = "прежний";
    dir.Write("ESSAY_77_01.zip",
              QorTest::StoredZip({{"a.jpg", "img"}, {"metadata.json", Participants(32)}}));
    CString error;
    // With 0, the load keeps the earlier form and adds after it.
    formIndex = 0;
    // LoadFile returns 1 on success, not a form count.
    ASSERT_EQ(package.LoadFile(dir.Text("ESSAY_77_01.zip"), formIndex, &error), 1) << error;
    // The earlier form plus two forms for 32 participants.
    ASSERT_EQ(package.Size(), 3u);
    EXPECT_EQ(package.Get(0).get(), earlier.get());
    EXPECT_EQ(formIndex, 2);
    EXPECT_EQ(package.GetFileType(), CSheetValueArray::FileZIP);
    EXPECT_EQ(package.GetFilePath(), dir.Text("ESSAY_77_01.zip"));
    const package_header_t& header = package.GetHeader();
    // The essay scheme's codes and the demo region and department replace the header's values,
    // while the package name set above stays.
    EXPECT_EQ(header.TestTypeCode, QorTest::Essay::TestTypeCode);
    EXPECT_EQ(header.SubjectCode, QorTest::Essay::SubjectCode);
    EXPECT_EQ(header.PackageKind, QorTest::Essay::SheetCode);
    EXPECT_EQ(header.RegionCode, QorTest::Demo::RegionCode);
    EXPECT_EQ(header.DepartmentCode, QorTest::Demo::DepartmentCode);
    EXPECT_EQ(header.LibraryVersion, 202601);
    EXPECT_EQ(header.PackageName, "прежний");
    for (unsigned long i = 0; i < package.Size(); ++i)
        EXPECT_EQ(package.Get(i)->GetFileName(), "ESSAY_77_01") << i;
    EXPECT_EQ(package.Get(1)->GetValueByName("Код_предмета", 1), "1");
    EXPECT_EQ(package.Get(2)->GetValueByName("Номер_изображения", 1), "3");
    package.DeInit();
}

TEST_F(EssayArchive, FailedLoadFileLeavesThePackageAndFreshLoadsLetOldFoldersGo) {
    std::filesystem::create_directories(dir.Path() / "tmp");
    const QorTest::EnvGuard temporary("TMPDIR", dir.File("tmp"));
    // Writes an archive with one image and the given metadata, and returns its path.
    auto archive = [&](const char* name, const std::string& metadata) {
        dir.Write(name, QorTest::StoredZip({{"a.jpg", "img"}, {"metadata.json", metadata}}));
        return dir.Text(name);
    };
    const _smart_ptr_t<CSheetValue> form(new CSheetValue);
    package.Add(form);
    CString error;
    long index = 0;
    // The new form goes after the one already there.
    ASSERT_EQ(package.LoadFile(archive("ESSAY_1.zip", Participants(1)), index, &error), 1) << error;
    const std::map<LONG, CString> folders = package.GetTemporaryFolders();
    ASSERT_EQ(folders.size(), 1u);
    // Key 1 here, with one form already in the package; after the fresh load below the key is 0.
    ASSERT_EQ(folders.begin()->first, 1);
    const std::filesystem::path first = CodePage::Cp1251ToUtf8(folders.begin()->second.str());

    // Bad JSON: the reason under the loader's message, and nothing changed or left behind.
    index = -1;
    EXPECT_EQ(package.LoadFile(archive("ESSAY_2.zip", "[{\"Id\":"), index, &error), 0);
    // The loader's message leads and the JSON parser's reason follows on the next line.
    EXPECT_EQ(error.Left(int(strlen("Ошибка загрузки файла\n[json.exception.parse_error"))),
              "Ошибка загрузки файла\n[json.exception.parse_error")
        << error;
    // The earlier form plus the one from ESSAY_1.zip; nothing from the refused archive.
    ASSERT_EQ(package.Size(), 2u);
    EXPECT_EQ(package.Get(0).get(), form.get());
    EXPECT_EQ(package.GetTemporaryFolders(), folders);
    EXPECT_EQ(package.GetFilePath(), dir.Text("ESSAY_1.zip"));
    EXPECT_EQ(index, -1);
    EXPECT_TRUE(std::filesystem::exists(first / "a.jpg"));
    // Only ESSAY_1's folder is in tmp; the folder unpacked for the bad archive was removed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path() / "tmp"),
                            std::filesystem::directory_iterator()),
              1);

    // A fresh load replaces the forms, and the folder of the old ones goes.
    index = -1;
    // With index -1 the load starts the package afresh, where 0 above kept the earlier form.
    ASSERT_EQ(package.LoadFile(archive("ESSAY_3.zip", Participants(2)), index, &error), 1) << error;
    // The folder of the replaced forms is removed.
    EXPECT_FALSE(std::filesystem::exists(first));
    ASSERT_EQ(package.GetTemporaryFolders().size(), 1u);
    EXPECT_EQ(package.GetTemporaryFolders().begin()->first, 0);
    EXPECT_TRUE(std::filesystem::exists(
        CodePage::Cp1251ToUtf8(package.GetTemporaryFolders().begin()->second.str())));
    package.DeInit();
    // DeInit removes the last unpacking folder.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path() / "tmp"));
}

}  // namespace
}  // namespace EssayArchiveTest
