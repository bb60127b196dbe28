/*
 * Tests the file-system appeals manager end to end through its automation slots. Each test gets a
 * temporary folder and a registry kept under it that holds the PDF path and a share mapping. The
 * projects tree holds a three-page TIFF, a JPEG and a WAV recording. A manager is opened on that
 * tree with three sheet kinds. Process looks each sheet item up and prints found images into the
 * PDF. It copies recordings into item folders and sets found flags, returning kSomethingDone or
 * kNothingDone. Other tests cover readiness, registration and the print callback.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "AppealsManager.h"
#include "AppealsManagerSlots.h"
#include "CodePage.h"
#include "DispatchDouble.h"
#include "EnvGuard.h"
#include "FileSystemManager.h"
#include "ManagerSession.h"
#include "ManagerSettings.h"
#include "ObjectFactory.h"
#include "PrintCallback.h"
#include "SheetFiles.h"
#include "SheetFinder.h"
#include "TempDir.h"
#include "TestApp.h"
#include "UtilRegistry.h"
#include "VariantArray.h"

namespace FileSystemManagerTest {
namespace {

namespace AM = AppealsManager;
using namespace AppealsManagerTest;
namespace fs = std::filesystem;

// This is the appeal identifier every pupil gets. It appears in each page header and names the
// recording folders under the sheets folder and the mount.
constexpr char kGuid[] = "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0";

class FileSystemManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        QorTest::App();
        // The empty file makes the registry folder exist before the settings below are written
        // into it.
        dir.Write("registry/.keep", "");
        // The sheets sit one folder below their project, under b1 and b2. The tests still find
        // them by name and project, so the search reaches below the project folder.
        WriteTiff(dir, "projects/Math/b1/00012345.tif", 3);
        WriteQtImage(dir, "projects/Math/b2/00012346.jpg");
        // The recording is found by barcode: an item of kind 99 with an empty file name and
        // barcode 0000042 comes out as 0000042.wav.
        dir.Write("projects/Oral/rec/0000042.wav", "RIFF-recording");
        // This is where printing goes. The test of a printer that cannot start overwrites this
        // value with a path in a folder that does not exist.
        Registry::SetValue(HKEY_CURRENT_USER, CString(AM::kSettingsKey) + "\\" + AM::kPdfFileValue,
                           Pdf());
        // The share prefix stands for the mount folder. Recording folders and the projects folder
        // given as \\srv\images paths resolve through it.
        MapPath("\\\\srv\\images", dir.Text("mount"));
        // This registers both ProgIDs; TearDown unregisters both after releasing the manager.
        AM::Register();
        ASSERT_TRUE(manager.CreateDispatch(AM::kManagerProgId));
        Open(dir.Text("projects"));
        // The kind names appear in page headers. A kind missing from the table prints as its
        // number, as kind 7 does below.
        for (const auto& kind : {std::pair{1, "Бланк ответов №1"}, std::pair{2, "Бланк ответов №2"},
                                 std::pair{99, "Аудиозаписи"}})
            Call(manager, AM::Mngr::AddSheetKind, {kind.first, kind.second});
    }
    void TearDown() override {
        manager.ReleaseDispatch();
        ObjectFactory::Unregister(AM::kManagerProgId);
        ObjectFactory::Unregister(AM::kCallbackProgId);
    }
    void Open(const CString& projects) {
        Call(manager, AM::Mngr::Open,
             {"server", "", "login", "password", projects, dir.Text("sheets"), 50});
    }
    /// Value names of the mapping table hold backslashes, so they are set on the key itself.
    static void MapPath(const char* prefix, const CString& mountPoint) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, AM::kPathMapKey, 0, nullptr, 0, KEY_ALL_ACCESS,
                                 nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The byte count includes the terminating null, which a REG_SZ value holds.
        RegSetValueEx(key, prefix, 0, REG_SZ, reinterpret_cast<const BYTE*>(mountPoint.GetString()),
                      static_cast<DWORD>(mountPoint.GetLength() + 1));
        RegCloseKey(key);
    }
    CString Pdf() const { return dir.Text("out.pdf"); }
    COleDispatchDriver Pupils() { return Object(Call(manager, AM::Mngr::Pupils)); }
    // A null dispatch is passed for the callback. printList asks for a cover page listing every
    // item before the sheets.
    LONG Process(const COleDispatchDriver& pupils, bool printList) {
        return Call(manager, AM::Mngr::Process,
                    {static_cast<IDispatch*>(pupils), Variant(static_cast<IDispatch*>(nullptr)),
                     printList})
            .GetI4();
    }

    // Members are built in declaration order, so dir exists before the registry guard is built
    // from its path.
    QorTest::TempDir dir{"qor-am-manager"};
    QorTest::RegistryDirGuard registry{dir.File("registry")};
    COleDispatchDriver manager;
};

// The file name differs in case and extension, and so does the project; the second item has no
// extension and finds the JPEG. With no cover page, 3 TIFF pages plus 1 JPEG page make 4.
TEST_F(FileSystemManagerTest, PrintsEveryPageOfEachSheetFoundIntoThePdf) {
    COleDispatchDriver pupils = Pupils();
    AddPupil(pupils, "Key_1", kGuid,
             {{"Key_2_", 2, "00012345.TIF", "2000000000012", "math"},
              {"Key_1_", 1, "00012346", "1000000000011", "Math"}});
    EXPECT_EQ(Process(pupils, false), AM::kSomethingDone);
    EXPECT_EQ(FoundFlags(pupils, "Key_1"), (std::vector<bool>{true, true}));
    EXPECT_EQ(PdfPageCount(dir.File("out.pdf")), 4);
}

TEST_F(FileSystemManagerTest, HeadsEachPageWithParticipantAppealKindAndBarcode) {
    AM::PupilsObject pupils;
    // FALSE keeps the driver from releasing the stack object when it goes out of scope.
    COleDispatchDriver driver(&pupils, FALSE);
    AddPupil(driver, "Key_1", kGuid,
             {{"Key_2_", 2, "00012345", "2000000000012", "Math"},
              {"Key_4_", 7, "00012346", "4000000000014", "Math"},
              {"Key_1_", 1, "00099999", "1000000000011", "Math"}});
    AM::SheetFinder finder(dir.Text("projects"), {});
    std::vector<AM::PrintPage> printed;
    const auto record = [&](const std::vector<AM::PrintPage>& pages, const CString& pdf) {
        printed = pages;
        return AM::PrintPages(pages, pdf);
    };
    // Only kind 2 is named here, so kinds 1 and 7 print as numbers even though the manager knows
    // kind 1. The print function records the pages and then prints them.
    EXPECT_EQ(AM::FileSystemManager::Process(pupils, finder, {{2, "Бланк ответов №2"}}, true, Pdf(),
                                             record),
              AM::kSomethingDone);
    const CString c =
        CString("Иванов Иван Иванович, ") + kGuid + ", Бланк ответов №2, 2000000000012";
    const CString d = CString("Иванов Иван Иванович, ") + kGuid + ", 7, 4000000000014";
    const CString ab = CString("Иванов Иван Иванович, ") + kGuid + ", 1, 1000000000011";
    // The five pages are the cover, three TIFF frames under header c and one JPEG frame under
    // header d. 00099999 does not exist, so it prints nothing.
    ASSERT_EQ(printed.size(), 5u);
    // The cover page lists every sheet item, then each page of each sheet found follows.
    EXPECT_EQ(printed[0].lines,
              (std::vector<CString>{c + ": найден", d + ": найден", ab + ": не найден"}));
    // Pages 1 to 3 carry frames 0, 1 and 2 of the three-page TIFF.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(printed[i].header, c);
        EXPECT_EQ(printed[i].frame, static_cast<int>(i - 1));
    }
    EXPECT_EQ(printed[4].header, d);
    EXPECT_EQ(PdfPageCount(dir.File("out.pdf")), 5);
    EXPECT_EQ(FoundFlags(driver, "Key_1"), (std::vector<bool>{true, true, false}));
}

// Neither the missing file nor barcode 0000043 exists. A cover page alone, with printList true,
// does not count as done, and neither does an empty collection.
TEST_F(FileSystemManagerTest, ResultIsTwoWhenNothingWasPrintedOrSaved) {
    COleDispatchDriver pupils = Pupils();
    AddPupil(pupils, "Key_1", kGuid,
             {{"Key_2_", 2, "00099999", "2000000000012", "Math"},
              {"Key_99_", 99, "", "0000043", "Oral", dir.Text("sheets") + "/" + kGuid}});
    EXPECT_EQ(Process(pupils, true), AM::kNothingDone);
    EXPECT_EQ(FoundFlags(pupils, "Key_1"), (std::vector<bool>{false, false}));
    EXPECT_EQ(Process(Pupils(), false), AM::kNothingDone);
}

// The sheet exists, but the PDF cannot be written. It stays not found, so an item is flagged only
// once it is printed.
TEST_F(FileSystemManagerTest, ResultIsTwoWhenThePrinterCannotStart) {
    Registry::SetValue(HKEY_CURRENT_USER, CString(AM::kSettingsKey) + "\\" + AM::kPdfFileValue,
                       dir.Text("no-such-folder/out.pdf"));
    COleDispatchDriver pupils = Pupils();
    AddPupil(pupils, "Key_1", kGuid, {{"Key_2_", 2, "00012345", "2000000000012", "Math"}});
    EXPECT_EQ(Process(pupils, false), AM::kNothingDone);
    EXPECT_EQ(FoundFlags(pupils, "Key_1"), (std::vector<bool>{false}));
}

// The local item folder under the sheets folder does not exist beforehand and comes out holding
// the file. The share path maps onto mount/<guid>, made first. Only recordings were found, so no
// PDF is written.
TEST_F(FileSystemManagerTest, CopiesRecordingsIntoTheItemsFolder) {
    dir.Write("mount/" + std::string(kGuid) + "/.keep", "");
    COleDispatchDriver pupils = Pupils();
    AddPupil(pupils, "Key_1", kGuid,
             {{"Key_99_", 99, "", "0000042", "Oral", dir.Text("sheets") + "/" + kGuid},
              {"Key_99_", 99, "", "0000042", "Oral", CString("\\\\srv\\images\\") + kGuid}});
    EXPECT_EQ(Process(pupils, false), AM::kSomethingDone);
    EXPECT_EQ(FoundFlags(pupils, "Key_1"), (std::vector<bool>{true, true}));
    EXPECT_EQ(dir.Read("sheets/" + std::string(kGuid) + "/0000042.wav"), "RIFF-recording");
    EXPECT_EQ(dir.Read("mount/" + std::string(kGuid) + "/0000042.wav"), "RIFF-recording");
    EXPECT_FALSE(fs::exists(dir.File("out.pdf")));
}

// Three items are refused: a folder climbing out of the sheets folder, an unmapped drive, and a
// barcode climbing out of the project with "..". Nothing is copied, and the sheets folder is not
// even made.
TEST_F(FileSystemManagerTest, RecordingsGoNowhereOutsideTheirFolderRules) {
    COleDispatchDriver pupils = Pupils();
    AddPupil(pupils, "Key_1", kGuid,
             {{"Key_99_", 99, "", "0000042", "Oral", dir.Text("sheets") + "/../escape"},
              {"Key_99_", 99, "", "0000042", "Oral", "T:\\unmapped"},
              {"Key_99_", 99, "", "../rec/0000042", "Oral", dir.Text("sheets")}});
    EXPECT_EQ(Process(pupils, false), AM::kNothingDone);
    EXPECT_FALSE(fs::exists(dir.File("escape")));
    EXPECT_FALSE(fs::exists(dir.File("sheets")));
}

TEST_F(FileSystemManagerTest, IsReadyOnlyWhenTheProjectsFolderCanBeRead) {
    EXPECT_NE(Call(manager, AM::Mngr::IsReady).GetBool(), VARIANT_FALSE);
    // Reopening on a missing folder turns readiness off.
    Open(dir.Text("missing"));
    EXPECT_EQ(Call(manager, AM::Mngr::IsReady).GetBool(), VARIANT_FALSE);
    // A projects folder that is not ready finds nothing.
    COleDispatchDriver pupils = Pupils();
    AddPupil(pupils, "Key_1", kGuid, {{"Key_2_", 2, "00012345", "2000000000012", "Math"}});
    EXPECT_EQ(Process(pupils, false), AM::kNothingDone);
    // Through the mapping table a Windows share is as good as a local folder.
    dir.Write("mount/Projects/Math/00012345.tif", TiffBytes(1));
    Open("\\\\srv\\images\\Projects");
    EXPECT_NE(Call(manager, AM::Mngr::IsReady).GetBool(), VARIANT_FALSE);
    EXPECT_EQ(Process(pupils, false), AM::kSomethingDone);
}

TEST_F(FileSystemManagerTest, RegistrationLeavesAServerAlreadyRegistered) {
    // TearDown runs early so the fixture's own registrations are gone before another server takes
    // the manager ProgID.
    TearDown();
    DispatchDouble* other = new DispatchDouble("other manager");
    ObjectFactory::Registration registration(AM::kManagerProgId, [other]() -> IDispatch* {
        other->AddRef();
        return other;
    });
    // Register must keep the existing manager factory, so Create hands back the other object.
    AM::Register();
    IDispatch* created = nullptr;
    ASSERT_EQ(ObjectFactory::Create(AM::kManagerProgId, &created), S_OK);
    EXPECT_EQ(created, other);
    created->Release();
    other->Release();
    // The callback, not registered before, is ours now.
    ASSERT_EQ(ObjectFactory::Create(AM::kCallbackProgId, &created), S_OK);
    EXPECT_NE(dynamic_cast<AM::PrintCallback*>(created), nullptr);
    created->Release();
}

TEST_F(FileSystemManagerTest, CallbackKeepsRegionAndAppealIdentifiersOnly) {
    COleDispatchDriver callback;
    ASSERT_TRUE(callback.CreateDispatch(AM::kCallbackProgId));
    auto* kept = dynamic_cast<AM::PrintCallback*>(static_cast<IDispatch*>(callback));
    ASSERT_NE(kept, nullptr);
    Call(callback, AM::Callback::SetAppeal, {50, kGuid});
    EXPECT_EQ(kept->GetRegion(), 50);
    EXPECT_EQ(kept->GetAppealIds(), (std::vector<CString>{kGuid}));
    // A Null appeal sets the region and empties the identifier list.
    Call(callback, AM::Callback::SetAppeal, {77, Variant::Null()});
    EXPECT_EQ(kept->GetRegion(), 77);
    EXPECT_TRUE(kept->GetAppealIds().empty());
    VariantArray ids(VT_BSTR, 0, 2);
    ids.PutElement(0, "A");
    ids.PutElement(1, "B");
    // SetAppeals takes the region and a string array, keeping its elements in order.
    Call(callback, AM::Callback::SetAppeals, {50, Variant(ids)});
    EXPECT_EQ(kept->GetAppealIds(), (std::vector<CString>{"A", "B"}));
    // The same object answers as IRVCallback; it is nothing else.
    COleDispatchDriver rv = Object(Call(callback, AM::kQueryInterface, {AM::kIID_IRVCallback}));
    EXPECT_EQ(static_cast<IDispatch*>(rv), static_cast<IDispatch*>(callback));
    // IRVPupils is not one of the callback's interfaces, so the call must fail with E_NOINTERFACE.
    try {
        Call(callback, AM::kQueryInterface, {AM::kIID_IRVPupils});
        ADD_FAILURE() << "an interface the callback lacks was handed out";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_NOINTERFACE);
    }
}

}  // namespace
}  // namespace FileSystemManagerTest
