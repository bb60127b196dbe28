#pragma once

// What the appeal appendix pages share: template 29006 (the list and its column of buttons)
// and the steps adding one file with a comment or many sheet files from the appeal's image
// folder. A page says where its records go and what keeping one takes.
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

class QOR_CONTROLAC_API CAppealAppendixPageBase : public CAppealDataPage {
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

    ~CAppealAppendixPageBase() override;

    CReportCtrl* list = nullptr;
    /// The station's settings (the image folder); set by the dialog before the first
    /// UpdatePage.
    CKorvaneSettings* settings = nullptr;

protected:
    CAppealAppendixPageBase(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                            CConnectionDB* connection, int readOnly, QWidget* parent);

    void resizeEvent(QResizeEvent* event) override;

    virtual void OnOpen() = 0;
    virtual void OnDelete() = 0;
    void OnMultiAdd();
    void OnAditionalAdd();
    void OnAdd();

    CAppeal* Appeal() const;
    /// Where the page's records are kept; null when there is nowhere.
    virtual CAppealAppendixArray* Appendixes() const = 0;
    /// Reads `path` into `record`, keeps it and shows its row; 0 with the error.
    virtual int AddRecord(_smart_ptr_t<CAppealAppendix> record, const CString& path,
                          CString* error) = 0;

    /// The local copy of each record shown, made when first needed.
    std::unordered_map<const CAppealAppendix*, CString> m_copies;
};
