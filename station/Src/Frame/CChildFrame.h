#pragma once

#include <QKeySequence>
#include <QMdiSubWindow>
#include <functional>

#include "WinTypes.h"

class CMainFrame;

/// The frame of the open document inside the main frame: always maximised, holding the form
/// view. Around print preview it hides the main frame's bars and menu and brings them back.
class CChildFrame : public QMdiSubWindow {
public:
    explicit CChildFrame(QWidget* view, QWidget* parent = nullptr);
    ~CChildFrame() override;

    QWidget* GetView() const { return widget(); }
    /// The key that closes the active child as its close box does; the main frame owns it, so
    /// that it works wherever the focus is in the window.
    static QKeySequence CloseKey();
    /// What the close box does: the document asks to save and closes itself with this frame.
    /// It runs once the close event is over, as it may take the frame away.
    void SetCloseHandler(std::function<void()> handler) { m_closeHandler = std::move(handler); }

    /// Remembers which bars of the frame are visible, hides them all and takes the menu away.
    static void OnBeginPrintPreview(CMainFrame& frame);
    /// Shows again the bars that were visible (and any past the 32nd), puts back the document
    /// menu and forgets the mask.
    static void OnEndPrintPreview(CMainFrame& frame);
    /// Bit i set: the frame's i-th bar was visible when preview began.
    static DWORD GetBarMask();

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    std::function<void()> m_closeHandler;
    bool m_closeAsked = false;
};
