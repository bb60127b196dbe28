/*
 * Loads a shared library by bare module name from a given folder with dlopen and looks up its
 * symbols with dlsym. IsBareName checks the name and FileNameOf maps it to a lib*.so file. The
 * name is then converted from 1251 to UTF-8 for the loader. Failures are reported as 1251 text
 * through the optional error out-parameter. The object holds one handle at a time: Load and move
 * assignment free the previous one, and the destructor closes it.
 */
#include "DynamicLibrary.h"
#include "PathOnDisk.h"

#include <dlfcn.h>

#include <utility>

#include "CodePage.h"

namespace Platform {

namespace {

// Compares the last strlen(suffix) characters without regard to case; shorter text fails the
// length check, so "so" doesn't match ".so".
bool EndsWithNoCase(const CString& text, const char* suffix) {
    CString tail = text.Right(static_cast<int>(std::char_traits<char>::length(suffix)));
    return tail.GetLength() == static_cast<int>(std::char_traits<char>::length(suffix)) &&
           tail.CompareNoCase(suffix) == 0;
}

CString LoaderText() {
    // The loader's text is UTF-8 and is converted to go into 1251 messages; null means no error is
    // pending.
    const char* text = dlerror();
    return text ? CString(CodePage::Utf8ToCp1251(text)) : CString("неизвестная ошибка");
}

void SetError(CString* error, const CString& text) {
    if (error)
        *error = text;
}

}  // namespace

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : m_handle(std::exchange(other.m_handle, nullptr)), m_path(std::move(other.m_path)) {
    // The source keeps a null handle and an empty path, so its destructor closes nothing.
    other.m_path.Empty();
}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        Free();
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        other.m_path.Empty();
    }
    return *this;
}

DynamicLibrary::~DynamicLibrary() {
    Free();
}

CString DynamicLibrary::FileNameOf(const CString& moduleName) {
    // "Foo" and "Foo.dll" both map to "libFoo.so", while a name already ending in ".so" in any
    // case is kept as is.
    if (EndsWithNoCase(moduleName, ".so"))
        return moduleName;
    CString base = moduleName;
    if (EndsWithNoCase(base, ".dll"))
        base.Truncate(base.GetLength() - 4);
    return CString("lib") + base + ".so";
}

BOOL DynamicLibrary::IsBareName(const CString& moduleName, CString* error) {
    if (moduleName.IsEmpty()) {
        SetError(error, "Не задано имя модуля.");
        return FALSE;
    }
    // Rejects any slash, backslash or "..", so the file must lie directly in the given folder.
    if (moduleName.Find('/') >= 0 || moduleName.Find('\\') >= 0 || moduleName.Find("..") >= 0) {
        CString text;
        text.Format("Недопустимое имя модуля '%s': допускается только имя файла без папки.",
                    moduleName.GetString());
        SetError(error, text);
        return FALSE;
    }
    return TRUE;
}

BOOL DynamicLibrary::Load(const CString& folder, const CString& moduleName, CString* error) {
    // Freeing first means a failed Load leaves nothing loaded.
    Free();
    if (!IsBareName(moduleName, error))
        return FALSE;
    std::string dir = Platform::ToDiskPath(folder.str());
    // Trims trailing slashes but keeps a lone "/".
    while (dir.size() > 1 && dir.back() == '/')
        dir.pop_back();
    if (dir.empty()) {
        SetError(error, "Не задана папка модулей.");
        return FALSE;
    }
    std::string path = dir + "/" + CodePage::Cp1251ToUtf8(FileNameOf(moduleName).str());
    // Clears any pending loader error so LoaderText reports this call's failure, not an earlier
    // one.
    dlerror();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        CString text;
        text.Format("Ошибка загрузки модуля '%s': %s", CodePage::Utf8ToCp1251(path).c_str(),
                    LoaderText().GetString());
        SetError(error, text);
        return FALSE;
    }
    m_handle = handle;
    m_path = CodePage::Utf8ToCp1251(path);
    return TRUE;
}

void* DynamicLibrary::GetProcAddress(const char* symbol, CString* error) const {
    if (!m_handle) {
        SetError(error, "Модуль не загружен.");
        return nullptr;
    }
    dlerror();
    void* address = dlsym(m_handle, symbol ? symbol : "");
    if (!address) {
        CString text;
        text.Format("Не найдена функция '%s' в модуле '%s': %s", symbol ? symbol : "",
                    m_path.GetString(), LoaderText().GetString());
        SetError(error, text);
    }
    return address;
}

void DynamicLibrary::Free() {
    // Closes only a non-null handle, so calling Free again does nothing more.
    if (m_handle)
        dlclose(m_handle);
    m_handle = nullptr;
    m_path.Empty();
}

}  // namespace Platform
