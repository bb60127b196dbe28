#pragma once

// The appendices stored with a correction: opened into the view folder, added and deleted at
// once in the database, one transaction per file.
#include "CCorrectionAppendixPageBase.h"

class QOR_CONTROLAC_API CCorrectionAppendixPage : public CCorrectionAppendixPageBase {
public:
    CCorrectionAppendixPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                            CConnectionDB* connection, int readOnly, QWidget* parent = nullptr);
    ~CCorrectionAppendixPage() override;

    CString PageName() override { return "Приложения"; }

protected:
    CCorrectionAppendixArray* Appendixes() const override;
    void Open(CCorrectionAppendix& appendix, AppealFrame::CWaitNotice& notice) override;
    bool Store(CCorrectionAppendix& appendix, const CString& path, CString* error) override;
    _smart_ptr_t<CCorrectionAppendix> Find(const CCorrectionAppendix* shown) const override;
    bool Remove(CCorrectionAppendix& appendix, CString* error) override;
};
