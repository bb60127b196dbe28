/*
 * Tests the appeals manager double. While an AppealsManagerDouble lives, creating the manager or
 * callback by ProgID reaches the fake. The fake logs each dispatch call and keeps its arguments.
 * It answers with the finder, results and failure switches the test sets through Get(). LastPupils
 * exposes the collection it last processed.
 */
#include <gtest/gtest.h>

#include "AppealsManagerDouble.h"
#include "AppealsManagerSlots.h"
#include "ManagerSession.h"
#include "ObjectFactory.h"

namespace AppealsManagerDoubleTest {
namespace {

namespace AM = AppealsManager;
using namespace AppealsManagerTest;

// A call that names Count but carries Add's slot must be refused with DISP_E_MEMBERNOTFOUND rather
// than answered as either member.
TEST(AppealsManagerDouble, RecordsEveryCallAsMadeAndRefusesAMismatchedSlot) {
    AppealsManagerDouble fake;
    COleDispatchDriver manager;
    ASSERT_TRUE(manager.CreateDispatch(AM::kManagerProgId));
    Call(manager, AM::Mngr::Open, {"srv", "", "user", "secret", "C:\\Projects", "D:\\Sheets", 50});
    Call(manager, AM::Mngr::AddSheetKind, {0, "Регистрационный"});
    Call(manager, AM::Mngr::AddSheetKind, {99, "Аудиозаписи"});
    COleDispatchDriver pupils = Object(Call(manager, AM::Mngr::Pupils));
    try {
        pupils.InvokeHelper("Count", AM::Pupils::Add.slot, DISPATCH_PROPERTYGET, VT_I4);
        ADD_FAILURE() << "a name on another member's slot was taken";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), DISP_E_MEMBERNOTFOUND);
    }
    const DispatchCallLog& log = fake.Log();
    // The five entries are Open, the two AddSheetKind calls, Pupils and the refused Count. A
    // refused call is still logged, with the name and identifier the caller sent.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].object, "AppealsMngr");
    EXPECT_EQ(log[0].name, "Open");
    EXPECT_EQ(log[0].dispid, 7);
    EXPECT_EQ(log[0].args.size(), 7u);
    EXPECT_EQ(log[4].object, "Pupils");
    EXPECT_EQ(log[4].name, "Count");
    EXPECT_EQ(log[4].dispid, 9);
    // Index 4 is the fifth Open argument, the projects folder, kept with its backslashes as
    // passed.
    EXPECT_EQ(fake.Get().openArgs.at(4).GetText(), "C:\\Projects");
    EXPECT_EQ(fake.Get().kinds,
              (std::vector<std::pair<LONG, CString>>{{0, "Регистрационный"}, {99, "Аудиозаписи"}}));
}

TEST(AppealsManagerDouble, ProcessingMarksWhatTheTestFindsAndForgetsPupils) {
    AppealsManagerDouble fake;
    // The finder decides each sheet. Here kind 0 counts as not found and kind 2 as found, so
    // Key_1's two items come out false, then true.
    fake.Get().finder = [](const AM::PupilData&, const AM::SheetData& sheet) {
        return sheet.kind != 0;
    };
    // Key_2 is dropped from the collection during Process. Item then returns a null dispatch and
    // Count falls from 2 to 1.
    fake.Get().forgotten = {"Key_2"};
    // This is the value Process hands back, checked against 2 below.
    fake.Get().processResult = 2;
    fake.Get().ready = false;
    COleDispatchDriver manager;
    ASSERT_TRUE(manager.CreateDispatch(AM::kManagerProgId));
    EXPECT_EQ(Call(manager, AM::Mngr::IsReady).GetBool(), VARIANT_FALSE);
    COleDispatchDriver pupils = Object(Call(manager, AM::Mngr::Pupils));
    AddPupil(pupils, "Key_1", "A", {{"Key_R_", 0, "r", "1", "P"}, {"Key_2_", 2, "c", "2", "P"}});
    AddPupil(pupils, "Key_2", "B", {{"Key_2_", 2, "c", "3", "P"}});
    COleDispatchDriver callback;
    ASSERT_TRUE(callback.CreateDispatch(AM::kCallbackProgId));
    // The fake records each callback call with its arguments, so entry 0 holds region 50 at index
    // 0 and appeal "A" at index 1.
    Call(callback, AM::Callback::SetAppeal, {50, "A"});
    EXPECT_EQ(Call(manager, AM::Mngr::Process,
                   {static_cast<IDispatch*>(pupils), static_cast<IDispatch*>(callback), true})
                  .GetI4(),
              2);
    // One entry is recorded per Process call, with whether the list was asked for and whether a
    // callback was passed.
    ASSERT_EQ(fake.Get().processing.size(), 1u);
    EXPECT_TRUE(fake.Get().processing[0].printList);
    EXPECT_TRUE(fake.Get().processing[0].withCallback);
    EXPECT_EQ(FoundFlags(pupils, "Key_1"), (std::vector<bool>{false, true}));
    EXPECT_EQ(Call(pupils, AM::Pupils::Item, {"Key_2"}).GetDispatch(), nullptr);
    EXPECT_EQ(Call(pupils, AM::Pupils::Count).GetI4(), 1);
    EXPECT_EQ(fake.LastPupils()->At(0).Data().appealId, "A");
    ASSERT_EQ(fake.Get().callbackCalls.size(), 1u);
    EXPECT_EQ(fake.Get().callbackCalls[0].at(1).GetText(), "A");
}

// managerFails and callbackFails make ObjectFactory::Create fail for that ProgID.
// callbackQueryFails leaves creation working but makes QueryInterface through the dispatch call
// raise _com_error.
TEST(AppealsManagerDouble, CreationAndTheCallbackQueryFailWhenTold) {
    AppealsManagerDouble fake;
    IDispatch* object = nullptr;
    fake.Get().managerFails = true;
    EXPECT_TRUE(FAILED(ObjectFactory::Create(AM::kManagerProgId, &object)));
    fake.Get().callbackFails = true;
    EXPECT_TRUE(FAILED(ObjectFactory::Create(AM::kCallbackProgId, &object)));
    fake.Get().callbackFails = false;
    COleDispatchDriver callback;
    ASSERT_TRUE(callback.CreateDispatch(AM::kCallbackProgId));
    EXPECT_NE(Object(Call(callback, AM::kQueryInterface, {AM::kIID_IRVCallback})).m_lpDispatch,
              nullptr);
    fake.Get().callbackQueryFails = true;
    EXPECT_THROW(Call(callback, AM::kQueryInterface, {AM::kIID_IRVCallback}), _com_error);
}

// No double is alive at the start. Making and destroying one must leave both ProgIDs unregistered.
TEST(AppealsManagerDouble, LeavesTheRegistrationAsItFoundIt) {
    EXPECT_FALSE(ObjectFactory::IsRegistered(AM::kManagerProgId));
    { AppealsManagerDouble fake; }
    EXPECT_FALSE(ObjectFactory::IsRegistered(AM::kManagerProgId));
    EXPECT_FALSE(ObjectFactory::IsRegistered(AM::kCallbackProgId));
}

}  // namespace
}  // namespace AppealsManagerDoubleTest
