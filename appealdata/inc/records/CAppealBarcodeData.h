/*
 * Keeps an appeal's printed sheets as five shared CAppealSheet records, one per kind (AB, C, R, D,
 * RO), inside a CAppealBarcodeData that is bound by reference to its CAppeal. Clearing leaves five
 * absent sheets, and the loaders fill them for one appeal or, with one statement, for several.
 * APPEALSHEET carries a sheet's barcode, file and image values as a copyable value apart from
 * these records.
 */
#pragma once

// The printed sheets of an appeal: one record per sheet kind with its barcode and image file,
// and the plain sheet record. Clearing is the appeal data library's.
#include <vector>

#include "CGuid.h"
#include "CString.h"
#include "QorACExport.h"
#include "_non_copyable_t.h"
#include "_smart_ptr_t.h"

class CAppeal;
class CDatabase;
namespace RBD {
class CRegion;
}  // namespace RBD

// Unlike CAppealSheet this record copies freely and has no empty flag or project name.
struct QOR_AC_API APPEALSHEET {
    APPEALSHEET() = default;
    APPEALSHEET(const APPEALSHEET&) = default;
    APPEALSHEET& operator=(const APPEALSHEET&) = default;

    CString Barcode;
    CString SheetFile;
    long ImageNumber = 0;
    CString ImagePath;
};

// Cannot be copied, so one sheet is passed around only through _smart_ptr_t and every holder sees
// the same record.
class QOR_AC_API CAppealSheet : public _non_copyable_t {
public:
    CAppealSheet() { ClearAppealSheet(); }
    ~CAppealSheet() override {}

    int GetIsEmpty() const { return m_IsEmpty; }
    void SetIsEmpty(const int& value) { m_IsEmpty = value; }
    CString GetBarcode() const { return m_Barcode; }
    void SetBarcode(const CString& value) { m_Barcode = value; }
    CString GetSheetFile() const { return m_SheetFile; }
    void SetSheetFile(const CString& value) { m_SheetFile = value; }
    long GetImageNumber() const { return m_ImageNumber; }
    void SetImageNumber(const long& value) { m_ImageNumber = value; }
    CString GetImagePath() const { return m_ImagePath; }
    void SetImagePath(const CString& value) { m_ImagePath = value; }
    CString GetProjectName() const { return m_ProjectName; }
    void SetProjectName(const CString& value) { m_ProjectName = value; }

    /// An absent sheet with empty texts. (QorAC)
    void ClearAppealSheet();

private:
    // Starts at 1, so a fresh sheet reads as absent until a loader or SetIsEmpty says otherwise.
    int m_IsEmpty = 1;
    CString m_Barcode;
    CString m_SheetFile;
    long m_ImageNumber = 0;
    CString m_ImagePath;
    CString m_ProjectName;
};

class QOR_AC_API CAppealBarcodeData : public _non_copyable_t {
public:
    // The constructor runs ClearAppealBarcodeData, so the five sheet pointers are set before any
    // getter is used.
    explicit CAppealBarcodeData(const CAppeal& appeal)
        : m_AppealBarcodeID(CString()), m_Appeal(appeal) {
        ClearAppealBarcodeData();
    }
    ~CAppealBarcodeData() override {}

    long GetREGIONCODE() const { return m_REGIONCODE; }
    void SetREGIONCODE(const long& value) { m_REGIONCODE = value; }
    CGuid GetAppealBarcodeID() const { return m_AppealBarcodeID; }
    void SetAppealBarcodeID(const CGuid& value) { m_AppealBarcodeID = value; }
    // Each getter hands out the shared sheet itself, so setters called on the result change the
    // appeal's own data.
    _smart_ptr_t<CAppealSheet> GetBarcode_AB() const { return m_Barcode_AB; }
    _smart_ptr_t<CAppealSheet> GetBarcode_C() const { return m_Barcode_C; }
    _smart_ptr_t<CAppealSheet> GetBarcode_R() const { return m_Barcode_R; }
    _smart_ptr_t<CAppealSheet> GetBarcode_D() const { return m_Barcode_D; }
    _smart_ptr_t<CAppealSheet> GetBarcode_RO() const { return m_Barcode_RO; }
    // No setter exists here; the pointer stays null after clearing until the library sets it.
    const RBD::CRegion* GetREGION() const { return m_REGION; }
    const CAppeal& GetAppeal() const { return m_Appeal; }

    /// Five absent sheets, the region to null. (QorAC)
    void ClearAppealBarcodeData();
    /// Reads the appeal's printed sheets. (QorAC)
    int LoadAppealBarcodeData(CDatabase& database, CString* error);
    /// Reads the printed sheets of several appeals (distinct ones) with one statement. (QorAC)
    static int LoadAppealBarcodeData(const std::vector<CAppealBarcodeData*>& barcodes,
                                     CDatabase& database, CString* error);

private:
    long m_REGIONCODE = 0;
    CGuid m_AppealBarcodeID;
    _smart_ptr_t<CAppealSheet> m_Barcode_AB;
    _smart_ptr_t<CAppealSheet> m_Barcode_C;
    _smart_ptr_t<CAppealSheet> m_Barcode_R;
    _smart_ptr_t<CAppealSheet> m_Barcode_D;
    _smart_ptr_t<CAppealSheet> m_Barcode_RO;
    const RBD::CRegion* m_REGION = nullptr;
    // A reference to the owning appeal: this object must not outlive it, and it also rules out
    // assignment.
    const CAppeal& m_Appeal;
};
