#pragma once

// The changed task an operator adds to an appeal: its type and number among those the
// participant's subject has, the old answer as stored and the new one, checked against the
// scheme task. Type A answers are edited as four check boxes (CTaskPaneA).
#include <QFrame>

#include <array>

#include "AppealFrame.h"
#include "CAppealTask.h"
#include "CDialog.h"
#include "CString.h"
#include "QorControlACExport.h"

class QCheckBox;

class QOR_CONTROLAC_API CAppealAddTaskDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 5018,
        IdTaskType = 5058,
        IdTaskTypeLabel = 15020,
        IdTaskNumber = 5061,
        IdTaskNumberLabel = 15021,
        IdOldValue = 5062,
        IdNewValue = 5063,
        IdHint = 1155,
    };

    /// The answer of a type A task: four check boxes for the bits of a mask, whose value is the
    /// mask as decimal text.
    class QOR_CONTROLAC_API CTaskPaneA : public QFrame {
    public:
        CTaskPaneA();
        ~CTaskPaneA() override;

        void SetAppealAddTaskDlg(CAppealAddTaskDlg* owner) { m_owner = owner; }
        /// A sunken child over the rectangle with the four boxes, disabled when `readOnly`;
        /// 0 when a window could not be made.
        int Create(int readOnly, int left, int top, int right, int bottom, QWidget* parent,
                   int controlId);
        /// Checks box k exactly when character k of the mask's field value is '1'.
        void SetWindowTextA(CString value);
        /// The checked boxes as the mask's decimal text.
        void GetWindowTextA(CString& value) const;
        void DDX_Text(CDataExchange* pDX, CString& value);
        void ShowButton(long index, int show);

        int ControlId() const { return m_controlId; }
        QCheckBox* Button(long index) const { return m_buttons.at(index); }

    private:
        std::array<QCheckBox*, 4> m_buttons{};
        int m_controlId = 0;
        CAppealAddTaskDlg* m_owner = nullptr;
    };

    explicit CAppealAddTaskDlg(QWidget* parent = nullptr);
    ~CAppealAddTaskDlg() override;

    APPEALTASK appealTask;
    const CAppeal* appeal = nullptr;
    long windowType = 1;
    CTaskPaneA oldPane;
    CTaskPaneA newPane;

    void OnSelchangeTaskType();
    void OnSelchangeTaskNumber();

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override {
        return {{"appeal", appeal}};
    }
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    void _CheckTaskType(CDataExchange* pDX, UINT id);
    void _CheckTaskNumber(CDataExchange* pDX, UINT id);
    void _CheckOldValue(CDataExchange* pDX, CString value);
    void _CheckNewValue(CDataExchange* pDX, CString value);
};
