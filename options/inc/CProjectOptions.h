#pragma once

#include <locale>
#include <map>
#include <sstream>
#include <string>
#include <type_traits>

#include "CException.h"
#include "CString.h"
#include "QorOptionsExport.h"

namespace Options {

/// Reader of the project options file settings.xml: the registry key, the version text and the
/// named options of its root element `options`. Build one, `Load`, then ask; `Save` only creates
/// a missing file with the two fixed entries.
class QOR_OPTIONS_API CProjectOptions {
public:
    /// Reads "settings.xml" beside the program; a missing file is an error.
    CProjectOptions();
    /// Reads `fileName` (default "settings.xml") beside the program; with `createIfMissing` set,
    /// `Load` first creates a missing file.
    CProjectOptions(int createIfMissing, CString fileName);
    /// Reads the file at `path` as it stands; the program folder stays empty.
    explicit CProjectOptions(CString path);

    CProjectOptions(const CProjectOptions& other)
        : m_loaded(other.m_loaded),
          m_createIfMissing(other.m_createIfMissing),
          m_path(other.m_path),
          m_options(other.m_options),
          m_registryKey(other.m_registryKey),
          m_version(other.m_version),
          m_lastValue(other.m_lastValue),
          m_programFolder(other.m_programFolder) {}

    CProjectOptions& operator=(const CProjectOptions& other) {
        if (this != &other) {
            m_path = other.m_path;
            m_options.clear();
            m_options = other.m_options;
        }
        m_loaded = other.m_loaded;
        m_createIfMissing = other.m_createIfMissing;
        m_registryKey = other.m_registryKey;
        m_version = other.m_version;
        m_lastValue = other.m_lastValue;
        m_programFolder = other.m_programFolder;
        return *this;
    }

    ~CProjectOptions();

    /// Points the object at `fileName` beside the loaded library `moduleName` (the program when
    /// no such library is loaded); the program folder stays as it was.
    void InitializeForLibrary(CString moduleName, CString fileName);

    /// Reads the file anew; 1 on success, 0 with the reason in `error`.
    int Load(CString* error = nullptr);
    /// Writes the registry key and the version (and nothing else) to the file; 1 or 0.
    int Save(CString* error = nullptr);

    /// The option's value with its words joined by single blanks; empty when absent. `T` is
    /// CString (which also keeps the result as the last value) or std::string.
    template <class T>
    T GetOption(const CString& name, CString* error = nullptr) const {
        static_assert(std::is_same_v<T, CString> || std::is_same_v<T, std::string>,
                      "GetOption gives CString or std::string");
        if constexpr (std::is_same_v<T, CString>)
            m_lastValue.Empty();
        if (!m_loaded) {
            if (error)
                *error = "Настройки не загружены!";
            return T();
        }
        auto it = m_options.find(name.str());
        if (it == m_options.end())
            return T();
        // Word extraction in the classic locale, so 1251 letters never count as blanks.
        std::istringstream words(it->second);
        words.imbue(std::locale::classic());
        std::string word, joined;
        while (words >> word) {
            if (!joined.empty())
                joined += ' ';
            joined += word;
        }
        if constexpr (std::is_same_v<T, CString>) {
            m_lastValue = joined;
            return m_lastValue;
        } else {
            return joined;
        }
    }

    /// The stored text of `name` unchanged; false (value untouched) when there is none.
    bool GetOptionRaw(const std::string& name, std::string& value) const;
    /// The stored text of `name`, or `defaultValue` when there is none.
    void GetOptionRaw(const std::string& name, std::string& value, const char* defaultValue) const;

    int HasOption(const CString& name) const {
        if (!m_loaded)
            return 0;
        return m_options.count(name.str()) ? 1 : 0;
    }

    CString RegistryEntry() const { return m_registryKey; }
    CString Version() const { return m_version; }
    /// The program folder (not the file's path); empty for an object built from a path.
    CString GetFilePath() const { return m_programFolder; }

protected:
    /// Puts the file beside the program and records the program folder.
    void Initialize(CString fileName);
    /// Folder of the loaded module `moduleName` (of the program when empty or not loaded),
    /// without a trailing separator.
    std::string AppPath(CString moduleName);
    CString GetExceptionMessage(CException* exception);

private:
    int m_loaded = 0;
    int m_createIfMissing = 0;
    std::string m_path;
    std::map<std::string, std::string> m_options;
    CString m_registryKey;
    CString m_version;
    mutable CString m_lastValue;
    CString m_programFolder;
};

}  // namespace Options
