/*
 * Tests the generated Vantis dispatch wrappers against in-process IDispatch objects that log every
 * Invoke. One table replays the calls the package loading and the error viewer make against
 * DispatchDouble, checking name, kind, identifier, arguments, result and reference counts. A
 * macro-driven sweep calls every member of every class on one shared AnyMember and compares
 * per-class counts. A second table, written from the interface description, checks a sample of
 * members independently of that sweep. Typed tests check reference ownership for all twenty
 * wrappers, and the last tests cover error propagation and by-reference flags.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "DispatchDouble.h"
#include "IVantisApp.h"
#include "IVantisBatchDoc.h"
#include "IVantisBatchPage.h"
#include "IVantisBatchPages.h"
#include "IVantisBatchWnd.h"
#include "IVantisBlock.h"
#include "IVantisBlocks.h"
#include "IVantisBlocksSelection.h"
#include "IVantisEvent.h"
#include "IVantisField.h"
#include "IVantisFields.h"
#include "IVantisImageDoc.h"
#include "IVantisImageWnd.h"
#include "IVantisPagesSelection.h"
#include "IVantisRuleError.h"
#include "IVantisSettings.h"
#include "IVantisTextDoc.h"
#include "IVantisTextWnd.h"
#include "IVantisToolbarControl.h"
#include "IVantisZoomWnd.h"
#include "VariantArray.h"

namespace {

// One of the calls the package loading and the error viewer make, with what the application
// must see and what it answers. The expectations are written out from the interface, not taken
// from the wrappers' table.
struct UsedCall {
    // Shown by SCOPED_TRACE so a failure names the row.
    const char* label;
    const char* name;
    // Expected dispatch flags, such as DISPATCH_METHOD or DISPATCH_PROPERTYGET.
    WORD kind;
    DISPID dispid;
    std::vector<Variant> args;  // by-reference arguments are compared by type
    // What the hook returns; kTheObject means the answer object is returned instead of this value.
    Variant answer;
    // Calls the wrapper on `object` (a reference for the wrapper to adopt) and checks its result.
    std::function<void(IDispatch* object, IDispatch* answerObject)> call;
};

template <class Wrapper, class Call>
std::function<void(IDispatch*, IDispatch*)> On(Call call) {
    // The wrapper adopts `object` and releases it when the lambda ends. That is why the loop
    // expects the object's count back at 1.
    return [call](IDispatch* object, IDispatch* answerObject) {
        Wrapper wrapper(object);
        call(wrapper, answerObject);
    };
}

// Object results carry one reference for the caller, who hands it to the next wrapper.
template <class Wrapper>
std::function<void(IDispatch*, IDispatch*)> ObjectResult(IDispatch* (Wrapper::*member)()) {
    return On<Wrapper>([member](Wrapper& w, IDispatch* answerObject) {
        // The returned pointer must be the answer object itself. Releasing its one reference here
        // brings the answer object's count back to 1 for the loop's check.
        IDispatch* result = (w.*member)();
        EXPECT_EQ(result, answerObject);
        if (result)
            result->Release();
    });
}

// A marker value compared against each row's answer. It is never sent as it stands.
const Variant kTheObject = Variant::FromError(0x1234);  // placeholder for "the answer object"

}  // namespace

TEST(VantisWrappers, CallsTheSystemMakes) {
    // Declared outside the table so the GetFieldsAndValues row can pass them by reference and read
    // what the hook wrote into them.
    VARIANT names, values;
    const UsedCall calls[] = {
        {"IVantisApp::GetBatchDocument",
         "BatchDocument",
         DISPATCH_PROPERTYGET,
         100,
         {},
         kTheObject,
         ObjectResult(&IVantisApp::GetBatchDocument)},
        {"IVantisBatchDoc::GetTextDocument",
         "TextDocument",
         DISPATCH_PROPERTYGET,
         201,
         {},
         kTheObject,
         ObjectResult(&IVantisBatchDoc::GetTextDocument)},
        {"IVantisBatchDoc::GetBatchWindow",
         "BatchWindow",
         DISPATCH_PROPERTYGET,
         202,
         {},
         kTheObject,
         ObjectResult(&IVantisBatchDoc::GetBatchWindow)},
        {"IVantisBatchDoc::GetTextWindow",
         "TextWindow",
         DISPATCH_PROPERTYGET,
         205,
         {},
         kTheObject,
         ObjectResult(&IVantisBatchDoc::GetTextWindow)},
        {"IVantisBatchDoc::GetPages",
         "Pages",
         DISPATCH_PROPERTYGET,
         206,
         {},
         kTheObject,
         ObjectResult(&IVantisBatchDoc::GetPages)},
        {"IVantisBatchPages::Item is the default member",
         "Item",
         DISPATCH_METHOD,
         0,
         {Variant(7)},
         kTheObject,
         On<IVantisBatchPages>([](IVantisBatchPages& w, IDispatch* answerObject) {
             // Item is the default member, so it must go out with identifier 0 as a method call.
             IDispatch* page = w.Item(7);
             EXPECT_EQ(page, answerObject);
             page->Release();
         })},
        {"IVantisBatchPages::GetCount",
         "Count",
         DISPATCH_PROPERTYGET,
         101,
         {},
         Variant(int16_t{12}),
         On<IVantisBatchPages>(
             [](IVantisBatchPages& w, IDispatch*) { EXPECT_EQ(w.GetCount(), 12); })},
        {"IVantisBatchPages::SetCurrentPage passes -1 unchanged",
         "CurrentPage",
         DISPATCH_PROPERTYPUT,
         100,
         {Variant(-1)},
         Variant(),
         On<IVantisBatchPages>([](IVantisBatchPages& w, IDispatch*) { w.SetCurrentPage(-1); })},
        {"IVantisBatchPages::PageNumber",
         "PageNumber",
         DISPATCH_METHOD,
         1000,
         {Variant(3)},
         Variant("17"),
         On<IVantisBatchPages>(
             [](IVantisBatchPages& w, IDispatch*) { EXPECT_EQ(w.PageNumber(3), 17); })},
        {"IVantisBatchPages::OpenPage for loading",
         "OpenPage",
         DISPATCH_METHOD,
         1008,
         {Variant(5), Variant(false), Variant(true), Variant(false)},
         Variant(),
         On<IVantisBatchPages>([](IVantisBatchPages& w, IDispatch*) { w.OpenPage(5, 0, 1, 0); })},
        {"IVantisBatchPages::OpenPage for the viewer",
         "OpenPage",
         DISPATCH_METHOD,
         1008,
         {Variant(6), Variant(true), Variant(true), Variant(true)},
         Variant(),
         On<IVantisBatchPages>([](IVantisBatchPages& w, IDispatch*) { w.OpenPage(6, 1, 1, 1); })},
        {"IVantisBatchPage::GetHasText",
         "HasText",
         DISPATCH_PROPERTYGET,
         101,
         {},
         Variant(true),
         On<IVantisBatchPage>([](IVantisBatchPage& w, IDispatch*) {
             EXPECT_EQ(w.GetHasText(), TRUE);  // the automation -1 becomes TRUE
         })},
        {"IVantisBatchPage::GetHasImage",
         "HasImage",
         DISPATCH_PROPERTYGET,
         102,
         {},
         Variant(0),
         On<IVantisBatchPage>(
             [](IVantisBatchPage& w, IDispatch*) { EXPECT_EQ(w.GetHasImage(), FALSE); })},
        {"IVantisBatchPage::GetImageFileName",
         "ImageFileName",
         DISPATCH_PROPERTYGET,
         106,
         {},
         Variant(std::u16string(u"C:\\Пакеты\\0001.tif")),
         On<IVantisBatchPage>([](IVantisBatchPage& w, IDispatch*) {
             // The UTF-16 answer must reach the caller as the same characters in the wrapper's
             // string type.
             EXPECT_STREQ(w.GetImageFileName(), "C:\\Пакеты\\0001.tif");
         })},
        {"IVantisBatchPage::GetTextFileName",
         "TextFileName",
         DISPATCH_PROPERTYGET,
         107,
         {},
         Variant("0001.txt"),
         On<IVantisBatchPage>([](IVantisBatchPage& w, IDispatch*) {
             EXPECT_STREQ(w.GetTextFileName(), "0001.txt");
         })},
        {"IVantisBatchPage::GetTextTemplateName",
         "TextTemplateName",
         DISPATCH_PROPERTYGET,
         127,
         {},
         Variant("Шаблон"),
         On<IVantisBatchPage>([](IVantisBatchPage& w, IDispatch*) {
             EXPECT_STREQ(w.GetTextTemplateName(), "Шаблон");
         })},
        {"IVantisBatchPage::GetBlockTemplateName",
         "BlockTemplateName",
         DISPATCH_PROPERTYGET,
         128,
         {},
         Variant("Бланк записи"),
         On<IVantisBatchPage>([](IVantisBatchPage& w, IDispatch*) {
             EXPECT_STREQ(w.GetBlockTemplateName(), "Бланк записи");
         })},
        {"IVantisTextWnd::GetTextDocument",
         "TextDocument",
         DISPATCH_PROPERTYGET,
         200,
         {},
         kTheObject,
         ObjectResult(&IVantisTextWnd::GetTextDocument)},
        {"IVantisTextDoc::GetFieldsAndValues",
         "GetFieldsAndValues",
         DISPATCH_METHOD,
         1104,
         {Variant::ByRef(&names), Variant::ByRef(&values)},
         Variant(),
         On<IVantisTextDoc>([&names, &values](IVantisTextDoc& w, IDispatch*) {
             // The hook writes both arrays through the by-reference arguments.
             w.GetFieldsAndValues(&names, &values);  // returns nothing; the answer fills both
             Variant name;
             // The names must arrive as an array of BSTR, which GetElement then reads.
             ASSERT_EQ(names.Type(), VT_ARRAY | VT_BSTR);
             ASSERT_EQ(names.GetArray().GetElement(0, &name), S_OK);
             EXPECT_STREQ(name.GetText(), "Б12");
             ASSERT_EQ(values.GetArray().GetElement(0, &name), S_OK);
             EXPECT_STREQ(name.GetText(), "5");
         })},
        {"IVantisTextDoc::GetFields",
         "Fields",
         DISPATCH_PROPERTYGET,
         201,
         {},
         kTheObject,
         ObjectResult(&IVantisTextDoc::GetFields)},
        {"IVantisFields::GetFieldByName",
         "GetFieldByName",
         DISPATCH_METHOD,
         1000,
         {Variant(std::u16string(u"Б12"))},
         kTheObject,
         On<IVantisFields>([](IVantisFields& w, IDispatch* answerObject) {
             // The row expects a UTF-16 string argument, so a narrow name would fail the equality
             // check at the end.
             IDispatch* field = w.GetFieldByName("Б12");  // the name goes as a UTF-16 string
             EXPECT_EQ(field, answerObject);
             field->Release();
         })},
        {"IVantisField::Activate",
         "Activate",
         DISPATCH_METHOD,
         1000,
         {},
         Variant(),
         On<IVantisField>([](IVantisField& w, IDispatch*) { w.Activate(); })},
    };

    // Each row gets fresh objects, so its log holds only that row's call and the counts start from
    // a known state.
    for (const UsedCall& c : calls) {
        SCOPED_TRACE(c.label);
        auto* object = new DispatchDouble("object");
        auto* answerObject = new DispatchDouble("answer");
        // The hook answers only this row's name and kind. A call under another name or kind does
        // not reach it.
        object->On(
            c.name, c.kind,
            [&c, answerObject](const std::vector<Variant>& args, Variant* result, EXCEPINFO*) {
                // Only this row has out-arguments. It fills them with one-element BSTR arrays,
                // "Б12" and "5" at index 0.
                if (std::string(c.name) == "GetFieldsAndValues") {
                    VariantArray n(VT_BSTR, 0, 1), v(VT_BSTR, 0, 1);
                    n.PutElement(0, Variant("Б12"));
                    v.PutElement(0, Variant("5"));
                    *args[0].GetByRefVariant() = Variant(std::move(n));
                    *args[1].GetByRefVariant() = Variant(std::move(v));
                }
                // A property put passes no result pointer, so the answer is written only when one
                // is given.
                if (result)
                    *result = c.answer == kTheObject
                                  ? Variant(static_cast<IDispatch*>(answerObject))
                                  : c.answer;
                return static_cast<HRESULT>(S_OK);
            });
        object->AddRef();  // kept to read the log after the wrapper has gone
        try {
            // A thrown error becomes a test failure rather than ending the loop, so the log and
            // counts are still checked.
            c.call(object, answerObject);
        } catch (const _com_error& e) {
            ADD_FAILURE() << "call failed: " << e.ErrorMessage().GetString();
        }

        const DispatchCallLog& log = *object->GetLog();
        // Exactly one call, so a wrapper that makes extra calls to answer a member fails here.
        ASSERT_EQ(log.size(), 1u);
        EXPECT_STREQ(log[0].name, c.name);
        EXPECT_EQ(log[0].flags, c.kind);
        EXPECT_EQ(log[0].dispid, c.dispid);
        ASSERT_EQ(log[0].args.size(), c.args.size());
        for (size_t i = 0; i < c.args.size(); ++i) {
            // By-reference arguments point at the caller's own storage, so only their types can be
            // compared with the table.
            if (c.args[i].IsByRef()) {
                EXPECT_EQ(log[0].args[i].Type(), c.args[i].Type()) << "argument " << i;
            } else {
                EXPECT_TRUE(log[0].args[i] == c.args[i])
                    << "argument " << i << " has type " << log[0].args[i].Type();
            }
        }
        // The wrapper adopted the reference from construction, so only the loop's own AddRef
        // should remain.
        EXPECT_EQ(object->GetRefCount(), 1u) << "the wrapper released exactly its reference";
        EXPECT_EQ(answerObject->GetRefCount(), 1u) << "returned objects are handed over once";
        object->Release();
        answerObject->Release();
    }
}

namespace {

// Answers every call with an empty value, which converts to every result type.
class AnyMember : public DispatchObject {
public:
    DispatchCallLog log;
    // Logs every call with an empty first field and leaves the result untouched. Every getter
    // therefore receives an empty value, and no failure is raised.
    HRESULT Invoke(const CString& name, DISPID dispid, WORD flags, const std::vector<Variant>& args,
                   Variant*, EXCEPINFO*) override {
        log.push_back({"", name, dispid, flags, args});
        return S_OK;
    }
};

// There is one sample value per argument type the wrappers take. The primary template is only
// declared, so an argument type without a specialization fails to link rather than passing
// unnoticed.
template <class T>
T Sample();
template <>
long Sample<long>() {
    return 7;
}
template <>
BOOL Sample<BOOL>() {
    return TRUE;
}
template <>
LPCTSTR Sample<LPCTSTR>() {
    return "текст";
}
template <>
LPDISPATCH Sample<LPDISPATCH>() {
    static AnyMember* lent = new AnyMember;  // lent to every call, never released here
    return lent;
}
template <>
VARIANT Sample<VARIANT>() {
    return Variant(5);
}
template <>
VARIANT* Sample<VARIANT*>() {
    // Static, so the pointer stays valid after the call that wrote through it.
    static Variant target;
    return &target;
}
template <>
BOOL* Sample<BOOL*>() {
    // A static flag for wrappers whose by-reference BOOL argument is written back.
    static BOOL flag = FALSE;
    return &flag;
}

// This and the next lines turn a parenthesized list of up to six type tokens into sample
// arguments. SAMPLE_ARGS picks SAMPLE_ARGS_n by the count VANTIS_COUNT gives. For example, two
// tokens expand through SAMPLE_ARGS_2 to Sample for the first type, a comma, then Sample for the
// second.
#define SAMPLE_ARGS_0()
#define SAMPLE_ARGS_1(t1) Sample<std::decay_t<VANTIS_ARG_##t1>>()
#define SAMPLE_ARGS_2(t1, t2) SAMPLE_ARGS_1(t1), Sample<std::decay_t<VANTIS_ARG_##t2>>()
#define SAMPLE_ARGS_3(t1, t2, t3) SAMPLE_ARGS_2(t1, t2), Sample<std::decay_t<VANTIS_ARG_##t3>>()
#define SAMPLE_ARGS_4(t1, t2, t3, t4) \
    SAMPLE_ARGS_3(t1, t2, t3), Sample<std::decay_t<VANTIS_ARG_##t4>>()
#define SAMPLE_ARGS_5(t1, t2, t3, t4, t5) \
    SAMPLE_ARGS_4(t1, t2, t3, t4), Sample<std::decay_t<VANTIS_ARG_##t5>>()
#define SAMPLE_ARGS_6(t1, t2, t3, t4, t5, t6) \
    SAMPLE_ARGS_5(t1, t2, t3, t4, t5), Sample<std::decay_t<VANTIS_ARG_##t6>>()
#define SAMPLE_ARGS(...) VANTIS_CAT(SAMPLE_ARGS_, VANTIS_COUNT(__VA_ARGS__))(__VA_ARGS__)

// The generated lists of argument types start with a VT_EMPTY that only carries the commas.
std::vector<VARTYPE> Tail(std::vector<VARTYPE> types) {
    // A method without arguments yields {VT_EMPTY}, which becomes an empty list here.
    types.erase(types.begin());
    return types;
}

// One AnyMember serves every wrapper in a sweep. members counts checks per class name, so a
// read-write property adds two, one for get and one for put.
struct Sweep {
    AnyMember* object = new AnyMember;
    std::map<std::string, int> members;  // per class

    // Drops the reference from construction. Every lent reference must already be back by then.
    ~Sweep() { object->Release(); }
    // Each wrapper adopts the reference added here and releases it when destroyed, so the count
    // returns to 1 between members.
    IDispatch* Lend() {
        object->AddRef();
        return object;
    }
    // Checks the latest logged call against one member's row.
    void Check(const char* cls, const char* wrapper, const char* name, WORD kind, DISPID id,
               std::vector<VARTYPE> types) {
        ++members[cls];
        SCOPED_TRACE(std::string(cls) + "::" + wrapper);
        ASSERT_FALSE(object->log.empty());
        const DispatchCall& call = object->log.back();
        EXPECT_STREQ(call.name, name);
        EXPECT_EQ(call.flags, kind);
        EXPECT_EQ(call.dispid, id);
        ASSERT_EQ(call.args.size(), types.size());
        for (size_t i = 0; i < types.size(); ++i)
            if (types[i] != VT_VARIANT) {
                EXPECT_EQ(call.args[i].Type(), types[i]) << "argument " << i;
            }
        // Cleared so the next check cannot match a call left over from an earlier member.
        object->log.clear();
    }
};

// A read-write property: the getter, then the setter with its type's sample value, each checked
// against the same identifier.
#define SWEEP_P(C, prop, id, type)                                                         \
    {                                                                                      \
        C w(sweep.Lend());                                                                 \
        (void)w.Get##prop();                                                               \
        sweep.Check(#C, "Get" #prop, #prop, DISPATCH_PROPERTYGET, id, {});                 \
        w.Set##prop(Sample<std::decay_t<VANTIS_ARG_##type>>());                            \
        sweep.Check(#C, "Set" #prop, #prop, DISPATCH_PROPERTYPUT, id, {VANTIS_VT_##type}); \
    }
// A read-only property, checked as one get with no arguments.
#define SWEEP_G(C, prop, id, type)                                         \
    {                                                                      \
        C w(sweep.Lend());                                                 \
        (void)w.Get##prop();                                               \
        sweep.Check(#C, "Get" #prop, #prop, DISPATCH_PROPERTYGET, id, {}); \
    }
// A method whose dispatch name is its wrapper name. The expected types come from the row's
// argument list via Tail.
#define SWEEP_M(C, name, id, ret, args)                                                       \
    {                                                                                         \
        C w(sweep.Lend());                                                                    \
        (void)w.name(SAMPLE_ARGS args);                                                       \
        sweep.Check(#C, #name, #name, DISPATCH_METHOD, id, Tail({VT_EMPTY VANTIS_VTS args})); \
    }
// A member whose wrapper name differs from its dispatch name. The row gives the name and the call
// kind explicitly.
#define SWEEP_X(C, wrapper, kind, id, dispName, ret, args)                               \
    {                                                                                    \
        C w(sweep.Lend());                                                               \
        (void)w.wrapper(SAMPLE_ARGS args);                                               \
        sweep.Check(#C, #wrapper, dispName, kind, id, Tail({VT_EMPTY VANTIS_VTS args})); \
    }
// Hands the four checking macros to a class's member list, which chooses one for each row.
#define SWEEP_CLASS(C, LIST) LIST(C, SWEEP_P, SWEEP_G, SWEEP_M, SWEEP_X)

}  // namespace

// Every member of every wrapper reaches the application as one call of its row's identifier,
// kind and argument types; the member counts are the interface's own.
TEST(VantisWrappers, EveryMemberIsOneCallOfItsKind) {
    Sweep sweep;
    // Expands SWEEP_CLASS for every class, checking each member in list order.
    VANTIS_CLASSES(SWEEP_CLASS)

    const std::map<std::string, int> counts = {
        {"IVantisApp", 66},
        {"IVantisSettings", 122},
        {"IVantisBatchDoc", 46},
        {"IVantisBatchWnd", 31},
        {"IVantisBatchPages", 16},
        {"IVantisBatchPage", 42},
        {"IVantisPagesSelection", 11},
        {"IVantisImageDoc", 27},
        {"IVantisImageWnd", 33},
        {"IVantisZoomWnd", 33},
        {"IVantisBlocks", 6},
        {"IVantisBlocksSelection", 8},
        {"IVantisBlock", 25},
        {"IVantisTextDoc", 20},
        {"IVantisTextWnd", 25},
        {"IVantisFields", 5},
        {"IVantisField", 10},
        {"IVantisRuleError", 4},
        {"IVantisEvent", 21},
        {"IVantisToolbarControl", 3},
    };
    // Comparing whole maps also catches a class that is missing or was never swept.
    EXPECT_EQ(sweep.members, counts);
    // Only Sweep's own reference remains, so every wrapper released exactly what it adopted.
    EXPECT_EQ(sweep.object->GetRefCount(), 1u);
}

// A sample of every class written out from the application's interface description rather than
// from the table the wrappers are generated from, so a wrong identifier, kind or argument type in
// that table shows here: the first and last members of each class, properties put as well as got,
// and the members whose dispatch name differs from the wrapper's.
TEST(VantisWrappers, SampleOfEveryClassMatchesTheInterfaceDescription) {
    Sweep sweep;
    // Shorthands so the rows read like the interface description: call kinds, argument types, and
    // by-reference VARIANT and BOOL.
    constexpr WORD G = DISPATCH_PROPERTYGET, P = DISPATCH_PROPERTYPUT, M = DISPATCH_METHOD;
    constexpr VARTYPE L = VT_I4, B = VT_BOOL, T = VT_BSTR, O = VT_DISPATCH, V = VT_VARIANT;
    constexpr VARTYPE VP = VT_BYREF | VT_VARIANT, BP = VT_BYREF | VT_BOOL;
    // Out-arguments for the rows that return arrays. Up to four are needed, for GetRects.
    VARIANT v[4];
    BOOL flag = FALSE;
    // The shared AnyMember from Sample, passed where a member takes an object argument.
    IDispatch* const obj = Sample<LPDISPATCH>();
    struct Row {
        const char* cls;
        const char* wrapper;
        const char* name;
        WORD kind;
        DISPID id;
        std::vector<VARTYPE> args;
        std::function<void(IDispatch*)> call;
    };
    // clang-format off
    const Row rows[] = {
        {"IVantisApp", "GetParent", "Parent", G, 1, {}, [](IDispatch* d) { IVantisApp(d).GetParent(); }},
        {"IVantisApp", "GetApplication", "Application", G, 2, {}, [](IDispatch* d) { IVantisApp(d).GetApplication(); }},
        {"IVantisApp", "GetToolkitVersion", "ToolkitVersion", G, 99, {}, [](IDispatch* d) { IVantisApp(d).GetToolkitVersion(); }},
        {"IVantisApp", "SetCaption", "Caption", P, 110, {T}, [](IDispatch* d) { IVantisApp(d).SetCaption("к"); }},
        {"IVantisApp", "InsertControl", "InsertControl", M, 1002, {T, B, B}, [](IDispatch* d) { IVantisApp(d).InsertControl("к", 1, 0); }},
        {"IVantisApp", "Terminate", "Terminate", M, 1102, {}, [](IDispatch* d) { IVantisApp(d).Terminate(); }},
        {"IVantisSettings", "GetUserNameA", "UserName", G, 101, {}, [](IDispatch* d) { IVantisSettings(d).GetUserNameA(); }},
        {"IVantisSettings", "SetUserName", "UserName", P, 101, {T}, [](IDispatch* d) { IVantisSettings(d).SetUserName("к"); }},
        {"IVantisSettings", "SetColorPictureAnchorBlock", "ColorPictureAnchorBlock", P, 191, {L}, [](IDispatch* d) { IVantisSettings(d).SetColorPictureAnchorBlock(1); }},
        {"IVantisSettings", "GetHandprintScriptTypes", "GetHandprintScriptTypes", M, 1002, {VP, VP}, [&v](IDispatch* d) { IVantisSettings(d).GetHandprintScriptTypes(&v[0], &v[1]); }},
        {"IVantisBatchDoc", "GetFullPath", "FullPath", G, 100, {}, [](IDispatch* d) { IVantisBatchDoc(d).GetFullPath(); }},
        {"IVantisBatchDoc", "SaveImageSelected", "SaveImageSelected", M, 1113, {T, L, L, O, V}, [obj](IDispatch* d) { IVantisBatchDoc(d).SaveImageSelected("к", 1, 2, obj, Variant(3)); }},
        {"IVantisBatchDoc", "IsBackgroundRecognitionWorking", "IsBackgroundRecognitionWorking", M, 1303, {}, [](IDispatch* d) { IVantisBatchDoc(d).IsBackgroundRecognitionWorking(); }},
        {"IVantisBatchWnd", "SetDocked", "Docked", P, 201, {B}, [](IDispatch* d) { IVantisBatchWnd(d).SetDocked(1); }},
        {"IVantisBatchWnd", "SetColumnVisible", "SetColumnVisible", M, 1103, {L, B}, [](IDispatch* d) { IVantisBatchWnd(d).SetColumnVisible(1, 0); }},
        {"IVantisBatchPages", "SetExclusive", "Exclusive", P, 102, {B}, [](IDispatch* d) { IVantisBatchPages(d).SetExclusive(1); }},
        {"IVantisBatchPages", "DeleteEx", "DeleteEx", M, 1004, {O, B, B, B}, [obj](IDispatch* d) { IVantisBatchPages(d).DeleteEx(obj, 1, 0, 1); }},
        {"IVantisBatchPage", "GetCreationTime", "CreationTime", G, 117, {}, [](IDispatch* d) { IVantisBatchPage(d).GetCreationTime(); }},
        {"IVantisBatchPage", "SetCustomString", "CustomString", P, 134, {T}, [](IDispatch* d) { IVantisBatchPage(d).SetCustomString("к"); }},
        {"IVantisBatchPage", "ReloadPageData", "ReloadPageData", M, 1001, {}, [](IDispatch* d) { IVantisBatchPage(d).ReloadPageData(); }},
        {"IVantisPagesSelection", "AddRange", "AddRange", M, 1003, {L, L}, [](IDispatch* d) { IVantisPagesSelection(d).AddRange(1, 2); }},
        {"IVantisPagesSelection", "GetProperty_", "GetProperty", M, 1006, {}, [](IDispatch* d) { IVantisPagesSelection(d).GetProperty_(); }},
        {"IVantisPagesSelection", "GetNumbersAndTemplates", "GetNumbersAndTemplates", M, 1007, {VP, VP}, [&v](IDispatch* d) { IVantisPagesSelection(d).GetNumbersAndTemplates(&v[0], &v[1]); }},
        {"IVantisImageDoc", "GetBlocks", "Blocks", G, 204, {}, [](IDispatch* d) { IVantisImageDoc(d).GetBlocks(); }},
        {"IVantisImageDoc", "SaveImageCopyExt", "SaveImageCopyExt", M, 1108, {T, L, L, L, O, V}, [obj](IDispatch* d) { IVantisImageDoc(d).SaveImageCopyExt("к", 1, 2, 3, obj, Variant(4)); }},
        {"IVantisImageDoc", "ReadSelection", "ReadSelection", M, 1109, {VP, VP, VP}, [&v](IDispatch* d) { IVantisImageDoc(d).ReadSelection(&v[0], &v[1], &v[2]); }},
        {"IVantisImageWnd", "SetViewOriginY", "ViewOriginY", P, 203, {L}, [](IDispatch* d) { IVantisImageWnd(d).SetViewOriginY(1); }},
        {"IVantisImageWnd", "SetSelection", "SetSelection", M, 1101, {O}, [obj](IDispatch* d) { IVantisImageWnd(d).SetSelection(obj); }},
        {"IVantisZoomWnd", "GetZoom", "Zoom", G, 201, {}, [](IDispatch* d) { IVantisZoomWnd(d).GetZoom(); }},
        {"IVantisZoomWnd", "GetSelection", "GetSelection", M, 1100, {}, [](IDispatch* d) { IVantisZoomWnd(d).GetSelection(); }},
        {"IVantisBlocks", "Item", "Item", M, 0, {L}, [](IDispatch* d) { IVantisBlocks(d).Item(1); }},
        {"IVantisBlocks", "FindIndexById", "FindIndexById", M, 1006, {L}, [](IDispatch* d) { IVantisBlocks(d).FindIndexById(1); }},
        {"IVantisBlocksSelection", "Remove", "Remove", M, 1004, {L}, [](IDispatch* d) { IVantisBlocksSelection(d).Remove(1); }},
        {"IVantisBlock", "SetFillColor", "FillColor", P, 114, {L}, [](IDispatch* d) { IVantisBlock(d).SetFillColor(1); }},
        {"IVantisBlock", "GetRects", "GetRects", M, 1001, {VP, VP, VP, VP}, [&v](IDispatch* d) { IVantisBlock(d).GetRects(&v[0], &v[1], &v[2], &v[3]); }},
        {"IVantisTextDoc", "GetRuleError", "GetRuleError", M, 1102, {L}, [](IDispatch* d) { IVantisTextDoc(d).GetRuleError(1); }},
        {"IVantisTextWnd", "GetIsOpen", "IsOpen", G, 110, {}, [](IDispatch* d) { IVantisTextWnd(d).GetIsOpen(); }},
        {"IVantisFields", "GetCount", "Count", G, 100, {}, [](IDispatch* d) { IVantisFields(d).GetCount(); }},
        {"IVantisField", "GetValue", "Value", G, 0, {}, [](IDispatch* d) { IVantisField(d).GetValue(); }},
        {"IVantisField", "GetSymbolErrorLevels", "GetSymbolErrorLevels", M, 1003, {VP}, [&v](IDispatch* d) { IVantisField(d).GetSymbolErrorLevels(&v[0]); }},
        {"IVantisRuleError", "GetMessageA", "Message", G, 101, {}, [](IDispatch* d) { IVantisRuleError(d).GetMessageA(); }},
        {"IVantisRuleError", "GetType", "Type", G, 103, {}, [](IDispatch* d) { IVantisRuleError(d).GetType(); }},
        {"IVantisEvent", "OnNewPacket", "OnNewPacket", M, 1, {}, [](IDispatch* d) { IVantisEvent(d).OnNewPacket(); }},
        {"IVantisEvent", "OnProcessProgressAfter", "OnProcessProgressAfter", M, 19, {L, L, L, BP}, [&flag](IDispatch* d) { IVantisEvent(d).OnProcessProgressAfter(1, 2, 3, &flag); }},
        {"IVantisEvent", "BeforeDeletePage", "BeforeDeletePage", M, 21, {L, BP}, [&flag](IDispatch* d) { IVantisEvent(d).BeforeDeletePage(1, &flag); }},
        {"IVantisToolbarControl", "GetApplication", "Application", G, 2, {}, [](IDispatch* d) { IVantisToolbarControl(d).GetApplication(); }},
        {"IVantisToolbarControl", "SetVisible", "Visible", P, 100, {B}, [](IDispatch* d) { IVantisToolbarControl(d).SetVisible(1); }},
    };
    // clang-format on
    for (const Row& r : rows) {
        // The temporary wrapper inside each row adopts the lent reference and releases it before
        // Check runs.
        r.call(sweep.Lend());
        sweep.Check(r.cls, r.wrapper, r.name, r.kind, r.id, r.args);
    }
}

// Runs the reference-counting test once for every wrapper class in AllWrappers.
template <class Wrapper>
class VantisReferenceCounting : public ::testing::Test {};

using AllWrappers =
    ::testing::Types<IVantisApp, IVantisSettings, IVantisBatchDoc, IVantisBatchWnd,
                     IVantisBatchPages, IVantisBatchPage, IVantisPagesSelection, IVantisImageDoc,
                     IVantisImageWnd, IVantisZoomWnd, IVantisBlocks, IVantisBlocksSelection,
                     IVantisBlock, IVantisTextDoc, IVantisTextWnd, IVantisFields, IVantisField,
                     IVantisRuleError, IVantisEvent, IVantisToolbarControl>;
TYPED_TEST_SUITE(VantisReferenceCounting, AllWrappers);

// A constructor adopts the caller's reference, a copy adds one, assignment releases its own and
// shares the other's, destruction releases once.
TYPED_TEST(VantisReferenceCounting, AdoptCopyAssignRelease) {
    auto* object = new DispatchDouble("object");
    auto* other = new DispatchDouble("other");
    // The object starts at 1 from construction. The wrapper adopts that reference, and this extra
    // one keeps the object alive so its count can be read after the wrappers are gone.
    object->AddRef();  // the test's own, so the count can be read to the end
    other->AddRef();
    {
        // Adopting adds nothing: 1 from construction plus the test's AddRef gives 2.
        TypeParam wrapper(object);
        EXPECT_EQ(object->GetRefCount(), 2u);
        {
            TypeParam copy(wrapper);
            EXPECT_EQ(object->GetRefCount(), 3u);
            // assigned adopts other's construction reference. The assignment releases it, leaving
            // other at 1, and adds one to object, giving 4.
            TypeParam assigned(other);
            assigned = wrapper;
            EXPECT_EQ(other->GetRefCount(), 1u);
            EXPECT_EQ(object->GetRefCount(), 4u);
        }
        // The copy and assigned have both released, so object is back to 2.
        EXPECT_EQ(object->GetRefCount(), 2u);
        TypeParam empty;
        // A default-constructed wrapper holds no object.
        EXPECT_EQ(static_cast<IDispatch*>(empty), nullptr);
    }
    // The wrapper released the adopted reference once, leaving only the test's own.
    EXPECT_EQ(object->GetRefCount(), 1u);
    object->Release();
    other->Release();
}

TEST(VantisWrappers, FailuresReachTheCallerUnchanged) {
    // The wrapper below adopts this object's reference from construction.
    auto* pages = new DispatchDouble("pages");
    // Every OpenPage method call on this object fails with this error and description.
    pages->Fails("OpenPage", DISPATCH_METHOD, E_ACCESSDENIED, "Страница занята");
    IVantisBatchPages wrapper(pages);
    try {
        wrapper.OpenPage(1, 0, 1, 0);
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        // The error code and the description must both reach the caller unchanged.
        EXPECT_EQ(e.Error(), E_ACCESSDENIED);
        EXPECT_STREQ(e.Description(), "Страница занята");
    }
    // A member the application lacks, and a wrapper without an object.
    EXPECT_THROW(wrapper.GetCount(), _com_error);
    IVantisBatchPages none;
    try {
        // Calling through an empty wrapper must throw E_POINTER rather than dereference null.
        none.GetCount();
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_POINTER);
    }
}

TEST(VantisWrappers, FlagArgumentsGoInAndComeBack) {
    auto* events = new DispatchDouble("events");
    // Records what the application saw in the flag.
    VARIANT_BOOL seen = 0;
    events->On("BeforeCloseDocument", DISPATCH_METHOD,
               [&seen](const std::vector<Variant>& args, Variant*, EXCEPINFO*) {
                   // The flag is argument 1 and arrives as a by-reference VARIANT_BOOL. The hook
                   // records it and then clears it.
                   seen = *args[1].GetByRefBool();
                   *args[1].GetByRefBool() = VARIANT_FALSE;
                   return static_cast<HRESULT>(S_OK);
               });
    IVantisEvent wrapper(events);
    BOOL cancel = TRUE;
    // TRUE must go in as VARIANT_TRUE, and the VARIANT_FALSE written back must come out as FALSE.
    wrapper.BeforeCloseDocument(3, &cancel);
    EXPECT_EQ(seen, VARIANT_TRUE);
    EXPECT_EQ(cancel, FALSE);
    wrapper.BeforeCloseDocument(3, nullptr);  // no flag to return: nothing is written
}
