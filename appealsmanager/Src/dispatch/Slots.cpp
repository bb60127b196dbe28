/*
 * Declares the member tables of each dispatch interface the manager exposes, and the lookup Invoke
 * uses to find a member by name, dispid and call flags. Each accessor builds its descriptor once
 * as a function-local static, so the references it hands out stay valid for the life of the
 * program. FindSlot checks the shared QueryInterface entry before the interface's own members, so
 * every interface answers it, even one with an empty table.
 */
#include "AppealsManagerSlots.h"

namespace AppealsManager {

namespace {

constexpr SlotInfo kMngrSlots[] = {Mngr::Open, Mngr::IsReady, Mngr::Process, Mngr::Pupils,
                                   Mngr::AddSheetKind};
constexpr SlotInfo kCallbackSlots[] = {Callback::SetAppeal, Callback::SetAppeals};
constexpr SlotInfo kPupilsSlots[] = {Pupils::Item, Pupils::Count, Pupils::Add};
constexpr SlotInfo kPupilSlots[] = {Pupil::Surname,   Pupil::Name,      Pupil::SecondName,
                                    Pupil::DocSeries, Pupil::DocNumber, Pupil::AppealID,
                                    Pupil::Sheets};
constexpr SlotInfo kSheetsSlots[] = {Sheets::Item, Sheets::Count, Sheets::Add};
constexpr SlotInfo kSheetSlots[] = {Sheet::GetKind, Sheet::SetKind,     Sheet::File,  Sheet::Number,
                                    Sheet::Barcode, Sheet::ImageNumber, Sheet::Found, Sheet::State,
                                    Sheet::Folder,  Sheet::Project};

bool Matches(const SlotInfo& slot, const char* name, DISPID dispid, WORD flags) {
    // A slot matches only when it shares at least one bit with the call flags.
    if ((slot.kind & flags) == 0)
        return false;
    const bool named = name && *name;
    // With a dispid, the number decides, and a name, when one is given, must also agree; without a
    // dispid, the name alone decides, compared without case. For example, DISPID_UNKNOWN with an
    // empty name matches nothing.
    if (dispid != DISPID_UNKNOWN)
        return slot.slot == dispid && (!named || CString(name).CompareNoCase(slot.name) == 0);
    return named && CString(name).CompareNoCase(slot.name) == 0;
}

}  // namespace

const InterfaceInfo& AppealsMngrInterface() {
    static const InterfaceInfo info{"IAppealsMngr", kIID_IAppealsMngr, kMngrSlots};
    return info;
}

const InterfaceInfo& PrintAppealCallbackInterface() {
    static const InterfaceInfo info{"IPrintAppealCallback", kIID_IPrintAppealCallback,
                                    kCallbackSlots};
    return info;
}

const InterfaceInfo& RVCallbackInterface() {
    // This interface has no members of its own, but FindSlot still matches QueryInterface on it.
    static const InterfaceInfo info{"IRVCallback", kIID_IRVCallback, {}};
    return info;
}

const InterfaceInfo& RVPupilsInterface() {
    static const InterfaceInfo info{"IRVPupils", kIID_IRVPupils, kPupilsSlots};
    return info;
}

const InterfaceInfo& AppealPupilInterface() {
    static const InterfaceInfo info{"IAppealPupil", kIID_IAppealPupil, kPupilSlots};
    return info;
}

const InterfaceInfo& AppealSheetsInterface() {
    static const InterfaceInfo info{"IAppealSheets", kIID_IAppealSheets, kSheetsSlots};
    return info;
}

const InterfaceInfo& AppealSheetInterface() {
    static const InterfaceInfo info{"IAppealSheet", kIID_IAppealSheet, kSheetSlots};
    return info;
}

const SlotInfo* FindSlot(const InterfaceInfo& interface, const char* name, DISPID dispid,
                         WORD flags) {
    if (Matches(kQueryInterface, name, dispid, flags))
        return &kQueryInterface;
    for (const SlotInfo& slot : interface.members)
        if (Matches(slot, name, dispid, flags))
            return &slot;
    return nullptr;
}

}  // namespace AppealsManager
