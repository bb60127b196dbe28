#pragma once

// A scheme that holds only what the subject tree's linking asks of one: test types by ID with
// their subjects by ID, and form layouts by ID. The elements link to it as to the real scheme.
#include <map>

#include "_smart_ptr_t.h"

namespace StandIn {

template <class T>
class ById {
public:
    _smart_ptr_t<T> GetByID(const long& id) const {
        const auto found = m_items.find(id);
        return found == m_items.end() ? _smart_ptr_t<T>() : found->second;
    }
    _smart_ptr_t<T> Add(long id) {
        _smart_ptr_t<T> item(new T);
        m_items[id] = item;
        return item;
    }

private:
    std::map<long, _smart_ptr_t<T>> m_items;
};

struct Subject {};
struct Sheet {};

class TestType {
public:
    _smart_ptr_t<ById<Subject>> GetSubjects() const { return m_subjects; }

private:
    _smart_ptr_t<ById<Subject>> m_subjects{new ById<Subject>};
};

class Scheme {
public:
    _smart_ptr_t<ById<TestType>> GetTestTypes() const { return m_testTypes; }
    _smart_ptr_t<ById<Sheet>> GetSheets() const { return m_sheets; }

    /// The test type, made when the scheme lacks it.
    _smart_ptr_t<TestType> AddTestType(long id) {
        _smart_ptr_t<TestType> testType = m_testTypes->GetByID(id);
        return testType ? testType : m_testTypes->Add(id);
    }
    _smart_ptr_t<Subject> AddSubject(long testTypeID, long subjectID) {
        return AddTestType(testTypeID)->GetSubjects()->Add(subjectID);
    }
    _smart_ptr_t<Sheet> AddSheet(long id) { return m_sheets->Add(id); }

private:
    _smart_ptr_t<ById<TestType>> m_testTypes{new ById<TestType>};
    _smart_ptr_t<ById<Sheet>> m_sheets{new ById<Sheet>};
};

/// Whether an element's link points at the stand-in object.
template <class Link, class Object>
bool LinksTo(const Link* link, const _smart_ptr_t<Object>& object) {
    return link && static_cast<const void*>(link) == static_cast<const void*>(object.get());
}

}  // namespace StandIn
