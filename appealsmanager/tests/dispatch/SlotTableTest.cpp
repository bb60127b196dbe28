/*
 * Checks the automation tables against the slots hosts call: each interface's name, identifier
 * text and exact set of slot, kind and argument-count rows, that FindSlot returns each row by
 * slot, by name or both, that a pupil collection refuses calls whose slot, name, kind or arguments
 * disagree, and that pupils and sheet items keep the values set through their slots.
 */
#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include "AppealSession.h"
#include "AppealsManagerSlots.h"

namespace SlotTableTest {
namespace {

namespace AM = AppealsManager;

// One-letter kinds keep each row of the tables on one line.
constexpr WORD M = DISPATCH_METHOD;
constexpr WORD G = DISPATCH_PROPERTYGET;
constexpr WORD P = DISPATCH_PROPERTYPUT;

// An expected member: the accessor of its interface and the slot, kind and argument count it must
// have.
struct Row {
    const AM::InterfaceInfo& (*interface)();
    DISPID slot;
    WORD kind;
    int argCount;
};

// The members the hosts call, by slot, as the manager's servers have always taken them.
TEST(AppealsManagerSlots, EveryInterfaceHasExactlyTheSlotsItsCallersUse) {
    // clang-format off
    const Row rows[] = {
        {AM::AppealsMngrInterface, 7, M, 7}, {AM::AppealsMngrInterface, 9, G, 0},
        {AM::AppealsMngrInterface, 10, M, 3}, {AM::AppealsMngrInterface, 11, G, 0},
        {AM::AppealsMngrInterface, 13, M, 2},
        {AM::PrintAppealCallbackInterface, 7, M, 2}, {AM::PrintAppealCallbackInterface, 8, M, 2},
        {AM::RVPupilsInterface, 7, G, 1}, {AM::RVPupilsInterface, 8, G, 0},
        {AM::RVPupilsInterface, 9, M, 1},
        {AM::AppealPupilInterface, 8, P, 1}, {AM::AppealPupilInterface, 10, P, 1},
        {AM::AppealPupilInterface, 12, P, 1}, {AM::AppealPupilInterface, 14, P, 1},
        {AM::AppealPupilInterface, 16, P, 1}, {AM::AppealPupilInterface, 18, P, 1},
        {AM::AppealPupilInterface, 19, G, 0},
        {AM::AppealSheetsInterface, 7, G, 1}, {AM::AppealSheetsInterface, 8, G, 0},
        {AM::AppealSheetsInterface, 9, M, 1},
        {AM::AppealSheetInterface, 7, G, 0}, {AM::AppealSheetInterface, 8, P, 1},
        {AM::AppealSheetInterface, 10, P, 1}, {AM::AppealSheetInterface, 12, P, 1},
        {AM::AppealSheetInterface, 14, P, 1}, {AM::AppealSheetInterface, 16, P, 1},
        {AM::AppealSheetInterface, 17, G, 0}, {AM::AppealSheetInterface, 22, P, 1},
        {AM::AppealSheetInterface, 24, P, 1}, {AM::AppealSheetInterface, 26, P, 1},
    };
    // Every interface with its expected name and identifier; the callback interface with no rows
    // in the table above must list no members, or the set comparison fails.
    const std::tuple<const AM::InterfaceInfo& (*)(), const char*, const char*> ids[] = {
        {AM::AppealsMngrInterface, "IAppealsMngr", "{86531FF0-1197-4B45-B7EA-F6159165EF26}"},
        {AM::PrintAppealCallbackInterface, "IPrintAppealCallback", "{8BF9A143-7EF9-4668-8108-C42B10D4064F}"},
        {AM::RVCallbackInterface, "IRVCallback", "{92593789-F6A9-4900-91B5-C7BA1C2BA263}"},
        {AM::RVPupilsInterface, "IRVPupils", "{F863C8F3-EDD0-4B22-A840-D183C5EDB3E0}"},
        {AM::AppealPupilInterface, "IAppealPupil", "{4CCF813D-8119-466B-B166-F45C188D2839}"},
        {AM::AppealSheetsInterface, "IAppealSheets", "{29269C3D-6840-4131-A3D6-F71FF7E33DF4}"},
        {AM::AppealSheetInterface, "IAppealSheet", "{DB234270-7C15-482D-98DB-FE9336911573}"},
    };
    // clang-format on
    std::set<std::tuple<const char*, DISPID, WORD, int>> expected, actual;
    // Keyed by interface name so rows of different interfaces with the same slot, such as slot 7,
    // stay apart.
    for (const Row& row : rows)
        expected.insert({row.interface().name, row.slot, row.kind, row.argCount});
    for (const auto& [interface, name, iid] : ids) {
        EXPECT_STREQ(interface().name, name);
        EXPECT_STREQ(interface().iid, iid);
        for (const AM::SlotInfo& slot : interface().members) {
            actual.insert({interface().name, slot.slot, slot.kind, slot.argCount});
            // Each row is found by its slot, by its name, and by both.
            EXPECT_EQ(AM::FindSlot(interface(), nullptr, slot.slot, slot.kind), &slot);
            // DISPID_UNKNOWN forces the lookup by name alone; the result must be the table row
            // itself, not a copy.
            EXPECT_EQ(AM::FindSlot(interface(), slot.name, DISPID_UNKNOWN, slot.kind), &slot);
            EXPECT_EQ(AM::FindSlot(interface(), slot.name, slot.slot, slot.kind), &slot);
        }
    }
    // Equal sets mean no interface has a member missing or one too many.
    EXPECT_EQ(actual, expected);
    EXPECT_EQ(AM::kManagerProgId, CString("LUM55Appeal.CRVAppealsMngr"));
    EXPECT_EQ(AM::kCallbackProgId, CString("QorPrintCallback.AppealCallback"));
}

// Each case calls the pupil collection directly; a lower-case name with an unknown identifier is
// still accepted, and an empty name defers to the slot.
TEST(AppealsManagerSlots, ACallWhoseSlotNameKindOrArgumentsDisagreeIsRefused) {
    AM::PupilsObject pupils;
    Variant result;
    // clang-format off
    const struct { const char* name; DISPID dispid; WORD flags; std::vector<Variant> args; HRESULT hr; } cases[] = {
        {"Add",   9,              M, {"Key_1"},          S_OK},
        {"",      9,              M, {"Key_2"},          S_OK},
        {"add",   DISPID_UNKNOWN, M, {"Key_3"},          S_OK},
        {"Count", 8,              G, {},                 S_OK},
        {"Count", 9,              G, {},                 DISP_E_MEMBERNOTFOUND},  // slot of Add
        {"Add",   8,              M, {"Key_4"},          DISP_E_MEMBERNOTFOUND},
        {"Count", 8,              P, {1},                DISP_E_MEMBERNOTFOUND},  // not a put
        {"Surname", 8,            P, {"Иванов"},         DISP_E_MEMBERNOTFOUND},  // another interface
        {"Add",   9,              M, {},                 DISP_E_BADPARAMCOUNT},
        {"Add",   9,              M, {Variant(&pupils)}, DISP_E_TYPEMISMATCH},
        {"QueryInterface", 0,     M, {AM::kIID_IRVPupils}, S_OK},
        {"QueryInterface", 0,     M, {AM::kIID_IAppealPupil}, E_NOINTERFACE},
    };
    // clang-format on
    for (const auto& c : cases) {
        // Cleared before each case so a value from the previous call cannot carry over.
        result.Clear();
        EXPECT_EQ(pupils.Invoke(c.name, c.dispid, c.flags, c.args, &result, nullptr), c.hr)
            << c.name << " " << c.dispid;
    }
    // Only the three accepted Add calls created pupils; the refused ones, including Key_4 on
    // Count's slot, added nothing.
    EXPECT_EQ(pupils.Count(), 3u);
    // Index 2 holds Key_3, so pupils stay in the order they were added.
    EXPECT_EQ(pupils.At(2).Data().key, "Key_3");
}

TEST(AppealsManagerSlots, PupilsAndSheetItemsKeepWhatTheHostSets) {
    AM::PupilsObject pupils;
    // Calls a member exactly as its table row describes it and expects success, returning the
    // result for the next step.
    auto call = [](IDispatch& object, const AM::SlotInfo& slot, std::vector<Variant> args = {}) {
        Variant result;
        EXPECT_EQ(object.Invoke(slot.name, slot.slot, slot.kind, args, &result, nullptr), S_OK)
            << slot.name;
        return result;
    };
    IDispatch* pupil = call(pupils, AM::Pupils::Add, {"Key_1"}).GetDispatch();
    ASSERT_NE(pupil, nullptr);
    // Item by key returns the very object Add made, and a null object for a key never added.
    EXPECT_EQ(call(pupils, AM::Pupils::Item, {"Key_1"}).GetDispatch(), pupil);
    EXPECT_EQ(call(pupils, AM::Pupils::Item, {"Key_9"}).GetDispatch(), nullptr);
    call(*pupil, AM::Pupil::Surname, {"Петров"});
    call(*pupil, AM::Pupil::DocNumber, {"123456"});
    call(*pupil, AM::Pupil::AppealID, {"ABC"});
    IDispatch* sheets = call(*pupil, AM::Pupil::Sheets).GetDispatch();
    IDispatch* sheet = call(*sheets, AM::Sheets::Add, {"Key_2_"}).GetDispatch();
    call(*sheet, AM::Sheet::SetKind, {2});
    call(*sheet, AM::Sheet::File, {"c:\\scans\\x.tif"});
    call(*sheet, AM::Sheet::Number, {17});
    call(*sheet, AM::Sheet::ImageNumber, {"42"});
    call(*sheet, AM::Sheet::Project, {"Math"});
    EXPECT_EQ(call(*sheets, AM::Sheets::Count).GetI4(), 1);
    // Sheet items are indexed from 1: index 1 gives the item, while 0 and 2 are outside the
    // single-item range.
    EXPECT_EQ(call(*sheets, AM::Sheets::Item, {1}).GetDispatch(), sheet);
    EXPECT_EQ(call(*sheets, AM::Sheets::Item, {0}).GetDispatch(), nullptr);
    EXPECT_EQ(call(*sheets, AM::Sheets::Item, {2}).GetDispatch(), nullptr);
    EXPECT_EQ(call(*sheet, AM::Sheet::GetKind).GetI4(), 2);
    // Nothing has been processed, so the item is not yet found.
    EXPECT_EQ(call(*sheet, AM::Sheet::Found).GetBool(), VARIANT_FALSE);
    // The kept values are read straight from the objects, bypassing dispatch, to show the puts
    // reached the stored data.
    const AM::PupilObject& kept = pupils.At(0);
    EXPECT_EQ(kept.Data().surname, "Петров");
    EXPECT_EQ(kept.Data().docNumber, "123456");
    EXPECT_EQ(kept.Data().appealId, "ABC");
    const AM::SheetData& data = kept.Sheets().At(0).Data();
    EXPECT_EQ(data.key, "Key_2_");
    EXPECT_EQ(data.file, "c:\\scans\\x.tif");
    EXPECT_EQ(data.number, 17);
    EXPECT_EQ(data.imageNumber, "42");
    EXPECT_EQ(data.project, "Math");
    // Removing the only key empties the collection.
    EXPECT_TRUE(pupils.Remove("Key_1"));
    EXPECT_EQ(pupils.Count(), 0u);
}

}  // namespace
}  // namespace SlotTableTest
