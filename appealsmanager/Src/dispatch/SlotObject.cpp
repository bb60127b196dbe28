/*
 * Implements a late-bound dispatch object whose members come from a list of interface tables.
 * Invoke reports the call to the optional observer, looks the member up in each interface in turn,
 * checks the argument count, answers QueryInterface itself and passes every other member to Call.
 * Supports accepts the two base interface IDs and each listed interface's ID, compared without
 * case. The Read helpers convert one argument to a long, text or bool, and any conversion failure
 * becomes DISP_E_TYPEMISMATCH.
 */
#include "SlotObject.h"

#include <utility>

namespace AppealsManager {

namespace {

// Every object answers to the base interfaces as well.
constexpr char kIID_IUnknown[] = "{00000000-0000-0000-C000-000000000046}";
constexpr char kIID_IDispatch[] = "{00020400-0000-0000-C000-000000000046}";

}  // namespace

SlotObject::SlotObject(std::vector<const InterfaceInfo*> interfaces, CString label,
                       std::shared_ptr<const CallObserver> observer)
    : m_interfaces(std::move(interfaces)),
      m_label(std::move(label)),
      m_observer(std::move(observer)) {}

SlotObject::~SlotObject() = default;

HRESULT SlotObject::Invoke(const CString& name, DISPID dispid, WORD flags,
                           const std::vector<Variant>& args, Variant* result, EXCEPINFO*) {
    // The observer sees every call, including calls that then fail lookup or the argument check;
    // both the pointer and the callable it holds must be set.
    if (m_observer && *m_observer)
        (*m_observer)(m_label, name, dispid, flags, args);
    const SlotInfo* slot = nullptr;
    // The first interface whose table matches wins, so the order of m_interfaces decides between
    // members that share a name or dispid.
    for (const InterfaceInfo* interface : m_interfaces)
        if ((slot = FindSlot(*interface, name, dispid, flags)) != nullptr)
            break;
    if (!slot)
        return DISP_E_MEMBERNOTFOUND;
    if (static_cast<int>(args.size()) != slot->argCount)
        return DISP_E_BADPARAMCOUNT;
    // QueryInterface is handled here for every object: its first argument is the interface ID as
    // text, and on success the object returns itself as IDispatch.
    if (slot->slot == kQueryInterface.slot) {
        CString iid;
        if (HRESULT hr = ReadText(args[0], &iid); FAILED(hr))
            return hr;
        if (!Supports(iid))
            return E_NOINTERFACE;
        if (result)
            *result = Variant(static_cast<IDispatch*>(this));
        return S_OK;
    }
    // Call always gets somewhere to write, so no slot has to check whether the caller passed a
    // result pointer.
    Variant ignored;
    return Call(*slot, args, result ? result : &ignored);
}

bool SlotObject::Supports(const CString& iid) const {
    if (iid.CompareNoCase(kIID_IUnknown) == 0 || iid.CompareNoCase(kIID_IDispatch) == 0)
        return true;
    for (const InterfaceInfo* interface : m_interfaces)
        if (iid.CompareNoCase(interface->iid) == 0)
            return true;
    return false;
}

HRESULT SlotObject::ReadLong(const Variant& value, LONG* out) {
    Variant converted;
    if (HRESULT hr = Variant::Convert(value, VT_I4, &converted); FAILED(hr))
        return DISP_E_TYPEMISMATCH;
    *out = converted.GetI4();
    return S_OK;
}

HRESULT SlotObject::ReadText(const Variant& value, CString* out) {
    // Null and empty arguments read as empty text rather than as a type mismatch.
    if (value.IsNull() || value.IsEmpty()) {
        out->Empty();
        return S_OK;
    }
    Variant converted;
    if (HRESULT hr = Variant::Convert(value, VT_BSTR, &converted); FAILED(hr))
        return DISP_E_TYPEMISMATCH;
    *out = converted.GetText();
    return S_OK;
}

HRESULT SlotObject::ReadBool(const Variant& value, bool* out) {
    Variant converted;
    if (HRESULT hr = Variant::Convert(value, VT_BOOL, &converted); FAILED(hr))
        return DISP_E_TYPEMISMATCH;
    *out = converted.GetBool() != VARIANT_FALSE;
    return S_OK;
}

}  // namespace AppealsManager
