#pragma once

// The changed criteria of an interview shown as its protocol: the five tasks with their criteria
// as pass/fail boxes or points, the task points, the total, the result and the marks "Не
// завершил" and "Удалён", all read-only. With its flag set it shows the participant's stored
// answers for the changed criteria instead of their new values.
#include <vector>

#include "CAppealDataPage.h"
#include "QorControlACExport.h"

class CAnswersData;
class QCheckBox;
class QLineEdit;

class QOR_CONTROLAC_API CAppealFinalInterviewTaskPage : public CAppealDataPage {
public:
    enum : UINT {
        IDD = 15013,
        IdTotal = 1228,
        IdPassed = 1078,
        IdFailed = 1079,
        IdNotCompleted = 1080,
        IdRemoved = 1081,
    };

    /// `showStoredAnswers` is also the read-only flag of the page.
    CAppealFinalInterviewTaskPage(SCHEME::CScheme* scheme, RBD::CRegionArray* regionArray,
                                  CConnectionDB* connection, int showStoredAnswers,
                                  QWidget* parent = nullptr);
    ~CAppealFinalInterviewTaskPage() override;

    void UpdatePage(const CAppeal* appeal) override;
    /// Always non-zero.
    int PageActive() override;
    CString PageName() override;

    /// The stored answer of that type (0 to 3) and number; empty when there is none.
    static CString UpdateValueAnswer(const CAnswersData* answers, long number, long taskType);

    /// One criterion: its "Зачёт" and "Незачёт" boxes, or its point edit.
    struct Criterion {
        QCheckBox* passed = nullptr;
        QCheckBox* failed = nullptr;
        QLineEdit* points = nullptr;
    };

protected:
    int showStoredAnswers;
    std::vector<QLineEdit*> taskPointFields;
    std::vector<Criterion> criterionControls;
};
