/*
 * Checks how the DynamicLibrary loader maps module names stored in Windows style to shared-object
 * file names, which names it refuses, and the error texts it gives. It also loads the system zlib
 * from a Windows-style folder, resolves functions, and moves and frees the handle. The ModulePath
 * tests check the folders and paths reported for the program, for the platform library and for any
 * address, all in the 1251 code page, and how FolderOf cuts a path at either separator.
 */
#include "DynamicLibrary.h"
#include "ModulePath.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include "CodePage.h"

using Platform::DynamicLibrary;

namespace {

// zlib is on every machine the system builds on; its folder is found through the loader itself.
CString ZlibFolder() {
    // The loader finds zlib in its usual place. The folder is taken from the module that holds
    // zlibVersion, and an empty result makes the test that needs it fail through its ASSERT.
    void* handle = dlopen("libz.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return CString();
    CString folder = Platform::ModuleFolder(dlsym(handle, "zlibVersion"));
    // ModuleFolder has already returned its own CString, so closing the handle does not affect the
    // folder text.
    dlclose(handle);
    return folder;
}

}  // namespace

TEST(DynamicLibrary, MapsStoredModuleNames) {
    const struct {
        const char* stored;
        const char* file;
    } cases[] = {
        {"ProbeA.dll", "libProbeA.so"},     {"ProbeA.DLL", "libProbeA.so"},
        {"ProbeA", "libProbeA.so"},         {"libProbeA.so", "libProbeA.so"},
        {"Probe.v2.dll", "libProbe.v2.so"},
    };
    // A trailing .dll is dropped in any case, a lib prefix and .so are added, and a name already
    // in lib*.so form stays as it is. A dot inside the name, as in v2, is kept.
    for (const auto& c : cases)
        EXPECT_STREQ(DynamicLibrary::FileNameOf(c.stored), c.file) << c.stored;
}

TEST(DynamicLibrary, RefusesNamesOutsideTheFolder) {
    // Any path separator of either kind, the parent name and the empty name are refused before
    // anything is loaded.
    for (const char* name : {"../x.dll", "/abs/x.dll", "a/b.dll", "a\\b.dll", "..", ""}) {
        DynamicLibrary library;
        // Starting with a non-empty text shows that Load replaces the error instead of leaving the
        // old one.
        CString error = "old";
        EXPECT_FALSE(library.Load(QOR_BIN_DIR, name, &error)) << name;
        EXPECT_FALSE(library.IsLoaded());
        EXPECT_NE(error, "old") << name;
        EXPECT_FALSE(error.IsEmpty()) << name;
        if (*name) {
            EXPECT_GE(error.Find(name), 0) << "the text names the refused module: " << name;
        }
    }
}

TEST(DynamicLibrary, RefusesLoadWithoutFolder) {
    DynamicLibrary library;
    CString error;
    EXPECT_FALSE(library.Load("", "z.dll", &error));
    EXPECT_STREQ(error, "Не задана папка модулей.");
}

TEST(DynamicLibrary, MissingModuleCarriesLoaderText) {
    DynamicLibrary library;
    CString error;
    EXPECT_FALSE(library.Load(QOR_BIN_DIR, "NoSuchModule.dll", &error));
    // The error names the mapped file name instead of the stored one, and it keeps the dynamic
    // loader's own text.
    EXPECT_GE(error.Find("libNoSuchModule.so"), 0) << error.GetString();
    EXPECT_GE(error.Find("No such file"), 0) << "dlerror's own text: " << error.GetString();
}

TEST(DynamicLibrary, LoadsModuleAndResolvesFunctions) {
    CString folder = ZlibFolder();
    ASSERT_FALSE(folder.IsEmpty());

    DynamicLibrary library;
    CString error;
    // A Windows-style folder with a trailing separator, as the registry holds it.
    CString windowsFolder = folder;
    windowsFolder.Replace('/', '\\');
    windowsFolder += "\\";
    // The folder comes with backslashes and a trailing backslash. The path checked below shows
    // that Load converts it to forward slashes, removes the extra separator, and loads libz.so
    // instead of the versioned name.
    ASSERT_TRUE(library.Load(windowsFolder, "z.dll", &error)) << error.GetString();
    EXPECT_STREQ(library.GetPath(), folder + "/libz.so");

    using Version = const char* (*)();
    auto version = reinterpret_cast<Version>(library.GetProcAddress("zlibVersion", &error));
    ASSERT_NE(version, nullptr) << error.GetString();
    // Calling the resolved pointer shows that it is the real function. Only the first character of
    // the version text is checked.
    EXPECT_EQ(version()[0], '1');

    // A failed lookup returns nullptr, and its error text holds both the symbol name and dlerror's
    // wording.
    EXPECT_EQ(library.GetProcAddress("NoSuchFunction", &error), nullptr);
    EXPECT_GE(error.Find("NoSuchFunction"), 0);
    EXPECT_GE(error.Find("undefined symbol"), 0) << error.GetString();

    // Moving the library transfers the handle, so the source no longer counts as loaded. After
    // Free, lookups return nullptr instead of using a stale handle.
    DynamicLibrary moved(std::move(library));
    EXPECT_TRUE(moved.IsLoaded());
    EXPECT_FALSE(library.IsLoaded());
    moved.Free();
    EXPECT_FALSE(moved.IsLoaded());
    EXPECT_EQ(moved.GetProcAddress("zlibVersion", &error), nullptr);
}

TEST(DynamicLibrary, LoadsProjectLibraryFromBinaryFolder) {
    DynamicLibrary library;
    CString error;
    ASSERT_TRUE(library.Load(QOR_BIN_DIR, "QorPlatform.dll", &error)) << error.GetString();
}

TEST(ModulePath, ProgramAndLibraryFolders) {
    // Paths come back in the 1251 code page, so the UTF-8 build folder is converted before the
    // comparisons.
    const CString bin = CodePage::Utf8ToCp1251(QOR_BIN_DIR).c_str();
    EXPECT_STREQ(Platform::ProgramFolder(), bin);
    EXPECT_STREQ(Platform::ProgramFilePath(), bin + "/QorPlatformTests");
    // An address inside this program, and one inside the platform library.
    static int local = 0;
    EXPECT_STREQ(Platform::ModuleFolder(&local), bin);
    // The address of a function in the platform library gives that library's file instead of the
    // program's.
    EXPECT_STREQ(Platform::ModuleFilePath(reinterpret_cast<const void*>(&Platform::ProgramFolder)),
                 bin + "/libQorPlatform.so");
    // Loaded modules are found by stored name with or without .dll. A name that is not loaded, or
    // a null address, gives an empty path.
    EXPECT_STREQ(Platform::LoadedModuleFilePath("QorPlatform"), bin + "/libQorPlatform.so");
    EXPECT_STREQ(Platform::LoadedModuleFilePath("QorPlatform.dll"), bin + "/libQorPlatform.so");
    EXPECT_TRUE(Platform::LoadedModuleFilePath("NotLoadedAnywhere").IsEmpty());
    EXPECT_TRUE(Platform::ModuleFilePath(nullptr).IsEmpty());
}

TEST(ModulePath, FolderOfAcceptsBothSeparators) {
    EXPECT_STREQ(Platform::FolderOf("C:\\Quillet\\Quillet.exe"), "C:\\Quillet");
    EXPECT_STREQ(Platform::FolderOf("/opt/quillet/bin/Quillet"), "/opt/quillet/bin");
    // A path with its separator at the very start keeps "/" as its folder, and a bare name has no
    // folder at all.
    EXPECT_STREQ(Platform::FolderOf("/Quillet"), "/");
    EXPECT_STREQ(Platform::FolderOf("Quillet"), "");
}
