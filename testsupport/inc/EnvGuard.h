#pragma once

// Environment settings changed for one test and put back afterwards: the registry folder
// (QOR_REGISTRY_DIR) and the local time zone (TZ), which header dates and CTime follow.
#include <stdlib.h>

#include <ctime>
#include <optional>
#include <string>

namespace QorTest {

/// Sets one environment variable while it lives; the old value (or its absence) comes back.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~EnvGuard() {
        if (m_old)
            ::setenv(m_name.c_str(), m_old->c_str(), 1);
        else
            ::unsetenv(m_name.c_str());
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

/// The registry store kept in `folder` while it lives.
class RegistryDirGuard : public EnvGuard {
public:
    explicit RegistryDirGuard(const std::string& folder) : EnvGuard("QOR_REGISTRY_DIR", folder) {}
};

/// Local time in a fixed zone while it lives; the default is UTC+3 all year, no summer time.
class TimeZoneGuard {
public:
    explicit TimeZoneGuard(const char* zone = "MSK-3") : m_env(std::in_place, "TZ", zone) {
        ::tzset();
    }
    ~TimeZoneGuard() {
        m_env.reset();
        ::tzset();
    }
    TimeZoneGuard(const TimeZoneGuard&) = delete;
    TimeZoneGuard& operator=(const TimeZoneGuard&) = delete;

private:
    std::optional<EnvGuard> m_env;
};

}  // namespace QorTest
