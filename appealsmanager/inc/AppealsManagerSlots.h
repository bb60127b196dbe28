#pragma once

// The automation surface of the appeals manager and its print callback. The interfaces are
// dual, and their callers are fixed to table slots rather than names, so each member here is
// its slot: the slot is the dispatch identifier, the name only labels it. A call is accepted
// when its identifier, name and kind agree with one row; the printer and the test double use
// the same rows.
#include <span>

#include "Dispatch.h"
#include "QorAppealsManagerExport.h"
#include "WinTypes.h"

namespace AppealsManager {

inline constexpr char kManagerProgId[] = "LUM55Appeal.CRVAppealsMngr";
inline constexpr char kCallbackProgId[] = "QorPrintCallback.AppealCallback";

// Interface identifiers, as the interface query takes them.
inline constexpr char kIID_IAppealsMngr[] = "{86531FF0-1197-4B45-B7EA-F6159165EF26}";
inline constexpr char kIID_IPrintAppealCallback[] = "{8BF9A143-7EF9-4668-8108-C42B10D4064F}";
inline constexpr char kIID_IRVCallback[] = "{92593789-F6A9-4900-91B5-C7BA1C2BA263}";
inline constexpr char kIID_IRVPupils[] = "{F863C8F3-EDD0-4B22-A840-D183C5EDB3E0}";
inline constexpr char kIID_IAppealPupil[] = "{4CCF813D-8119-466B-B166-F45C188D2839}";
inline constexpr char kIID_IAppealSheets[] = "{29269C3D-6840-4131-A3D6-F71FF7E33DF4}";
inline constexpr char kIID_IAppealSheet[] = "{DB234270-7C15-482D-98DB-FE9336911573}";

/// One member: its slot (= dispatch identifier), label, kind of call and argument count (a put
/// counts its value).
struct SlotInfo {
    DISPID slot;
    const char* name;
    WORD kind;
    int argCount;
};

/// The interface query of every object sits in the base interface's first slot; its argument
/// is the wanted interface's identifier text.
inline constexpr SlotInfo kQueryInterface{0, "QueryInterface", DISPATCH_METHOD, 1};

namespace Mngr {
/// Opens the session: server, an empty text, login, password, projects folder, image sheets
/// folder, region code.
inline constexpr SlotInfo Open{7, "Open", DISPATCH_METHOD, 7};
/// Whether anything can be printed now (Boolean).
inline constexpr SlotInfo IsReady{9, "IsReady", DISPATCH_PROPERTYGET, 0};
/// Processes a pupil collection (pupils, callback or null, print-list Boolean); 32-bit result,
/// 2 when nothing was printed or saved.
inline constexpr SlotInfo Process{10, "Process", DISPATCH_METHOD, 3};
/// A new, empty pupil collection of the session.
inline constexpr SlotInfo Pupils{11, "Pupils", DISPATCH_PROPERTYGET, 0};
/// Registers a sheet kind (32-bit kind, name).
inline constexpr SlotInfo AddSheetKind{13, "AddSheetKind", DISPATCH_METHOD, 2};
}  // namespace Mngr

namespace Callback {
/// Region code and one appeal's identifier text (empty: no appeal).
inline constexpr SlotInfo SetAppeal{7, "SetAppeal", DISPATCH_METHOD, 2};
/// Region code and an array of the appeals' identifier texts.
inline constexpr SlotInfo SetAppeals{8, "SetAppeals", DISPATCH_METHOD, 2};
}  // namespace Callback

namespace Pupils {
/// The pupil under a key (a text variant), or a null object.
inline constexpr SlotInfo Item{7, "Item", DISPATCH_PROPERTYGET, 1};
inline constexpr SlotInfo Count{8, "Count", DISPATCH_PROPERTYGET, 0};
/// Adds a pupil under a key and returns it.
inline constexpr SlotInfo Add{9, "Add", DISPATCH_METHOD, 1};
}  // namespace Pupils

namespace Pupil {
inline constexpr SlotInfo Surname{8, "Surname", DISPATCH_PROPERTYPUT, 1};
inline constexpr SlotInfo Name{10, "Name", DISPATCH_PROPERTYPUT, 1};
inline constexpr SlotInfo SecondName{12, "SecondName", DISPATCH_PROPERTYPUT, 1};
inline constexpr SlotInfo DocSeries{14, "DocSeries", DISPATCH_PROPERTYPUT, 1};
inline constexpr SlotInfo DocNumber{16, "DocNumber", DISPATCH_PROPERTYPUT, 1};
/// The appeal's GUID, upper case without braces.
inline constexpr SlotInfo AppealID{18, "AppealID", DISPATCH_PROPERTYPUT, 1};
inline constexpr SlotInfo Sheets{19, "Sheets", DISPATCH_PROPERTYGET, 0};
}  // namespace Pupil

namespace Sheets {
/// The item with a 1-based index (a 32-bit variant), or a null object.
inline constexpr SlotInfo Item{7, "Item", DISPATCH_PROPERTYGET, 1};
inline constexpr SlotInfo Count{8, "Count", DISPATCH_PROPERTYGET, 0};
inline constexpr SlotInfo Add{9, "Add", DISPATCH_METHOD, 1};
}  // namespace Sheets

namespace Sheet {
inline constexpr SlotInfo GetKind{7, "Kind", DISPATCH_PROPERTYGET, 0};
inline constexpr SlotInfo SetKind{8, "Kind", DISPATCH_PROPERTYPUT, 1};
/// The sheet's file or image reference.
inline constexpr SlotInfo File{10, "File", DISPATCH_PROPERTYPUT, 1};
inline constexpr SlotInfo Number{12, "Number", DISPATCH_PROPERTYPUT, 1};
/// The sheet's barcode, or an audio item's file name.
inline constexpr SlotInfo Barcode{14, "Barcode", DISPATCH_PROPERTYPUT, 1};
/// The image number as text, or an audio item's registration barcode.
inline constexpr SlotInfo ImageNumber{16, "ImageNumber", DISPATCH_PROPERTYPUT, 1};
/// Whether the sheet was printed (an audio item: saved).
inline constexpr SlotInfo Found{17, "Found", DISPATCH_PROPERTYGET, 0};
inline constexpr SlotInfo State{22, "State", DISPATCH_PROPERTYPUT, 1};
/// The folder an audio item is saved into.
inline constexpr SlotInfo Folder{24, "Folder", DISPATCH_PROPERTYPUT, 1};
inline constexpr SlotInfo Project{26, "Project", DISPATCH_PROPERTYPUT, 1};
}  // namespace Sheet

/// One interface: its name, identifier and the members used, slot 0 excluded.
struct InterfaceInfo {
    const char* name;
    const char* iid;
    std::span<const SlotInfo> members;
};

QOR_APPEALS_MANAGER_API const InterfaceInfo& AppealsMngrInterface();
QOR_APPEALS_MANAGER_API const InterfaceInfo& PrintAppealCallbackInterface();
QOR_APPEALS_MANAGER_API const InterfaceInfo& RVCallbackInterface();
QOR_APPEALS_MANAGER_API const InterfaceInfo& RVPupilsInterface();
QOR_APPEALS_MANAGER_API const InterfaceInfo& AppealPupilInterface();
QOR_APPEALS_MANAGER_API const InterfaceInfo& AppealSheetsInterface();
QOR_APPEALS_MANAGER_API const InterfaceInfo& AppealSheetInterface();

/// The row of `interface` that a call names: by identifier when it is known (the name, when
/// given, must agree), else by name; the kind must be among `flags`. Null when none fits.
QOR_APPEALS_MANAGER_API const SlotInfo* FindSlot(const InterfaceInfo& interface, const char* name,
                                                 DISPID dispid, WORD flags);

/// The sheet kind of audio recordings, which are saved rather than printed.
inline constexpr LONG kAudioKind = 99;

}  // namespace AppealsManager
