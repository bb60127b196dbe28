#include "ImageNumbers.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "CSheetValue.h"
#include "CSheetValueArray.h"

namespace {

// Marks a form the package holds more than once: its place cannot be told by the form alone.
constexpr size_t kShared = SIZE_MAX;

}  // namespace

long ImageNumbers::Largest(const CSheetValueArray& package) {
    const size_t size = package.Size();
    size_t kept = std::min(size, m_forms.size());
    if (kept > 0 &&
        (package.Get(0).get() != m_forms[0].form ||
         package.Get(static_cast<unsigned long>(kept - 1)).get() != m_forms[kept - 1].form))
        Reset();
    kept = std::min(size, m_forms.size());
    while (m_forms.size() > kept) {
        const Entry last = m_forms.back();
        m_forms.pop_back();
        if (last.form)
            Forget(*last.form, last.number);
    }
    for (size_t i = m_forms.size(); i < size; ++i) {
        if (const CSheetValue* form = package.Get(static_cast<unsigned long>(i)).get())
            Append(*form);
        else
            m_forms.push_back({nullptr, 0});
    }
    // A value written straight into the newest form, as a caller may do before adding the next.
    if (!m_forms.empty() && m_forms.back().form)
        Reread(m_forms.back());
    return m_numbers.empty() ? 0 : std::max(0L, *m_numbers.rbegin());
}

void ImageNumbers::Changed(const CSheetValue& form) {
    const auto at = m_at.find(&form);
    if (at == m_at.end())
        return;
    if (at->second == kShared) {
        Reset();
        return;
    }
    Reread(m_forms[at->second]);
}

void ImageNumbers::Reread(Entry& entry) {
    const long number = Read(*entry.form);
    if (number == entry.number)
        return;
    m_numbers.erase(m_numbers.find(entry.number));
    m_numbers.insert(number);
    entry.number = number;
}

void ImageNumbers::Reset() {
    m_forms.clear();
    m_numbers.clear();
    m_at.clear();
    m_sheet = nullptr;
    m_position = -1;
    m_resolved = false;
}

long ImageNumbers::Read(const CSheetValue& form) {
    if (!m_resolved || form.GetSheet() != m_sheet) {
        m_resolved = true;
        m_sheet = form.GetSheet();
        m_position = form.GetPositionByDatabaseFieldCode(1, 1);
    }
    return std::atol(form.GetValueAt(m_position));
}

void ImageNumbers::Append(const CSheetValue& form) {
    const long number = Read(form);
    const auto [at, added] = m_at.emplace(&form, m_forms.size());
    if (!added)
        at->second = kShared;
    m_forms.push_back({&form, number});
    m_numbers.insert(number);
}

void ImageNumbers::Forget(const CSheetValue& form, long number) {
    m_numbers.erase(m_numbers.find(number));
    const auto at = m_at.find(&form);
    // A form held twice keeps its mark: a later change to it reads the package anew.
    if (at != m_at.end() && at->second == m_forms.size())
        m_at.erase(at);
}
