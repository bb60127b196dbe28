// Binding check types to the plug-ins of this build: bare module names only, the library shared
// by copies, and the messages of a module or function that cannot be found.
#include <gtest/gtest.h>

#include <filesystem>

#include "CCheckType.h"
#include "CCheckTypeArray.h"
#include "TaskFixtures.h"

namespace CheckTypeBindingTest {
namespace {

using namespace SCHEME;
using namespace TaskFixtures;

/// A private check-module folder holding a copy of ProbeC.
class CheckModuleFolder : public ::testing::Test {
protected:
    // Copies the build's libProbeC.so into the fresh temporary folder, so every test below binds
    // against a folder that holds only that one plug-in.
    void SetUp() override {
        std::filesystem::copy_file(std::string(QOR_BIN_DIR) + "/libProbeC.so",
                                   folder.File("libProbeC.so"));
    }

    CString Folder() const { return folder.Text() + "/"; }

    QorTest::TempDir folder{"qor-checks"};
};

// Only libProbeC.so is in the folder, yet the stored name "ProbeC.dll" binds to it, so
// InitFunction maps the stored name to this platform's library file.
TEST_F(CheckModuleFolder, BindsAPluginByItsStoredName) {
    CCheckType checkType = MakeCheckType(200, 2, "ProbeC.dll", "CheckDefault");
    CString err;
    ASSERT_EQ(checkType.InitFunction(Folder(), &err), 1) << err.GetString();
    EXPECT_NE(checkType.GetModule(), nullptr);
    ASSERT_NE(checkType.GetFunction(), nullptr);

    long score = 0;
    int result = 0;
    // The answer "3" makes CheckDefault match and leave score at 3.
    EXPECT_EQ(checkType.DoCheck(3, 0, "", "", "3", score, result, &err), 1);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(score, 3);

    // ClearFunction drops both the module and the function pointer, so an unbound check type
    // reports null for both.
    checkType.ClearFunction();
    EXPECT_EQ(checkType.GetModule(), nullptr);
    EXPECT_EQ(checkType.GetFunction(), nullptr);
}

TEST_F(CheckModuleFolder, AFolderWithoutItsFinalSeparatorNoLongerRunsIntoTheModuleName) {
    CCheckType checkType = MakeCheckType(200, 2, "ProbeC.dll", "CheckDefault");
    CString err;
    // Succeeds only if InitFunction supplies the separator itself; otherwise the folder name would
    // run straight into the module file name.
    EXPECT_EQ(checkType.InitFunction(folder.Text(), &err), 1) << err.GetString();
}

TEST_F(CheckModuleFolder, RefusesModuleNamesThatLeaveTheFolder) {
    // clang-format off
    const struct { const char* module; int code; } cases[] = {
        {"../x",                 123},
        {"..\\ProbeC.dll",        123},
        {"/tmp/libProbeC.so",    123},
        {"sub/ProbeC.dll",       123},
        {"Missing.dll",          126},
    };
    // clang-format on
    for (const auto& row : cases) {
        // Each row expects failure: code 123 for any name with a separator, a parent step or an
        // absolute path, and 126 for a plain name with no file behind it.
        CCheckType checkType = MakeCheckType(7, 0, row.module, "CheckDefault");
        checkType.SetCheckTypeName("Проба");
        CString err = "прежний текст";
        EXPECT_EQ(checkType.InitFunction(Folder(), &err), 0) << row.module;
        CString expected;
        expected.Format(
            "Ошибка загрузки модуля проверки (код: %d, модуль: '%s') для типа проверки (7, "
            "'Проба').\n",
            row.code, row.module);
        // The expected message must stand at position 0, with the code, module, check type code
        // and name filled in.
        EXPECT_EQ(err.Find(expected), 0) << err.GetString();
        EXPECT_GT(err.GetLength(), expected.GetLength()) << "the loader's reason follows";
        EXPECT_LT(err.Find("прежний текст"), 0);
        EXPECT_EQ(checkType.GetModule(), nullptr);
        EXPECT_EQ(checkType.GetFunction(), nullptr);
    }
}

// The module loads, but the function lookup fails with code 127; err holds exactly the message,
// with no loader text after it.
TEST_F(CheckModuleFolder, AMissingFunctionKeepsTheModuleLoaded) {
    CCheckType checkType = MakeCheckType(8, 0, "ProbeC.dll", "CheckNothing");
    checkType.SetCheckTypeName("Проба");
    CString err;
    EXPECT_EQ(checkType.InitFunction(Folder(), &err), 0);
    EXPECT_EQ(err,
              "Не найдена функция проверки (код: 127, функция: 'CheckNothing') для типа проверки "
              "(8, 'Проба').");
    // The module stays loaded although the function is missing.
    EXPECT_NE(checkType.GetModule(), nullptr);
    EXPECT_EQ(checkType.GetFunction(), nullptr);
}

TEST_F(CheckModuleFolder, EmptyNamesBindNothingAndTheCheckRefusesToRun) {
    for (const char* module : {"", "ProbeC.dll"}) {
        // The first pass has an empty module and the function "CheckDefault"; the second has a
        // module and an empty function. Either empty name makes InitFunction succeed while binding
        // nothing.
        CCheckType checkType = MakeCheckType(9, 0, module, *module ? "" : "CheckDefault");
        CString err;
        EXPECT_EQ(checkType.InitFunction(Folder(), &err), 1);
        EXPECT_EQ(checkType.GetFunction(), nullptr);
        long score = 0;
        int result = 1;
        // DoCheck refuses to run without a function; score takes the first argument, 4, and result
        // is forced to 0 although it started at 1.
        EXPECT_EQ(checkType.DoCheck(4, 0, "", "1", "1", score, result, &err), 0);
        EXPECT_EQ(err, "Не проинициализирована функция проверки.");
        EXPECT_EQ(score, 4);
        EXPECT_EQ(result, 0);
    }
}

// Three copies are made: by copy constructor, by assignment and by Create. The original is then
// destroyed and the first copy cleared, and the other two must still be able to call the plug-in.
TEST_F(CheckModuleFolder, CopiesKeepThePluginLoadedAfterTheFirstGoes) {
    auto bound = std::make_unique<CCheckType>(MakeCheckType(10, 2, "ProbeC.dll", "CheckDefault"));
    ASSERT_EQ(bound->InitFunction(Folder(), nullptr), 1);
    CCheckType copy(*bound);
    CCheckType assigned;
    assigned = *bound;
    _smart_ptr_t<CCheckType> created = CCheckType::Create(*bound);
    // Create copies the check type's fields, here its code.
    EXPECT_EQ(created->GetCheckTypeCode(), 10);
    bound.reset();
    copy.ClearCheckType();

    // The function still lives: under the sanitizers a call into an unloaded library fails.
    for (const CCheckType* checkType : {&assigned, created.get()}) {
        long score = 0;
        int result = 0;
        EXPECT_EQ(checkType->DoCheck(2, 0, "", "", "2", score, result, nullptr), 1);
        EXPECT_EQ(result, 1);
    }
}

// A second InitFunction after a rename must replace the function pointer, not keep the first
// binding.
TEST_F(CheckModuleFolder, BindingAgainReplacesTheFunction) {
    CCheckType checkType = MakeCheckType(11, 2, "ProbeC.dll", "CheckDefault");
    ASSERT_EQ(checkType.InitFunction(Folder(), nullptr), 1);
    const check_function_t first = checkType.GetFunction();
    checkType.SetFunctionName("CheckEmpty");
    ASSERT_EQ(checkType.InitFunction(Folder(), nullptr), 1);
    EXPECT_NE(checkType.GetFunction(), first);
    long score = 5;
    int result = 0;
    // CheckEmpty is reached with task type 2 and an empty key, and it resets the preset 5 to 0.
    EXPECT_EQ(checkType.DoCheck(5, 0, "", "", "", score, result, nullptr), 1);
    EXPECT_EQ(score, 0);
}

// The second entry fails to bind, so the third, although valid, is never bound and keeps a null
// function.
TEST_F(CheckModuleFolder, TheArrayStopsAtTheFirstCheckTypeThatCannotBind) {
    CCheckTypeArray array;
    array.Add(CCheckType::Create(MakeCheckType(1, 2, "ProbeC.dll", "CheckDefault")));
    array.Add(CCheckType::Create(MakeCheckType(2, 2, "Missing.dll", "CheckDefault")));
    array.Add(CCheckType::Create(MakeCheckType(3, 2, "ProbeC.dll", "CheckEmpty")));
    CString err;
    EXPECT_EQ(array.InitFunction(Folder(), &err), 0);
    // The array puts its own header line above the failing check type's message.
    EXPECT_EQ(err.Find("Ошибка инициализации функций проверки.\nОшибка загрузки модуля проверки "
                       "(код: 126, модуль: 'Missing.dll')"),
              0)
        << err.GetString();
    EXPECT_NE(array.Get(0)->GetFunction(), nullptr);
    EXPECT_EQ(array.Get(2)->GetFunction(), nullptr);

    CCheckTypeArray empty;
    // An empty array binds nothing and reports success.
    EXPECT_EQ(empty.InitFunction(Folder(), &err), 1);
}

// With an empty key, CheckEmpty runs only for task types 2 and 3, and score becomes 0. For types 0
// and 1, score keeps the first argument, 3, and result stays 0.
TEST(CheckTypeDoCheck, AnEmptyKeyCallsThePluginOnlyForTaskTypesCAndD) {
    // CheckEmpty matches and scores 0 whenever it is called.
    for (long taskType : {0L, 1L, 2L, 3L}) {
        CCheckType checkType = MakeCheckType(12, taskType, "ProbeC.dll", "CheckEmpty");
        ASSERT_EQ(checkType.InitFunction(PluginFolder(), nullptr), 1);
        long score = 0;
        int result = 0;
        EXPECT_EQ(checkType.DoCheck(3, 0, "", "", "1", score, result, nullptr), 1);
        const bool called = taskType >= 2;
        EXPECT_EQ(result, called ? 1 : 0) << taskType;
        EXPECT_EQ(score, called ? 0 : 3) << taskType;
    }
}

}  // namespace
}  // namespace CheckTypeBindingTest
