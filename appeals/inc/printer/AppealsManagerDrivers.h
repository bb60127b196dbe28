#pragma once

// Client drivers of the appeals manager's interfaces. Each member is one call on its fixed slot
// (the slot is the dispatch identifier, the name only labels it), taken from the same slot table
// the manager checks calls against. A call on an empty driver raises E_POINTER; a failing call
// raises the object's own error.
#include <vector>

#include "AppealsManagerSlots.h"
#include "DispatchDriver.h"
#include "QorControlACExport.h"
#include "Variant.h"

namespace AppealsMngrDrivers {

/// A driver whose calls go by slot.
class QOR_CONTROLAC_API CSlotDriver : public COleDispatchDriver {
public:
    using COleDispatchDriver::COleDispatchDriver;
    explicit operator bool() const { return m_lpDispatch != nullptr; }
    /// Interface `iid` of this object, with a reference for the caller; raises the query's
    /// failure (E_NOINTERFACE) when the object does not answer to it.
    IDispatch* Query(const char* iid) const;

protected:
    Variant Call(const AppealsManager::SlotInfo& slot, const std::vector<Variant>& args = {}) const;
    /// The object a call returned, with its reference (null for none).
    static IDispatch* Object(Variant value);
};

class QOR_CONTROLAC_API IAppealSheetPtr : public CSlotDriver {
public:
    using CSlotDriver::CSlotDriver;
    LONG GetKind() const;
    void PutKind(LONG kind) const;
    void PutFile(const CString& file) const;
    void PutNumber(LONG number) const;
    void PutBarcode(const CString& barcode) const;
    void PutImageNumber(const CString& text) const;
    bool GetFound() const;
    void PutState(LONG state) const;
    void PutFolder(const CString& folder) const;
    void PutProject(const CString& project) const;
};

class QOR_CONTROLAC_API IAppealSheetsPtr : public CSlotDriver {
public:
    using CSlotDriver::CSlotDriver;
    IAppealSheetPtr GetItem(LONG index) const;
    LONG GetCount() const;
    IAppealSheetPtr Add(const CString& key) const;
};

class QOR_CONTROLAC_API IAppealPupilPtr : public CSlotDriver {
public:
    using CSlotDriver::CSlotDriver;
    void PutSurname(const CString& text) const;
    void PutName(const CString& text) const;
    void PutSecondName(const CString& text) const;
    void PutDocSeries(const CString& text) const;
    void PutDocNumber(const CString& text) const;
    void PutAppealID(const CString& text) const;
    IAppealSheetsPtr GetSheets() const;
};

class QOR_CONTROLAC_API IRVPupilsPtr : public CSlotDriver {
public:
    using CSlotDriver::CSlotDriver;
    IAppealPupilPtr GetItem(const CString& key) const;
    LONG GetCount() const;
    IAppealPupilPtr Add(const CString& key) const;
};

class QOR_CONTROLAC_API IRVCallbackPtr : public CSlotDriver {
public:
    using CSlotDriver::CSlotDriver;
};

class QOR_CONTROLAC_API IPrintAppealCallbackPtr : public CSlotDriver {
public:
    using CSlotDriver::CSlotDriver;
    /// Region and one appeal's identifier text (empty: none).
    void SetAppeal(LONG region, const CString& appealId) const;
    /// Region and the appeals' identifier texts.
    void SetAppeals(LONG region, const std::vector<CString>& appealIds) const;
    IRVCallbackPtr QueryRVCallback() const;
};

class QOR_CONTROLAC_API IAppealsMngrPtr : public CSlotDriver {
public:
    using CSlotDriver::CSlotDriver;
    void Open(const CString& server, const CString& empty, const CString& login,
              const CString& password, const CString& projects, const CString& sheets,
              LONG region) const;
    bool IsReady() const;
    LONG Process(const IRVPupilsPtr& pupils, const IRVCallbackPtr& callback, bool printList) const;
    IRVPupilsPtr GetPupils() const;
    void AddSheetKind(LONG kind, const CString& name) const;
};

}  // namespace AppealsMngrDrivers
