#pragma once

#include <QMdiSubWindow>

/// The frame of the open document inside the main frame: always maximised, holding the form
/// view.
class CChildFrame : public QMdiSubWindow {
public:
    explicit CChildFrame(QWidget* view, QWidget* parent = nullptr);
    ~CChildFrame() override;
};
