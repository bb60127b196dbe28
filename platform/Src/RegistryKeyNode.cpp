/*
 * Keeps one registry key's values and subkeys in memory, with every name lookup ignoring case by
 * upper-casing through CodePage::ToUpper. Values are found by a linear scan and new ones are
 * appended at the end. Subkeys sit in a vector sorted by folded name, so FindSubkey, AddSubkey and
 * RemoveSubkey all locate a name through SubkeyPosition's binary search, and Find chains such
 * lookups down a path.
 */
#include "RegistryKeyNode.h"

#include <algorithm>

#include "CodePage.h"

namespace QorPlatform::Internal {

std::string FoldRegistryName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        c = CodePage::ToUpper(c);
    return folded;
}

namespace {

// Upper-cases both names byte by byte, so it matches exactly when their FoldRegistryName forms are
// equal, without building the two strings.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (CodePage::ToUpper(a[i]) != CodePage::ToUpper(b[i]))
            return false;
    return true;
}

}  // namespace

const RegistryValue* RegistryKeyNode::FindValue(std::string_view name) const {
    for (const RegistryValue& v : m_values)
        if (SameName(v.name, name))
            return &v;
    return nullptr;
}

// The first stored name matching without case is updated in place and keeps its own spelling: with
// "PATH" stored, SetValue("Path", ...) changes the "PATH" entry. Only a name not found at all is
// appended.
bool RegistryKeyNode::SetValue(std::string_view name, DWORD type, std::string_view data) {
    for (RegistryValue& v : m_values) {
        if (!SameName(v.name, name))
            continue;
        if (v.type == type && v.data == data)
            return false;
        v.type = type;
        v.data.assign(data);
        return true;
    }
    m_values.push_back(RegistryValue{std::string(name), type, std::string(data)});
    return true;
}

bool RegistryKeyNode::DeleteValue(std::string_view name) {
    auto it = std::find_if(m_values.begin(), m_values.end(),
                           [&](const RegistryValue& v) { return SameName(v.name, name); });
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    return true;
}

size_t RegistryKeyNode::SubkeyPosition(const std::string& folded) const {
    // Byte order of the folded names, unsigned, so Cyrillic sorts after Latin.
    auto it = std::lower_bound(m_subkeys.begin(), m_subkeys.end(), folded,
                               [](const std::unique_ptr<RegistryKeyNode>& k, const std::string& f) {
                                   return FoldRegistryName(k->m_name) < f;
                               });
    return static_cast<size_t>(it - m_subkeys.begin());
}

RegistryKeyNode* RegistryKeyNode::FindSubkey(std::string_view name) const {
    std::string folded = FoldRegistryName(name);
    size_t pos = SubkeyPosition(folded);
    if (pos < m_subkeys.size() && FoldRegistryName(m_subkeys[pos]->m_name) == folded)
        return m_subkeys[pos].get();
    return nullptr;
}

RegistryKeyNode& RegistryKeyNode::AddSubkey(std::string_view name, bool* created) {
    std::string folded = FoldRegistryName(name);
    // An existing subkey is returned untouched with its stored case; a new one is inserted at the
    // search position, so the vector stays sorted without a later sort.
    size_t pos = SubkeyPosition(folded);
    if (created)
        *created = false;
    if (pos < m_subkeys.size() && FoldRegistryName(m_subkeys[pos]->m_name) == folded)
        return *m_subkeys[pos];
    if (created)
        *created = true;
    auto it = m_subkeys.insert(m_subkeys.begin() + static_cast<std::ptrdiff_t>(pos),
                               std::make_unique<RegistryKeyNode>(std::string(name)));
    return **it;
}

bool RegistryKeyNode::RemoveSubkey(std::string_view name) {
    std::string folded = FoldRegistryName(name);
    size_t pos = SubkeyPosition(folded);
    if (pos >= m_subkeys.size() || FoldRegistryName(m_subkeys[pos]->m_name) != folded)
        return false;
    m_subkeys.erase(m_subkeys.begin() + static_cast<std::ptrdiff_t>(pos));
    return true;
}

// An empty path yields this node itself; the first missing step yields null.
RegistryKeyNode* RegistryKeyNode::Find(const std::vector<std::string>& path) const {
    const RegistryKeyNode* node = this;
    for (const std::string& part : path) {
        node = node->FindSubkey(part);
        if (!node)
            return nullptr;
    }
    return const_cast<RegistryKeyNode*>(node);
}

}  // namespace QorPlatform::Internal
