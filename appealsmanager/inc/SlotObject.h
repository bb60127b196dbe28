#pragma once

// Base of the manager's automation objects: a call is taken by slot (its dispatch identifier)
// and must agree with the slot's row in the interface table, so a caller that mixes up a slot and
// a name fails at once instead of setting the wrong field.
#include <functional>
#include <memory>
#include <vector>

#include "AppealsManagerSlots.h"
#include "CString.h"
#include "DispatchObject.h"
#include "QorAppealsManagerExport.h"
#include "Variant.h"

namespace AppealsManager {

/// Sees every call an object receives, as the caller made it (object label, member name,
/// identifier, kind, arguments), before it is checked.
using CallObserver = std::function<void(const CString& object, const CString& name, DISPID dispid,
                                        WORD flags, const std::vector<Variant>& args)>;

class QOR_APPEALS_MANAGER_API SlotObject : public DispatchObject {
public:
    HRESULT Invoke(const CString& name, DISPID dispid, WORD flags, const std::vector<Variant>& args,
                   Variant* result, EXCEPINFO* exception) final;

    const CString& GetLabel() const { return m_label; }
    const std::shared_ptr<const CallObserver>& GetObserver() const { return m_observer; }

    // Argument readers: DISP_E_TYPEMISMATCH when the value does not convert. A null or empty
    // value reads as the empty text.
    static HRESULT ReadLong(const Variant& value, LONG* out);
    static HRESULT ReadText(const Variant& value, CString* out);
    static HRESULT ReadBool(const Variant& value, bool* out);

protected:
    SlotObject(std::vector<const InterfaceInfo*> interfaces, CString label,
               std::shared_ptr<const CallObserver> observer);
    ~SlotObject() override;

    /// Answers a call already matched to `slot` with the right number of arguments.
    virtual HRESULT Call(const SlotInfo& slot, const std::vector<Variant>& args,
                         Variant* result) = 0;
    /// Whether the object answers to interface `iid` (the tables' identifiers and the base
    /// interfaces'); a test double may refuse more.
    virtual bool Supports(const CString& iid) const;

private:
    std::vector<const InterfaceInfo*> m_interfaces;
    CString m_label;
    std::shared_ptr<const CallObserver> m_observer;
};

}  // namespace AppealsManager
