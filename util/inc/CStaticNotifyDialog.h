#pragma once

#include <QPointer>

#include "CString.h"
#include "_non_copyable_t.h"
#include "QorUtilExport.h"

class QDialog;
class QLabel;
class QWidget;
namespace Platform {
enum class NoticeEvent;
}

#ifndef SW_HIDE
#define SW_HIDE 0
#endif
#ifndef SW_SHOW
#define SW_SHOW 5
#endif

/// A modeless caption-and-text box shown while a long step runs. It tells the process's notifier
/// when it is shown, hidden and closed (Platform::ReportNotice).
class QOR_UTIL_API CStaticNotifyDialog : public _non_copyable_t {
public:
    /// `parent` owns the window on screen; it is not owned here.
    explicit CStaticNotifyDialog(QWidget* parent = nullptr);
    ~CStaticNotifyDialog() override;

    /// Creates, centres and shows the box; 1 on success.
    int Create(const char* caption, const char* text);
    /// Destroys the box when there is one; 1 when there is none.
    int Destroy();
    void SetCaption(const char* text);
    void SetText(const char* text);
    /// SW_HIDE hides the box, any other command shows it.
    void ShowWindow(int command);

private:
    void Report(Platform::NoticeEvent event) const;

    QPointer<QDialog> m_dialog;
    QLabel* m_label = nullptr;
    CString m_caption;
    CString m_text;
    QWidget* m_pParent;
};
