#pragma once

// The review of an interview: the stored protocol above ("Было :"), the reviewer's new marks
// below ("Ввод :"). Nothing is stored here: OK leaves the changed criteria, sums, total and pass
// mark in changedTasks, each marked as an update (1) of a changed task the appeal has or as a
// new one (3).
#include <map>
#include <memory>
#include <vector>

#include "AppealFrame.h"
#include "CAppealTask.h"
#include "CDialog.h"
#include "QorControlACExport.h"

class CAppealFinalInterviewTaskPage;
class QComboBox;
class QLabel;
class QLineEdit;

class QOR_CONTROLAC_API CAppealAddInterviewDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 15017,
        IdInput = 1158,
        IdStored = 1157,
        IdDisabilities = 1040,
        IdRemoved = 1159,
        IdNotCompleted = 1160,
        IdPassed = 1076,
        IdTotal = 5085,
        IdPagePlace = 5029,
        IdFirstCriterion = 4000,
        IdFirstSum = 5000,
    };

    /// One control of the criteria table.
    struct CriterionRecord {
        UINT control;
        long number;
        /// The task (1 to 5) of a criterion; 0 for a sum field.
        long task;
        long position;
        /// 0 a criterion's combo box, 1 a task's sum field.
        long kind;
    };

    explicit CAppealAddInterviewDlg(QWidget* parent = nullptr);
    ~CAppealAddInterviewDlg() override;

    void SetScheme(SCHEME::CScheme* value) { scheme = value; }
    void SetRegionArray(RBD::CRegionArray* value) { regionArray = value; }
    void SetConnectionDB(CConnectionDB* value) { connection = value; }

    std::vector<APPEALTASK> changedTasks;
    const CAppeal* appeal = nullptr;
    int passThreshold = -1;
    int hasDisabilities = 0;
    /// Sum field -> 1 while its task is marked "x" (not done).
    std::map<UINT, int> notDoneMarks;
    std::vector<CriterionRecord> criteriaTable;

    /// A criterion of task 1 to 5 chosen: the task's sum follows.
    void OnSelchangeOneTask() { OnSelchangeTask(1); }
    void OnSelchangeTwoTask() { OnSelchangeTask(2); }
    void OnSelchangeThreeTask() { OnSelchangeTask(3); }
    void OnSelchangeFourTask() { OnSelchangeTask(4); }
    void OnSelchangeFiveTask() { OnSelchangeTask(5); }
    void OnCheckedDelete();
    void OnCheckedNotCompleted();
    void OnOK() override;

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override {
        return {{"scheme", scheme},
                {"regionArray", regionArray},
                {"connection", connection},
                {"appeal", appeal}};
    }
    /// IDCANCEL at once when the subject has no pass mark to review against.
    BOOL OnInitDialog() override;

    void EventComboBoxFirstCriterionFour(UINT sumField, const std::vector<UINT>& combos);
    /// The reviewer typed into a sum field: the task is not done ("x").
    void EventEditFirstCriterionFour(UINT sumField, const std::vector<UINT>& combos);
    void CheckingFifthTable();
    void FinalCriteria();
    void CheckingForCorrectness(UINT clicked, UINT other);
    void SetFontToBold(QLabel* label);
    int MethodAddUpdateCrit(std::shared_ptr<APPEALTASK>& record, UINT control, long taskType,
                            long number, int useNumber, int isCheckBox);

    SCHEME::CScheme* scheme = nullptr;
    RBD::CRegionArray* regionArray = nullptr;
    CConnectionDB* connection = nullptr;

private:
    void OnSelchangeTask(long task);
    std::vector<UINT> TaskCombos(long task) const;
    QComboBox* Combo(UINT id) const;
    QLineEdit* Sum(UINT id) const;
    void Write(UINT sumField, const CString& text);

    CAppealFinalInterviewTaskPage* m_page = nullptr;
};
