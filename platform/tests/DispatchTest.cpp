/*
 * Checks how the COM-style dispatch layer behaves on this platform: the reference counting of
 * COleDispatchDriver, how InvokeHelper sends the name, dispid, call kind and arguments to an
 * object and converts the reply, and how failures turn into _com_error. The DispatchDouble object
 * logs each call and answers with replies that are set up per member name and call kind. The
 * ComError test fixes the message text and wCode for each HRESULT range. The ObjectFactory tests
 * show that ProgID registrations are the path by which CoCreateInstance and CreateDispatch get
 * their objects, and that a scoped Registration hides an earlier one only while it lives.
 */
#include "DispatchDriver.h"

#include <gtest/gtest.h>

#include "ComError.h"
#include "DispatchDouble.h"
#include "ObjectFactory.h"

namespace {

// Holds an extra reference of its own, so counts stay readable after the drivers let go; the
// creator's reference goes to the first driver.
struct Watched {
    DispatchDouble* object = new DispatchDouble("watched");
    Watched() { object->AddRef(); }
    ~Watched() { object->Release(); }
    // Subtracts the struct's own reference, so 0 means no driver still holds the object and 1
    // means exactly one holds it.
    ULONG Count() const { return object->GetRefCount() - 1; }
};

}  // namespace

TEST(COleDispatchDriver, ReferenceCounting) {
    Watched w;
    {
        COleDispatchDriver driver(w.object);  // adopts the creator's reference
        EXPECT_EQ(w.Count(), 1u);
        {
            // A copy shares the same interface pointer and adds one reference of its own, which
            // its destructor gives back at the end of the inner block.
            COleDispatchDriver copy(driver);
            EXPECT_EQ(w.Count(), 2u);
            EXPECT_EQ(static_cast<IDispatch*>(copy), w.object);
        }
        EXPECT_EQ(w.Count(), 1u);

        COleDispatchDriver assigned;
        assigned = driver;
        EXPECT_EQ(w.Count(), 2u);
        // Assigning the pointer the driver already holds must not add a reference, and
        // self-assignment must not release one, so the count stays at 2 in both cases.
        assigned = driver;  // the same object again
        EXPECT_EQ(w.Count(), 2u);
        assigned = assigned;
        EXPECT_EQ(w.Count(), 2u);

        auto* other = new DispatchDouble("other");
        other->AddRef();
        // The test's AddRef on the other object is the reference that AttachDispatch adopts. Its
        // count of 2 is the creator's reference plus that one.
        assigned.AttachDispatch(other);  // releases the watched object, adopts one of other's
        EXPECT_EQ(w.Count(), 1u);
        EXPECT_EQ(other->GetRefCount(), 2u);
        // Reassigning releases the attached reference, so only the creator's reference on the
        // other object is left, and the Release below drops it.
        assigned = driver;
        EXPECT_EQ(other->GetRefCount(), 1u);
        other->Release();
    }
    // When the block ends, both drivers have released, and only Watched's own reference keeps the
    // object alive.
    EXPECT_EQ(w.Count(), 0u);

    // Detach hands the reference over; a driver without auto-release never releases.
    w.object->AddRef();
    COleDispatchDriver detaching(w.object);
    // DetachDispatch gives back the pointer without releasing it, so the reference added just
    // above now belongs to the test. The detaching driver stays in scope but holds nothing.
    IDispatch* taken = detaching.DetachDispatch();
    EXPECT_EQ(w.Count(), 1u);
    { COleDispatchDriver borrowing(taken, FALSE); }
    EXPECT_EQ(w.Count(), 1u);
    taken->Release();
    EXPECT_EQ(w.Count(), 0u);
}

TEST(COleDispatchDriver, InvokeHelperPassesNameKindArgumentsAndConvertsTheResult) {
    auto* object = new DispatchDouble("app");
    // Replies are keyed by member name and call kind. Here the method answers with a text that
    // InvokeHelper must convert to VT_I4.
    object->Returns("PageNumber", DISPATCH_METHOD, Variant("12"));
    object->Returns("Caption", DISPATCH_PROPERTYPUT, Variant());
    COleDispatchDriver driver(object);

    // The text reply "12" is converted to the requested VT_I4 type and comes back as 12.
    Variant number = driver.InvokeHelper("PageNumber", 1000, DISPATCH_METHOD, VT_I4, {Variant(3)});
    EXPECT_EQ(number.GetI4(), 12);
    // SetProperty sends the call as DISPATCH_PROPERTYPUT with the value as its only argument. The
    // log check below shows that the narrow text arrives as a UTF-16 BSTR.
    driver.SetProperty("Caption", 110, Variant("Пакет"));

    const DispatchCallLog& log = *object->GetLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_STREQ(log[0].name, "PageNumber");
    EXPECT_EQ(log[0].dispid, 1000);
    EXPECT_EQ(log[0].flags, DISPATCH_METHOD);
    ASSERT_EQ(log[0].args.size(), 1u);
    EXPECT_TRUE(log[0].args[0] == Variant(3));
    EXPECT_EQ(log[1].flags, DISPATCH_PROPERTYPUT);
    // The property put carries the code-page text as UTF-16, so it compares equal to the u""
    // literal.
    EXPECT_EQ(log[1].args[0].GetBstr(), u"Пакет");

    // A value of the wrong kind is a type mismatch, not a silent zero.
    object->Returns("PageNumber", DISPATCH_METHOD, Variant("twelve"));
    try {
        driver.InvokeHelper("PageNumber", 1000, DISPATCH_METHOD, VT_I4, {Variant(3)});
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), DISP_E_TYPEMISMATCH);
    }
}

TEST(COleDispatchDriver, FailuresRaiseComError) {
    auto* object = new DispatchDouble("Vantis");
    // Fails makes the member return this HRESULT and description. On installs a handler that fills
    // the result and EXCEPINFO itself and returns its own code.
    object->Fails("Save", DISPATCH_METHOD, E_ACCESSDENIED, "Пакет открыт другим оператором");
    object->On("Count", DISPATCH_PROPERTYGET,
               [](const std::vector<Variant>&, Variant*, EXCEPINFO*) { return DISP_E_BADINDEX; });
    object->On("Close", DISPATCH_METHOD,
               [](const std::vector<Variant>&, Variant*, EXCEPINFO* exception) {
                   // A handler that returns DISP_E_EXCEPTION puts its error in wCode. The cases
                   // below expect 0x80040205, the code that the ComError test gives for wCode 5.
                   exception->wCode = 5;
                   exception->Description = "Документ занят";
                   return DISP_E_EXCEPTION;
               });
    COleDispatchDriver driver(object);

    struct {
        const char* member;
        WORD flags;
        HRESULT code;
        const char* description;
    } cases[] = {
        {"Save", DISPATCH_METHOD, E_ACCESSDENIED, "Пакет открыт другим оператором"},
        {"Close", DISPATCH_METHOD, static_cast<HRESULT>(0x80040205), "Документ занят"},
        {"Count", DISPATCH_PROPERTYGET, DISP_E_BADINDEX, ""},
        {"Count", DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND, ""},
        {"NoSuchMember", DISPATCH_METHOD, DISP_E_MEMBERNOTFOUND, ""},
    };
    // The reply for Count is set only for DISPATCH_PROPERTYGET, so calling it as a method finds no
    // reply and fails like an unknown member. Codes returned directly, such as DISP_E_BADINDEX,
    // carry an empty description.
    for (const auto& c : cases) {
        try {
            // The dispid 1 is the same in every case, while the outcome differs by member and
            // flags. ADD_FAILURE lets the loop go on to the remaining cases.
            driver.InvokeHelper(c.member, 1, c.flags, VT_I4);
            ADD_FAILURE() << c.member << ": no exception";
        } catch (const _com_error& e) {
            EXPECT_EQ(e.Error(), c.code) << c.member;
            EXPECT_STREQ(e.Description(), c.description) << c.member;
        }
    }
}

TEST(COleDispatchDriver, CallWithoutObjectFailsInsteadOfReturningNothing) {
    COleDispatchDriver empty;
    try {
        // A driver with no object throws E_POINTER instead of returning an empty value, and the
        // description names the member so the failing call can be found.
        empty.GetProperty("GetCount", 101, VT_I4);
        FAIL() << "no exception";
    } catch (const _com_error& e) {
        EXPECT_EQ(e.Error(), E_POINTER);
        EXPECT_GE(e.Description().Find("GetCount"), 0);
    }
}

TEST(ComError, Texts) {
    // Codes from 0x80040200 through 0x8004FFFF give "IDispatch error #n" with wCode n = code −
    // 0x80040200. For example, 0x8004FFFF − 0x80040200 = 0xFDFF = 65023. 0x80050000 is just past
    // that range and gets the generic text, as does a code that is not a failure.
    struct {
        HRESULT code;
        const char* message;
        WORD wCode;
    } cases[] = {
        {DISP_E_MEMBERNOTFOUND, "Member not found.", 0},
        {DISP_E_TYPEMISMATCH, "Type mismatch.", 0},
        {REGDB_E_CLASSNOTREG, "Class not registered", 0},
        {static_cast<HRESULT>(0x80040200), "IDispatch error #0", 0},
        {static_cast<HRESULT>(0x80040205), "IDispatch error #5", 5},
        {static_cast<HRESULT>(0x8004FFFF), "IDispatch error #65023", 65023},
        {static_cast<HRESULT>(0x80050000), "Unknown error 0x80050000", 0},
        {0x12AB, "Unknown error 0x12AB", 0},
    };
    for (const auto& c : cases) {
        _com_error e(c.code);
        EXPECT_STREQ(e.ErrorMessage(), c.message) << std::hex << c.code;
        EXPECT_EQ(e.WCode(), c.wCode) << std::hex << c.code;
    }
    _com_error described(E_FAIL, "Описание", "Источник");
    EXPECT_STREQ(described.Description(), "Описание");
    EXPECT_STREQ(described.Source(), "Источник");
}

TEST(ObjectFactory, RegisteredProgIdGivesTheObject) {
    DispatchDouble* made = nullptr;
    // The lambda runs on every creation and overwrites made, so each check compares against the
    // object created most recently.
    ObjectFactory::Registration registration("Test.Application", [&made]() -> IDispatch* {
        made = new DispatchDouble("made");
        return made;
    });
    IDispatch* object = nullptr;
    ASSERT_EQ(CoCreateInstance("test.APPLICATION", &object), S_OK);  // ProgIDs ignore case
    EXPECT_EQ(object, made);
    // The factory's reference passes straight to the caller, with no extra AddRef, so one Release
    // frees the object.
    EXPECT_EQ(made->GetRefCount(), 1u);
    object->Release();

    COleDispatchDriver driver;
    CString error;
    // CreateDispatch goes through the same registration and fills error only on failure. The
    // factory runs a second time, so made now points at the new object the driver holds.
    ASSERT_TRUE(driver.CreateDispatch("Test.Application", &error)) << error.GetString();
    EXPECT_EQ(static_cast<IDispatch*>(driver), made);
}

TEST(ObjectFactory, UnknownProgIdGivesClearError) {
    // The out pointer starts non-null so the check can see that Create sets it to nullptr on
    // failure.
    IDispatch* object = reinterpret_cast<IDispatch*>(0x1);
    CString error;
    EXPECT_EQ(ObjectFactory::Create("Excel.Application", &object, &error), REGDB_E_CLASSNOTREG);
    EXPECT_EQ(object, nullptr);
    EXPECT_STREQ(error, "Объект автоматизации 'Excel.Application' не зарегистрирован.");

    COleDispatchDriver driver;
    EXPECT_FALSE(driver.CreateDispatch("Excel.Application", &error));
    EXPECT_EQ(static_cast<IDispatch*>(driver), nullptr);

    // A registered factory that returns nullptr gives E_FAIL and a different message than a ProgID
    // that is not registered.
    ObjectFactory::Registration failing("Broken.Server", []() -> IDispatch* { return nullptr; });
    EXPECT_EQ(ObjectFactory::Create("Broken.Server", &object, &error), E_FAIL);
    EXPECT_STREQ(error, "Не удалось создать объект автоматизации 'Broken.Server'.");
}

TEST(ObjectFactory, RegistrationRestoresThePreviousFactory) {
    // Register installs a lasting entry. The scoped Registration below overrides it only until its
    // destructor runs.
    ObjectFactory::Register("Test.Scoped",
                            []() -> IDispatch* { return new DispatchDouble("first"); });
    {
        ObjectFactory::Registration inner(
            "Test.Scoped", []() -> IDispatch* { return new DispatchDouble("second"); });
        COleDispatchDriver driver;
        ASSERT_TRUE(driver.CreateDispatch("Test.Scoped"));
        // The driver's raw pointer is cast back to the test double to read which factory made it.
        EXPECT_STREQ(static_cast<DispatchDouble*>(driver.m_lpDispatch)->GetLabel(), "second");
    }
    COleDispatchDriver driver;
    ASSERT_TRUE(driver.CreateDispatch("Test.Scoped"));
    EXPECT_STREQ(static_cast<DispatchDouble*>(driver.m_lpDispatch)->GetLabel(), "first");
    // Once the scoped registration is gone, the lasting entry is back and has to be removed
    // explicitly. A second Unregister finds nothing and returns false.
    EXPECT_TRUE(ObjectFactory::Unregister("Test.Scoped"));
    EXPECT_FALSE(ObjectFactory::IsRegistered("Test.Scoped"));
    EXPECT_FALSE(ObjectFactory::Unregister("Test.Scoped"));
}
