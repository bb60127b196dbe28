#pragma once

// The appendices a new appeal will be stored with: the submit dialog's records in memory, added,
// opened and deleted without the database.
#include "CAppealAppendixPageBase.h"
#include "CString.h"
#include "QorControlACExport.h"
#include "_smart_ptr_t.h"

class CAppeal;
class CAppealAppendix;
class CAppealAppendixArray;

class QOR_CONTROLAC_API CAppealNewAppendixPage : public CAppealAppendixPageBase {
public:
    CAppealNewAppendixPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                           CConnectionDB* connection, int readOnly, QWidget* parent = nullptr);
    ~CAppealNewAppendixPage() override;

    void UpdatePage(const CAppeal* appeal) override;
    CString PageName() override;
    virtual void _UpdateItem(long row, const CAppealAppendix* appendix);

    /// The submit dialog's records; set before the page is created.
    CAppealAppendixArray* newAppendixes = nullptr;

protected:
    BOOL OnInitDialog() override;

    void OnOpen() override;
    void OnDelete() override;

    CAppealAppendixArray* Appendixes() const override { return newAppendixes; }
    /// Reads `path` into `record`, binds it and appends it with its row; 0 with the error.
    int AddRecord(_smart_ptr_t<CAppealAppendix> record, const CString& path,
                  CString* error) override;
};
