/*
 * Keeps what the host last reported through the callback slots: the region code and the list of
 * appeal identifier texts, read from the two arguments of either a single-appeal or an array call.
 */
#include "PrintCallback.h"

#include <utility>

#include "VariantArray.h"

namespace AppealsManager {

PrintCallback::PrintCallback(std::shared_ptr<const CallObserver> observer)
    : SlotObject({&PrintAppealCallbackInterface(), &RVCallbackInterface()}, "Callback",
                 std::move(observer)) {}

HRESULT PrintCallback::Call(const SlotInfo& slot, const std::vector<Variant>& args, Variant*) {
    LONG region = 0;
    if (HRESULT hr = ReadLong(args[0], &region); FAILED(hr))
        return hr;
    std::vector<CString> ids;
    if (slot.slot == Callback::SetAppeal.slot) {
        CString id;
        if (HRESULT hr = ReadText(args[1], &id); FAILED(hr))
            return hr;
        // An empty identifier means no appeal and leaves the list empty.
        if (!id.IsEmpty())
            ids.push_back(id);
    } else {
        if (!args[1].IsArray())
            return DISP_E_TYPEMISMATCH;
        const VariantArray& array = args[1].GetArray();
        for (LONG i = array.GetLowerBound(); i <= array.GetUpperBound(); ++i) {
            Variant element;
            CString id;
            if (FAILED(array.GetElement(i, &element)) || FAILED(ReadText(element, &id)))
                return DISP_E_TYPEMISMATCH;
            ids.push_back(id);
        }
    }
    // Stored only after every argument is read, so a failing call keeps the earlier values.
    m_region = region;
    m_appealIds = std::move(ids);
    return S_OK;
}

}  // namespace AppealsManager
