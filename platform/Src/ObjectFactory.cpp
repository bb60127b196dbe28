/*
 * Keeps a process-wide table from ProgID to creator function and builds automation objects from
 * it. Lookups ignore letter case, and one mutex guards every read and write of the table. Register
 * installs a creator, or removes the entry when given an empty one; Find copies the creator out
 * under the lock so that Create can call it unlocked. Registration installs a creator for its own
 * lifetime and, when destroyed, puts back whatever was registered before, which may be nothing.
 */
#include "ObjectFactory.h"

#include <map>
#include <mutex>

#include "CodePage.h"

namespace QorPlatform::Internal {
namespace {

struct NoCaseLess {
    // Orders keys by CompareNoCase, so "Word.Application" and "word.application" name the same
    // entry and registering either replaces the other.
    bool operator()(const CString& a, const CString& b) const { return a.CompareNoCase(b) < 0; }
};

struct Registry {
    std::mutex mutex;
    std::map<CString, ObjectFactory::Creator, NoCaseLess> factories;
};

Registry& TheRegistry() {
    static Registry* registry = new Registry;  // never destroyed: objects may outlive main
    return *registry;
}

}  // namespace
}  // namespace QorPlatform::Internal

using namespace QorPlatform::Internal;

void ObjectFactory::Register(const CString& progId, Creator creator) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    // An empty creator means removal, so registering an empty Creator under an absent ProgID
    // changes nothing.
    if (creator)
        registry.factories[progId] = std::move(creator);
    else
        registry.factories.erase(progId);
}

bool ObjectFactory::Unregister(const CString& progId) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    return registry.factories.erase(progId) != 0;
}

bool ObjectFactory::IsRegistered(const CString& progId) {
    return static_cast<bool>(Find(progId));
}

ObjectFactory::Creator ObjectFactory::Find(const CString& progId) {
    Registry& registry = TheRegistry();
    std::lock_guard lock(registry.mutex);
    auto it = registry.factories.find(progId);
    return it == registry.factories.end() ? Creator() : it->second;
}

HRESULT ObjectFactory::Create(const CString& progId, IDispatch** object, CString* error) {
    if (!object)
        return E_POINTER;
    *object = nullptr;
    // Called outside the lock: a factory may itself create other registered objects.
    Creator creator = Find(progId);
    if (!creator) {
        if (error)
            error->Format("Объект автоматизации '%s' не зарегистрирован.", progId.GetString());
        return REGDB_E_CLASSNOTREG;
    }
    *object = creator();
    if (!*object) {
        if (error)
            error->Format("Не удалось создать объект автоматизации '%s'.", progId.GetString());
        return E_FAIL;
    }
    return S_OK;
}

// m_previous is read before the new creator goes in; if it is empty, the destructor's Register
// call removes the entry instead of restoring one.
ObjectFactory::Registration::Registration(CString progId, Creator creator)
    : m_progId(std::move(progId)), m_previous(Find(m_progId)) {
    Register(m_progId, std::move(creator));
}

ObjectFactory::Registration::~Registration() {
    Register(m_progId, std::move(m_previous));
}

HRESULT CoCreateInstance(LPCSTR progId, IDispatch** object) {
    return ObjectFactory::Create(progId ? progId : "", object);
}
