// A package filled from the recognition application's open batch, through the recording double
// of the application: one form per page, the partial block, blank pages, and failures that leave
// the package as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "CSheetValueArray.h"
#include "DemoScheme.h"
#include "EnvGuard.h"
#include "ProgressRecorder.h"
#include "StationSettings.h"
#include "TempDir.h"
#include "VantisDouble.h"
#include "VariantArray.h"
#include "XmlSchemeFixture.h"

namespace RecognitionBatchTest {
namespace {

// Department 7701, the Russian language (01) of the unified exam (4), sheet 05: the recognition
// form of the fixture.
const char kBatchName[] = "77010140-05-1";

// SHA-1 of "abc".
const char kAbcDigest[] = "A9993E364706816ABA3E25717850C26C9CD0D89D";

// The placeholder image and text paths come from the page number, so page 11 gets
// "/nowhere/11.tif" and "/nowhere/11.txt". Any other PageData members keep their defaults.
VantisTest::PageData Page(long number, const char* block,
                          std::vector<std::pair<CString, CString>> fields) {
    VantisTest::PageData page;
    page.number = number;
    page.blockTemplateName = block;
    page.imageFileName.Format("/nowhere/%ld.tif", number);
    page.textFileName.Format("/nowhere/%ld.txt", number);
    page.fields = std::move(fields);
    return page;
}

// Every field of the form: Фамилия, B01 (the Latin letter for kind Б), Б02, the boxes of
// Отметки one by one (1, 0, 7 reads as 101) and Отметка.
std::vector<std::pair<CString, CString>> FullPage(const char* surname) {
    return {{"Фамилия", surname}, {"B01", "1"},      {"Б02", "1"},    {"Отметки1", "1"},
            {"Отметки2", "0"},    {"Отметки3", "7"}, {"Отметка", "1"}};
}

// Each test gets its own temporary folder with the station registry folder pointed into it. It
// also gets a recognition scheme and a package initialised on that scheme.
class RecognitionBatch : public ::testing::Test {
protected:
    void SetUp() override {
        scheme = QorTest::XmlPackage::MakeRecognitionScheme();
        ASSERT_TRUE(scheme);
        ASSERT_TRUE(package.Init(scheme.get(), nullptr));
    }

    // A test returns at once when this reports true, so its checks run only when
    // RanWithStationSettings returns false.
    bool Relocated() { return QorTest::RanWithStationSettings(folder, "QorRecognitionBatchTest"); }

    // Reads the five sheet values of the form at index `form`, in sheet order.
    std::vector<CString> Values(unsigned long form) {
        std::vector<CString> values;
        for (long i = 0; i < 5; ++i)
            values.push_back(package.Get(form)->GetValueAt(i));
        return values;
    }

    QorTest::TempDir folder{"qor-recognition"};
    QorTest::RegistryDirGuard registry{QorTest::StationRegistryFolder(folder)};
    _smart_ptr_t<SCHEME::CScheme> scheme;
    CSheetValueArray package;
};

TEST_F(RecognitionBatch, EachPageBecomesAForm) {
    if (Relocated())
        return;
    // The image holds "abc", so the first form's control sum is expected to be kAbcDigest.
    folder.Write("1.tif", "abc");
    VantisTest::PageData answers = Page(11, "Бланк ответов", FullPage("Иванов"));
    // This replaces the placeholder path with the real file, because only a readable image gives a
    // control sum.
    answers.imageFileName = folder.Text("1.tif");
    // The partial block lacks Фамилия and Отметки: they keep their first values.
    VantisTest::PageData partial =
        Page(12, "Бланк записи", {{"Б01", "0"}, {"Б02", "1"}, {"Отметка", "0"}});
    // With no image, the partial page's form gets an empty control sum, as checked below.
    partial.hasImage = FALSE;
    // A page with no block name and no text becomes a blank form with an empty image path.
    VantisTest::PageData empty = Page(13, "", {});
    empty.hasText = FALSE;
    VantisTest::VantisDouble application({answers, partial, empty});
    package.GetSheetSwitches()["Старый блок"] = 0;

    QorTest::ProgressRecorder progress;
    CString error;
    // LoadFR returns 1 on success and 0 on failure, and a failure message goes into error.
    ASSERT_EQ(package.LoadFR(kBatchName, &application.BatchDocument(), &progress, &error), 1)
        << error;

    ASSERT_EQ(package.Size(), 3u);
    EXPECT_EQ(Values(0), (std::vector<CString>{"Иванов", "1", "1", "101", "1"}));
    EXPECT_EQ(package.Get(0)->GetControlSum(), kAbcDigest);
    EXPECT_EQ(package.Get(0)->GetImageFilePath(), answers.imageFileName);
    EXPECT_EQ(package.Get(0)->GetTextFilePath(), "/nowhere/11.txt");
    EXPECT_EQ(package.Get(0)->GetTemplateBlockName(), "Бланк ответов");
    EXPECT_FALSE(package.Get(0)->IsPartialLoaded());

    // The partial block has no Фамилия or Отметки, so they keep their first values: an empty
    // surname and "000". Б01 and Б02 are read as given.
    EXPECT_EQ(Values(1), (std::vector<CString>{"", "0", "1", "000", "0"}));
    EXPECT_TRUE(package.Get(1)->IsPartialLoaded());
    EXPECT_EQ(package.Get(1)->FieldEnabled("Фамилия", 1), 0);
    EXPECT_EQ(package.Get(1)->GetSkippedRules().size(), 1u);
    EXPECT_EQ(package.Get(1)->GetControlSum(), "");

    EXPECT_EQ(package.Get(2)->GetIsBlank(), 1);
    EXPECT_EQ(package.Get(2)->GetImageFilePath(), "");
    for (unsigned long i = 0; i < package.Size(); ++i)
        EXPECT_EQ(package.Get(i)->GetFileName(), kBatchName);
    // The "Старый блок" entry set before the load is gone. The switches hold each block template
    // that was read, with 1 for the full answer block and 0 for the partial block.
    EXPECT_EQ(package.GetSheetSwitches(),
              (std::map<CString, LONG>{{"Бланк ответов", 1}, {"Бланк записи", 0}}));

    // The progress range is set to the page count 3 once, and the position is then moved to 1, 2
    // and 3 as each page loads.
    EXPECT_EQ(progress.lines, (std::vector<CString>{"title Загрузка данных...", "range 3 -1",
                                                    "text Загружается 1 из 3", "range -1 1",
                                                    "text Загружается 2 из 3", "range -1 2",
                                                    "text Загружается 3 из 3", "range -1 3"}));
    // Each page with text is opened as (number, 0, 1, 0) and closed again.
    std::vector<CString> opened;
    // Only OpenPage calls are collected, as the page number followed by three flags converted to 0
    // or 1.
    for (const DispatchCall& call : application.Log())
        if (call.name == "OpenPage") {
            CString text;
            text.Format("%d,%d,%d,%d", int(call.args.at(0).GetI4()),
                        int(call.args.at(1).GetBool() != 0), int(call.args.at(2).GetBool() != 0),
                        int(call.args.at(3).GetBool() != 0));
            opened.push_back(text);
        }
    // The blank page has no text and is never opened, so only pages 11 and 12 appear.
    EXPECT_EQ(opened, (std::vector<CString>{"11,0,1,0", "12,0,1,0"}));
    // After the load, the double reports no page open.
    EXPECT_EQ(application.OpenPage(), -1);
    // Every dispatch object that the double handed out must have been released by the loader.
    EXPECT_TRUE(application.AllReleased());
}

TEST_F(RecognitionBatch, FailuresLeaveThePackageAsItWas) {
    if (Relocated())
        return;
    // clang-format off
    const struct {
        const char* name;
        const char* batchName;
        std::vector<VantisTest::PageData> pages;
        void (*setUp)(VantisTest::VantisDouble&);
        const char* error;
        // pagesRead says whether the load reached the batch's page list: false for the two name
        // checks, true for the failures found while reading pages.
        bool pagesRead;
    } cases[] = {
        {"a name the scheme cannot read", "77990140-05-1", {Page(1, "Бланк ответов", FullPage("А"))},
         nullptr, "[Загрузка д-та Lectivo]: некорректное название пакета Lectivo.\n", false},
        {"a name without a sheet of the subject", "77010140-09-1",
         {Page(1, "Бланк ответов", FullPage("А"))}, nullptr, "[Загрузка д-та Lectivo]", false},
        {"a field missing outside the partial block", kBatchName,
         {Page(1, "Бланк ответов", FullPage("А")), Page(2, "Бланк ответов", {{"B01", "1"}})},
         nullptr, "Ошибка загрузки бланка.\n", true},
        {"name and value arrays of different length", kBatchName,
         {Page(1, "Бланк ответов", FullPage("А"))},
         [](VantisTest::VantisDouble& application) {
             // The double's GetFieldsAndValues is replaced so that the name and value arrays it
             // hands back differ in length.
             application.TextDocument().On(
                 "GetFieldsAndValues", DISPATCH_METHOD,
                 [](const std::vector<Variant>& args, Variant*, EXCEPINFO*) {
                     *args[0].GetByRefVariant() = Variant(VariantArray(VT_BSTR, 0, 2));
                     *args[1].GetByRefVariant() = Variant(VariantArray(VT_BSTR, 0, 1));
                     return static_cast<HRESULT>(S_OK);
                 });
         },
         "Ошибка получения значений полей.", true},
        {"the application failing on a page", kBatchName,
         {Page(1, "Бланк ответов", FullPage("А")), Page(7, "Бланк ответов", FullPage("Б"))},
         [](VantisTest::VantisDouble& application) {
             // The double's page at index 1 is the second page, number 7, so the error names page
             // №7 and carries the double's text "занято".
             application.Page(1).Fails("ImageFileName", DISPATCH_PROPERTYGET, E_FAIL, "занято");
         },
         "Ошибка открытия страницы №7\nзанято", true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp is called again so each case starts from a new scheme and a re-initialised package
        // before the old form is added.
        SetUp();
        // The form added before the load must remain the only form afterwards, and the very same
        // object, which shows that a failed load changes nothing.
        _smart_ptr_t<CSheetValue> before(new CSheetValue);
        package.Add(before);
        package.GetSheetSwitches() = {{"Прежний", 0}};
        VantisTest::VantisDouble application(c.pages);
        if (c.setUp)
            c.setUp(application);
        CString error;
        // A null progress object is accepted.
        EXPECT_EQ(package.LoadFR(c.batchName, &application.BatchDocument(), nullptr, &error), 0);
        // Only a prefix is compared, since some messages continue past the expected text.
        EXPECT_EQ(error.Left(int(strlen(c.error))), c.error) << error;
        ASSERT_EQ(package.Size(), 1u);
        EXPECT_EQ(package.Get(0).get(), before.get());
        EXPECT_EQ(package.GetSheetSwitches(), (std::map<CString, LONG>{{"Прежний", 0}}));
        EXPECT_EQ(application.OpenPage(), -1);
        const std::vector<CString> calls = application.CallNames();
        // A call to BatchPages.Item shows that the page list was read before the failure.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "BatchPages.Item") > 0, c.pagesRead);
        EXPECT_TRUE(application.AllReleased());
    }
}

TEST(RecognitionBatchNoApplication, NoBatchDocumentFails) {
    CSheetValueArray package;
    CString error;
    // Without a batch document, LoadFR returns 0 and the error begins with the message about
    // reaching the recognition application's batch.
    EXPECT_EQ(package.LoadFR(kBatchName, nullptr, nullptr, &error), 0);
    EXPECT_EQ(error.Left(int(strlen("Ошибка обращения к пакету программы распознавания."))),
              "Ошибка обращения к пакету программы распознавания.");
}

}  // namespace
}  // namespace RecognitionBatchTest
