#pragma once

// Appeals shown read-only, one at a time, out of an array: the header, the pages and the thread
// with the appeal's condition, the date of the last change and, for a satisfied appeal, the
// change of the result.
#include "CAppeal.h"
#include "CAppealBaseDlg.h"
#include "QorControlACExport.h"

class CKorvaneSettings;
namespace RBD {
class CRegionArray;
}
namespace SCHEME {
class CScheme;
}

class QOR_CONTROLAC_API CAppealViewDlg : public CAppealBaseDlg {
public:
    enum : UINT {
        IDD = 5009,
        IdAppealTypeLabel = 15003,
        IdId = 1001,
        IdIdLabel = 15016,
        IdUpdateDate = 15011,
        IdUpdateDateLabel = 15015,
        IdSentDate = 15012,
        IdSentDateLabel = 15021,
        IdMarksFrom = 15017,
        IdOldMark = 15019,
        IdMarksTo = 15018,
        IdNewMark = 15020,
        IdPrevious = 1043,
        IdNext = 1044,
    };

    explicit CAppealViewDlg(QWidget* parent = nullptr);
    ~CAppealViewDlg() override;

    void SetAppealArray(CAppealArray* value) { appealArray = value; }
    void SetAppeal(CAppeal* value) { appeal = value; }
    void SetScheme(SCHEME::CScheme* value) { scheme = value; }
    void SetRegionArray(RBD::CRegionArray* value) { regionArray = value; }
    void SetSettings(CKorvaneSettings* value) { settings = value; }
    void SetCurrent(long value) { current = value; }
    void SetConnectionDB(CConnectionDB* value) override;
    void SetWindowType(long value) override;

    void DisplayUpdatesWindows(const CAppeal* shown);
    void DisplayMarkChangesWindows(int show, const CAppeal* shown);

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    void _CreatePages() override;
    void _UpdateAppeal(const CAppeal* shown) override;
    BOOL OnInitDialog() override;

    void OnPrev();
    void OnNext();

    CAppealArray* appealArray = nullptr;
    CAppeal* appeal = nullptr;
    SCHEME::CScheme* scheme = nullptr;
    RBD::CRegionArray* regionArray = nullptr;
    CKorvaneSettings* settings = nullptr;
    long current = 0;

private:
    long Count() const;
    const CAppeal* At(long index) const;
    /// The pass or fail texts of a review's old and new result.
    void PassTexts(const CAppeal& shown, CString& oldText, CString& newText);
};
