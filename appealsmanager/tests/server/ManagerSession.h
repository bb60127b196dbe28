#pragma once

// Drives an appeals manager through its automation slots, as the appeal printer does: a
// session, pupils and sheet items described member by member.
#include <gtest/gtest.h>

#include <vector>

#include "AppealsManagerSlots.h"
#include "DispatchDriver.h"
#include "ObjectFactory.h"
#include "Variant.h"

namespace AppealsManagerTest {

using AppealsManager::SlotInfo;

/// Calls `slot` on `object` by its identifier and name; the value as it came.
inline Variant Call(const COleDispatchDriver& object, const SlotInfo& slot,
                    const std::vector<Variant>& args = {}) {
    return object.InvokeHelper(slot.name, slot.slot, slot.kind, VT_VARIANT, args);
}

/// The object a call returned, as a driver holding its own reference.
inline COleDispatchDriver Object(Variant value) {
    return COleDispatchDriver(value.DetachDispatch());
}

struct SheetItem {
    const char* key;
    LONG kind;
    CString file;
    CString barcode;
    CString project;
    CString folder = CString();
};

/// Adds a pupil under `key` with its name and appeal, and its sheet items.
inline void AddPupil(const COleDispatchDriver& pupils, const char* key, const char* appealId,
                     const std::vector<SheetItem>& items) {
    namespace AM = AppealsManager;
    COleDispatchDriver pupil = Object(Call(pupils, AM::Pupils::Add, {key}));
    Call(pupil, AM::Pupil::AppealID, {appealId});
    Call(pupil, AM::Pupil::Surname, {"Иванов"});
    Call(pupil, AM::Pupil::Name, {"Иван"});
    Call(pupil, AM::Pupil::SecondName, {"Иванович"});
    COleDispatchDriver sheets = Object(Call(pupil, AM::Pupil::Sheets));
    for (const SheetItem& item : items) {
        COleDispatchDriver sheet = Object(Call(sheets, AM::Sheets::Add, {item.key}));
        Call(sheet, AM::Sheet::SetKind, {static_cast<int>(item.kind)});
        Call(sheet, AM::Sheet::File, {item.file});
        Call(sheet, AM::Sheet::Barcode, {item.barcode});
        Call(sheet, AM::Sheet::Project, {item.project});
        Call(sheet, AM::Sheet::Folder, {item.folder});
        Call(sheet, AM::Sheet::State, {0});
    }
}

/// The found flags of a pupil's items, in order.
inline std::vector<bool> FoundFlags(const COleDispatchDriver& pupils, const char* key) {
    namespace AM = AppealsManager;
    std::vector<bool> flags;
    COleDispatchDriver pupil = Object(Call(pupils, AM::Pupils::Item, {key}));
    COleDispatchDriver sheets = Object(Call(pupil, AM::Pupil::Sheets));
    const int count = Call(sheets, AM::Sheets::Count).GetI4();
    for (int i = 1; i <= count; ++i) {
        COleDispatchDriver sheet = Object(Call(sheets, AM::Sheets::Item, {i}));
        flags.push_back(Call(sheet, AM::Sheet::Found).GetBool() != VARIANT_FALSE);
    }
    return flags;
}

}  // namespace AppealsManagerTest
