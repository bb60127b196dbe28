#pragma once

// Loads a built plug-in from the build's binary folder by its file name, as the scheme does.
#include <dlfcn.h>

#include <string>

#include "check_function_t.h"

class PluginLibrary {
public:
    explicit PluginLibrary(const std::string& name)
        : m_path(std::string(QOR_BIN_DIR) + "/lib" + name + ".so"),
          m_handle(dlopen(m_path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
    ~PluginLibrary() {
        if (m_handle)
            dlclose(m_handle);
    }
    PluginLibrary(const PluginLibrary&) = delete;
    PluginLibrary& operator=(const PluginLibrary&) = delete;

    bool IsLoaded() const { return m_handle != nullptr; }
    const std::string& Path() const { return m_path; }
    /// The exported check function, or null.
    check_function_t Find(const char* function) const {
        return m_handle ? reinterpret_cast<check_function_t>(dlsym(m_handle, function)) : nullptr;
    }

private:
    std::string m_path;
    void* m_handle;
};
