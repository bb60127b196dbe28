#pragma once

#include <QTextCharFormat>

#include "CBarDlg.h"
#include "CString.h"
#include "IVantisApp.h"
#include "MessageTarget.h"

class CErrorField;
class CViewerData;
class QTextEdit;
class QToolButton;

/// The error viewer: steps through the errors of a package check, one form at a time, showing a
/// caption line and the error text with field names, values and messages in their own formats.
/// The list is borrowed from the host and never freed here; the host keeps it alive and hands it
/// over again after every refill. When the host gives it the recognition application, a click
/// on a message opens the form's page there and activates the faulty field.
/// Its handle (the window itself) takes wmProcessMessageCheck with a heap CNetNotification whose
/// parameter is an image number: the error of that image becomes current and the record is freed.
class QOR_VIEWER_API CViewerDlg : public CBarDlg, public Platform::IMessageTarget {
public:
    enum : UINT {
        IDD = 1001,
        IdFirst = 1002,
        IdPrev = 1003,
        IdNext = 1004,
        IdLast = 1005,
        IdCaption = 1010,
        IdErrorList = 1011,
    };
    static constexpr UINT wmProcessMessageCheck = 7001;

    explicit CViewerDlg(QWidget* parent = nullptr);
    ~CViewerDlg() override;

    /// Readies the (hidden) window once; TRUE.
    BOOL Create();
    /// Takes a new list and the recognition application (its own reference; null: none) and
    /// shows the first error; the error text goes to each error's text building. A null list
    /// changes nothing; an empty one says so in a box, forgets the list and keeps the display.
    void SetViewerData(CViewerData* data, IDispatch* application, CString* error);
    /// Non-zero: shows the window at its edge (or where it floats); zero: hides it.
    void ShowWindow(int showCommand);

    /// The control of the window with the id; null when there is none.
    QWidget* GetDlgItem(UINT id) const;

    /// Queues the message; a record whose message never arrives is freed all the same.
    bool Post(UINT message, WPARAM wParam, LPARAM lParam) override;
    /// Handles the message on the window's thread and waits.
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) override;

    /// Makes the last error whose caption carries the record's image number current, then frees
    /// the record. lParam: a CNetNotification made with new. Returns 0.
    LRESULT OnProcessMessageCheck(WPARAM wParam, LPARAM lParam);

    void OnFirst();
    void OnPrev();
    void OnNext();
    void OnLast();

protected:
    /// Puts the pictures on the buttons and sets their state; TRUE.
    BOOL OnInitDialog();
    /// A click in the text pane shows the error again with the clicked line's message marked.
    void OnSelchangeErrorList();
    /// Points the recognition application at the field, when pointing is on and one is held.
    void SendErrorFieldData(const CErrorField* field);
    /// Shows the current error; `position` picks the line whose message is marked (0 when
    /// stepping, the caret after a click).
    void ShowText(long position);
    void UpdateButtons();
    /// Lays the controls out over the client rectangle.
    void OnSize();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Step(long index);
    QToolButton* Button(UINT id) const;

    CViewerData* m_pData = nullptr;
    long m_nCurrent = 0;
    QTextCharFormat m_cfCurrent;
    QTextCharFormat m_cfHead;
    QTextCharFormat m_cfValue;
    QTextCharFormat m_cfNormal;
    QTextCharFormat m_cfCaption;
    BOOL m_bSelTracking = TRUE;
    BOOL m_bPointing = TRUE;
    IVantisApp m_app;
    bool m_bCreated = false;

    QWidget* m_pClient = nullptr;
    QTextEdit* m_pCaption = nullptr;
    QTextEdit* m_pText = nullptr;
};
