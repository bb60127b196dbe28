#pragma once

// A Russian process locale (decimal comma) for one test, as a Qt application sets it from the
// environment. The machine need not have it installed: it is built once per test program with
// localedef into a private folder named by LOCPATH. Only the categories that matter here come
// from ru_RU; text classes stay POSIX, which keeps the build to about a second.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "EnvGuard.h"

namespace QorTest {

namespace Internal {

// The folder the locale was built in, removed when the program ends.
struct BuiltLocale {
    BuiltLocale() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "qor-locale-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) {
            why = "cannot create a temporary folder for the locale";
            return;
        }
        folder = pattern;
        if (!std::filesystem::exists("/usr/share/i18n/locales/ru_RU")) {
            why = "no ru_RU locale source (Debian package locales)";
            return;
        }
        std::ofstream(folder / "ru.src") << "LC_CTYPE\ncopy \"POSIX\"\nEND LC_CTYPE\n"
                                            "LC_COLLATE\ncopy \"POSIX\"\nEND LC_COLLATE\n"
                                            "LC_MESSAGES\ncopy \"POSIX\"\nEND LC_MESSAGES\n"
                                            "LC_NUMERIC\ncopy \"ru_RU\"\nEND LC_NUMERIC\n"
                                            "LC_MONETARY\ncopy \"ru_RU\"\nEND LC_MONETARY\n"
                                            "LC_TIME\ncopy \"ru_RU\"\nEND LC_TIME\n";
        // -c: the categories left out are only warned about.
        std::string command = "localedef -c -i '" + (folder / "ru.src").string() + "' -f CP1251 '" +
                              (folder / name).string() + "' >/dev/null 2>&1";
        int rc = std::system(command.c_str());
        if (!std::filesystem::exists(folder / name / "LC_NUMERIC"))
            why = "localedef could not build " + name + " (exit " + std::to_string(rc) + ")";
    }
    ~BuiltLocale() {
        std::error_code ec;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ec);
    }
    std::filesystem::path folder;
    std::string name = "ru_RU.CP1251";
    std::string why;
};

}  // namespace Internal

/// The process runs under the Russian locale while this lives; Active() tells whether it could be
/// set, Why() why not.
class RussianLocaleGuard {
public:
    RussianLocaleGuard() {
        static Internal::BuiltLocale built;
        m_why = built.why;
        if (!m_why.empty())
            return;
        if (const char* old = std::setlocale(LC_ALL, nullptr))
            m_previous = old;
        m_locPath.emplace("LOCPATH", built.folder.string());
        if (!std::setlocale(LC_ALL, built.name.c_str())) {
            m_why = "the built locale " + built.name + " cannot be set";
            m_locPath.reset();
            return;
        }
        m_active = std::localeconv()->decimal_point[0] == ',';
        if (!m_active)
            m_why = "the built locale has no decimal comma";
    }
    ~RussianLocaleGuard() {
        if (!m_previous.empty())
            std::setlocale(LC_ALL, m_previous.c_str());
    }
    RussianLocaleGuard(const RussianLocaleGuard&) = delete;
    RussianLocaleGuard& operator=(const RussianLocaleGuard&) = delete;

    bool Active() const { return m_active; }
    const std::string& Why() const { return m_why; }

private:
    bool m_active = false;
    std::string m_why;
    std::string m_previous;
    std::optional<EnvGuard> m_locPath;
};

}  // namespace QorTest

/// Skips the test, with the reason, when the Russian locale could not be set.
#define QOR_REQUIRE_RUSSIAN_LOCALE(guard)  \
    do {                                   \
        if (!(guard).Active())             \
            GTEST_SKIP() << (guard).Why(); \
    } while (0)
