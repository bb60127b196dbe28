#pragma once

// The appendices a new appeal will be stored with: the submit dialog's records in memory, added,
// opened and deleted without the database.
#include <unordered_map>

#include "CAppealDataPage.h"
#include "CString.h"
#include "QorControlACExport.h"
#include "_smart_ptr_t.h"

class CAppeal;
class CAppealAppendix;
class CAppealAppendixArray;
class CKorvaneSettings;
class CReportCtrl;
class QResizeEvent;

class QOR_CONTROLAC_API CAppealNewAppendixPage : public CAppealDataPage {
public:
    enum : UINT {
        IDD = 29006,
        IdList = 2028,
        IdOpen = 5034,
        IdMultiAdd = 5039,
        IdMaterials = 5041,
        IdDelete = 5040,
        IdFileCrc = 29036,
    };

    CAppealNewAppendixPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                           CConnectionDB* connection, int readOnly, QWidget* parent = nullptr);
    ~CAppealNewAppendixPage() override;

    void UpdatePage(const CAppeal* appeal) override;
    CString PageName() override;
    virtual void _UpdateItem(long row, const CAppealAppendix* appendix);

    CKorvaneSettings* settings = nullptr;
    /// The submit dialog's records; set before the page is created.
    CAppealAppendixArray* newAppendixes = nullptr;
    CReportCtrl* list = nullptr;

protected:
    BOOL OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

    void OnOpen();
    void OnMultiAdd();
    void OnAditionalAdd();
    void OnAdd();
    void OnDelete();

private:
    CAppeal* Appeal() const;
    /// Reads `path` into `record`, binds it and appends it with its row; 0 with the error.
    int AddNew(_smart_ptr_t<CAppealAppendix> record, const CString& path, CString* error);

    std::unordered_map<const CAppealAppendix*, CString> m_copies;
};
