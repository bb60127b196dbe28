#pragma once

// What the correction dialogs share: the comparison of the participant's current data with the
// correction's old and new data, the tab pages chosen in a list, and the comment thread.
#include <QFont>

#include <functional>

#include <vector>

#include "AppealFrame.h"
#include "CChat.h"
#include "CDialog.h"
#include "CDocTypeArray.h"
#include "CReportCtrl.h"
#include "CString.h"
#include "QorControlACExport.h"
#include "WinTypes.h"

class CConnectionDB;
class CCorrection;
class CCorrectionDataPage;
class CEditEx;
class QComboBox;
class QHBoxLayout;
class QPushButton;

class QOR_CONTROLAC_API CCorrectionBaseDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IdCompareList = 2028,
        IdPageCombo = 29037,
        IdPagePlace = 29038,
        IdChat = 5097,
        IdPageTemplate = 29006,
    };
    /// Rows of the comparison list.
    static constexpr int RowCount = 12;
    static constexpr COLORREF SameColor = RGB(50, 50, 50);
    static constexpr COLORREF CurrentChangedColor = RGB(50, 50, 200);
    static constexpr COLORREF ChangedColor = RGB(200, 50, 50);

    CCorrectionBaseDlg(UINT templateId, QWidget* parent = nullptr);
    ~CCorrectionBaseDlg() override;

    void SetConnection(CConnectionDB* connection) { this->connection = connection; }

    /// The pages in creation order (owned).
    const std::vector<CCorrectionDataPage*>& Pages() const { return pages; }
    CReportCtrl* CompareList() const { return compareList; }
    CEditEx* ChatEdit() const { return chatEdit; }
    /// The comment thread (the station's edition is set here).
    CChat& Chat() { return chat; }

protected:
    /// Creates the pages; a subclass creates its own and calls this at its end to place them and
    /// fill the page list.
    virtual void _CreatePages();
    /// Shows one correction in the list, the pages and the chat.
    virtual void _UpdateCorrection(const CCorrection* correction);
    /// Fills one row of the comparison list, coloured by whether old and new differ.
    virtual void _UpdateItem(long row, CString label, CString participantText, CString oldText,
                             CString newText);

    BOOL OnInitDialog() override;
    /// Enter never closes these dialogs.
    void OnOK() override {}
    void DoDataExchange(CDataExchange* pDX) override;
    void resizeEvent(QResizeEvent* event) override;

    void OnSelchangeCorrectionData();
    /// Creates `page` as a child from the page template and keeps it.
    void AddPage(CCorrectionDataPage* page);
    /// A button before "Закрыть".
    QPushButton* AddButton(UINT id, const char* caption, std::function<void()> handler);
    /// Places the pages on the rectangle of the placeholder.
    void PlacePages();
    /// "Изменить комментарий": the message typed after the thread stored with the condition
    /// unchanged, then the stored state shown again.
    void StoreChatComment(CCorrection* correction);

    CEditEx* chatEdit = nullptr;
    CChat chat;
    CConnectionDB* connection = nullptr;
    CReportCtrl* compareList = nullptr;
    QFont listFont;
    std::vector<CCorrectionDataPage*> pages;
    RBD::CDocTypeArray docTypes;

private:
    QComboBox* m_pageCombo = nullptr;
    QWidget* m_pagePlace = nullptr;
    QHBoxLayout* m_buttons = nullptr;
};
