/*
 * Finds the file paths and folders of the running program and of loaded shared objects, and
 * returns them as 1251 text. The program path comes from the /proc/self/exe link. Module paths
 * come from the loader's link maps and are made absolute with realpath where it succeeds. A
 * function returns an empty string when it can't find a path.
 */
#include "ModulePath.h"

#include <dlfcn.h>
#include <limits.h>
#include <link.h>
#include <stdlib.h>
#include <unistd.h>

#include <string>

#include "CodePage.h"
#include "DynamicLibrary.h"

namespace Platform {

namespace {

CString FromUtf8(const std::string& path) {
    return CString(CodePage::Utf8ToCp1251(path));
}

// realpath resolves symbolic links and relative parts; when it fails, the input is returned
// unchanged.
std::string Absolute(const char* path) {
    char resolved[PATH_MAX];
    if (realpath(path, resolved))
        return resolved;
    return path;
}

}  // namespace

CString ProgramFilePath() {
    char buffer[PATH_MAX];
    // readlink adds no terminator, so the returned length bounds the string.
    ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0)
        return CString();
    return FromUtf8(std::string(buffer, static_cast<size_t>(length)));
}

CString ProgramFolder() {
    return FolderOf(ProgramFilePath());
}

CString ModuleFilePath(const void* address) {
    Dl_info info{};
    link_map* owner = nullptr;
    // With RTLD_DL_LINKMAP, owner receives the link map of the object holding address; a null
    // address or no owning object yields an empty string.
    if (!address || !dladdr1(address, &info, reinterpret_cast<void**>(&owner), RTLD_DL_LINKMAP))
        return CString();
    // The loader names the program by argv[0], which may be relative or anything at all.
    void* program = dlopen(nullptr, RTLD_LAZY | RTLD_NOLOAD);
    link_map* programMap = nullptr;
    if (program) {
        if (dlinfo(program, RTLD_DI_LINKMAP, &programMap) != 0)
            programMap = nullptr;
        dlclose(program);
    }
    if (owner == programMap || !info.dli_fname || !*info.dli_fname)
        return ProgramFilePath();
    return FromUtf8(Absolute(info.dli_fname));
}

CString ModuleFolder(const void* address) {
    return FolderOf(ModuleFilePath(address));
}

CString LoadedModuleFilePath(const CString& moduleName) {
    if (!DynamicLibrary::IsBareName(moduleName))
        return CString();
    CString fileName = DynamicLibrary::FileNameOf(moduleName);
    // RTLD_NOLOAD finds the library only if it is already loaded; otherwise the result is empty.
    void* handle = dlopen(CodePage::Cp1251ToUtf8(fileName.str()).c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (!handle)
        return CString();
    CString path;
    link_map* map = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 && map && map->l_name && *map->l_name)
        path = FromUtf8(Absolute(map->l_name));
    dlclose(handle);
    return path;
}

// Uses the last '/' or '\\': "/usr/lib/x.so" gives "/usr/lib", "/x" gives "/", and "x.so" gives an
// empty string.
CString FolderOf(const CString& path) {
    int slash = path.ReverseFind('/');
    int backslash = path.ReverseFind('\\');
    int last = slash > backslash ? slash : backslash;
    if (last < 0)
        return CString();
    if (last == 0)
        return CString("/");
    return path.Left(last);
}

}  // namespace Platform
