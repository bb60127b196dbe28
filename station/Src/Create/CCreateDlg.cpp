/*
 * Runs the new-package dialog as a cascade of four lists. A department choice refills nothing. A
 * test-type choice refills the subjects, a subject choice refills the sheets, and each handler
 * writes its code into the document name shown at the top. The lists keep raw addresses of scheme
 * elements as item data, so the scheme behind the CSchemeDF must outlive the dialog. OnInitDialog
 * must run before exec, which DoModal ensures: it fills departments and test types from the
 * presets, and the chain of handlers fills the rest and the map of exam dates. The date picker
 * looks each date up in that map, and OnOK checks every list and both codes before it accepts.
 */
#include "CCreateDlg.h"

#include <QComboBox>
#include <QDate>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CDepartment.h"
#include "CDepartmentArray.h"
#include "CExam.h"
#include "CExamArray.h"
#include "CScheme.h"
#include "CSchemeDF.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CSubjectSheet.h"
#include "CSubjectSheetArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "DocumentName.h"
#include "Notifier.h"
#include "SchemeGlobal.h"
#include "StationText.h"

using Station::FromQt;
using Station::ToQt;

namespace {

// The numeric id becomes the object name, which is how GetDlgItem finds the widget again.
template <class W>
W* Named(W* widget, int id) {
    widget->setObjectName(QString::number(id));
    return widget;
}

// Only labels given an id are named; the others cannot be reached through GetDlgItem.
QLabel* Label(const char* text, int id = -1) {
    auto* label = new QLabel(ToQt(text));
    if (id >= 0)
        label->setObjectName(QString::number(id));
    return label;
}

// Fills a list with the elements ("ToString" texts, the element as item data) and selects the one
// `isPreset` picks, item 0 when none.
template <class Array, class Pick>
void Fill(QComboBox* list, const Array& elements, Pick isPreset) {
    // Blocked so that clearing and refilling fire no currentIndexChanged per item; every caller
    // runs the matching OnSelect handler itself afterwards.
    const QSignalBlocker block(list);
    list->clear();
    int selected = -1;
    for (unsigned long i = 0; i < elements.Size(); ++i) {
        // The list stores only this address as an integer, so the element must stay alive as long
        // as the list is used.
        auto* element = elements.Get(i).get();
        list->addItem(ToQt(element->ToString()),
                      QVariant::fromValue(reinterpret_cast<quintptr>(element)));
        // Only the first matching element is preset; later ones with the same code are ignored.
        if (selected < 0 && isPreset(*element))
            selected = list->count() - 1;
    }
    // An empty list gets index -1; a list with no match gets item 0. For example, codes 5, 7, 9
    // with preset 7 select item 1, and with preset 0 they select item 0.
    list->setCurrentIndex(selected < 0 && list->count() ? 0 : selected);
}

}  // namespace

// Null when nothing is selected; otherwise casts back the address Fill stored, so T must be the
// element type that list was filled with.
template <class T>
T* CCreateDlg::Selected(QComboBox* list) {
    if (list->currentIndex() < 0)
        return nullptr;
    return reinterpret_cast<T*>(list->currentData().value<quintptr>());
}

CCreateDlg::CCreateDlg(CSchemeDF& schemes, QWidget* parent)
    : QDialog(parent),
      m_strExamDate(FromQt(QDate::currentDate().toString(QStringLiteral("yyyy.MM.dd")))),
      m_schemes(schemes) {
    setObjectName(QString::number(IDD));
    setWindowTitle(ToQt("Создание..."));
    setModal(true);

    // Shows the preset name until the first handler rewrites it.
    m_name = Named(new QLabel(ToQt(m_strDocumentName)), IdName);
    m_departments = Named(new QComboBox, IdDepartment);
    m_testTypes = Named(new QComboBox, IdTestType);
    m_subjects = Named(new QComboBox, IdSubject);
    m_sheets = Named(new QComboBox, IdSheet);
    // The lists are filled anew as the choices above them change: each asks for the width of
    // its longest item as its least, so the dialog grows to show it whole.
    for (QComboBox* list : {m_departments, m_testTypes, m_subjects, m_sheets}) {
        list->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        // Runs after every insertion, so after a refill the least width follows the widest item
        // now in the list.
        connect(list->model(), &QAbstractItemModel::rowsInserted, list,
                [list] { list->setMinimumWidth(list->sizeHint().width()); });
    }
    m_date = Named(new QDateEdit, IdDate);
    m_date->setDisplayFormat(QStringLiteral("yyyy.MM.dd"));
    m_date->setCalendarPopup(true);
    m_examPoint = Named(new QLineEdit, IdExamPoint);
    m_auditorium = Named(new QLineEdit, IdAuditorium);

    auto* form = new QGridLayout;
    form->addWidget(Label("Название документа"), 0, 0);
    form->addWidget(m_name, 0, 1);
    // Rows 1 to 4 of the form, in the order of the cascade; row 0 is the name.
    const std::pair<const char*, QComboBox*> lists[] = {{"Представительство", m_departments},
                                                        {"Вид тестирования", m_testTypes},
                                                        {"Предмет", m_subjects},
                                                        {"Бланк", m_sheets}};
    int row = 1;
    for (const auto& [text, list] : lists) {
        form->addWidget(Label(text), row, 0);
        form->addWidget(list, row++, 1);
    }
    auto* exam = Named(new QGroupBox(ToQt("Информация об экзамене")), IdExamGroup);
    auto* examForm = new QGridLayout(exam);
    examForm->addWidget(Label("Дата экзамена", IdDateLabel), 0, 0);
    examForm->addWidget(m_date, 0, 1);
    examForm->addWidget(Label("Код ППЭ", IdExamPointLabel), 1, 0);
    examForm->addWidget(m_examPoint, 1, 1);
    examForm->addWidget(Label("Аудитория", IdAuditoriumLabel), 2, 0);
    examForm->addWidget(m_auditorium, 2, 1);

    auto* create = Named(new QPushButton(ToQt("Создать")), IdOk);
    create->setDefault(true);
    auto* cancel = Named(new QPushButton(ToQt("Отменить")), IdCancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(create);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(exam);
    layout->addLayout(buttons);

    // OnOK rather than accept, so the lists and codes are checked first.
    connect(create, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Only operator changes reach these slots; programmatic refills are blocked and call the
    // handlers directly.
    connect(m_departments, &QComboBox::currentIndexChanged, this, [this] { OnSelectDepartment(); });
    connect(m_testTypes, &QComboBox::currentIndexChanged, this, [this] { OnSelectTestType(); });
    connect(m_subjects, &QComboBox::currentIndexChanged, this, [this] { OnSelectSubject(); });
    connect(m_sheets, &QComboBox::currentIndexChanged, this, [this] { OnSelectSheet(); });
}

CCreateDlg::~CCreateDlg() = default;

// Returns Rejected without showing anything when OnInitDialog fails, as it does when the station
// department cannot be registered.
int CCreateDlg::DoModal() {
    if (!OnInitDialog())
        return QDialog::Rejected;
    return exec();
}

QWidget* CCreateDlg::GetDlgItem(int id) const {
    // Searches all descendants for the object name that Named gave.
    return findChild<QWidget*>(QString::number(id));
}

BOOL CCreateDlg::OnInitDialog() {
    // The picker starts on today's date, which is not checked until the operator changes it.
    {
        // Blocked so the preset date does not run OnDateChanged before the exam map exists.
        const QSignalBlocker block(m_date);
        m_date->setDate(QDate::fromString(ToQt(m_strExamDate), QStringLiteral("yyyy.MM.dd")));
    }
    // Drops any earlier dateChanged connection, so a second OnInitDialog does not run the handler
    // twice per change.
    disconnect(m_date, nullptr, this, nullptr);
    connect(m_date, &QDateEdit::dateChanged, this, [this](QDate date) {
        // An invalid date passes an empty text, which clears the chosen exam.
        OnDateChanged(date.isValid() ? FromQt(date.toString(QStringLiteral("yyyy.MM.dd")))
                                     : CString());
    });

    SCHEME::CScheme& scheme = *m_schemes.GetScheme();
    // In inner-use mode every scheme department is offered; otherwise only the station's own.
    if (m_schemes.IsInnerUseMode()) {
        Fill(m_departments, *scheme.GetDepartments(), [this](const SCHEME::CDepartment& d) {
            return d.GetDepartmentCode() == m_strDepartmentCode;
        });
    } else {
        // The station's own department, added to the scheme when the scheme lacks it; it stays
        // there for the rest of the program.
        CString error;
        // On failure the dialog ends before any list is filled.
        if (!SCHEME::GLOBAL::RegistryDepartment(scheme, &error)) {
            AfxMessageBox(error, MB_OK | MB_ICONSTOP);
            reject();
            return FALSE;
        }
        const QSignalBlocker block(m_departments);
        m_departments->clear();
        // If the scheme still has no department with that code, the list stays empty and OnOK
        // refuses.
        if (SCHEME::CDepartment* department =
                scheme.GetDepartments()->GetByCode(m_schemes.GetDepartmentCode()).get()) {
            m_departments->addItem(ToQt(department->ToString()),
                                   QVariant::fromValue(reinterpret_cast<quintptr>(department)));
            // Preselected only when it matches the preset code; otherwise index -1 leaves the
            // single item for the operator to pick.
            m_departments->setCurrentIndex(
                department->GetDepartmentCode() == m_strDepartmentCode ? 0 : -1);
        }
    }
    // Called by hand because the fill above was blocked; with nothing selected it clears the code.
    OnSelectDepartment();

    // The first test type whose code equals the preset is chosen, or item 0.
    Fill(m_testTypes, *scheme.GetTestTypes(),
         [this](const SCHEME::CTestType& t) { return t.GetTestTypeCode() == m_nTestTypeCode; });
    OnSelectTestType();

    // Both code fields are made editable each time the dialog is set up.
    for (QLineEdit* edit : {m_examPoint, m_auditorium}) {
        edit->setEnabled(true);
        edit->setReadOnly(false);
    }
    return TRUE;
}

void CCreateDlg::ShowName() {
    m_name->setText(ToQt(m_strDocumentName));
}

// Stores the selection as pointer and code and writes the code into characters 1-4 of the name;
// with nothing selected the code becomes empty and the name shows underscores there.
void CCreateDlg::OnSelectDepartment() {
    m_pDepartment = Selected<SCHEME::CDepartment>(m_departments);
    m_strDepartmentCode = m_pDepartment ? m_pDepartment->GetDepartmentCode() : CString();
    DocumentName::SetDepartment(m_strDocumentName, m_strDepartmentCode);
    ShowName();
}

void CCreateDlg::OnSelectTestType() {
    m_pTestType = Selected<SCHEME::CTestType>(m_testTypes);
    m_nTestTypeCode = m_pTestType ? m_pTestType->GetTestTypeCode() : 0;
    DocumentName::SetTestType(m_strDocumentName, m_nTestTypeCode);
    ShowName();
    // Without a test type the subject list is emptied, and OnSelectSubject still runs so the
    // sheets, codes and exam dates follow.
    if (m_pTestType) {
        Fill(m_subjects, *m_pTestType->GetSubjects(),
             [this](const SCHEME::CSubject& s) { return s.GetSubjectCode() == m_nSubjectCode; });
    } else {
        const QSignalBlocker block(m_subjects);
        m_subjects->clear();
    }
    OnSelectSubject();
    FillExamDates();
}

void CCreateDlg::OnSelectSubject() {
    m_pSubject = Selected<SCHEME::CSubject>(m_subjects);
    m_nSubjectCode = m_pSubject ? m_pSubject->GetSubjectCode() : 0;
    DocumentName::SetSubject(m_strDocumentName, m_nSubjectCode);
    ShowName();
    {
        // Cleared in every case, so a subject with no sheets leaves the list empty and
        // OnSelectSheet sets the sheet code to 0.
        const QSignalBlocker block(m_sheets);
        m_sheets->clear();
    }
    if (m_pSubject) {
        Fill(m_sheets, *m_pSubject->GetSheets(),
             [this](const SCHEME::CSubjectSheet& s) { return s.GetSheetCode() == m_nSheetCode; });
    }
    OnSelectSheet();
    FillExamDates();
}

void CCreateDlg::OnSelectSheet() {
    m_pSubjectSheet = Selected<SCHEME::CSubjectSheet>(m_sheets);
    m_nSheetCode = m_pSubjectSheet ? m_pSubjectSheet->GetSheetCode() : 0;
    DocumentName::SetSheet(m_strDocumentName, m_nSheetCode);
    ShowName();
}

// Keys the exams by date for the current test type and subject codes. An exam without a test type
// or subject counts as code 0 there, so it matches only while that code is 0 too. When two exams
// share a date, the later one in the array wins.
void CCreateDlg::FillExamDates() {
    m_mapExamDates.clear();
    const SCHEME::CExamArray& exams = *m_schemes.GetScheme()->GetExams();
    for (unsigned long i = 0; i < exams.Size(); ++i) {
        SCHEME::CExam* exam = exams.Get(i).get();
        const long testType = exam->GetTestType() ? exam->GetTestType()->GetTestTypeCode() : 0;
        const long subject = exam->GetSubject() ? exam->GetSubject()->GetSubjectCode() : 0;
        if (testType == m_nTestTypeCode && subject == m_nSubjectCode)
            m_mapExamDates[exam->GetExamDate()] = exam;
    }
}

void CCreateDlg::OnDateChanged(const CString& date) {
    // Reset first, so a refused date leaves no exam and an empty date; AppendSuffix then adds no
    // suffix.
    m_pExam = nullptr;
    m_strExamDate.Empty();
    if (date.IsEmpty())
        return;
    const auto found = m_mapExamDates.find(date);
    if (found != m_mapExamDates.end()) {
        m_pExam = found->second;
        // Takes the map's own key text, which equals the picked date.
        m_strExamDate = found->first;
        return;
    }
    // The box lists the dates the map does hold, or says there are none.
    QorMessageBox(DocumentName::DateRefusalText(m_mapExamDates), "Ошибка выбора даты",
                  MB_OK | MB_SYSTEMMODAL);
}

// The text is stored in the member before the check, so a refused code is still kept there.
bool CCreateDlg::ReadCode(QLineEdit* edit, CString& code, const char* message) {
    code = FromQt(edit->text());
    if (!DocumentName::IsCodeText(code)) {
        AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
        edit->setFocus();
        return false;
    }
    // Rebuilds the whole suffix from the stem each time. AppendSuffix pads m_strExamPointCode in
    // place, so it holds the padded code afterwards.
    DocumentName::AppendSuffix(m_strDocumentName, m_strExamPointCode, m_strAuditoriumCode,
                               m_strExamDate, m_nTestTypeCode);
    ShowName();
    return true;
}

void CCreateDlg::OnOK() {
    const std::pair<QComboBox*, const char*> lists[] = {
        {m_departments, "Выберите поле <Представительство>."},
        {m_testTypes, "Выберите поле <Вид тестирования>."},
        {m_subjects, "Выберите поле <Предмет>."},
        {m_sheets, "Выберите поле <Бланк>."}};
    // The first list without a selection, in cascade order, gets the message and the focus.
    for (const auto& [list, message] : lists) {
        if (list->currentIndex() < 0) {
            AfxMessageBox(message, MB_OK | MB_ICONINFORMATION);
            list->setFocus();
            return;
        }
    }
    // The exam point is read first; when it is refused, the auditorium is not read.
    if (!ReadCode(m_examPoint, m_strExamPointCode,
                  "Поле <Код ППЭ> должно состоять из цифр или оставаться пустым") ||
        !ReadCode(m_auditorium, m_strAuditoriumCode,
                  "Поле <Аудитория> должно состоять из цифр или оставаться пустым"))
        return;
    // Accepted only once all four lists have a selection and both codes are digits or empty.
    accept();
}
