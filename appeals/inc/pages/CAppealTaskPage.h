#pragma once

// The changed tasks of an appeal on a result (for a review of an interview: its criteria) with
// their old and new answers and marks; an editable page adds one through CAppealAddTaskDlg or
// deletes one, each stored at once in a transaction of its own.
#include "CAppealChanges.h"
#include "CAppealDataPage.h"
#include "QorControlACExport.h"

class CAppealTask;
class CReportCtrl;
class QPushButton;

class QOR_CONTROLAC_API CAppealTaskPage : public CAppealDataPage {
public:
    enum : UINT {
        IDD = 5010,
        IdList = 2028,
        IdAdd = 5039,
        IdDelete = 5040,
    };

    CAppealTaskPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                    CConnectionDB* connection, int readOnly, QWidget* parent = nullptr);
    ~CAppealTaskPage() override;

    void UpdatePage(const CAppeal* appeal) override;
    /// Non-zero for appeals on a result, rechecks and reviews (types 1, 3, 4, 5).
    int PageActive() override;
    CString PageName() override;
    /// Fills row `row` from the task and its mark entry.
    virtual void _UpdateItem(long row, const CAppealTask* task,
                             const CAppealChanges::task_data_t& entry);

    /// The mark entry of row `row`: the appeal's entry at that position, or the entry without
    /// marks when there is none.
    static CAppealChanges::task_data_t MarkEntry(const CAppeal& appeal, long row);

    /// Opens the add-dialog and stores the task it gives.
    virtual void OnAdd();
    /// Deletes the selected row's task after asking.
    virtual void OnDelete();

protected:
    BOOL OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    CReportCtrl* m_list;
    QPushButton* m_add;
    QPushButton* m_delete;
};
