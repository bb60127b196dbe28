/*
 * Typed wrappers over a late-bound manager object. Each getter, setter or method is one Call
 * through CSlotDriver, given a slot description from AppealsManager and the arguments in parameter
 * order. A call that returns an object wraps it in the next wrapper type: the manager gives
 * pupils, a pupil gives sheets, and sheets give a sheet. Scalar results go through
 * Variant::Convert to VT_I4 or VT_BOOL, and a failed conversion throws DISP_E_TYPEMISMATCH instead
 * of returning a default.
 */
#include "AppealsManagerDrivers.h"

#include "VariantArray.h"

namespace AppealsMngrDrivers {

namespace AM = AppealsManager;

Variant CSlotDriver::Call(const AM::SlotInfo& slot, const std::vector<Variant>& args) const {
    // Every slot is invoked with a VT_VARIANT return type, so the typed getters do their own
    // conversion of what comes back.
    return InvokeHelper(slot.name, slot.slot, slot.kind, VT_VARIANT, args);
}

IDispatch* CSlotDriver::Object(Variant value) {
    // Only a dispatch result is detached and passed on. Any other type, including an empty one,
    // yields null without an error, so a wrapper built from it can hold null.
    return value.Type() == VT_DISPATCH ? value.DetachDispatch() : nullptr;
}

// Unlike Object, a null here is an error: if the query slot does not answer with an object,
// E_NOINTERFACE is thrown.
IDispatch* CSlotDriver::Query(const char* iid) const {
    IDispatch* object = Object(Call(AM::kQueryInterface, {iid}));
    if (!object)
        throw _com_error(E_NOINTERFACE);
    return object;
}

LONG IAppealSheetPtr::GetKind() const {
    // The slot's result is converted to a 4-byte integer before it is read. Only a failed
    // conversion throws; the raw type the slot returns does not matter otherwise.
    Variant kind;
    if (FAILED(Variant::Convert(Call(AM::Sheet::GetKind), VT_I4, &kind)))
        throw _com_error(DISP_E_TYPEMISMATCH);
    return kind.GetI4();
}
void IAppealSheetPtr::PutKind(LONG kind) const {
    Call(AM::Sheet::SetKind, {kind});
}
void IAppealSheetPtr::PutFile(const CString& file) const {
    Call(AM::Sheet::File, {file});
}
void IAppealSheetPtr::PutNumber(LONG number) const {
    Call(AM::Sheet::Number, {number});
}
void IAppealSheetPtr::PutBarcode(const CString& barcode) const {
    Call(AM::Sheet::Barcode, {barcode});
}
void IAppealSheetPtr::PutImageNumber(const CString& text) const {
    Call(AM::Sheet::ImageNumber, {text});
}
bool IAppealSheetPtr::GetFound() const {
    Variant found;
    if (FAILED(Variant::Convert(Call(AM::Sheet::Found), VT_BOOL, &found)))
        throw _com_error(DISP_E_TYPEMISMATCH);
    // Any value other than VARIANT_FALSE counts as found, not only VARIANT_TRUE.
    return found.GetBool() != VARIANT_FALSE;
}
void IAppealSheetPtr::PutState(LONG state) const {
    Call(AM::Sheet::State, {state});
}
void IAppealSheetPtr::PutFolder(const CString& folder) const {
    Call(AM::Sheet::Folder, {folder});
}
void IAppealSheetPtr::PutProject(const CString& project) const {
    Call(AM::Sheet::Project, {project});
}

IAppealSheetPtr IAppealSheetsPtr::GetItem(LONG index) const {
    // An index with no item gives a wrapper around null rather than an exception, because Object
    // returns null for any result that is not a dispatch.
    return IAppealSheetPtr(Object(Call(AM::Sheets::Item, {index})));
}
LONG IAppealSheetsPtr::GetCount() const {
    Variant count;
    if (FAILED(Variant::Convert(Call(AM::Sheets::Count), VT_I4, &count)))
        throw _com_error(DISP_E_TYPEMISMATCH);
    return count.GetI4();
}
IAppealSheetPtr IAppealSheetsPtr::Add(const CString& key) const {
    // The key is the slot's only argument. The new sheet comes back wrapped, or as null if the
    // slot returns no object.
    return IAppealSheetPtr(Object(Call(AM::Sheets::Add, {key})));
}

void IAppealPupilPtr::PutSurname(const CString& text) const {
    Call(AM::Pupil::Surname, {text});
}
void IAppealPupilPtr::PutName(const CString& text) const {
    Call(AM::Pupil::Name, {text});
}
void IAppealPupilPtr::PutSecondName(const CString& text) const {
    Call(AM::Pupil::SecondName, {text});
}
void IAppealPupilPtr::PutDocSeries(const CString& text) const {
    Call(AM::Pupil::DocSeries, {text});
}
void IAppealPupilPtr::PutDocNumber(const CString& text) const {
    Call(AM::Pupil::DocNumber, {text});
}
void IAppealPupilPtr::PutAppealID(const CString& text) const {
    Call(AM::Pupil::AppealID, {text});
}
IAppealSheetsPtr IAppealPupilPtr::GetSheets() const {
    // The sheets collection is read with no arguments. It is null when the pupil returns no
    // object.
    return IAppealSheetsPtr(Object(Call(AM::Pupil::Sheets)));
}

IAppealPupilPtr IRVPupilsPtr::GetItem(const CString& key) const {
    return IAppealPupilPtr(Object(Call(AM::Pupils::Item, {key})));
}
LONG IRVPupilsPtr::GetCount() const {
    Variant count;
    if (FAILED(Variant::Convert(Call(AM::Pupils::Count), VT_I4, &count)))
        throw _com_error(DISP_E_TYPEMISMATCH);
    return count.GetI4();
}
IAppealPupilPtr IRVPupilsPtr::Add(const CString& key) const {
    return IAppealPupilPtr(Object(Call(AM::Pupils::Add, {key})));
}

void IPrintAppealCallbackPtr::SetAppeal(LONG region, const CString& appealId) const {
    Call(AM::Callback::SetAppeal, {region, appealId});
}
void IPrintAppealCallbackPtr::SetAppeals(LONG region, const std::vector<CString>& appealIds) const {
    // The identifiers are packed into an array of VARIANT elements sized to the vector, where
    // element i holds appealIds[i] as text. The array is then moved into a single variant argument
    // that follows the region.
    VariantArray ids(VT_VARIANT, 0, static_cast<ULONG>(appealIds.size()));
    for (size_t i = 0; i < appealIds.size(); ++i)
        ids.PutElement(static_cast<LONG>(i), Variant(appealIds[i]));
    Call(AM::Callback::SetAppeals, {region, Variant(std::move(ids))});
}
IRVCallbackPtr IPrintAppealCallbackPtr::QueryRVCallback() const {
    // The callback interface comes from querying this object for the IRVCallback identifier, so it
    // throws when the object does not provide it.
    return IRVCallbackPtr(Query(AM::kIID_IRVCallback));
}

void IAppealsMngrPtr::Open(const CString& server, const CString& empty, const CString& login,
                           const CString& password, const CString& projects, const CString& sheets,
                           LONG region) const {
    // All seven values go to the slot in parameter order, and `empty` is passed on exactly as
    // given.
    Call(AM::Mngr::Open, {server, empty, login, password, projects, sheets, region});
}
bool IAppealsMngrPtr::IsReady() const {
    Variant ready;
    if (FAILED(Variant::Convert(Call(AM::Mngr::IsReady), VT_BOOL, &ready)))
        throw _com_error(DISP_E_TYPEMISMATCH);
    return ready.GetBool() != VARIANT_FALSE;
}
LONG IAppealsMngrPtr::Process(const IRVPupilsPtr& pupils, const IRVCallbackPtr& callback,
                              bool printList) const {
    Variant result;
    // Both objects are passed as dispatch variants, with printList as the third argument. The
    // result is converted to an integer just as the counts are.
    if (FAILED(Variant::Convert(
            Call(AM::Mngr::Process, {Variant(static_cast<IDispatch*>(pupils)),
                                     Variant(static_cast<IDispatch*>(callback)), printList}),
            VT_I4, &result)))
        throw _com_error(DISP_E_TYPEMISMATCH);
    return result.GetI4();
}
IRVPupilsPtr IAppealsMngrPtr::GetPupils() const {
    return IRVPupilsPtr(Object(Call(AM::Mngr::Pupils)));
}
void IAppealsMngrPtr::AddSheetKind(LONG kind, const CString& name) const {
    Call(AM::Mngr::AddSheetKind, {kind, name});
}

}  // namespace AppealsMngrDrivers
