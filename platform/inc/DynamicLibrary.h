#pragma once

// Run-time loading of plug-in libraries in place of LoadLibrary/GetProcAddress/FreeLibrary.
// Stored module names keep their Windows form: "X.dll" is the file "libX.so" here. Only a bare
// file name inside the folder the caller names is ever loaded, so a module name read from a
// scheme or a database cannot pull in a library from elsewhere.
#include "CString.h"
#include "QorPlatformExport.h"
#include "WinTypes.h"

namespace Platform {

/// One loaded library; unloads it when destroyed. Movable, not copyable.
class QOR_PLATFORM_API DynamicLibrary {
public:
    DynamicLibrary() = default;
    DynamicLibrary(DynamicLibrary&& other) noexcept;
    DynamicLibrary& operator=(DynamicLibrary&& other) noexcept;
    DynamicLibrary(const DynamicLibrary&) = delete;
    DynamicLibrary& operator=(const DynamicLibrary&) = delete;
    ~DynamicLibrary();

    /// The file name a stored module name stands for: "X.dll" (any case) and "X" give
    /// "libX.so"; a name already ending in ".so" is kept as it is.
    static CString FileNameOf(const CString& moduleName);
    /// TRUE when `moduleName` is a bare file name: not empty, no '/', no '\\', no "..".
    /// Otherwise FALSE with the reason in `error` (may be null).
    static BOOL IsBareName(const CString& moduleName, CString* error = nullptr);

    /// Loads `moduleName` from `folder` (code page 1251; '\\' is taken as '/'), unloading what
    /// was loaded before. FALSE, with the reason and the loader's own text in `error`, when the
    /// name is not bare, no folder is given or the library cannot be loaded.
    BOOL Load(const CString& folder, const CString& moduleName, CString* error = nullptr);
    /// The address of an exported symbol, or null with the loader's text in `error`.
    void* GetProcAddress(const char* symbol, CString* error = nullptr) const;
    /// Unloads the library; does nothing when none is loaded.
    void Free();

    bool IsLoaded() const { return m_handle != nullptr; }
    /// The file the library was loaded from (code page 1251); empty when none is loaded.
    const CString& GetPath() const { return m_path; }
    /// The loader's handle, for callers that keep it as an HMODULE.
    HMODULE GetHandle() const { return m_handle; }

private:
    HMODULE m_handle = nullptr;
    CString m_path;
};

}  // namespace Platform
