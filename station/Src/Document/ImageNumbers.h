#pragma once

#include <cstddef>
#include <set>
#include <unordered_map>
#include <vector>

class CSheetValue;
class CSheetValueArray;

namespace SCHEME {
class CSheet;
}

/// The largest image number of a package, followed as forms are added to it and taken from its
/// end, so that adding a form does not read every form of a package of thousands. A package
/// changed in any other way (forms taken from the middle, the package replaced) is noticed by its
/// first and last forms, and its numbers are read again.
class ImageNumbers {
public:
    /// The largest image number of the package's forms; 0 when none holds a number.
    long Largest(const CSheetValueArray& package);
    /// `form` has had its values written back: its number is read again.
    void Changed(const CSheetValue& form);
    /// Forgets the package: the next question reads it anew.
    void Reset();

private:
    struct Entry {
        const CSheetValue* form;
        long number;
    };

    long Read(const CSheetValue& form);
    void Reread(Entry& entry);
    void Append(const CSheetValue& form);
    void Forget(const CSheetValue& form, long number);

    // The package's forms in order as last seen, with their numbers.
    std::vector<Entry> m_forms;
    std::multiset<long> m_numbers;
    std::unordered_map<const CSheetValue*, size_t> m_at;
    // The forms of a package share a sheet: the number's place is looked up once per sheet.
    const SCHEME::CSheet* m_sheet = nullptr;
    long m_position = -1;
    bool m_resolved = false;
};
