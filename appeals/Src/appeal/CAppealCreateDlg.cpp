/*
 * A dialog that picks a participant and one of their results or exams, then fills the host's
 * appeal and humanTest records from that choice. Selections cascade: a region fills areas, an area
 * fills schools, a school queries participants, a participant is reloaded and its results listed,
 * and a result fills the summary and the appeal. Each handler selects an entry and calls the next
 * one itself. The last choices are kept in a profile section and preselected on the next opening.
 * The static Make*Query functions return SQL text plus positional parameters in the order of the
 * '?' marks. OnOK writes the choices and region, after DoDataExchange's checks pass.
 */
#include "CAppealCreateDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

#include <set>
#include <string>

#include "AppealFrame.h"
#include "CArea.h"
#include "CComplect.h"
#include "CConnectionDB.h"
#include "CDbDialect.h"
#include "CMarksData.h"
#include "CParticipantFindDlg.h"
#include "CParticipantFoundDlg.h"
#include "CProjectOptions.h"
#include "CRecordset.h"
#include "CSchool.h"
#include "CSheet_AB.h"
#include "CSheet_E.h"
#include "CSheet_R.h"
#include "CSubTest.h"
#include "CSubject.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "CScheme.h"
#include "Check.h"
#include "CCommentCreater.h"
#include "UtilErrors.h"
#include "DialogItems.h"
#include "Logging.h"
#include "Profile.h"
#include "RbdRegion.h"
#include "UtilTables.h"
#include "UtilText.h"

using QorControl::ToQt;
namespace Log = QorUtilLibrary::Logging;

// Profile section and entry names under which the last choices are written and then read back in
// OnInitDialog.
const CString CAppealCreateDlg::AppSection = "AppealsSettings";
const CString CAppealCreateDlg::RegionCode = "RegionCode";
const CString CAppealCreateDlg::TestTypeCode = "TestTypeCode";
const CString CAppealCreateDlg::AreaIdentifier = "AreaId";
const CString CAppealCreateDlg::AppealTypeCode = "AppealTypeCode";
const CString CAppealCreateDlg::SchoolIdentifier = "SchoolId";
const CString CAppealCreateDlg::ParticipantIdentifier = "ParticipantId";

namespace {

constexpr char kWritten[] = "Письменная часть";
constexpr char kOral[] = "Устная часть";

/// A GUID as it is bound: upper case, without braces.
CString GuidParam(CString id) {
    // For example, " {ab-cd} " becomes "AB-CD".
    id.Trim();
    id.Remove('{');
    id.Remove('}');
    id.MakeUpper();
    return id;
}

void Trace(const char* function, unsigned long line, const CString& text) {
    Log::LogString(Log::Level::Tracing, "QorControlAC", "Src\\AppealCreateDlg", function, line,
                   text.GetString());
}

// Combo item data holds a raw pointer stored as quintptr. An out-of-range index, including -1 for
// no selection, gives nullptr. The objects pointed to live in the dialog's arrays or the register,
// so such an array is cleared only after the combo that points into it.
template <class T>
T* DataOf(const QComboBox* combo, int index) {
    if (index < 0 || index >= combo->count())
        return nullptr;
    return reinterpret_cast<T*>(combo->itemData(index).value<quintptr>());
}

template <class T>
T* SelectedData(const QComboBox* combo) {
    return DataOf<T>(combo, combo->currentIndex());
}

/// Adds an entry; a sorted list keeps its entries in text order, as the framework's sorted
/// lists do.
int AddEntry(QComboBox* combo, const CString& text, const void* data, bool sorted) {
    const QString shown = ToQt(text);
    // An unsorted list appends at the end. The index returned lets callers preselect the entry
    // just added.
    int at = combo->count();
    if (sorted) {
        // After the equal texts already listed; a school lists thousands of participants.
        int low = 0;
        // An upper-bound binary search with a case-insensitive comparison. Example: with A, B, B,
        // C and a new B, low=0 and at=4; middle 2 holds B, which is not greater, so low=3. Middle
        // 3 holds C, so at=3. The new B is inserted at 3.
        while (low < at) {
            const int middle = (low + at) / 2;
            if (QString::compare(combo->itemText(middle), shown, Qt::CaseInsensitive) <= 0)
                low = middle + 1;
            else
                at = middle;
        }
    }
    combo->insertItem(at, shown, QVariant::fromValue(reinterpret_cast<quintptr>(data)));
    return at;
}

// These are the subject codes for which results get their subtests loaded before use, in
// OnSelchangeResult and OnSelchangeAppealType.
bool LoadsSubtests(long subjectCode) {
    return subjectCode == 9 || subjectCode == 10 || subjectCode == 11 || subjectCode == 13 ||
           subjectCode == 14;
}

CString ResultText(const _smart_ptr_t<CTestResult>& result) {
    return result ? result->GetTestResult() : CString();
}

// Empty text when the entry is not stored.
CString ProfileGuid(const CString& entry) {
    return Profile::GetProfileString(CAppealCreateDlg::AppSection, entry, "");
}

void WriteGuid(const CString& entry, const CGuid& id) {
    Profile::WriteProfileString(CAppealCreateDlg::AppSection, entry, id.AsText());
}

}  // namespace

// ---- statements -----------------------------------------------------------------------------

CAppealCreateDlg::Statement CAppealCreateDlg::MakeSchoolQuery(const CDbDialect&, long region,
                                                              const CGuid& school, bool withResults,
                                                              long testType) {
    // Parameters follow the '?' marks: the region, then the school, then the optional test type
    // inside the EXISTS filter. withResults keeps only participants who have a result in process
    // condition 6 to 10. A testType below 0 binds nothing and means any type.
    Statement st;
    st.params = {CDatabaseParam(region), CDatabaseParam(GuidParam(school.AsText()))};
    CString filter;
    if (withResults) {
        CString type;
        if (testType >= 0) {
            type = " AND\r\n                     t.TestTypeCode = ?";
            st.params.emplace_back(testType);
        }
        filter.Format(
            " WHERE EXISTS(SELECT HumanTestID\r\n                FROM res_HumanTests AS t\r\n"
            "               WHERE t.ProcessCondition BETWEEN 6 AND 10 AND\r\n"
            "                     p.ParticipantID = t.ParticipantFK AND\r\n"
            "                     p.Region = t.REGION%s)\r\n",
            type.GetString());
    }
    // Only undeleted participants of an undeleted school are listed, ordered by name, so the list
    // is already in surname order.
    st.sql.Format(
        "SELECT p.*\nFROM (SELECT * FROM rbd_Schools\n       WHERE (DeleteType = 0 AND\n"
        "              REGION = ? AND\n              SchoolID = ?)) AS s\n"
        "INNER JOIN rbd_Participants AS p\n   ON p.DeleteType = 0 AND\n"
        "      p.REGION = s.REGION AND\n      p.SchoolRegistration = s.SchoolID\n"
        "%sORDER BY p.REGION, p.Surname, p.Name, p.SecondName",
        filter.GetString());
    return st;
}

CAppealCreateDlg::Statement CAppealCreateDlg::MakeCachedRegionsQuery(const CDbDialect&,
                                                                     long testType) {
    // Binds only the test type, when it is 0 or more. Regions are joined to their areas and
    // schools, and a row is kept when its school has an undeleted participant with a result in
    // process condition 6 to 10.
    Statement st;
    CString type;
    if (testType >= 0) {
        type = "AND\r\n                     t.TestTypeCode = ?";
        st.params.emplace_back(testType);
    }
    st.sql.Format(
        "SELECT r.*, a.*, s.*  FROM rbdc_Regions AS r\r\n  LEFT JOIN rbd_Areas AS a\r\n"
        "    ON a.Region = r.REGION AND\r\n       a.IsDeleted = 0\r\n"
        "  LEFT JOIN rbd_Schools AS s\r\n    ON s.AreaFK = a.AreaID AND\r\n"
        "       s.REGION = a.REGION AND\r\n       s.DeleteType = 0\r\n"
        " WHERE EXISTS(SELECT HumanTestID\r\n                FROM res_HumanTests AS t\r\n"
        "                JOIN rbd_Participants AS p\r\n"
        "                  ON p.ParticipantID = t.ParticipantFK AND\r\n"
        "                     p.Region = t.REGION\r\n"
        "               WHERE t.ProcessCondition BETWEEN 6 AND 10 AND\r\n"
        "                     p.SchoolRegistration = s.SchoolID AND\r\n"
        "                     p.REGION = s.REGION AND\r\n"
        "                     p.DeleteType = 0 %s)\r\n"
        " ORDER BY r.REGION, a.AreaCode, s.SchoolCode",
        type.GetString());
    return st;
}

CAppealCreateDlg::Statement CAppealCreateDlg::MakeExamQuery(const CDbDialect& dialect, long daysAgo,
                                                            const CParticipant* participant,
                                                            long region, bool registered,
                                                            long testType) {
    Statement st;
    // The scheme tables keep a row per stored version: each exam is read from the newest
    // version that holds it, and its subject from the same version.
    st.sql.Format(
        "SELECT de.ExamGlobalID, de.SchemeVersionID, de.TestTypeCode, de.SubjectCode, "
        "de.ExamDate, de.WaveCode,\r\n       de.ExamType, s.SubjectName\r\n"
        "  FROM dat_Exams AS de\r\n"
        "  JOIN dat_Subjects AS s ON s.SubjectCode = de.SubjectCode AND s.TestTypeCode = "
        "de.TestTypeCode AND\r\n                           s.SchemeVersionID = "
        "de.SchemeVersionID\r\n WHERE de.SchemeVersionID = (SELECT MAX(v.SchemeVersionID) FROM "
        "dat_Exams AS v\r\n                             WHERE v.ExamGlobalID = de.ExamGlobalID) "
        "AND\r\n       %s",
        dialect.DateWithinLastDays("de.ExamDate").GetString());
    // daysAgo is the first parameter and belongs to the dialect's date window. The participant ID
    // and region follow, but only when a participant with an ID is given, and the test type comes
    // last.
    st.params.emplace_back(daysAgo);
    if (participant && !participant->GetParticipantID().IsNull()) {
        st.sql += " AND\r\n";
        // With registered, the query keeps the exams the participant is registered for in that
        // region and has no result for. Otherwise it keeps the exams for which the participant has
        // no result at all in that region.
        if (registered)
            st.sql +=
                "       EXISTS(SELECT pe.ParticipantsExamsID\r\n"
                "                FROM dbo.rbd_ParticipantsExams AS pe\r\n"
                "                JOIN dat_Exams AS e ON e.ExamGlobalID = pe.ExamGlobalID\r\n"
                "                LEFT JOIN res_HumanTests AS t\r\n"
                "                  ON t.ExamDate = e.ExamDate AND\r\n"
                "                     t.SubjectCode = e.SubjectCode AND\r\n"
                "                     t.TestTypeCode = e.TestTypeCode AND\r\n"
                "                     t.ParticipantFK = pe.ParticipantID\r\n"
                "               WHERE e.ExamGlobalID = de.ExamGlobalID AND\r\n"
                "                     pe.ParticipantID = ? AND\r\n"
                "                     pe.REGION = ? AND\r\n"
                "                     t.HumanTestID IS NULL)";
        else
            st.sql +=
                "   NOT EXISTS(SELECT t.HumanTestID\r\n"
                "                FROM res_HumanTests AS t\r\n"
                "                JOIN dat_Exams AS e\r\n"
                "                  ON t.ExamDate = e.ExamDate AND\r\n"
                "                     t.SubjectCode = e.SubjectCode AND\r\n"
                "                     t.TestTypeCode = e.TestTypeCode\r\n"
                "               WHERE e.ExamGlobalID = de.ExamGlobalID AND\r\n"
                "                     t.ParticipantFK = ? AND\r\n"
                "                     t.REGION = ?)";
        st.params.emplace_back(GuidParam(participant->GetParticipantID().AsText()));
        st.params.emplace_back(region);
    }
    if (testType >= 0) {
        st.sql += " AND\r\nde.TestTypeCode = ?";
        st.params.emplace_back(testType);
    }
    return st;
}

CAppealCreateDlg::Statement CAppealCreateDlg::MakeSearchByIdQuery(const CDbDialect&,
                                                                  const CString& id) {
    Statement st;
    st.sql =
        "SELECT  rbd_Participants.*\n  FROM rbd_Participants\n WHERE ParticipantID = ? AND\n"
        "       DeleteType = 0\n";
    st.params.emplace_back(GuidParam(id));
    return st;
}

CAppealCreateDlg::Statement CAppealCreateDlg::MakeSearchQuery(
    const CDbDialect& dialect, long region, const CString& surname, const CString& name,
    const CString& secondName, const CString& series, const CString& number) {
    Statement st;
    CString conditions;
    if (region != 0) {
        conditions += " AND REGION = ? ";
        st.params.emplace_back(region);
    }
    dialect.AddPrefixMatch(conditions, st.params, "Surname", surname);
    dialect.AddPrefixMatch(conditions, st.params, "Name", name);
    dialect.AddPrefixMatch(conditions, st.params, "SecondName", secondName);
    dialect.AddPrefixMatch(conditions, st.params, "DocumentSeries", series);
    dialect.AddPrefixMatch(conditions, st.params, "DocumentNumber", number);
    if (conditions.IsEmpty())
        return st;
    st.sql.Format(
        "SELECT rbd_Participants.*\n  FROM (SELECT * FROM rbd_Participants\n"
        "         WHERE (DeleteType = 0\n                %s       )) rbd_Participants\n"
        " INNER JOIN rbd_Schools\n    ON (rbd_Schools.DeleteType = 0 AND\n"
        "        rbd_Schools.REGION = rbd_Participants.REGION AND\n"
        "        rbd_Schools.SchoolID = rbd_Participants.SchoolRegistration)\n"
        " ORDER BY rbd_Participants.REGION, rbd_Participants.ParticipantID",
        conditions.GetString());
    return st;
}

CAppealCreateDlg::Statement CAppealCreateDlg::MakeRegionQuery(const CDbDialect&,
                                                              const CGuid& participant) {
    Statement st;
    // No DeleteType filter; OnOK uses this only to read the region of the chosen participant.
    st.sql = "SELECT Region FROM rbd_Participants\n WHERE ParticipantID = ?";
    st.params.emplace_back(GuidParam(participant.AsText()));
    return st;
}

// Counts the undeleted decision rows for this exam and participant. DoDataExchange uses it instead
// of HasAppeals when the choice is an exam without a stored result.
CAppealCreateDlg::Statement CAppealCreateDlg::MakeOpenAppealQuery(const CDbDialect&, long region,
                                                                  long examId,
                                                                  const CGuid& participant) {
    Statement st;
    st.sql =
        "SELECT COUNT(*)\n  FROM ac_AppealDecisions\n WHERE REGION = ? AND\n"
        "       ExamID = ? AND\n       IsDeleted = 0 AND\n       ParticipantFK = ?";
    st.params = {CDatabaseParam(region), CDatabaseParam(examId),
                 CDatabaseParam(GuidParam(participant.AsText()))};
    return st;
}

// ---- the dialog -----------------------------------------------------------------------------

CAppealCreateDlg::CAppealCreateDlg(QWidget* parent)
    : CAppealDialog(IDD, parent), ownParticipant(new CParticipant) {
    setWindowTitle(ToQt("Создание апелляции"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    int line = 0;
    // labelId names the caption so that OnInitDialog and the handlers can hide or retitle it.
    auto combo = [&](UINT id, const char* label, UINT labelId = 0) {
        auto* box = new QComboBox(this);
        box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        box->setMinimumContentsLength(40);
        QorControl::SetDlgCtrlID(box, id);
        auto* caption = new QLabel(ToQt(label), this);
        if (labelId)
            QorControl::SetDlgCtrlID(caption, labelId);
        grid->addWidget(caption, line, 0);
        grid->addWidget(box, line++, 1);
        return box;
    };
    combo(IdRegion, "Регион");
    combo(IdArea, "Район");
    combo(IdSchool, "Учреждение");
    combo(IdParticipant, "Участник");
    combo(IdTestType, "Тип тестирования", IdTestTypeLabel);
    auto* resultRow = new QHBoxLayout;
    auto* source = new QComboBox(this);
    QorControl::SetDlgCtrlID(source, IdSource);
    auto* result = new QComboBox(this);
    result->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    result->setMinimumContentsLength(32);
    QorControl::SetDlgCtrlID(result, IdResult);
    resultRow->addWidget(source);
    resultRow->addWidget(result, 1);
    grid->addWidget(new QLabel(ToQt("Результат"), this), line, 0);
    grid->addLayout(resultRow, line++, 1);
    layout->addLayout(grid);
    // Its caption changes with the appeal type, and toggling it rebuilds the cascade from the
    // region list.
    auto* resultsOnly = new QCheckBox(ToQt("Отображать только при наличии результатов"), this);
    QorControl::SetDlgCtrlID(resultsOnly, IdResultsOnly);
    layout->addWidget(resultsOnly);
    auto* summary = new QTextEdit(this);
    summary->setReadOnly(true);
    QorControl::SetDlgCtrlID(summary, IdSummary);
    layout->addWidget(summary, 1);
    auto* lower = new QGridLayout;
    line = 0;
    // The combo helper captures grid by reference, so after this the next rows go into the lower
    // grid, numbered from 0 again.
    grid = lower;
    combo(IdAppealType, "Тип апелляции", IdAppealTypeLabel);
    combo(IdExamPart, "Часть", IdExamPartLabel);
    layout->addLayout(lower);
    auto* buttons = new QHBoxLayout;
    auto* search = new QPushButton(ToQt("Поиск"), this);
    search->setAutoDefault(false);
    QorControl::SetDlgCtrlID(search, IdSearch);
    auto* ok = new QPushButton(ToQt("Создать"), this);
    ok->setDefault(true);
    QorControl::SetDlgCtrlID(ok, IDOK);
    auto* cancel = new QPushButton(ToQt("Отменить"), this);
    cancel->setAutoDefault(false);
    QorControl::SetDlgCtrlID(cancel, IDCANCEL);
    buttons->addWidget(search);
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(search, &QPushButton::clicked, this, [this] { OnSearch(); });
    QObject::connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QObject::connect(resultsOnly, &QCheckBox::clicked, this, [this] { OnResultsOnly(); });
    // Each combo's activated signal, emitted only on a user's choice, goes to its handler. Code
    // that changes a selection calls the handler directly.
    const struct {
        UINT id;
        void (CAppealCreateDlg::*handler)();
    } handlers[] = {
        {IdRegion, &CAppealCreateDlg::OnSelchangeRegion},
        {IdArea, &CAppealCreateDlg::OnSelchangeArea},
        {IdSchool, &CAppealCreateDlg::OnSelchangeSchool},
        {IdParticipant, &CAppealCreateDlg::OnSelchangeParticipant},
        {IdResult, &CAppealCreateDlg::OnSelchangeResult},
        {IdAppealType, &CAppealCreateDlg::OnSelchangeAppealType},
        {IdExamPart, &CAppealCreateDlg::OnSelchangeExamPart},
        {IdTestType, &CAppealCreateDlg::OnSelchangeTestType},
        {IdSource, &CAppealCreateDlg::OnSelchangeSource},
    };
    for (const auto& h : handlers)
        QObject::connect(Combo(h.id), &QComboBox::activated, this,
                         [this, handler = h.handler] { (this->*handler)(); });
}

CAppealCreateDlg::~CAppealCreateDlg() = default;

// The host must supply these objects. Initialisation and the handlers dereference regionArray,
// scheme and connection, and OnOK writes into appeal.
std::vector<AppealFrame::HostObject> CAppealCreateDlg::RequiredObjects() const {
    return {{"appeal", appeal},
            {"humanTest", humanTest},
            {"scheme", scheme},
            {"regionArray", regionArray},
            {"connection", connection}};
}

QComboBox* CAppealCreateDlg::Combo(UINT id) const {
    return static_cast<QComboBox*>(GetDlgItem(id));
}

// Without a connection a default dialect is used.
CDbDialect CAppealCreateDlg::Dialect() const {
    return connection ? static_cast<CDatabase&>(*connection).GetDialect() : CDbDialect();
}

CParticipant* CAppealCreateDlg::SelectedParticipant() const {
    return SelectedData<CParticipant>(Combo(IdParticipant));
}

CHumanTest* CAppealCreateDlg::SelectedTest() const {
    return SelectedData<CHumanTest>(Combo(IdResult));
}

// -1 stands for the entry with null data, meaning all types. The queries and the result filter
// then apply no type filter.
long CAppealCreateDlg::SelectedTestType() const {
    const auto* type = SelectedData<const SCHEME::CTestType>(Combo(IdTestType));
    return type ? type->GetTestTypeCode() : -1;
}

BOOL CAppealCreateDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    // Values are read as int and widened; the GUIDs come back as text and are parsed.
    regionCode = long(int(Profile::GetProfileInt(AppSection, RegionCode, 0)));
    testTypeCode = long(int(Profile::GetProfileInt(AppSection, TestTypeCode, 0)));
    areaId = CGuid(ProfileGuid(AreaIdentifier));
    schoolId = CGuid(ProfileGuid(SchoolIdentifier));
    participantId = CGuid(ProfileGuid(ParticipantIdentifier));
    appealTypeCode = long(int(Profile::GetProfileInt(AppSection, AppealTypeCode, 0)));
    {
        // daysAgo keeps its current value unless the project option appeals_days_ago can be read.
        // atol gives 0 for text that is not a number.
        Options::CProjectOptions options(1, "");
        std::string value;
        if (options.Load() && options.GetOptionRaw("appeals_days_ago", value))
            daysAgo = atol(value.c_str());
    }
    AppealFrame::InstallAccelerators(this,
                                     {{AppealFrame::ID_ACCEL_CTRL_F, [this] { OnSearch(); }}});

    // Index 0 lists the participant's results and index 1 lists exams. ResultSource and
    // OnSelchangeParticipant rely on these indexes, and the second text sorts after the first.
    QComboBox* source = Combo(IdSource);
    source->clear();
    AddEntry(source, "Результат", nullptr, true);
    AddEntry(source, "Экзамен", nullptr, true);
    source->setCurrentIndex(0);
    source->hide();

    // The test-type filter exists only in appeal windows. The all-types entry is sorted among the
    // others, so it is found by its null data. A remembered 0 picks it, a negative code looks for
    // 6, and a code that is not found leaves index 0.
    if (windowType == AppealFrame::WindowAppeal) {
        QComboBox* types = Combo(IdTestType);
        types->clear();
        AddEntry(types, "Все виды тестирования", nullptr, true);
        if (scheme && scheme->GetTestTypes())
            for (const auto& type : *scheme->GetTestTypes())
                AddEntry(types, type->GetTestTypeName(), type.get(), true);
        const long wanted = testTypeCode < 0 ? 6 : testTypeCode;
        int chosen = 0;
        for (int i = 0; i < types->count(); ++i) {
            const auto* type = DataOf<const SCHEME::CTestType>(types, i);
            if (wanted == 0 ? !type : type && type->GetTestTypeCode() == wanted)
                chosen = i;
        }
        if (testTypeCode == 0 || testTypeCode < 0 || chosen)
            types->setCurrentIndex(chosen);
        else
            types->setCurrentIndex(0);
    } else {
        GetDlgItem(IdTestTypeLabel)->hide();
        GetDlgItem(IdTestType)->hide();
    }

    const char* caption = nullptr;
    const char* typeLabel = nullptr;
    // Window types 1, 2 and 3 each get a title and a label. Any other value shows an error and
    // ends initialisation with FALSE.
    switch (windowType) {
        case 1:
            caption = "Создание апелляции", typeLabel = "Тип апелляции";
            break;
        case 2:
            caption = "Создание пакета данных перепроверки", typeLabel = "Тип перепроверки";
            break;
        case 3:
            caption = "Создание пересмотра", typeLabel = "Тип пересмотра";
            break;
        default:
            AppealFrame::ShowError(
                FormatWithInt("Неизвестный тип апелляции '%d' при создании!", int(windowType)));
            return FALSE;
    }
    setWindowTitle(ToQt(caption));
    QorControl::SetWindowText(GetDlgItem(IdAppealTypeLabel), typeLabel);

    // The exam-part chooser stays hidden with nothing selected until OnSelchangeResult shows it.
    GetDlgItem(IdExamPartLabel)->hide();
    QComboBox* part = Combo(IdExamPart);
    part->clear();
    AddEntry(part, kWritten, nullptr, false);
    AddEntry(part, kOral, nullptr, false);
    part->setCurrentIndex(-1);
    part->hide();

    // The new appeal gets condition code 10 before anything is chosen.
    if (appeal)
        appeal->SetConditionCode(10);

    // With a single region it is selected whatever the remembered code. Otherwise the remembered
    // region is selected, or none when it is not listed. OnSelchangeRegion then cascades down to
    // the participant.
    FillRegions(*regionArray);
    QComboBox* regions = Combo(IdRegion);
    int remembered = -1;
    for (int i = 0; i < regions->count(); ++i)
        if (DataOf<const RBD::CRegion>(regions, i)->GetRegionCode() == regionCode)
            remembered = i;
    regions->setCurrentIndex(regionCount == 1 ? 0 : remembered);
    OnSelchangeRegion();

    QComboBox* appealTypes = Combo(IdAppealType);
    appealTypes->clear();
    // Window type 1 offers item codes 1 and 2, type 2 offers 4, and any other type offers 5. The
    // item's address is stored as the entry's data.
    for (const CEnum::CItem& item : AppealFrame::OfferedAppealTypes()) {
        const bool listed = windowType == 1   ? item.code == 1 || item.code == 2
                            : windowType == 2 ? item.code == 4
                                              : item.code == 5;
        if (listed)
            AddEntry(appealTypes, item.name, &item, false);
    }
    int typeIndex = 0;
    for (int i = 0; i < appealTypes->count(); ++i)
        if (DataOf<const CEnum::CItem>(appealTypes, i)->code == appealTypeCode)
            typeIndex = i;
    // The remembered type is selected when listed, else the first. OnSelchangeAppealType then sets
    // up the source chooser and refills the results.
    appealTypes->setCurrentIndex(appealTypes->count() ? typeIndex : -1);
    OnSelchangeAppealType();

    // Set last, so the OnSelchangeAppealType call above does not load subtests during
    // initialisation.
    initialised = 1;
    return TRUE;
}

void CAppealCreateDlg::FillRegions(const RBD::CRegionArray& regions) {
    QComboBox* list = Combo(IdRegion);
    list->clear();
    for (const auto& region : regions)
        AddEntry(list, region->ToString(), region.get(), false);
    list->setCurrentIndex(-1);
}

void CAppealCreateDlg::ClearSummary() {
    QorControl::SetWindowText(GetDlgItem(IdSummary), "");
}

void CAppealCreateDlg::ClearResults() {
    Combo(IdResult)->clear();
    ClearSummary();
}

// With no region, every list below is emptied. regionCode is written to the profile only by
// WriteChoices, unlike the area, school and participant, which are written as soon as they are
// chosen.
void CAppealCreateDlg::OnSelchangeRegion() {
    const auto* region = SelectedData<const RBD::CRegion>(Combo(IdRegion));
    if (!region) {
        Combo(IdArea)->clear();
        Combo(IdSchool)->clear();
        Combo(IdParticipant)->clear();
        ClearResults();
        return;
    }
    regionCode = region->GetRegionCode();
    if (appeal)
        appeal->SetREGIONCODE(regionCode);
    QComboBox* areas = Combo(IdArea);
    areas->clear();
    int chosen = 0;
    if (region->GetAreas())
        for (const auto& area : *region->GetAreas()) {
            const int at = AddEntry(areas, area->ToString(), area.get(), false);
            if (area->GetAreaID() == areaId)
                chosen = at;
        }
    // The remembered area is preselected by ID, else the first area; an empty list selects
    // nothing.
    areas->setCurrentIndex(areas->count() ? chosen : -1);
    OnSelchangeArea();
}

void CAppealCreateDlg::OnSelchangeArea() {
    const auto* area = SelectedData<const RBD::CArea>(Combo(IdArea));
    if (!area) {
        Combo(IdSchool)->clear();
        Combo(IdParticipant)->clear();
        ClearResults();
        return;
    }
    areaId = area->GetAreaID();
    WriteGuid(AreaIdentifier, areaId);
    QComboBox* schools = Combo(IdSchool);
    schools->clear();
    int chosen = 0;
    if (area->GetSchools())
        for (const auto& school : *area->GetSchools()) {
            const int at = AddEntry(schools, school->ToString(), school.get(), false);
            if (school->GetSchoolID() == schoolId)
                chosen = at;
        }
    // The remembered school is preselected by ID, else the first school.
    schools->setCurrentIndex(schools->count() ? chosen : -1);
    OnSelchangeSchool();
}

void CAppealCreateDlg::OnSelchangeSchool() {
    const auto* school = SelectedData<const RBD::CSchool>(Combo(IdSchool));
    QComboBox* list = Combo(IdParticipant);
    if (!school) {
        list->clear();
        ClearResults();
        return;
    }
    schoolId = school->GetSchoolID();
    WriteGuid(SchoolIdentifier, schoolId);
    // The combo is emptied before participants.Clear(), because its items point into that array.
    list->clear();
    const auto* box = static_cast<QCheckBox*>(GetDlgItem(IdResultsOnly));
    const Statement st = MakeSchoolQuery(Dialect(), school->GetRegionCode(), schoolId,
                                         box->isChecked(), SelectedTestType());
    CString error;
    participants.Clear();
    // On a load or init failure the error is shown and the lists stay empty.
    if (!participants.LoadParticipantArray(st.sql, st.params, *connection, &error) ||
        !participants.InitParticipantArray(*scheme, *regionArray, &error)) {
        AppealFrame::ShowError(error);
        ClearResults();
        return;
    }
    int chosen = -1;
    for (const auto& participant : participants) {
        AddEntry(list, participant->ToString(), participant.get(), true);
    }
    for (int i = 0; i < list->count(); ++i)
        if (DataOf<CParticipant>(list, i)->GetParticipantID() == participantId)
            chosen = i;
    // Unlike area and school, a participant who is not remembered leaves nothing selected (-1).
    // OnSelchangeParticipant then clears the results.
    list->setCurrentIndex(chosen);
    OnSelchangeParticipant();
}

// Toggling the box rebuilds the whole cascade. When checked, the regions come from cachedRegions,
// which hold only schools with results. A load error is reported, but whatever did load is still
// listed. With several regions nothing is selected until the user chooses.
void CAppealCreateDlg::OnResultsOnly() {
    Combo(IdRegion)->clear();
    Combo(IdArea)->clear();
    Combo(IdSchool)->clear();
    Combo(IdParticipant)->clear();
    ClearResults();
    if (static_cast<QCheckBox*>(GetDlgItem(IdResultsOnly))->isChecked()) {
        AppealFrame::CWaitNotice notice("Кешируются данные...", this);
        const Statement st = MakeCachedRegionsQuery(Dialect(), SelectedTestType());
        CString error;
        cachedRegions.Clear();
        if (!cachedRegions.LoadDB(st.sql, st.params, *connection, &error))
            notice.ErrorBox(error);
        notice.Close();
        FillRegions(cachedRegions);
    } else {
        FillRegions(*regionArray);
    }
    if (regionCount == 1) {
        Combo(IdRegion)->setCurrentIndex(Combo(IdRegion)->count() ? 0 : -1);
        OnSelchangeRegion();
    }
}

// Picks what the result list shows. The participant's results are shown when the source chooser is
// hidden or at index 0; otherwise freshly loaded exams are shown. No participant, no source choice
// or a failed load gives nullptr, and the list is then empty. reportFailure decides whether a load
// failure shows a notice.
CHumanTestArray* CAppealCreateDlg::ResultSource(bool reportFailure) {
    CParticipant* participant = SelectedParticipant();
    if (!participant)
        return nullptr;
    QComboBox* source = Combo(IdSource);
    if (!source->isVisibleTo(this) || source->currentIndex() == 0)
        return participant->GetHumanTests().get();
    if (source->currentIndex() < 0)
        return nullptr;
    CString error;
    if (!LoadPreliminaryExams(participant, &error)) {
        if (reportFailure)
            AppealFrame::ShowNotice(error);
        return nullptr;
    }
    return &preliminaryExams;
}

// The participant is reloaded from the database each time, so its results are current. On failure
// the result list stays empty and the error is shown in the wait notice.
void CAppealCreateDlg::OnSelchangeParticipant() {
    CParticipant* participant = SelectedParticipant();
    if (!participant) {
        ClearResults();
        return;
    }
    AppealFrame::CWaitNotice notice("Загружаются результаты участника...", this);
    participantId = participant->GetParticipantID();
    WriteGuid(ParticipantIdentifier, participantId);
    Combo(IdResult)->clear();
    CString error;
    if (!participant->ReloadParticipant(*connection, &error) ||
        !participant->InitParticipant(*scheme, *regionArray, &error)) {
        notice.ErrorBox(error);
        return;
    }
    notice.Close();
    CHumanTestArray* source = participant->GetHumanTests().get();
    QComboBox* sourceList = Combo(IdSource);
    // When the source chooser asks for exams and loading them fails, a notice is shown and the
    // participant's results are listed instead.
    if (sourceList->isVisibleTo(this) && sourceList->currentIndex() == 1) {
        if (LoadPreliminaryExams(participant, &error))
            source = &preliminaryExams;
        else
            AppealFrame::ShowNotice(error);
    }
    FillHumanTestCombo(source, Combo(IdResult));
    // The first result is selected and bound at once through OnSelchangeResult.
    Combo(IdResult)->setCurrentIndex(Combo(IdResult)->count() ? 0 : -1);
    OnSelchangeResult();
}

void CAppealCreateDlg::FillHumanTestCombo(CHumanTestArray* array, QComboBox* combo) {
    Trace("CAppealCreateDlg::FillHumanTestCombo", __LINE__,
          FormatWithInt("Заполяется активный элемент - список результатов... Тип окна: %d\r\n",
                        int(windowType)));
    combo->clear();
    if (!array)
        return;
    // Entries are filtered by the test-type filter and the window type, then added in text order.
    // A null array leaves the combo empty.
    const long filterType = SelectedTestType();
    for (const auto& test : *array) {
        if (!test)
            continue;
        const long type = test->GetTestTypeCode();
        const long subject = test->GetSubjectCode();
        if (filterType >= 0 && type != filterType)
            continue;
        // Window types 1 and 2 skip test type 3 with subjects 20 and 21, and type 1 also skips
        // test type 9 with subject 20. Type 2 skips test type 4 with subject 25, which type 1 only
        // logs. Type 3 keeps only test types 3 and 9.
        if ((windowType == 1 || windowType == 2) && type == 3 && (subject == 20 || subject == 21)) {
            Trace("CAppealCreateDlg::FillHumanTestCombo", __LINE__,
                  FormatWithInt("Пропускается предмет, код: %d\r\n", int(subject)));
            continue;
        }
        if (windowType == 1 && type == 9 && subject == 20)
            continue;
        if ((windowType == 1 || windowType == 2) && type == 4 && subject == 25)
            Trace("CAppealCreateDlg::FillHumanTestCombo", __LINE__, "Теперь не пропускаем ТОВО...");
        if (windowType == 2 && type == 4 && subject == 25)
            continue;
        if (windowType == 3 && type != 3 && type != 9)
            continue;
        const CString date = FormatWithText(" (%s) ", test->GetExamDate());
        CString text;
        if (const SCHEME::CSubject* bound = test->GetSubject()) {
            text = bound->ToString() + date;
        } else {
            // An entry with no bound subject is labelled with its two-digit code, name, date and
            // test type. For example, subject 7 starts "07 - ".
            int code = int(subject);
            const CString name = UTIL::SubjectCodeToName(code);
            text.Format("%02d - %s %s [%s]", int(subject), name.GetString(), date.GetString(),
                        UTIL::TestTypeCodeToName(type).GetString());
        }
        // Results with process condition 100 or above stay listed, with a suffix; DoDataExchange
        // later refuses them.
        if (test->GetProcessCondition() >= 100)
            text += "(отменен)";
        AddEntry(combo, text, test.get(), true);
    }
}

// Copies the identifying fields of test into the host's humanTest; without a humanTest nothing
// happens. It is used when a result is chosen and again when the exam part returns to the written
// part.
void CAppealCreateDlg::CopyTestInto(const CHumanTest& test) {
    if (!humanTest)
        return;
    humanTest->SetHumanTestID(test.GetHumanTestID());
    humanTest->SetREGIONCODE(test.GetREGIONCODE());
    humanTest->SetRegionCode(test.GetRegionCode());
    humanTest->SetParticipantFK(test.GetParticipantFK());
    humanTest->SetPackageFK(test.GetPackageFK());
    humanTest->SetDepartmentCode(test.GetDepartmentCode());
    humanTest->SetTestTypeCode(test.GetTestTypeCode());
    humanTest->SetWaveCode(test.GetWaveCode());
    humanTest->SetSubjectCode(test.GetSubjectCode());
    humanTest->SetExamDate(test.GetExamDate());
    humanTest->SetVariantCode(test.GetVariantCode());
    humanTest->SetProcessCondition(test.GetProcessCondition());
    humanTest->SetExamID(test.GetExamID());
    humanTest->SetHumanTestOld(test.GetHumanTestOld());
    humanTest->SetSubTest(test.GetSubTest());
}

// Binds the chosen result. For LoadsSubtests subjects the subtests are loaded first, and a failure
// stops before the appeal changes. The appeal gets a deep copy of the result, while HumanTestFK
// and HumanTestOld both hold the result's ID. humanTest gets its fields, the sheet data is
// rebuilt, and the summary is written.
void CAppealCreateDlg::OnSelchangeResult() {
    CHumanTest* test = SelectedTest();
    if (!test) {
        ClearSummary();
        return;
    }
    CString error;
    if (LoadsSubtests(test->GetSubjectCode()) && !test->LoadSubtests(*connection, &error)) {
        AppealFrame::ShowNotice("Ошибка загрузки подтестов.\r\n" + error);
        return;
    }
    if (appeal) {
        appeal->SetHumanTest(test->CopyDeep());
        appeal->SetHumanTestFK(test->GetHumanTestID());
        appeal->SetREGIONCODE(test->GetREGIONCODE());
        appeal->SetHumanTestOld(test->GetHumanTestID());
    }
    CopyTestInto(*test);
    // Reset first, so sheets missing from this result's complect do not keep the previous result's
    // data.
    sheetAB = sheetC = sheetR = APPEALSHEET();
    if (const _smart_ptr_t<CComplect> complect = test->GetComplect()) {
        if (const auto sheet = complect->GetSheet_AB()) {
            sheetAB.Barcode = sheet->GetBarcode();
            sheetAB.SheetFile = sheet->GetFileName();
            sheetAB.ImageNumber = sheet->GetImageNumber();
        }
        if (const auto sheet = complect->GetSheet_C()) {
            sheetC.Barcode = sheet->GetBarcode();
            sheetC.SheetFile = sheet->GetFileName();
            sheetC.ImageNumber = sheet->GetImageNumber();
            sheetC.ImagePath = sheet->GetImagePaths();
        }
        if (const auto sheet = complect->GetSheet_R()) {
            sheetR.Barcode = sheet->GetBarcode();
            sheetR.SheetFile = sheet->GetFileName();
            sheetR.ImageNumber = sheet->GetImageNumber();
        }
    }
    // Parts are offered only for window type 1, appeal type 2 and a result with a subtest. Once
    // shown, m_examPartShown stays set so OnOK honours the part choice. Showing the chooser resets
    // it to the written part at index 0.
    const bool parts = windowType == 1 && appealTypeCode == 2 && test->GetSubTest();
    GetDlgItem(IdExamPartLabel)->setVisible(parts);
    GetDlgItem(IdExamPart)->setVisible(parts);
    m_examPartShown = m_examPartShown || parts;
    Combo(IdExamPart)->setCurrentIndex(parts ? 0 : Combo(IdExamPart)->currentIndex());

    CString summary;
    const CParticipant* person = test->GetParticipant();
    const _smart_ptr_t<CMarksData> marks = test->GetMarks();
    // Without marks the primary mark shows as 0 and the result strings are empty.
    const long primary = marks ? marks->GetPrimaryMark() : 0;
    // Window types 1 and 2 summarise the passport data, the primary mark and the B, C and D result
    // strings. Window type 3, for a stored result, shows a pass when result A starts with '+'. In
    // any other case the summary is cleared.
    if ((windowType == 1 || windowType == 2) && person) {
        summary.Format(
            "Паспортные данные:  %s  %s  %s  %s  %s\nПервичный балл:  %d%s\n"
            "Задания с кратким ответом:  %s\nЗадания с развернутым ответом:  %s\n"
            "Задания с устным ответом:  %s",
            person->GetSurname().GetString(), person->GetName().GetString(),
            person->GetSecondName().GetString(), person->GetDocumentSeries().GetString(),
            person->GetDocumentNumber().GetString(), int(primary), "",
            marks ? ResultText(marks->GetResultB()).GetString() : "",
            marks ? ResultText(marks->GetResultC()).GetString() : "",
            marks ? ResultText(marks->GetResultD()).GetString() : "");
    } else if (windowType == 3 && !test->GetHumanTestID().IsNull() && person) {
        const CString resultA = marks ? ResultText(marks->GetResultA()) : CString();
        const char* passed = resultA.Left(1) == "+" ? "зач." : "незач.";
        summary.Format(
            "Паспортные данные:  %s  %s  %s  %s  %s\nПервичный балл:  %d%s\n"
            "Требования: %s\nКритерии:  %s\nЗачет: %s",
            person->GetSurname().GetString(), person->GetName().GetString(),
            person->GetSecondName().GetString(), person->GetDocumentSeries().GetString(),
            person->GetDocumentNumber().GetString(), int(primary), "", "", "", passed);
    }
    QorControl::SetWindowText(GetDlgItem(IdSummary), summary);
}

// Index 1 with a subtest points humanTest and the appeal's HumanTestFK at the subtest. Any other
// choice restores the result's own fields and ID.
void CAppealCreateDlg::OnSelchangeExamPart() {
    CHumanTest* test = SelectedTest();
    if (!test)
        return;
    const _smart_ptr_t<CSubTest> sub = test->GetSubTest();
    if (Combo(IdExamPart)->currentIndex() == 1 && sub) {
        if (humanTest) {
            humanTest->SetHumanTestID(sub->GetSubTestID());
            humanTest->SetREGIONCODE(sub->GetRegionCode());
            humanTest->SetRegionCode(sub->GetRegionCode());
            humanTest->SetParticipantFK(sub->GetParticipantFK());
            humanTest->SetPackageFK(sub->GetPackageFK());
            humanTest->SetTestTypeCode(sub->GetTestTypeCode());
            humanTest->SetSubjectCode(sub->GetSubjectCode());
            humanTest->SetExamDate(sub->GetExamDate());
            humanTest->SetVariantCode(sub->GetVariantCode());
            humanTest->SetProcessCondition(sub->GetProcessCondition());
        }
        if (appeal) {
            appeal->SetREGIONCODE(test->GetREGIONCODE());
            appeal->SetHumanTestFK(sub->GetSubTestID());
        }
        return;
    }
    // Back to the written part: the record holds the result itself again.
    CopyTestInto(*test);
    if (appeal) {
        appeal->SetREGIONCODE(test->GetREGIONCODE());
        appeal->SetHumanTestFK(test->GetHumanTestID());
    }
}

// The chosen type is remembered and written at once. Type 2 shows the source chooser and relabels
// the checkbox. The part chooser is hidden here and returns only when OnSelchangeResult runs
// again.
void CAppealCreateDlg::OnSelchangeAppealType() {
    const auto* type = SelectedData<const CEnum::CItem>(Combo(IdAppealType));
    if (type) {
        appealTypeCode = type->code;
        Profile::WriteProfileInt(AppSection, AppealTypeCode, int(appealTypeCode));
    }
    GetDlgItem(IdExamPartLabel)->hide();
    GetDlgItem(IdExamPart)->hide();
    QWidget* box = GetDlgItem(IdResultsOnly);
    if (appealTypeCode == 2) {
        GetDlgItem(IdSource)->show();
        QorControl::SetWindowText(box, "Отображать только с регистрацией на экзамены");
    } else {
        GetDlgItem(IdSource)->hide();
        QorControl::SetWindowText(box, "Отображать только при наличии результатов");
    }
    // Refills the result list for the new source with nothing selected.
    OnSelchangeSource();
    CHumanTest* test = SelectedTest();
    // Subtests are loaded only after initialisation, for a result already selected.
    if (initialised && test && LoadsSubtests(test->GetSubjectCode())) {
        CString error;
        if (!test->LoadSubtests(*connection, &error))
            AppealFrame::ShowNotice("Ошибка загрузки подтестов.\r\n" + error);
    }
}

// The selection is set to -1 so that a result must be chosen again, and the summary is cleared to
// match.
void CAppealCreateDlg::OnSelchangeSource() {
    FillHumanTestCombo(ResultSource(true), Combo(IdResult));
    Combo(IdResult)->setCurrentIndex(-1);
    ClearSummary();
}

void CAppealCreateDlg::OnSelchangeTestType() {
    const auto* type = SelectedData<const SCHEME::CTestType>(Combo(IdTestType));
    // When the all-types entry is chosen, 0 is stored.
    testTypeCode = type ? type->GetTestTypeCode() : 0;
    Profile::WriteProfileInt(AppSection, TestTypeCode, int(testTypeCode));
    CParticipant* participant = SelectedParticipant();
    if (!participant)
        return;
    if (const _smart_ptr_t<CHumanTestArray> tests = participant->GetHumanTests())
        for (unsigned long i = tests->Size(); i-- > 0;)
            if (tests->Get(i) && tests->Get(i)->GetHumanTestID().IsNull())
                tests->Del(i);
    CString error;
    // Exams are reloaded for the new type even when the chooser lists results. A failure stops
    // before the list is refilled.
    if (!LoadPreliminaryExams(participant, &error)) {
        AppealFrame::ShowNotice(error);
        return;
    }
    FillHumanTestCombo(ResultSource(true), Combo(IdResult));
    Combo(IdResult)->setCurrentIndex(Combo(IdResult)->count() ? 0 : -1);
}

// Returns 1 on success and 0 on failure, with the failure passed to comment. Without a participant
// the dialog's region is used and no participant filter applies.
int CAppealCreateDlg::LoadPreliminaryExams(const CParticipant* participant, CString* error) {
    CCommentCreater comment(error, "CAppealCreateDlg::LoadPreliminaryExams");
    const long region = participant ? participant->GetREGIONCODE() : regionCode;
    const bool registered = static_cast<QCheckBox*>(GetDlgItem(IdResultsOnly))->isChecked();
    const Statement st =
        MakeExamQuery(Dialect(), daysAgo, participant, region, registered, SelectedTestType());
    preliminaryExams.Clear();
    CRecordset rs(&static_cast<CDatabase&>(*connection));
    rs.SetParameters(st.params);
    CString openError;
    if (!UTIL::OpenTable(&rs, "dat_exams", CRecordset::forwardOnly, st.sql, CRecordset::readOnly,
                         &openError)) {
        comment.AddError(openError);
        return 0;
    }
    std::set<long> listed;
    try {
        for (; !rs.IsEOF(); rs.MoveNext()) {
            // Columns are read by position in the SELECT order: exam ID, scheme version, test
            // type, subject, date, wave, exam type and subject name. Only 0, 2, 3, 4 and 5 are
            // used.
            CString values[8];
            for (short i = 0; i < 8; ++i)
                rs.GetFieldValue(i, values[i]);
            const long examId = atol(values[0]);
            // Each exam once, whatever versions the scheme tables hold.
            if (!listed.insert(examId).second)
                continue;
            // Each row becomes a result-less test with an empty HumanTestID. Its department code
            // is the region followed by "00", so region 7 gives "0700".
            _smart_ptr_t<CHumanTest> test(new CHumanTest);
            test->SetExamID(examId);
            test->SetTestTypeCode(atol(values[2]));
            test->SetSubjectCode(atol(values[3]));
            test->SetExamDate(values[4]);
            test->SetWaveCode(atol(values[5]));
            test->SetREGIONCODE(region);
            test->SetRegionCode(region);
            CString department;
            department.Format("%02d00", int(region));
            test->SetDepartmentCode(department);
            if (participant)
                test->SetParticipantFK(participant->GetParticipantID());
            test->SetHumanTestID(CGuid::GuidEmpty());
            const RBD::CRegionArray registerCopy = *regionArray;
            CString initError;
            // An exam that fails to initialise shows a notice and is skipped; the others still
            // load.
            if (!test->InitHumanTest(*scheme, registerCopy, &initError)) {
                AppealFrame::ShowNotice("Ошибка инициализации теста: " + initError);
                continue;
            }
            preliminaryExams.Add(test);
        }
    } catch (CException* e) {
        comment.AddError(UTIL::GetExceptionMessage(e));
        e->Delete();
        return 0;
    }
    return 1;
}

// Loops until a participant is taken or a dialog is cancelled. Empty criteria and failed or empty
// searches reopen the search dialog. The region criterion is the appeal's region. With no field
// filled, the search is refused when more than one region exists; with a single region, the region
// alone is enough.
void CAppealCreateDlg::OnSearch() {
    CParticipantFindDlg find(this);
    for (;;) {
        if (find.DoModal() != IDOK)
            return;
        searchedById = find.GetFastSearch() ? 1 : 0;
        const long region = appeal ? appeal->GetREGIONCODE() : 0;
        const bool noFields = find.surname.IsEmpty() && find.name.IsEmpty() &&
                              find.secondName.IsEmpty() && find.documentSeries.IsEmpty() &&
                              find.documentNumber.IsEmpty();
        const Statement st =
            searchedById
                ? MakeSearchByIdQuery(Dialect(), find.participantId)
                : MakeSearchQuery(Dialect(), region, find.surname, find.name, find.secondName,
                                  find.documentSeries, find.documentNumber);
        if (!searchedById && (st.sql.IsEmpty() || (noFields && regionCount > 1))) {
            AppealFrame::ShowNotice("Введите параметры для поиска участника!");
            continue;
        }
        AppealFrame::CWaitNotice notice("Идет поиск...", this);
        CParticipantArray found;
        CString error;
        if (!found.LoadParticipantArray(st.sql, st.params, *connection, &error) ||
            !found.InitParticipantArray(*scheme, *regionArray, &error)) {
            notice.ErrorBox(error);
            continue;
        }
        notice.Close();
        if (found.Size() == 0) {
            CString text = "Не найдено ни одного участника.";
            if (regionCount > 1) {
                text += "\nПараметы поиска:\n";
                if (region != 0)
                    text += FormatWithInt("Регион = %d\n", int(region));
                // References to the search fields; only the filled ones are listed in the message.
                const struct {
                    const char* format;
                    const CString& value;
                } lines[] = {{"Фамилия = %s\n", find.surname},
                             {"Имя = %s\n", find.name},
                             {"Отчество = %s\n", find.secondName},
                             {"Серия = %s\n", find.documentSeries},
                             {"Номер = %s\n", find.documentNumber}};
                for (const auto& l : lines)
                    if (!l.value.IsEmpty())
                        text += FormatWithText(l.format, l.value);
            }
            AppealFrame::ShowInfo(text);
            continue;
        }
        // A single hit is taken directly. Several hits open a chooser, and cancelling it ends the
        // search. chosen points into found, which lives until TakeParticipant returns.
        const CParticipant* chosen = found.Get(0).get();
        if (found.Size() > 1) {
            CParticipantFoundDlg choice(this);
            choice.participants = &found;
            if (choice.DoModal() != IDOK || !choice.chosen)
                return;
            chosen = choice.chosen;
        }
        TakeParticipant(*chosen);
        return;
    }
}

void CAppealCreateDlg::TakeParticipant(const CParticipant& found) {
    // The register's region, area and school are chosen by code and identifier; the
    // remembered ones lead the cascade there in one pass.
    const long code = found.GetREGIONCODE();
    const CGuid school = found.GetSchoolFK();
    const CGuid area = found.GetArea() ? found.GetArea()->GetAreaID() : CGuid::GuidEmpty();
    areaId = area;
    schoolId = school;
    participantId = found.GetParticipantID();
    QComboBox* regions = Combo(IdRegion);
    int regionAt = -1;
    for (int i = 0; i < regions->count(); ++i)
        if (DataOf<const RBD::CRegion>(regions, i)->GetRegionCode() == code)
            regionAt = i;
    // located holds only when the cascade reached the participant's own area and school, after the
    // remembered IDs were set above.
    bool located = regionAt >= 0;
    if (located) {
        regions->setCurrentIndex(regionAt);
        OnSelchangeRegion();
        const auto* chosenArea = SelectedData<const RBD::CArea>(Combo(IdArea));
        const auto* chosenSchool = SelectedData<const RBD::CSchool>(Combo(IdSchool));
        located = chosenArea && chosenArea->GetAreaID() == area && chosenSchool &&
                  chosenSchool->GetSchoolID() == school;
    }
    // A participant the register does not place is taken as found by identifier.
    if (!located)
        searchedById = 1;
    QComboBox* list = Combo(IdParticipant);
    int at = -1;
    // The last entry with a matching ID wins.
    for (int i = 0; i < list->count(); ++i)
        if (DataOf<CParticipant>(list, i)->GetParticipantID() == found.GetParticipantID())
            at = i;
    // A participant found by ID, or one missing from the school's list, is represented by a copy
    // in ownParticipant, which is also set on the appeal. An existing entry has its data repointed
    // to that copy.
    if (searchedById || at < 0) {
        ownParticipant = CParticipant::Create(found);
        if (at < 0)
            at = AddEntry(list, ownParticipant->ToString(), ownParticipant.get(), true);
        else
            list->setItemData(
                at, QVariant::fromValue(reinterpret_cast<quintptr>(ownParticipant.get())));
        if (appeal)
            appeal->SetParticipant(ownParticipant);
    }
    list->setCurrentIndex(at);
    OnSelchangeParticipant();
}

void CAppealCreateDlg::WriteChoices() {
    Profile::WriteProfileInt(AppSection, RegionCode, int(regionCode));
    // A negative test type is stored as 0.
    Profile::WriteProfileInt(AppSection, TestTypeCode, int(testTypeCode < 0 ? 0 : testTypeCode));
    WriteGuid(AreaIdentifier, areaId);
    WriteGuid(SchoolIdentifier, schoolId);
    WriteGuid(ParticipantIdentifier, participantId);
    Profile::WriteProfileInt(AppSection, AppealTypeCode, int(appealTypeCode));
}

// Without an appeal type nothing happens. The choices are saved before validation, so they persist
// even when the checks fail.
void CAppealCreateDlg::OnOK() {
    const auto* type = SelectedData<const CEnum::CItem>(Combo(IdAppealType));
    if (!type)
        return;
    WriteChoices();
    appeal->SetAppealTypeCode(type->code);
    if (CParticipant* chosen = SelectedParticipant()) {
        if (!appeal->GetParticipant())
            appeal->SetParticipant(CParticipant::Create(*chosen));
        // Both the appeal's participant and ownParticipant get the chosen ID and names; the appeal
        // receives a copy first if it has none.
        for (CParticipant* person : {appeal->GetParticipant().get(), ownParticipant.get()}) {
            person->SetParticipantID(chosen->GetParticipantID());
            person->SetSurname(chosen->GetSurname());
            person->SetName(chosen->GetName());
            person->SetSecondName(chosen->GetSecondName());
        }
        if (appeal->GetHumanTest())
            appeal->GetHumanTest()->SetParticipantFK(chosen->GetParticipantID());
    }
    // When parts were ever offered and the written part is chosen, HumanTestFK goes back to
    // HumanTestOld, the result ID stored by OnSelchangeResult.
    if (m_examPartShown && Combo(IdExamPart)->currentIndex() == 0)
        appeal->SetHumanTestFK(appeal->GetHumanTestOld());
    long code = 0;
    if (const auto* region = SelectedData<const RBD::CRegion>(Combo(IdRegion))) {
        code = region->GetRegionCode();
    } else {
        // With no region selected, the region is read from the participant's row. No row leaves 0,
        // and an open error stops without closing.
        const CGuid id = appeal->GetParticipant() ? appeal->GetParticipant()->GetParticipantID()
                                                  : CGuid::GuidEmpty();
        const Statement st = MakeRegionQuery(Dialect(), id);
        CRecordset rs(&static_cast<CDatabase&>(*connection));
        rs.SetParameters(st.params);
        CString error;
        if (!UTIL::OpenTable(&rs, "[]", CRecordset::forwardOnly, st.sql, CRecordset::readOnly,
                             &error)) {
            AppealFrame::ShowNotice(error);
            return;
        }
        if (!rs.IsEOF()) {
            CString value;
            rs.GetFieldValue(short(0), value);
            code = atol(value);
        }
    }
    appeal->SetREGIONCODE(code);
    if (const _smart_ptr_t<CHumanTest> test = appeal->GetHumanTest()) {
        test->SetREGIONCODE(code);
        test->SetRegionCode(code);
    }
    // UpdateData(TRUE) runs DoDataExchange's checks, and the dialog closes with IDOK only when
    // they pass.
    if (UpdateData(TRUE))
        EndDialog(IDOK);
}

void CAppealCreateDlg::DoDataExchange(CDataExchange* pDX) {
    CDialog::DoDataExchange(pDX);
    // Checks run only when saving. Region, area and school are checked unless the participant came
    // from an ID search. After those come the participant, open corrections, the result, the
    // subject rules for window type 2, the process condition and open appeals, in that order.
    if (!pDX->m_bSaveAndValidate)
        return;
    using AppealFrame::FailCheck;
    if (searchedById != 1) {
        CHECK::CheckRegionCombo(pDX, IdRegion);
        CHECK::CheckAreaCombo(pDX, IdArea);
        CHECK::CheckSchoolCombo(pDX, IdSchool);
    }
    CParticipant* participant = SelectedParticipant();
    if (!participant)
        FailCheck(pDX, IdParticipant, "Выберите поле <Участник>.", MB_ICONINFORMATION);
    CString error;
    int has = 0;
    if (!participant->HasCorrections(*connection, 1, has, &error))
        FailCheck(pDX, IdParticipant, error);
    if (has)
        FailCheck(pDX, IdParticipant, "На данного участника существует незавершенная коррекция.");
    CHumanTest* test = SelectedTest();
    if (!test)
        FailCheck(pDX, IdResult, "Выберите поле <Результат>.", MB_ICONINFORMATION);
    const long subject = test->GetSubjectCode();
    if (windowType == 2 && (subject == 20 || subject == 21))
        FailCheck(pDX, IdResult,
                  CString("Нельзя создать перепроверку для ") +
                      (subject == 20 ? "сочинения!" : "изложения!"),
                  0);
    // exam marks a choice in window type 1 with no HumanTestID but with an exam ID, as
    // LoadPreliminaryExams builds them. Such choices skip the checked-condition and subject
    // checks.
    const bool exam = windowType == 1 && test->GetHumanTestID().IsNull() && test->GetExamID() != 0;
    const long condition = test->GetProcessCondition();
    // For example, condition 3 fails here, 4 or 5 needs a bound subject, and 100 or above fails as
    // cancelled.
    if (condition < 4 && !exam)
        FailCheck(pDX, IdResult,
                  FormatWithInt("Выбранный результат не был проверен(код:%d).", int(condition)),
                  MB_ICONINFORMATION);
    if (!exam && (condition == 4 || condition == 5) && !test->GetSubject())
        FailCheck(pDX, IdResult, "Предмет для выбранного результата не инициализирован!",
                  MB_ICONINFORMATION);
    if (condition >= 100)
        FailCheck(pDX, IdResult, "Выбранный результат был аннулирован.", MB_ICONINFORMATION);
    int open = 0;
    if (exam) {
        const Statement st = MakeOpenAppealQuery(Dialect(), test->GetREGIONCODE(),
                                                 test->GetExamID(), test->GetParticipantFK());
        CRecordset rs(&static_cast<CDatabase&>(*connection));
        rs.SetParameters(st.params);
        // A count that cannot be read fails the check, as a failed HasAppeals does.
        if (!UTIL::OpenTable(&rs, "[]", CRecordset::forwardOnly, st.sql, CRecordset::readOnly,
                             &error))
            FailCheck(pDX, IdResult, error, 0);
        CString count;
        if (!rs.IsEOF())
            rs.GetFieldValue(short(0), count);
        // Any count above zero is an open appeal. No row leaves count empty, and atol gives 0.
        open = atol(count) > 0;
    } else if (!test->HasAppeals(*connection, 1, open, &error)) {
        FailCheck(pDX, IdResult, error);
    }
    if (open)
        FailCheck(pDX, IdResult,
                  windowType == 3 ? "На данный результат существует незавершенный пересмотр."
                  : exam          ? "На данный экзамен существует незавершенная апелляция по процедуре."
                                  : "На данный результат существует незавершенная апелляция.",
                  MB_ICONINFORMATION);
    // For a stored result, ownParticipant is replaced by a copy of the result's participant.
    if (!exam && test->GetParticipant())
        ownParticipant = CParticipant::Create(*test->GetParticipant());
}
