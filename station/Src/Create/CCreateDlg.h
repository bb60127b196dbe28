#pragma once

#include <QDialog>
#include <map>

#include "CString.h"

class CSchemeDF;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace SCHEME {
class CDepartment;
class CExam;
class CSubject;
class CSubjectSheet;
class CTestType;
}  // namespace SCHEME

/// The new-package dialog: department, test type, subject and answer sheet from the scheme, the
/// exam date from the dates the scheme knows for the subject, the exam point and auditorium
/// codes; it builds the package's document name as the choices change. The caller presets the
/// four codes and reads the choices after OK.
class CCreateDlg : public QDialog {
public:
    enum : int {
        IDD = 131,
        IdName = 1001,
        IdDepartment = 1002,
        IdTestType = 1003,
        IdSubject = 1004,
        IdExamGroup = 1006,
        IdDateLabel = 1007,
        IdExamPointLabel = 1009,
        IdAuditoriumLabel = 1011,
        IdSheet = 1012,
        IdExamPoint = 1014,
        IdAuditorium = 1016,
        IdDate = 1017,
        IdOk = 1,
        IdCancel = 2,
    };

    explicit CCreateDlg(CSchemeDF& schemes, QWidget* parent = nullptr);
    ~CCreateDlg() override;

    /// Fills the lists and runs the dialog; QDialog::Accepted after OK.
    int DoModal();
    /// Fills the lists from the scheme and the presets; FALSE when the dialog must end at once
    /// (it is then rejected).
    BOOL OnInitDialog();
    /// The OK button: checks the choices and codes and accepts, or keeps the dialog open.
    void OnOK();

    /// The control with the id; null when there is none.
    QWidget* GetDlgItem(int id) const;

    // Presets, before DoModal; the choices, after OK.
    CString m_strDocumentName = "_______0-__";
    CString m_strDepartmentCode;
    SCHEME::CDepartment* m_pDepartment = nullptr;
    long m_nTestTypeCode = 0;
    SCHEME::CTestType* m_pTestType = nullptr;
    long m_nSubjectCode = 0;
    SCHEME::CSubject* m_pSubject = nullptr;
    long m_nSheetCode = 0;
    SCHEME::CSubjectSheet* m_pSubjectSheet = nullptr;
    SCHEME::CExam* m_pExam = nullptr;
    CString m_strExamDate;
    std::map<CString, SCHEME::CExam*> m_mapExamDates;
    CString m_strExamPointCode;
    CString m_strAuditoriumCode;

    void OnSelectDepartment();
    void OnSelectTestType();
    void OnSelectSubject();
    void OnSelectSheet();
    void FillExamDates();
    /// A date picked: empty clears the exam; a date of an exam selects it; any other date clears
    /// it and lists the dates there are.
    void OnDateChanged(const CString& date);

private:
    void ShowName();
    /// Reads an exam point or auditorium code; false (after the box) when it is not digits.
    bool ReadCode(QLineEdit* edit, CString& code, const char* message);
    template <class T>
    static T* Selected(QComboBox* list);

    CSchemeDF& m_schemes;
    QLabel* m_name;
    QComboBox* m_departments;
    QComboBox* m_testTypes;
    QComboBox* m_subjects;
    QComboBox* m_sheets;
    QDateEdit* m_date;
    QLineEdit* m_examPoint;
    QLineEdit* m_auditorium;
};
