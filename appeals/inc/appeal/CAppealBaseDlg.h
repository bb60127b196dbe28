#pragma once

// What the dialogs showing one appeal share: its header fields, the tab pages behind the page
// list, and its comment thread. A subclass builds its controls with BuildBaseControls, creates
// its pages in _CreatePages and calls the base's to place them.
#include <functional>
#include <vector>

#include "AppealFrame.h"
#include "AppealPageSet.h"
#include "CChat.h"
#include "CDialog.h"
#include "CString.h"
#include "QorControlACExport.h"
#include "WinTypes.h"

class CAppeal;
class CAppealDataPage;
class CConnectionDB;
class CEditEx;
class QBoxLayout;
class QPushButton;
namespace RBD {
class CRegionArray;
}
namespace SCHEME {
class CScheme;
}

class QOR_CONTROLAC_API CAppealBaseDlg : public CAppealDialog<CDialog>, public CStoredChangeFlag {
public:
    enum : UINT {
        IdRegion = 2015,
        IdArea = 2016,
        IdSchool = 2017,
        IdParticipant = 1004,
        IdSubject = 1006,
        IdAppealType = 1012,
        IdAppealId = 1013,
        IdDeclined = 5079,
        IdPages = 5028,
        IdPagePlace = 5029,
        IdChat = 5097,
    };

    /// The chat's default character format: which parts are set, height in twips, colour
    /// (0x00BBGGRR) and face.
    struct ChatFormat {
        enum : DWORD { Size = 0x80000000, Color = 0x40000000, Face = 0x20000000 };
        DWORD mask = 0;
        long height = 0;
        COLORREF color = 0;
        CString face;
    };

    explicit CAppealBaseDlg(UINT templateId, QWidget* parent = nullptr);
    ~CAppealBaseDlg() override;

    virtual void SetWindowType(long windowType);
    virtual void SetConnectionDB(CConnectionDB* connection);

    /// Runs the dialog; its pages are destroyed when it ends.
    INT_PTR DoModal() override;
    /// Destroys and deletes every page, then hides the window.
    virtual BOOL DestroyWindow();

    void SetIsModified(int value) { m_isModified = value; }
    const ChatFormat& GetChatFormat() const { return chatFormat; }

protected:
    /// Controls the template of a subclass may leave out.
    enum BaseControls : unsigned { WithAppealId = 1, WithDeclined = 2 };
    /// Builds the header fields, the page list, the page place and the chat edit; the subclass
    /// adds its buttons to the returned layout.
    QBoxLayout* BuildBaseControls(unsigned controls);
    /// A push button with its id; `handler` runs on a click.
    template <class Dialog>
    QPushButton* AddButton(QBoxLayout* row, UINT id, const char* text, void (Dialog::*handler)()) {
        return AddButtonImpl(row, id, text,
                             [this, handler] { (static_cast<Dialog*>(this)->*handler)(); });
    }

    BOOL OnInitDialog() override;
    /// Enter does nothing.
    void OnOK() override {}
    void DoDataExchange(CDataExchange* pDX) override;

    /// Places the pages the subclass created (in `pages`) on the page place, hidden.
    virtual void _CreatePages();
    /// Shows the appeal's header, refreshes the pages and lists the active ones.
    virtual void _UpdateAppeal(const CAppeal* appeal);
    void OnSelchangeAppealData();

    /// Creates the pages of `kinds` through the page maker as children of the dialog; every
    /// page is read-only but those in `editable`.
    void AddPages(const std::vector<AppealPages::Kind>& kinds, const AppealPages::Objects& objects,
                  const std::vector<AppealPages::Kind>& editable = {});
    /// Reads the appeal's comment thread into the chat and shows it; a failure shows its error
    /// (the display's with the appeal's identifier) and answers FALSE.
    BOOL ShowThread(const CAppeal& appeal, int showCondition);
    /// Reads `appeal` again as stored and shows it: header, pages and thread, keeping what the
    /// operator typed below the thread. A failed reload leaves the dialog as it was.
    void ShowStored(CAppeal& appeal, const SCHEME::CScheme& scheme,
                    const RBD::CRegionArray& regions);
    /// Shows or hides control `id` when the template has it.
    void ShowItem(UINT id, bool show);
    void SetItemText(UINT id, const CString& text);

    CEditEx* chatEdit = nullptr;
    CChat chat;
    CConnectionDB* connection = nullptr;
    long windowType = 1;
    std::vector<CAppealDataPage*> pages;
    ChatFormat chatFormat;

private:
    QPushButton* AddButtonImpl(QBoxLayout* row, UINT id, const char* text,
                               std::function<void()> handler);
};
