/*
 * Scriptable objects for a tree of pupils and their answer sheets: a PupilsObject holds
 * PupilObjects found by key, each PupilObject owns one SheetsObject, and that holds SheetObjects.
 * Every Call switches on the slot number of the method being invoked and falls through to
 * DISP_E_MEMBERNOTFOUND for any slot it does not handle. Most pupil and sheet slots store one text
 * or number into the object's data and leave the result untouched. The collections create their
 * children in Add, hand them the same call observer, and Release them when the collection itself
 * is destroyed.
 */
#include "AppealSession.h"

#include <algorithm>
#include <utility>

namespace AppealsManager {

namespace {

// A text put into one field of the data.
HRESULT PutText(const std::vector<Variant>& args, CString* field) {
    // The value is always taken from the last argument, so any arguments before it are ignored.
    return SlotObject::ReadText(args.back(), field);
}

HRESULT PutLong(const std::vector<Variant>& args, LONG* field) {
    return SlotObject::ReadLong(args.back(), field);
}

}  // namespace

SheetObject::SheetObject(CString key, std::shared_ptr<const CallObserver> observer)
    : SlotObject({&AppealSheetInterface()}, "Sheet " + key, std::move(observer)) {
    m_data.key = std::move(key);
}

HRESULT SheetObject::Call(const SlotInfo& slot, const std::vector<Variant>& args, Variant* result) {
    switch (slot.slot) {
        // Kind is the only sheet field here with a separate getter slot; it is returned widened to
        // int.
        case Sheet::GetKind.slot:
            *result = Variant(static_cast<int>(m_data.kind));
            return S_OK;
        case Sheet::SetKind.slot:
            return PutLong(args, &m_data.kind);
        // These slots only store: the value is written into the sheet's data and the result is
        // left as the caller passed it.
        case Sheet::File.slot:
            return PutText(args, &m_data.file);
        case Sheet::Number.slot:
            return PutLong(args, &m_data.number);
        case Sheet::Barcode.slot:
            return PutText(args, &m_data.barcode);
        case Sheet::ImageNumber.slot:
            return PutText(args, &m_data.imageNumber);
        // Found is only read through this switch; no slot in it sets m_data.found.
        case Sheet::Found.slot:
            *result = Variant(m_data.found);
            return S_OK;
        case Sheet::State.slot:
            return PutLong(args, &m_data.state);
        case Sheet::Folder.slot:
            return PutText(args, &m_data.folder);
        case Sheet::Project.slot:
            return PutText(args, &m_data.project);
    }
    return DISP_E_MEMBERNOTFOUND;
}

SheetsObject::SheetsObject(const CString& pupilKey, std::shared_ptr<const CallObserver> observer)
    : SlotObject({&AppealSheetsInterface()}, "Sheets " + pupilKey, std::move(observer)) {}

// Releases each sheet that Add created; the pointers are not used after this.
SheetsObject::~SheetsObject() {
    for (SheetObject* item : m_items)
        item->Release();
}

HRESULT SheetsObject::Call(const SlotInfo& slot, const std::vector<Variant>& args,
                           Variant* result) {
    switch (slot.slot) {
        case Sheets::Item.slot: {
            LONG index = 0;
            if (HRESULT hr = ReadLong(args[0], &index); FAILED(hr))
                return hr;
            IDispatch* item = nullptr;
            // The index is one-based: with three sheets only 1 to 3 find one, while 0 or 4 give a
            // null dispatch and still S_OK rather than an error.
            if (index >= 1 && static_cast<size_t>(index) <= m_items.size())
                item = m_items[static_cast<size_t>(index) - 1];
            *result = Variant(item);
            return S_OK;
        }
        case Sheets::Count.slot:
            *result = Variant(static_cast<int>(m_items.size()));
            return S_OK;
        case Sheets::Add.slot: {
            CString key;
            if (HRESULT hr = ReadText(args[0], &key); FAILED(hr))
                return hr;
            // The new sheet shares this collection's observer, and keys are not checked, so two
            // sheets may share one.
            m_items.push_back(new SheetObject(key, GetObserver()));
            *result = Variant(static_cast<IDispatch*>(m_items.back()));
            return S_OK;
        }
    }
    return DISP_E_MEMBERNOTFOUND;
}

// The observer is copied here rather than moved, because it is also passed to the sheets
// collection below; moving it into the base first would leave that one empty.
PupilObject::PupilObject(CString key, std::shared_ptr<const CallObserver> observer)
    : SlotObject({&AppealPupilInterface()}, "Pupil " + key, observer),
      m_sheets(new SheetsObject(key, observer)) {
    m_data.key = std::move(key);
}

PupilObject::~PupilObject() {
    m_sheets->Release();
}

HRESULT PupilObject::Call(const SlotInfo& slot, const std::vector<Variant>& args, Variant* result) {
    switch (slot.slot) {
        case Pupil::Surname.slot:
            return PutText(args, &m_data.surname);
        case Pupil::Name.slot:
            return PutText(args, &m_data.name);
        case Pupil::SecondName.slot:
            return PutText(args, &m_data.secondName);
        case Pupil::DocSeries.slot:
            return PutText(args, &m_data.docSeries);
        case Pupil::DocNumber.slot:
            return PutText(args, &m_data.docNumber);
        case Pupil::AppealID.slot:
            return PutText(args, &m_data.appealId);
        // Each call returns the same collection, so sheets added through it stay with this pupil.
        case Pupil::Sheets.slot:
            *result = Variant(static_cast<IDispatch*>(m_sheets));
            return S_OK;
    }
    return DISP_E_MEMBERNOTFOUND;
}

PupilsObject::PupilsObject(std::shared_ptr<const CallObserver> observer)
    : SlotObject({&RVPupilsInterface()}, "Pupils", std::move(observer)) {}

PupilsObject::~PupilsObject() {
    for (PupilObject* pupil : m_pupils)
        pupil->Release();
}

// Linear search that stops at the first match, so with duplicate keys the pupil added first is the
// one found.
PupilObject* PupilsObject::Find(const CString& key) {
    for (PupilObject* pupil : m_pupils)
        if (pupil->Data().key == key)
            return pupil;
    return nullptr;
}

bool PupilsObject::Remove(const CString& key) {
    // stable_partition moves every pupil with the key behind the others while keeping both groups
    // in order; end then marks the first removed one, or equals end() when none matched.
    const auto end = std::stable_partition(m_pupils.begin(), m_pupils.end(),
                                           [&](PupilObject* p) { return p->Data().key != key; });
    if (end == m_pupils.end())
        return false;
    // The removed pupils are released before the pointers are erased, since erase alone would drop
    // them without a Release; every pupil with the key goes, not only the first.
    std::for_each(end, m_pupils.end(), [](PupilObject* p) { p->Release(); });
    m_pupils.erase(end, m_pupils.end());
    return true;
}

HRESULT PupilsObject::Call(const SlotInfo& slot, const std::vector<Variant>& args,
                           Variant* result) {
    switch (slot.slot) {
        case Pupils::Item.slot: {
            CString key;
            if (HRESULT hr = ReadText(args[0], &key); FAILED(hr))
                return hr;
            *result = Variant(static_cast<IDispatch*>(Find(key)));
            return S_OK;
        }
        case Pupils::Count.slot:
            *result = Variant(static_cast<int>(m_pupils.size()));
            return S_OK;
        case Pupils::Add.slot: {
            CString key;
            if (HRESULT hr = ReadText(args[0], &key); FAILED(hr))
                return hr;
            // Add does not look for an existing key, so duplicates can be made, and a later Remove
            // drops all of them at once.
            m_pupils.push_back(new PupilObject(key, GetObserver()));
            *result = Variant(static_cast<IDispatch*>(m_pupils.back()));
            return S_OK;
        }
    }
    return DISP_E_MEMBERNOTFOUND;
}

}  // namespace AppealsManager
