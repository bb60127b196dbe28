#pragma once

// How the elements of the subject tree find their owners in a loaded scheme when they are
// linked: the test type by ID among the scheme's test types, the subject by ID among that test
// type's subjects, the form layout by ID among the scheme's sheets. The scheme's classes are
// taken as the scheme hands them out, so an element's linking is a template on the scheme.
namespace QorDat::Internal {

/// The test type with `id` in the scheme (anything with GetTestTypes()); empty when none.
template <class Scheme>
auto FindTestType(const Scheme& scheme, const long& id) {
    const auto testTypes = scheme.GetTestTypes();
    using Found = decltype(testTypes->GetByID(id));
    return testTypes ? testTypes->GetByID(id) : Found();
}

/// The subject with `id` among the test type's subjects; empty when none.
template <class TestType>
auto FindSubject(const TestType& testType, const long& id) {
    const auto subjects = testType.GetSubjects();
    using Found = decltype(subjects->GetByID(id));
    return subjects ? subjects->GetByID(id) : Found();
}

/// The form layout with `id` among the scheme's sheets; empty when none.
template <class Scheme>
auto FindSheet(const Scheme& scheme, const long& id) {
    const auto sheets = scheme.GetSheets();
    using Found = decltype(sheets->GetByID(id));
    return sheets ? sheets->GetByID(id) : Found();
}

/// The found element as the link an element keeps (never dereferenced through another type).
template <class To, class From>
const To* AsLink(const From* found) {
    return static_cast<const To*>(static_cast<const void*>(found));
}

}  // namespace QorDat::Internal
