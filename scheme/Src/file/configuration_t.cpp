/*
 * Holds a scheme configuration: project, generation and scheme type codes, an identifier, a
 * version, dates, load flags, caching codes and text, sets of test types and subjects, integers
 * and a description. Copying is defaulted. The hand-written moves take over the version, the sets,
 * the caching text, the integers and the description, and copy the remaining fields. clear resets
 * only the load flags, the caching codes and text, and the two sets.
 */
#include "configuration_t.h"

namespace SCHEME {

// The identifier starts from the CGuid::EmptyText form.
configuration_t::configuration_t() : SchemeConfigurationID(CString(CGuid::EmptyText)) {}

configuration_t::configuration_t(const configuration_t& other) = default;

// CGuid has no move of its own: it is copied, the containers and texts are taken over.
configuration_t::configuration_t(configuration_t&& other) noexcept
    : ProjectTypeCode(other.ProjectTypeCode),
      BaseLibrary(other.BaseLibrary),
      GenerationCode(other.GenerationCode),
      SchemeConfigurationID(other.SchemeConfigurationID),
      SchemeVersion(std::move(other.SchemeVersion)),
      SchemeTypeCode(other.SchemeTypeCode),
      Created(other.Created),
      Updated(other.Updated),
      LoadFlags(other.LoadFlags),
      FirstCachingCode(other.FirstCachingCode),
      SecondCachingCode(other.SecondCachingCode),
      TestTypeSet(std::move(other.TestTypeSet)),
      SubjectSet(std::move(other.SubjectSet)),
      CachingText(std::move(other.CachingText)),
      Integers(std::move(other.Integers)),
      Description(std::move(other.Description)) {}

configuration_t& configuration_t::operator=(const configuration_t& other) = default;

configuration_t& configuration_t::operator=(configuration_t&& other) noexcept {
    // The guard keeps a self-move from emptying its own containers.
    if (this == &other)
        return *this;
    ProjectTypeCode = other.ProjectTypeCode;
    BaseLibrary = other.BaseLibrary;
    GenerationCode = other.GenerationCode;
    SchemeConfigurationID = other.SchemeConfigurationID;
    SchemeVersion = std::move(other.SchemeVersion);
    SchemeTypeCode = other.SchemeTypeCode;
    Created = other.Created;
    Updated = other.Updated;
    LoadFlags = other.LoadFlags;
    FirstCachingCode = other.FirstCachingCode;
    SecondCachingCode = other.SecondCachingCode;
    TestTypeSet = std::move(other.TestTypeSet);
    SubjectSet = std::move(other.SubjectSet);
    CachingText = std::move(other.CachingText);
    Integers = std::move(other.Integers);
    Description = std::move(other.Description);
    return *this;
}

configuration_t::~configuration_t() = default;

// Project type, library, generation, identifier, version, dates, integers and description are left
// as they are.
void configuration_t::clear() {
    LoadFlags = LoadWhole;
    FirstCachingCode = -1;
    SecondCachingCode = -1;
    CachingText.Empty();
    TestTypeSet.clear();
    SubjectSet.clear();
}

}  // namespace SCHEME
