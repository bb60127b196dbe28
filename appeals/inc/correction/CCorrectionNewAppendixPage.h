#pragma once

// Appendices collected in memory while a correction is confirmed: the owning dialog keeps them
// with their content; nothing is written to the database here.
#include "CCorrectionAppendixPageBase.h"

class QOR_CONTROLAC_API CCorrectionNewAppendixPage : public CCorrectionAppendixPageBase {
public:
    CCorrectionNewAppendixPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                               CConnectionDB* connection, int readOnly, QWidget* parent = nullptr);
    ~CCorrectionNewAppendixPage() override;

    CString PageName() override { return "Новые приложения"; }

    /// The owning dialog's list; set by it right after the page is created.
    CCorrectionAppendixArray* newAppendixes = nullptr;

protected:
    CCorrectionAppendixArray* Appendixes() const override { return newAppendixes; }
    bool Store(CCorrectionAppendix& appendix, const CString& path, CString* error) override;
};
