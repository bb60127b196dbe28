#pragma once

// The pupils and sheet items of one manager session: what the host describes through the
// collection interfaces and what processing reads and marks. The file-system manager and the
// test double share them.
#include <memory>
#include <vector>

#include "CString.h"
#include "QorAppealsManagerExport.h"
#include "SlotObject.h"
#include "WinTypes.h"

namespace AppealsManager {

/// What the host set on one sheet item, and whether processing printed (or saved) it.
struct SheetData {
    CString key;
    LONG kind = 0;
    CString file;
    LONG number = 0;
    CString barcode;
    CString imageNumber;
    LONG state = 0;
    CString folder;
    CString project;
    bool found = false;
};

struct PupilData {
    CString key;
    CString surname;
    CString name;
    CString secondName;
    CString docSeries;
    CString docNumber;
    CString appealId;
};

class QOR_APPEALS_MANAGER_API SheetObject : public SlotObject {
public:
    SheetObject(CString key, std::shared_ptr<const CallObserver> observer);
    SheetData& Data() { return m_data; }
    const SheetData& Data() const { return m_data; }

protected:
    HRESULT Call(const SlotInfo& slot, const std::vector<Variant>& args, Variant* result) override;

private:
    SheetData m_data;
};

class QOR_APPEALS_MANAGER_API SheetsObject : public SlotObject {
public:
    SheetsObject(const CString& pupilKey, std::shared_ptr<const CallObserver> observer);
    ~SheetsObject() override;
    size_t Count() const { return m_items.size(); }
    SheetObject& At(size_t index) { return *m_items[index]; }
    const SheetObject& At(size_t index) const { return *m_items[index]; }

protected:
    HRESULT Call(const SlotInfo& slot, const std::vector<Variant>& args, Variant* result) override;

private:
    std::vector<SheetObject*> m_items;
};

class QOR_APPEALS_MANAGER_API PupilObject : public SlotObject {
public:
    PupilObject(CString key, std::shared_ptr<const CallObserver> observer);
    ~PupilObject() override;
    PupilData& Data() { return m_data; }
    const PupilData& Data() const { return m_data; }
    SheetsObject& Sheets() { return *m_sheets; }
    const SheetsObject& Sheets() const { return *m_sheets; }

protected:
    HRESULT Call(const SlotInfo& slot, const std::vector<Variant>& args, Variant* result) override;

private:
    PupilData m_data;
    SheetsObject* m_sheets;
};

class QOR_APPEALS_MANAGER_API PupilsObject : public SlotObject {
public:
    explicit PupilsObject(std::shared_ptr<const CallObserver> observer = nullptr);
    ~PupilsObject() override;
    size_t Count() const { return m_pupils.size(); }
    PupilObject& At(size_t index) { return *m_pupils[index]; }
    const PupilObject& At(size_t index) const { return *m_pupils[index]; }
    /// The first pupil under `key` (keys compare exactly), or null.
    PupilObject* Find(const CString& key);
    /// Forgets every pupil under `key`; false when there was none.
    bool Remove(const CString& key);

protected:
    HRESULT Call(const SlotInfo& slot, const std::vector<Variant>& args, Variant* result) override;

private:
    std::vector<PupilObject*> m_pupils;
};

}  // namespace AppealsManager
