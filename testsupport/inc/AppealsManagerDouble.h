#pragma once

// A recording double of the appeals manager and its print callback, for tests of the code that
// drives them (the appeal printer). While it lives it is registered under both ProgIDs. Every
// call on the manager, the callback and the pupil collections it hands out goes into one log as
// the caller made it; a call whose dispatch identifier and name disagree with the interface
// table is refused, so a test sees both. The test says whether the manager is ready, which sheet
// items it finds, which pupils it forgets, what processing returns and which creation fails.
// Header-only; a test program that includes it links QorAppealsManager.
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "AppealSession.h"
#include "AppealsManagerSlots.h"
#include "DispatchDouble.h"
#include "ObjectFactory.h"
#include "SlotObject.h"

namespace AppealsManagerTest {

class AppealsManagerDouble {
public:
    /// Whether the manager finds (prints, saves) one sheet item.
    using Finder = std::function<bool(const AppealsManager::PupilData& pupil,
                                      const AppealsManager::SheetData& sheet)>;

    /// One processing call: the print-list flag and whether a callback came with it.
    struct Processing {
        bool printList = false;
        bool withCallback = false;
    };

    struct State {
        std::shared_ptr<DispatchCallLog> log = std::make_shared<DispatchCallLog>();
        std::shared_ptr<const AppealsManager::CallObserver> observer;
        // What the test sets.
        bool managerFails = false;
        bool callbackFails = false;
        bool callbackQueryFails = false;
        bool ready = true;
        LONG processResult = 1;
        Finder finder = [](const AppealsManager::PupilData&, const AppealsManager::SheetData&) {
            return true;
        };
        std::set<CString> forgotten;
        // What the double saw.
        std::vector<Variant> openArgs;
        std::vector<std::pair<LONG, CString>> kinds;
        std::vector<Processing> processing;
        std::vector<std::vector<Variant>> callbackCalls;
        /// Every collection handed out, each with a reference held here.
        std::vector<AppealsManager::PupilsObject*> collections;
    };

    AppealsManagerDouble() : m_state(std::make_shared<State>()) {
        std::weak_ptr<DispatchCallLog> log = m_state->log;
        m_state->observer = std::make_shared<const AppealsManager::CallObserver>(
            [log](const CString& object, const CString& name, DISPID dispid, WORD flags,
                  const std::vector<Variant>& args) {
                if (auto shared = log.lock())
                    shared->push_back({object, name, dispid, flags, args});
            });
        std::shared_ptr<State> state = m_state;
        m_manager.emplace(AppealsManager::kManagerProgId, [state]() -> IDispatch* {
            return state->managerFails ? nullptr : new Manager(state);
        });
        m_callback.emplace(AppealsManager::kCallbackProgId, [state]() -> IDispatch* {
            return state->callbackFails ? nullptr : new Callback(state);
        });
    }
    ~AppealsManagerDouble() {
        m_manager.reset();
        m_callback.reset();
        // The log keeps the objects passed as arguments, and the callback keeps the state.
        m_state->log->clear();
        for (AppealsManager::PupilsObject* pupils : m_state->collections)
            pupils->Release();
        m_state->collections.clear();
    }
    AppealsManagerDouble(const AppealsManagerDouble&) = delete;
    AppealsManagerDouble& operator=(const AppealsManagerDouble&) = delete;

    State& Get() { return *m_state; }
    const DispatchCallLog& Log() const { return *m_state->log; }
    /// The last pupil collection handed out; null before the first.
    AppealsManager::PupilsObject* LastPupils() const {
        return m_state->collections.empty() ? nullptr : m_state->collections.back();
    }

private:
    class Manager : public AppealsManager::SlotObject {
    public:
        explicit Manager(std::shared_ptr<State> state)
            : SlotObject({&AppealsManager::AppealsMngrInterface()}, "AppealsMngr", state->observer),
              m_state(std::move(state)) {}

    protected:
        HRESULT Call(const AppealsManager::SlotInfo& slot, const std::vector<Variant>& args,
                     Variant* result) override {
            namespace AM = AppealsManager;
            switch (slot.slot) {
                case AM::Mngr::Open.slot:
                    m_state->openArgs = args;
                    return S_OK;
                case AM::Mngr::IsReady.slot:
                    *result = Variant(m_state->ready);
                    return S_OK;
                case AM::Mngr::Process.slot: {
                    auto* pupils = args[0].Type() == VT_DISPATCH
                                       ? dynamic_cast<AM::PupilsObject*>(args[0].GetDispatch())
                                       : nullptr;
                    if (!pupils)
                        return E_POINTER;
                    bool printList = false;
                    if (HRESULT hr = ReadBool(args[2], &printList); FAILED(hr))
                        return hr;
                    m_state->processing.push_back(
                        {printList, args[1].Type() == VT_DISPATCH && args[1].GetDispatch()});
                    for (const CString& key : m_state->forgotten)
                        pupils->Remove(key);
                    for (size_t p = 0; p < pupils->Count(); ++p) {
                        AM::PupilObject& pupil = pupils->At(p);
                        for (size_t s = 0; s < pupil.Sheets().Count(); ++s) {
                            AM::SheetData& sheet = pupil.Sheets().At(s).Data();
                            sheet.found = m_state->finder(pupil.Data(), sheet);
                        }
                    }
                    *result = Variant(static_cast<int>(m_state->processResult));
                    return S_OK;
                }
                case AM::Mngr::Pupils.slot: {
                    auto* pupils = new AM::PupilsObject(m_state->observer);
                    pupils->AddRef();
                    m_state->collections.push_back(pupils);
                    *result = Variant(static_cast<IDispatch*>(pupils), false);
                    return S_OK;
                }
                case AM::Mngr::AddSheetKind.slot: {
                    LONG kind = 0;
                    CString name;
                    if (FAILED(ReadLong(args[0], &kind)) || FAILED(ReadText(args[1], &name)))
                        return DISP_E_TYPEMISMATCH;
                    m_state->kinds.emplace_back(kind, name);
                    return S_OK;
                }
            }
            return DISP_E_MEMBERNOTFOUND;
        }

    private:
        std::shared_ptr<State> m_state;
    };

    class Callback : public AppealsManager::SlotObject {
    public:
        explicit Callback(std::shared_ptr<State> state)
            : SlotObject({&AppealsManager::PrintAppealCallbackInterface(),
                          &AppealsManager::RVCallbackInterface()},
                         "Callback", state->observer),
              m_state(std::move(state)) {}

    protected:
        HRESULT Call(const AppealsManager::SlotInfo&, const std::vector<Variant>& args,
                     Variant*) override {
            m_state->callbackCalls.push_back(args);
            return S_OK;
        }
        bool Supports(const CString& iid) const override {
            if (m_state->callbackQueryFails &&
                iid.CompareNoCase(AppealsManager::kIID_IRVCallback) == 0)
                return false;
            return SlotObject::Supports(iid);
        }

    private:
        std::shared_ptr<State> m_state;
    };

    std::shared_ptr<State> m_state;
    std::optional<ObjectFactory::Registration> m_manager;
    std::optional<ObjectFactory::Registration> m_callback;
};

}  // namespace AppealsManagerTest
