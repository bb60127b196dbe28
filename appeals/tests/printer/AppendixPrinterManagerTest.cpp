// The printer's scanned-sheet and recording members on the appeals manager double: the session,
// the sheet items each appeal gets, the statuses read back and the recordings saved. The appeal
// comes from the fixture region on the test server and is reshaped per case.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AppealsManagerDouble.h"
#include "AppendixPrinter.h"
#include "DbTestServer.h"
#include "LoadedAppeal.h"

namespace AppendixPrinterManagerTest {
namespace {

namespace AM = AppealsManager;
using AppealsManagerTest::AppealsManagerDouble;

// Builds the settings every case starts from: server, login, user and SQL passwords, an empty
// desktop-projects path and "/sheets" as the image-sheet folder. Cases copy the result and change
// single fields.
CKorvaneSettings Settings() {
    CKorvaneSettings settings;
    settings.SetNetworkServer("srv");
    settings.SetUserLogin("operator");
    settings.SetUserPassword("secret");
    settings.SetSqlPassword("sql-secret");
    settings.SetDesktopProjects("");
    settings.SetImageSheets("/sheets");
    return settings;
}

/// Every call in the log names a row of the slot tables by identifier and name.
void ExpectEveryCallOnItsSlot(const DispatchCallLog& log) {
    // These are the slot tables of the seven interfaces the double exposes. A call counts as
    // matched if any one table holds a slot with its name, dispatch id and flags.
    const AM::InterfaceInfo* interfaces[] = {
        &AM::AppealsMngrInterface(), &AM::PrintAppealCallbackInterface(),
        &AM::RVCallbackInterface(),  &AM::RVPupilsInterface(),
        &AM::AppealPupilInterface(), &AM::AppealSheetsInterface(),
        &AM::AppealSheetInterface()};
    for (const DispatchCall& call : log) {
        // QueryInterface is matched on its slot and name alone, apart from the tables, because the
        // check takes no flags for it.
        bool found =
            call.dispid == AM::kQueryInterface.slot && call.name == AM::kQueryInterface.name;
        for (const AM::InterfaceInfo* interface : interfaces)
            found = found || AM::FindSlot(*interface, call.name, call.dispid, call.flags);
        // On a miss the message gives the object, member name and dispatch id, so the stray call
        // can be found in the log.
        EXPECT_TRUE(found) << call.object.GetString() << "." << call.name.GetString() << "#"
                           << call.dispid;
    }
}

TEST(AppealPrinterManager, OpensTheSessionAndRegistersTheKindsInOrder) {
    AppealsManagerDouble fake;
    CAppealPrinter printer;
    CString error = "прежний текст";
    // DoInitManager returns 1 when the session opens and every kind is registered.
    ASSERT_EQ(printer.DoInitManager(50, Settings(), &error), 1) << error.GetString();
    const std::vector<Variant>& open = fake.Get().openArgs;
    // The open call carries seven arguments: six texts, then the region as a 4-byte integer. The
    // user password is passed, but the SQL password set in Settings() is not among the texts, and
    // the second and fifth texts are empty.
    ASSERT_EQ(open.size(), 7u);
    const char* texts[] = {"srv", "", "operator", "secret", "", "/sheets"};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(open[i].GetText(), CString(texts[i])) << i;
    EXPECT_EQ(open[6].GetI4(), 50);
    // Kinds are registered as (number, name) pairs in exactly this order. The vector comparison
    // fails on any reordering as well as on a missing or extra kind.
    EXPECT_EQ(fake.Get().kinds, (std::vector<std::pair<LONG, CString>>{{0, "Регистрационный"},
                                                                       {1, "Бланк ответов №1"},
                                                                       {2, "Бланк ответов №2"},
                                                                       {3, "Протоколы"},
                                                                       {5, "Аудио протоколы"},
                                                                       {9, "Аудио регистрационный"},
                                                                       {99, "Аудиозаписи"}}));
    // After init the printer keeps the region and a copy of the settings. In that copy the login
    // stays but both passwords are blanked.
    EXPECT_EQ(printer.GetREGION(), 50);
    EXPECT_EQ(printer.Settings.GetUserLogin(), "operator");
    EXPECT_EQ(printer.Settings.GetUserPassword(), "") << "the kept copy holds no password";
    EXPECT_EQ(printer.Settings.GetSqlPassword(), "");
    // Every dispatch made while opening the session must match a declared slot.
    ExpectEveryCallOnItsSlot(fake.Log());
}

TEST(AppealPrinterManager, AccessorsGiveTheSessionObjectsEachWithItsOwnReference) {
    AppealsManagerDouble fake;
    CAppealPrinter printer;
    // Before DoInitManager all three accessors give empty pointers.
    EXPECT_FALSE(printer.GetManager());
    EXPECT_FALSE(printer.GetCallback1());
    EXPECT_FALSE(printer.GetCallback2());
    CString error;
    ASSERT_EQ(printer.DoInitManager(50, Settings(), &error), 1) << error.GetString();
    const AppealsMngrDrivers::IAppealsMngrPtr manager = printer.GetManager();
    const AppealsMngrDrivers::IPrintAppealCallbackPtr callback1 = printer.GetCallback1();
    const AppealsMngrDrivers::IRVCallbackPtr callback2 = printer.GetCallback2();
    // Each accessor returns a copy that points at the same object the printer holds in Manager,
    // Callback1 or Callback2.
    EXPECT_EQ(manager.m_lpDispatch, printer.Manager.m_lpDispatch);
    EXPECT_EQ(callback1.m_lpDispatch, printer.Callback1.m_lpDispatch);
    EXPECT_EQ(callback2.m_lpDispatch, printer.Callback2.m_lpDispatch);
    // ClearData drops the printer's three pointers, so the accessors give empty pointers again,
    // while the local copies still hold theirs.
    printer.ClearData();
    EXPECT_FALSE(printer.GetManager());
    EXPECT_FALSE(printer.GetCallback1());
    EXPECT_FALSE(printer.GetCallback2());
    // The copies outlive the printer's release: each held a reference of its own.
    for (IDispatch* object :
         {manager.m_lpDispatch, callback1.m_lpDispatch, callback2.m_lpDispatch}) {
        ASSERT_NE(object, nullptr);
        // AddRef followed by Release returns the remaining count. A result of at least 1 shows the
        // copy's own reference survived the printer's release.
        object->AddRef();
        EXPECT_GE(object->Release(), 1u);
    }
}

// Each case makes exactly one step of init fail: creating the manager, creating the print
// callback, or querying the second callback interface from it.
TEST(AppealPrinterManager, EachCreationFailureReplacesTheErrorText) {
    // clang-format off
    const struct { bool manager, callback, query; const char* text; } cases[] = {
        {true,  false, false, "Ошибка создания объекта IAppealsMngr.\r\nКод[80004005]: Unspecified error"},
        {false, true,  false, "Ошибка создания объекта IPrintAppealCallback.\r\nКод[80004005]: Unspecified error"},
        {false, false, true,  "Ошибка опроса интерфейса IRVCallback.\r\nКод[80004002]: No such interface supported"},
    };
    // clang-format on
    for (const auto& c : cases) {
        AppealsManagerDouble fake;
        fake.Get().managerFails = c.manager;
        fake.Get().callbackFails = c.callback;
        fake.Get().callbackQueryFails = c.query;
        CAppealPrinter printer;
        CString error = "прежний текст";
        // Init returns 0 and the seeded text is replaced, not appended. What remains is the
        // failing step's label, then the HRESULT in hex with its system text, e.g. 80004005 with
        // "Unspecified error".
        EXPECT_EQ(printer.DoInitManager(50, Settings(), &error), 0);
        EXPECT_EQ(error, CString(c.text));
        // Once any creation step fails, no kind is registered.
        EXPECT_TRUE(fake.Get().kinds.empty());
    }
}

TEST(AppealPrinterManager, CallsWithoutASessionRaiseAnInvalidPointer) {
    CAppealPrinter printer;
    CAppeal appeal;
    long status = 0;
    CString error;
    try {
        // Without a session, the single-appeal overload lets a _com_error carrying E_POINTER
        // escape to the caller.
        printer.DoPrintSheets(appeal, CString(), status, &error);
        ADD_FAILURE() << "no error raised";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_POINTER);
    }
    CAppealArray appeals;
    CArray<long> statuses;
    // The array overload catches the same failure, returns 0 and leaves the system text "Invalid
    // pointer" as the error.
    EXPECT_EQ(printer.DoPrintSheets(appeals, CString(), statuses, &error), 0);
    EXPECT_EQ(error, "Invalid pointer");
}

class AppealPrinterSheets : public DbFixture {
protected:
    // SetUp builds an appeal from the database, fixes its id and variant code and gives every
    // barcode a sheet. The double is a member, so each case reads back what the printer sent.
    void SetUp() override {
        DbFixture::SetUp();
        // A skipped or fatally failed base setup leaves loaded empty, so the steps below must not
        // run.
        if (IsSkipped() || HasFatalFailure())
            return;
        loaded = std::make_unique<AppealTest::LoadedAppeal>(db);
        ASSERT_TRUE(loaded->Build());
        // A fixed GUID lets cases compare the upper-case id the printer sends.
        appeal().SetAppealID(CGuid("0f1e2d3c-4b5a-6978-8796-a5b4c3d2e1f0"));
        // Variant code 307 reappears as the number of the C and oral sheet items.
        loaded->Test().SetVariantCode(307);
        SetAllSheets();
    }
    void TearDown() override { loaded.reset(); }

    CAppeal& appeal() { return loaded->Appeal(); }
    // Each sheet gets a barcode, a file name, an image number and, for some, a full path and a
    // project. The names mix case and tails such as "-(77)", ".tif" and "-page2", so the item
    // checks can see how names are cut.
    void SetAllSheets() {
        using AppealTest::LoadedAppeal;
        const _smart_ptr_t<CAppealBarcodeData> b = appeal().GetBarcodes();
        LoadedAppeal::SetSheet(b->GetBarcode_AB(), "1000000000011", "AB0001-(77)-x.TIF", 11, "",
                               "Проект-1");
        LoadedAppeal::SetSheet(b->GetBarcode_C(), "2000000000011", "c0001.tif", 12,
                               "\\\\Srv\\Img\\C0001.TIF-page2", "Проект-2");
        LoadedAppeal::SetSheet(b->GetBarcode_R(), "3000000000011", "R0001-(77).tif", 13);
        // The oral sheet's file starts with "P4_". The NoP4 case removes that prefix and the
        // Key_4_ item disappears.
        LoadedAppeal::SetSheet(b->GetBarcode_D(), "4000000000011", "P4_Oral-(1)", 42);
        LoadedAppeal::SetSheet(b->GetBarcode_RO(), "5000000000011", "RO0001", 15);
    }
    /// Prints the appeal alone with `settings`; the error text the call left.
    CString PrintOne(const CKorvaneSettings& settings, long& status, int expected = 1) {
        // A fresh printer is used per call, so each print opens its own session on the shared
        // double.
        CAppealPrinter printer;
        CString error;
        EXPECT_EQ(printer.DoInitManager(appeal().GetREGIONCODE(), settings, &error), 1);
        // Status is reset to 0, so a value left from a previous call cannot satisfy a check.
        status = 0;
        EXPECT_EQ(printer.DoPrintSheets(appeal(), CString(), status, &error), expected)
            << error.GetString();
        return error;
    }
    /// The items of the last pupil described, "key:kind" each.
    std::string Items() {
        // Items gives "(no pupil)" when nothing was described. Otherwise it joins the last pupil's
        // sheets as "key:kind" with single spaces, e.g. "Key_2_:2 Key_9_:9".
        std::string items;
        const AM::PupilsObject* pupils = fake.LastPupils();
        if (!pupils || pupils->Count() == 0)
            return "(no pupil)";
        const AM::SheetsObject& sheets = pupils->At(pupils->Count() - 1).Sheets();
        for (size_t i = 0; i < sheets.Count(); ++i)
            items += (i ? " " : "") + std::string(sheets.At(i).Data().key.GetString()) + ":" +
                     std::to_string(sheets.At(i).Data().kind);
        return items;
    }
    const AM::SheetData& Item(const char* key) {
        // Item searches only the first pupil of the last description. On a miss it records a
        // failure and returns a static empty item, so the caller's checks fail instead of
        // crashing.
        const AM::SheetsObject& sheets = fake.LastPupils()->At(0).Sheets();
        for (size_t i = 0; i < sheets.Count(); ++i)
            if (sheets.At(i).Data().key == key)
                return sheets.At(i).Data();
        static const AM::SheetData none;
        ADD_FAILURE() << "no item " << key;
        return none;
    }

    AppealsManagerDouble fake;
    std::unique_ptr<AppealTest::LoadedAppeal> loaded;
};

TEST_F(AppealPrinterSheets, ItemsByTestTypeSubjectAndSettings) {
    // The flags are bits and combine. The table shows the following: with AddComplect only Key_2_
    // (plus Key_2_2_ with SecondC) remains; types 5, 7 and 8 drop Key_1_ and add Key_R_ of kind 0;
    // subject 25 drops both answer sheets; a short name with "(КРУН)" adds Key_R_ for subjects 23
    // and 28 but not for subject 2; type 5 with such a name gives Key_R_ twice.
    enum Flag { None = 0, AddComplect = 1, NoR = 2, SecondC = 4, NoP4 = 8 };
    // clang-format off
    const struct { long type, subject; const char* shortName; int flags; const char* items; } cases[] = {
        {4, 2,  nullptr,               None,        "Key_1_:1 Key_2_:2 Key_9_:9 Key_4_:2 Key_99_:99"},
        {4, 2,  nullptr,               AddComplect, "Key_2_:2"},
        {4, 2,  nullptr,               AddComplect | SecondC, "Key_2_:2 Key_2_2_:2"},
        {4, 2,  nullptr,               SecondC,     "Key_1_:1 Key_2_:2 Key_2_2_:2 Key_9_:9 Key_4_:2 Key_99_:99"},
        {4, 2,  nullptr,               NoP4,        "Key_1_:1 Key_2_:2 Key_9_:9 Key_99_:99"},
        {5, 2,  nullptr,               None,        "Key_2_:2 Key_R_:0 Key_9_:9 Key_4_:2 Key_99_:99"},
        {7, 2,  nullptr,               None,        "Key_2_:2 Key_R_:0 Key_9_:9 Key_4_:2 Key_99_:99"},
        {8, 2,  nullptr,               None,        "Key_2_:2 Key_R_:0 Key_9_:9 Key_4_:2 Key_99_:99"},
        {8, 2,  nullptr,               NoR,         "Key_2_:2 Key_9_:9 Key_4_:2 Key_99_:99"},
        {8, 2,  nullptr,               AddComplect, "Key_2_:2"},
        {4, 25, nullptr,               None,        "Key_9_:9 Key_4_:2 Key_99_:99"},
        {4, 22, nullptr,               None,        "Key_1_:1 Key_9_:9 Key_4_:2 Key_99_:99"},
        {6, 23, nullptr,               None,        "Key_2_:2 Key_9_:9 Key_4_:2 Key_99_:99"},
        {6, 25, nullptr,               None,        "Key_9_:9 Key_4_:2 Key_99_:99"},
        {6, 28, nullptr,               None,        "Key_9_:9 Key_4_:2 Key_99_:99"},
        {6, 2,  nullptr,               None,        "Key_1_:1 Key_2_:2 Key_9_:9 Key_4_:2 Key_99_:99"},
        {4, 23, "(КРУН) Информатика",  None,        "Key_1_:1 Key_2_:2 Key_R_:0 Key_9_:9 Key_4_:2 Key_99_:99"},
        {4, 28, "Информатика (КРУН)",  None,        "Key_1_:1 Key_2_:2 Key_R_:0 Key_9_:9 Key_4_:2 Key_99_:99"},
        {4, 25, "Физика (КРУН)",       NoR,         "Key_9_:9 Key_4_:2 Key_99_:99"},
        {4, 2,  "Математика (КРУН)",   None,        "Key_1_:1 Key_2_:2 Key_9_:9 Key_4_:2 Key_99_:99"},
        {4, 23, "Информатика",         None,        "Key_1_:1 Key_2_:2 Key_9_:9 Key_4_:2 Key_99_:99"},
        {5, 23, "Информатика (КРУН)",  None,        "Key_2_:2 Key_R_:0 Key_R_:0 Key_9_:9 Key_4_:2 Key_99_:99"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.items) + " for type " + std::to_string(c.type) + ", subject " +
                     std::to_string(c.subject));
        loaded->Relink(c.type, c.subject, c.shortName);
        // The oral file keeps or loses its "P4_" prefix. Only Key_4_ depends on it; Key_99_ stays
        // either way.
        appeal().GetBarcodes()->GetBarcode_D()->SetSheetFile(c.flags & NoP4 ? "Oral-(1)"
                                                                            : "P4_Oral-(1)");
        CKorvaneSettings settings = Settings();
        settings.SetPrintAddComplect((c.flags & AddComplect) != 0);
        settings.SetNotPrintR(c.flags & NoR ? 1 : 0);
        settings.SetAnotherSheetsC(c.flags & SecondC ? 1 : 0);
        long status = 0;
        PrintOne(settings, status);
        EXPECT_EQ(Items(), c.items);
        // Every case ends with status 3, because the double's default search finds every sheet.
        EXPECT_EQ(status, 3);
    }
    // The log accumulates across all the cases in the one double, so a single check covers every
    // call they made.
    ExpectEveryCallOnItsSlot(fake.Log());
}

TEST_F(AppealPrinterSheets, ItemValuesCutNamesAndDescribeThePupil) {
    // Type 5, subject 2 gives the items Key_2_, Key_R_, Key_9_, Key_4_ and Key_99_, but no Key_1_.
    loaded->Relink(5, 2);
    long status = 0;
    PrintOne(Settings(), status);
    // The pupil key "Key_1" is the first key of the operation. The appeal id is the upper-case
    // form of the GUID set in SetUp.
    const AM::PupilObject& pupil = fake.LastPupils()->At(0);
    EXPECT_EQ(pupil.Data().key, "Key_1");
    EXPECT_EQ(pupil.Data().appealId, "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    EXPECT_EQ(pupil.Data().surname, loaded->Region().participants[0].surname);
    EXPECT_EQ(pupil.Data().name, "Имя");
    EXPECT_EQ(pupil.Data().docSeries, "4500");
    EXPECT_EQ(pupil.Data().docNumber, "123456");

    // clang-format off
    const struct { const char* key; const char* file; const char* barcode; LONG number; const char* imageNumber; const char* folder; const char* project; } items[] = {
        {"Key_2_",  "\\\\srv\\img\\c0001.tif", "2000000000011", 307, "12", "", "Проект-2"},
        {"Key_R_",  "r0001",                   "3000000000011", 13,  "",   "", "Проект"},
        {"Key_9_",  "ro0001",                  "5000000000011", 15,  "",   "", "Проект"},
        {"Key_4_",  "p4_oral",                 "4000000000011", 307, "42", "", "Проект"},
        {"Key_99_", "",                        "0000042",       0,   "5000000000011", "/sheets/0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0", ""},
    };
    // clang-format on
    for (const auto& want : items) {
        SCOPED_TRACE(want.key);
        // Per the table, the C item takes its full path instead of its name, lower-cased and
        // without "-page2". R and RO names are lower-cased and cut at "-(". C and oral items carry
        // variant 307 as their number and their image number as text. R and RO carry the image
        // number as their number. Without a project set, the project becomes "Проект". The
        // recording item holds the oral image 42 as "0000042", the RO barcode as its image number,
        // and "/sheets/" plus the appeal id as its folder.
        const AM::SheetData& item = Item(want.key);
        EXPECT_EQ(item.file, CString(want.file));
        EXPECT_EQ(item.barcode, CString(want.barcode));
        EXPECT_EQ(item.number, want.number);
        EXPECT_EQ(item.imageNumber, CString(want.imageNumber));
        EXPECT_EQ(item.folder, CString(want.folder));
        EXPECT_EQ(item.project, CString(want.project));
    }
    // An answer sheet No. 1 keeps its name up to "-(" as well.
    loaded->Relink(4, 2);
    PrintOne(Settings(), status);
    // "AB0001-(77)-x.TIF" becomes "ab0001", and its number is the sheet's image number 11, not the
    // variant code used for C.
    EXPECT_EQ(Item("Key_1_").file, "ab0001");
    EXPECT_EQ(Item("Key_1_").number, 11);
}

// When printing, the recording name pads a non-zero image to 7 digits: 42 gives "0000042" and
// 6789012 gives "6789012". With image 0, a 13-digit barcode gives "06789012" and a 12-digit one
// gives an empty name. When saving, the image is padded to 8 digits whatever the barcode: 0 gives
// "00000000".
TEST_F(AppealPrinterSheets, RecordingNamesWhenPrintingAndWhenSaving) {
    loaded->Relink(4, 2);
    // clang-format off
    const struct { long image; const char* barcode; const char* printing; const char* saving; } cases[] = {
        {42, "4000000000011", "0000042", "00000042"},
        {0,  "1234567890123", "06789012", "00000000"},
        {0,  "123456789012",  "",         "00000000"},
        {6789012, "",         "6789012",  "06789012"},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.printing);
        const _smart_ptr_t<CAppealSheet> oral = appeal().GetBarcodes()->GetBarcode_D();
        oral->SetImageNumber(c.image);
        oral->SetBarcode(c.barcode);
        long status = 0;
        PrintOne(Settings(), status);
        EXPECT_EQ(Item("Key_99_").barcode, CString(c.printing));

        CAppealPrinter printer;
        CString error;
        ASSERT_EQ(printer.DoInitManager(appeal().GetREGIONCODE(), Settings(), &error), 1);
        CArray<long> statuses;
        statuses.Add(1);
        // Saving returns 1 with statuses pre-filled with 1. The entry stays 1, the item's folder
        // becomes the given "/audio", its image number stays the RO barcode, and the processing
        // call carries neither the print list nor the callback.
        EXPECT_EQ(printer.DoFindAndSaveAudio(loaded->Appeals(), "/audio", statuses, &error), 1);
        const AM::SheetData& saved = Item("Key_99_");
        EXPECT_EQ(saved.barcode, CString(c.saving));
        EXPECT_EQ(saved.folder, "/audio");
        EXPECT_EQ(saved.imageNumber, "5000000000011");
        EXPECT_EQ(saved.kind, 99);
        EXPECT_EQ(statuses[0], 1);
        EXPECT_FALSE(fake.Get().processing.back().printList);
        EXPECT_FALSE(fake.Get().processing.back().withCallback);
    }
    // Without an oral sheet the pupil is described and gets no item.
    appeal().GetBarcodes()->GetBarcode_D()->SetIsEmpty(1);
    CAppealPrinter printer;
    CString error;
    ASSERT_EQ(printer.DoInitManager(appeal().GetREGIONCODE(), Settings(), &error), 1);
    CArray<long> statuses;
    statuses.Add(1);
    EXPECT_EQ(printer.DoFindAndSaveAudio(loaded->Appeals(), "/audio", statuses, &error), 1);
    // An empty string rather than "(no pupil)" shows that a pupil was still added. The error text
    // stays empty.
    EXPECT_EQ(Items(), "");
    EXPECT_EQ(error, "");
}

TEST_F(AppealPrinterSheets, StatusesFromWhatTheManagerFound) {
    loaded->Relink(5, 2);
    long status = 0;
    // Everything found: 3.
    EXPECT_EQ(PrintOne(Settings(), status), "");
    // With every sheet found, the one-appeal print leaves no error text and status 3.
    EXPECT_EQ(status, 3);
    // The registration sheet missing: 2, and the one-appeal print fails with the sheet's kind.
    fake.Get().finder = [](const AM::PupilData&, const AM::SheetData& sheet) {
        // Now every sheet except kind 0, the registration kind, is reported as found.
        return sheet.kind != 0;
    };
    CString error = PrintOne(Settings(), status, 0);
    const CString missing = "В проектах Ocrion не найден бланк типа 'Регистрационный бланк'!\n";
    // The one-appeal print returns 0. Its error is the status header followed by the missing-sheet
    // line twice.
    EXPECT_EQ(error, "Ошибка при получении статуса печати.\n" + missing + missing);
    CAppealPrinter printer;
    ASSERT_EQ(printer.DoInitManager(appeal().GetREGIONCODE(), Settings(), &error), 1);
    CArray<long> statuses;
    error.Empty();
    // The array overload still returns 1 and records status 2 for the appeal with the missing
    // sheet.
    EXPECT_EQ(printer.DoPrintSheets(loaded->Appeals(), CString(), statuses, &error), 1);
    ASSERT_EQ(statuses.GetSize(), 1);
    EXPECT_EQ(statuses[0], 2);
    // A pupil the manager does not know leaves 1 and names its key.
    fake.Get().forgotten = {"Key_1"};
    error.Empty();
    EXPECT_EQ(printer.DoPrintSheets(loaded->Appeals(), CString(), statuses, &error), 1);
    EXPECT_EQ(statuses[0], 1);
    EXPECT_EQ(error, "Участник не найден по ключу 'Key_1'.\n");
}

TEST_F(AppealPrinterSheets, AnUnknownKindIsNamedByItsNumber) {
    CAppealPrinter printer;
    CString error;
    ASSERT_EQ(printer.DoInitManager(appeal().GetREGIONCODE(), Settings(), &error), 1);
    AppealsMngrDrivers::IRVPupilsPtr pupils = printer.Manager.GetPupils();
    // A pupil with one sheet of kind 7, which was never registered, is built directly through the
    // session's manager.
    AppealsMngrDrivers::IAppealSheetPtr sheet = pupils.Add("Key_1").GetSheets().Add("Key_7_");
    sheet.PutKind(7);
    CStringArray keys;
    keys.Add("Key_1");
    CArray<long> statuses;
    // GetPrintedState fills one status per key. An unregistered kind gives status 2 and is named
    // by its number inside the missing-sheet message.
    EXPECT_EQ(printer.GetPrintedState(pupils, keys, statuses, &error), 1);
    EXPECT_EQ(statuses[0], 2);
    EXPECT_EQ(error, "В проектах Ocrion не найден бланк типа 'Неизвестный тип бланка '7'!'!\n");
}

TEST_F(AppealPrinterSheets, NothingIsAskedOrPrintedWhenTheManagerIsNotReady) {
    loaded->Relink(4, 2);
    // With the double reporting not ready, the desktop-projects path decides whether readiness is
    // asked at all.
    fake.Get().ready = false;
    // clang-format off
    const struct { const char* projects; bool asked; } cases[] = {
        {"",           false},
        {".\\",        false},
        {"C:\\",       false},
        {"c:\\",       true},
        {"/projects",  true},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.projects);
        CKorvaneSettings settings = Settings();
        settings.SetDesktopProjects(c.projects);
        CAppealPrinter printer;
        CString error;
        ASSERT_EQ(printer.DoInitManager(appeal().GetREGIONCODE(), settings, &error), 1);
        // Processing records are cleared after init, so only this case's print calls are counted.
        fake.Get().processing.clear();
        CArray<long> statuses;
        EXPECT_EQ(printer.DoPrintSheets(loaded->Appeals(), CString(), statuses, &error), 1);
        ASSERT_EQ(statuses.GetSize(), 1);
        EXPECT_EQ(statuses[0], c.asked ? 1 : 3);
        EXPECT_EQ(fake.Get().processing.empty(), c.asked);
        long status = 0;
        EXPECT_EQ(printer.DoPrintSheets(appeal(), CString(), status, &error), 1);
        EXPECT_EQ(status, c.asked ? 0 : 3);
    }
}

TEST_F(AppealPrinterSheets, CallbackGetsTheAppealsUnlessOneHasTestTypeThree) {
    loaded->Relink(4, 2);
    CAppealPrinter printer;
    CString error;
    CKorvaneSettings settings = Settings();
    // With the print list on, processing runs with both printList and withCallback set.
    settings.SetPrintList(1);
    ASSERT_EQ(printer.DoInitManager(appeal().GetREGIONCODE(), settings, &error), 1);
    long status = 0;
    ASSERT_EQ(printer.DoPrintSheets(appeal(), CString(), status, &error), 1);
    CArray<long> statuses;
    ASSERT_EQ(printer.DoPrintSheets(loaded->Appeals(), CString(), statuses, &error), 1);
    ASSERT_EQ(fake.Get().callbackCalls.size(), 2u);
    // The callback's second argument is the appeal id as text for a single appeal, and an array
    // for a list.
    EXPECT_EQ(fake.Get().callbackCalls[0].at(1).GetText(), "0F1E2D3C-4B5A-6978-8796-A5B4C3D2E1F0");
    EXPECT_TRUE(fake.Get().callbackCalls[1].at(1).IsArray());
    ASSERT_EQ(fake.Get().processing.size(), 2u);
    EXPECT_TRUE(fake.Get().processing[0].printList);
    EXPECT_TRUE(fake.Get().processing[0].withCallback);

    // Relinking to type 3 changes the callback: a list containing such an appeal gets no callback
    // call, and a single such appeal is passed with empty text.
    loaded->Relink(3, 2);
    fake.Get().callbackCalls.clear();
    ASSERT_EQ(printer.DoPrintSheets(loaded->Appeals(), CString(), statuses, &error), 1);
    EXPECT_TRUE(fake.Get().callbackCalls.empty());
    ASSERT_EQ(printer.DoPrintSheets(appeal(), CString(), status, &error), 1);
    ASSERT_EQ(fake.Get().callbackCalls.size(), 1u);
    EXPECT_EQ(fake.Get().callbackCalls[0].at(1).GetText(), "") << "passed as no appeal";
}

TEST_F(AppealPrinterSheets, KeysRestartForEachOperationAndCountItsAppeals) {
    loaded->Relink(4, 2);
    CAppealPrinter printer;
    CString error;
    ASSERT_EQ(printer.DoInitManager(appeal().GetREGIONCODE(), Settings(), &error), 1);
    // The same appeal is added twice, so one operation describes two pupils.
    CAppealArray twice;
    twice.Add(loaded->Appeals().Get(0UL));
    twice.Add(loaded->Appeals().Get(0UL));
    CArray<long> statuses;
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(printer.DoPrintSheets(twice, CString(), statuses, &error), 1);
        const AM::PupilsObject* pupils = fake.LastPupils();
        ASSERT_EQ(pupils->Count(), 2u);
        EXPECT_EQ(pupils->At(0).Data().key, "Key_1");
        // Keys count the appeals within an operation (Key_1, Key_2) and restart in the second
        // round. The reused statuses array keeps exactly one entry per appeal.
        EXPECT_EQ(pupils->At(1).Data().key, "Key_2");
        EXPECT_EQ(statuses.GetSize(), 2);
        EXPECT_EQ(statuses[1], 3);
    }
}

TEST_F(AppealPrinterSheets, NothingPrintedFailsForOneAppealAndForSeveral) {
    loaded->Relink(4, 2);
    // A processing result of 2 makes both overloads return 0 with "Not printed.".
    fake.Get().processResult = 2;
    CAppealPrinter printer;
    CString error;
    ASSERT_EQ(printer.DoInitManager(appeal().GetREGIONCODE(), Settings(), &error), 1);
    long status = 0;
    EXPECT_EQ(printer.DoPrintSheets(appeal(), CString(), status, &error), 0);
    EXPECT_EQ(error, "Not printed.\n");
    error.Empty();
    CArray<long> statuses;
    EXPECT_EQ(printer.DoPrintSheets(loaded->Appeals(), CString(), statuses, &error), 0);
    EXPECT_EQ(error, "Not printed.\n");
    // The statuses array is still sized per appeal and holds 1, because the status reading is
    // skipped.
    EXPECT_EQ(statuses[0], 1) << "no status is read when nothing was printed";
}

TEST_F(AppealPrinterSheets, AnAppealWithoutItsRecordsFailsItsSearch) {
    CAppealPrinter printer;
    CString error;
    ASSERT_EQ(printer.DoInitManager(appeal().GetREGIONCODE(), Settings(), &error), 1);
    // A bare CAppeal has no records, so its sheet search fails.
    CAppeal bare;
    long status = 0;
    EXPECT_EQ(printer.DoPrintSheets(bare, CString(), status, &error), 0);
    // The search header is followed by the system text "Invalid pointer", and the status is 1.
    EXPECT_EQ(error, "Ошибка поиска бланков для апелляции\nInvalid pointer");
    EXPECT_EQ(status, 1);
    // In a list the failing appeal keeps its key, so the next one keeps its status entry.
    CAppealArray list;
    list.Add(_smart_ptr_t<CAppeal>(new CAppeal));
    list.Add(loaded->Appeals().Get(0UL));
    CArray<long> statuses;
    error.Empty();
    // In a list the failing appeal does not stop the print: the call returns 1, the failed entry
    // stays 1 and the next one gets 3.
    EXPECT_EQ(printer.DoPrintSheets(list, CString(), statuses, &error), 1);
    ASSERT_EQ(statuses.GetSize(), 2);
    EXPECT_EQ(statuses[0], 1);
    EXPECT_EQ(statuses[1], 3);
    // Find returning 0 means the error text begins with the summary line.
    EXPECT_EQ(error.Find("При поиске и печати бланков обнаружены ошибки!"), 0);
}

}  // namespace
}  // namespace AppendixPrinterManagerTest
