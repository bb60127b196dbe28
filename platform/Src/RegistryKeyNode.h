#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "WinTypes.h"

namespace QorPlatform::Internal {

/// One typed value; the data are kept byte for byte as they were set.
struct RegistryValue {
    std::string name;  // empty for the default value
    DWORD type = 0;
    std::string data;
};

/// Upper-case 1251 form of a key or value name, the form names are compared in.
std::string FoldRegistryName(std::string_view name);

/// One key of a registry file. Values stay in the order they were created, subkeys are kept in
/// alphabetical order without case, as Windows enumerates them.
class RegistryKeyNode {
public:
    explicit RegistryKeyNode(std::string name = std::string()) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }

    const std::vector<RegistryValue>& Values() const { return m_values; }
    const RegistryValue* FindValue(std::string_view name) const;
    /// Sets a value, keeping the stored name's case; false when it held these data already.
    bool SetValue(std::string_view name, DWORD type, std::string_view data);
    bool DeleteValue(std::string_view name);

    const std::vector<std::unique_ptr<RegistryKeyNode>>& Subkeys() const { return m_subkeys; }
    RegistryKeyNode* FindSubkey(std::string_view name) const;
    /// The subkey of that name, created when missing.
    RegistryKeyNode& AddSubkey(std::string_view name, bool* created = nullptr);
    bool RemoveSubkey(std::string_view name);

    /// The key at `path` below this one, or null.
    RegistryKeyNode* Find(const std::vector<std::string>& path) const;

private:
    size_t SubkeyPosition(const std::string& folded) const;

    std::string m_name;
    std::vector<RegistryValue> m_values;
    std::vector<std::unique_ptr<RegistryKeyNode>> m_subkeys;
};

}  // namespace QorPlatform::Internal
