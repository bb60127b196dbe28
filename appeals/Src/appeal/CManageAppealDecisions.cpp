#include "CManageAppealDecisions.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

#include <unordered_map>

#include "AppealProcedures.h"
#include "CAppealDecisionPage.h"
#include "CCommentCreater.h"
#include "CConnectionDB.h"
#include "CDatabase.h"
#include "CDbDialect.h"
#include "CExam.h"
#include "CSubject.h"
#include "DialogItems.h"
#include "RecordLoading.h"
#include "SchemeGlobal.h"
#include "SearchLayout.h"

using AppealFrame::ShowError;
using AppealFrame::ShowInfo;
using AppealFrame::ShowNotice;
using QorControl::ToQt;
using QorUseLoad::CRowReader;
using QorUseLoad::ForEachRow;
using QorUseLoad::ReadLong;

namespace {

using Statement = CManageAppealDecisions::Statement;

const CDbDialect kPostgreSQL(CDbDialect::PostgreSQL);

// clang-format off
constexpr const char* kResultColumns[] = {"ExamSubjectCode", "MainTestID", "SubTestID"};
// clang-format on
constexpr QorUseLoad::ColumnLayout kResultLayout = QorUseLoad::Layout(kResultColumns, 1);

/// A decision date counts once it is set: an empty or 1900 date stands for none.
bool HasDate(const COleDateTime& date) {
    return date.GetStatus() == COleDateTime::valid && date.GetYear() > 1900;
}

/// Commission data complete enough to send the appeal.
bool IsComplete(const CAppealDecisionData& decision) {
    return !decision.GetDecisionNumber().IsEmpty() && HasDate(decision.GetDecisionDate()) &&
           !decision.GetResponsible().IsEmpty();
}

/// "'%02d - %02d %s'\n" of the decision: region, exam, decision ID.
CString DecisionTag(const CAppealDecisionData& decision) {
    CString text;
    text.Format("'%02d - %02d %s'\n", int(decision.GetREGIONCODE()), int(decision.GetExamID()),
                decision.GetDecisionID().GetString());
    return text;
}

/// The first of the rows of `st`; -1 with the error when the query failed, 0 without rows.
int HasRow(CDatabase& database, const Statement& st, CString* error) {
    bool found = false;
    const int ok = ForEachRow(
        database, st.sql, st.params,
        [&](CRecordset&) {
            found = true;
            return false;
        },
        error);
    if (!ok && !found)
        return -1;
    return found ? 1 : 0;
}

CDatabaseParam Guid(const CGuid& id) {
    return CDatabaseParam(id.AsText());
}

/// The closing summary of sending or declining: the count done, and with refusals or appeals
/// still without a result, the count refused, the errors and the missing results' text.
CString ActionSummary(const char* done, const char* notDone, long count, long failed,
                      const CString& errors, int missing, const CString& missingText) {
    CString summary;
    if (errors.IsEmpty() && !missing) {
        summary.Format("%s '%d'\n", done, int(count));
        return summary;
    }
    summary.Format("%s '%d'\n%s '%d'\nВозникшие ошибки:\n%s\n", done, int(count), notDone,
                   int(failed), errors.GetString());
    if (missing)
        summary += missingText;
    return summary;
}

}  // namespace

// ---- statements -----------------------------------------------------------------------------

Statement CManageAppealDecisions::MakeLoadQuery(const CDbDialect& dialect, long filter) {
    static const CString sqlServer =
        "SELECT a.*,\r\n"
        "       rs.IPAddress + ': ' + rb.BlockTime AS Blocked,\r\n"
        "       i.*, d.*, p.*, de.SubjectCode AS ExamSubjectCode,\r\n"
        "       ht.HumanTestID AS MainTestID, st.SubtestID AS SubTestID\r\n"
        "  FROM ac_Appeals AS a\r\n"
        "  LEFT JOIN ac_AppealIdentities AS i ON i.AppealID = a.AppealID\r\n"
        "  LEFT JOIN rt_Blocks AS rb ON rb.TableID = '[ac_Appeals]' AND\r\n"
        "            rb.ObjectID = a.AppealID AND\r\n"
        "            rb.CloseTime IS NULL\r\n"
        "  LEFT JOIN rt_Sessions AS rs ON rs.SessionID = rb.SessionFK\r\n"
        "  JOIN ac_AppealDecisions AS d ON a.AppealID = d.AppealID\r\n"
        "  JOIN rbd_Participants AS p ON p.ParticipantID = d.ParticipantFK AND p.Region = "
        "d.REGION\r\n"
        "  CROSS APPLY(SELECT TOP 1 e.TestTypeCode, e.SubjectCode, e.ExamDate\r\n"
        "                FROM dat_Exams AS e\r\n"
        "               WHERE e.ExamGlobalID = d.ExamID\r\n"
        "               ORDER BY e.SchemeVersionID DESC) AS de\r\n"
        "  OUTER APPLY(SELECT TOP 1 h.HumanTestID\r\n"
        "                FROM res_HumanTests AS h\r\n"
        "               WHERE de.TestTypeCode = h.TestTypeCode AND\r\n"
        "                     de.ExamDate = h.ExamDate AND\r\n"
        "                     de.SubjectCode = h.SubjectCode AND\r\n"
        "                     h.REGION = d.REGION AND\r\n"
        "                     h.ParticipantFK = d.ParticipantFK AND\r\n"
        "                     h.ProcessCondition BETWEEN 6 AND 101\r\n"
        "               ORDER BY h.HumanTestID) AS ht\r\n"
        "  OUTER APPLY(SELECT TOP 1 s.SubtestID\r\n"
        "                FROM res_SubTests AS s\r\n"
        "               WHERE de.TestTypeCode = s.TestTypeCode AND\r\n"
        "                     de.ExamDate = s.ExamDate AND\r\n"
        "                     de.SubjectCode = s.SubjectCode AND\r\n"
        "                     s.REGION = d.REGION AND\r\n"
        "                     s.ParticipantFK = d.ParticipantFK AND\r\n"
        "                     s.ProcessCondition BETWEEN 6 AND 101\r\n"
        "               ORDER BY s.SubtestID) AS st\r\n"
        " WHERE a.AppealType = 2";
    static const CString portable =
        "SELECT a.*, " +
        kPostgreSQL.Concat(kPostgreSQL.Concat(kPostgreSQL.IsNull("rs.IPAddress", "''"), "': '"),
                           "rb.BlockTime") +
        " AS Blocked,"
        " i.*, d.*, p.*, de.SubjectCode AS ExamSubjectCode,"
        " ht.HumanTestID AS MainTestID, st.SubtestID AS SubTestID"
        " FROM ac_Appeals AS a"
        " LEFT JOIN ac_AppealIdentities AS i ON i.AppealID = a.AppealID"
        " LEFT JOIN rt_Blocks AS rb ON rb.TableID = '[ac_Appeals]' AND"
        " rb.ObjectID = a.AppealID AND rb.CloseTime IS NULL"
        " LEFT JOIN rt_Sessions AS rs ON rs.SessionID = rb.SessionFK"
        " JOIN ac_AppealDecisions AS d ON a.AppealID = d.AppealID"
        " JOIN rbd_Participants AS p ON p.ParticipantID = d.ParticipantFK AND p.REGION = d.REGION"
        " JOIN LATERAL (SELECT e.TestTypeCode, e.SubjectCode, e.ExamDate FROM dat_Exams AS e"
        " WHERE e.ExamGlobalID = d.ExamID ORDER BY e.SchemeVersionID DESC LIMIT 1) AS de ON TRUE"
        " LEFT JOIN LATERAL (SELECT h.HumanTestID FROM res_HumanTests AS h"
        " WHERE de.TestTypeCode = h.TestTypeCode AND de.ExamDate = h.ExamDate AND"
        " de.SubjectCode = h.SubjectCode AND h.REGION = d.REGION AND"
        " h.ParticipantFK = d.ParticipantFK AND h.ProcessCondition BETWEEN 6 AND 101"
        " ORDER BY h.HumanTestID LIMIT 1) AS ht ON TRUE"
        " LEFT JOIN LATERAL (SELECT s.SubtestID FROM res_SubTests AS s"
        " WHERE de.TestTypeCode = s.TestTypeCode AND de.ExamDate = s.ExamDate AND"
        " de.SubjectCode = s.SubjectCode AND s.REGION = d.REGION AND"
        " s.ParticipantFK = d.ParticipantFK AND s.ProcessCondition BETWEEN 6 AND 101"
        " ORDER BY s.SubtestID LIMIT 1) AS st ON TRUE"
        " WHERE a.AppealType = 2";
    Statement st;
    st.sql = dialect.AsWrittenOr(sqlServer, portable);
    if (filter > 0)
        st.sql += " AND " + dialect.IsNull("d.IsDeleted", "0") + " <> 0";
    return st;
}

Statement CManageAppealDecisions::MakeDecisionsQuery(const CDbDialect&, int deleted,
                                                     bool withoutDate) {
    Statement st;
    st.sql.Format(
        "SELECT ad.DecisionID, ad.REGION, ad.AppealID, ad.ExamID, ad.ParticipantFK, "
        "ad.IsDeleted,\n       pt.Surname, pt.Name, pt.SecondName\n  FROM ac_AppealDecisions as "
        "ad\n INNER JOIN rbd_Participants as pt\n    ON pt.Region = ad.REGION AND\n       "
        "pt.ParticipantID = ad.ParticipantFK\n WHERE ad.IsDeleted = ?\n       %s",
        withoutDate ? " AND ad.DecisionDate is null " : "");
    st.params = {CDatabaseParam(long(deleted))};
    return st;
}

Statement CManageAppealDecisions::MakeExamsQuery(const CDbDialect&) {
    return {
        "SELECT ExamGlobalID, TestTypeCode, SubjectCode, ExamDate\n  FROM dat_Exams\n"
        " ORDER BY SchemeVersionID DESC",
        {}};
}

Statement CManageAppealDecisions::MakeResultsExistQuery(const CDbDialect& dialect,
                                                        const CGuid& appeal) {
    static const CString sqlServer =
        "SELECT TOP 1 h.region\n"
        "\tFROM ac_Appeals AS a\n"
        "\tJOIN ac_AppealDecisions AS d ON a.AppealID = d.AppealID\n"
        "\tCROSS APPLY(SELECT TOP 1 x.SubjectCode, x.ExamDate FROM dat_Exams AS x\n"
        "\t             WHERE x.ExamGlobalID = d.ExamID ORDER BY x.SchemeVersionID DESC) AS e\n"
        "\tJOIN res_HumanTests as h on h.SubjectCode = e.SubjectCode and h.ExamDate = e.ExamDate\n"
        "\tWHERE a.AppealID = ?\n"
        "\tUNION \n"
        "\tSELECT TOP 1 r.region\n"
        "\tFROM ac_Appeals AS a\n"
        "\tJOIN ac_AppealDecisions AS d ON a.AppealID = d.AppealID\n"
        "\tCROSS APPLY(SELECT TOP 1 x.SubjectCode, x.ExamDate FROM dat_Exams AS x\n"
        "\t             WHERE x.ExamGlobalID = d.ExamID ORDER BY x.SchemeVersionID DESC) AS e\n"
        "\tJOIN res_SubTests as r on r.SubjectCode = e.SubjectCode and r.ExamDate = e.ExamDate\n"
        "\tWHERE a.AppealID = ?";
    static const CString portable =
        "(SELECT h.REGION FROM ac_Appeals AS a"
        " JOIN ac_AppealDecisions AS d ON a.AppealID = d.AppealID"
        " JOIN LATERAL (SELECT x.SubjectCode, x.ExamDate FROM dat_Exams AS x"
        " WHERE x.ExamGlobalID = d.ExamID ORDER BY x.SchemeVersionID DESC LIMIT 1) AS e ON TRUE"
        " JOIN res_HumanTests AS h ON h.SubjectCode = e.SubjectCode AND h.ExamDate = e.ExamDate"
        " WHERE a.AppealID = CAST(? AS uuid) LIMIT 1)"
        " UNION "
        "(SELECT r.REGION FROM ac_Appeals AS a"
        " JOIN ac_AppealDecisions AS d ON a.AppealID = d.AppealID"
        " JOIN LATERAL (SELECT x.SubjectCode, x.ExamDate FROM dat_Exams AS x"
        " WHERE x.ExamGlobalID = d.ExamID ORDER BY x.SchemeVersionID DESC LIMIT 1) AS e ON TRUE"
        " JOIN res_SubTests AS r ON r.SubjectCode = e.SubjectCode AND r.ExamDate = e.ExamDate"
        " WHERE a.AppealID = CAST(? AS uuid) LIMIT 1)";
    return {dialect.AsWrittenOr(sqlServer, portable), {Guid(appeal), Guid(appeal)}};
}

Statement CManageAppealDecisions::MakeResultQuery(const CDbDialect& dialect, long region,
                                                  const CGuid& participant, const CString& examDate,
                                                  long testType, long subject) {
    static const CString sqlServer =
        "SELECT CAST(1 AS INT), HumanTestID\r\n"
        "  FROM res_HumanTests\r\n"
        " WHERE ProcessCondition BETWEEN 6 AND 20 AND\r\n"
        "       REGION = ? AND\r\n"
        "       ParticipantFK = ? AND\r\n"
        "       ExamDate = ? AND\r\n"
        "       TestTypeCode = ? AND\r\n"
        "       SubjectCode = ?\r\n"
        "UNION\r\n"
        "SELECT CAST(2 AS INT), SubTestID\r\n"
        "  FROM res_SubTests\r\n"
        " WHERE ProcessCondition BETWEEN 6 AND 20 AND\r\n"
        "       REGION = ? AND\r\n"
        "       ParticipantFK = ? AND\r\n"
        "       ExamDate = ? AND\r\n"
        "       TestTypeCode = ? AND\r\n"
        "       SubjectCode = ?\r\n"
        "ORDER BY 1, 2\r\n";
    static const CString portable =
        "SELECT CAST(1 AS INT), HumanTestID FROM res_HumanTests"
        " WHERE ProcessCondition BETWEEN 6 AND 20 AND REGION = ? AND"
        " ParticipantFK = CAST(? AS uuid) AND ExamDate = ? AND TestTypeCode = ? AND"
        " SubjectCode = ?"
        " UNION"
        " SELECT CAST(2 AS INT), SubtestID FROM res_SubTests"
        " WHERE ProcessCondition BETWEEN 6 AND 20 AND REGION = ? AND"
        " ParticipantFK = CAST(? AS uuid) AND ExamDate = ? AND TestTypeCode = ? AND"
        " SubjectCode = ?"
        " ORDER BY 1, 2";
    Statement st{dialect.AsWrittenOr(sqlServer, portable), {}};
    for (int i = 0; i < 2; ++i)
        for (CDatabaseParam value :
             {CDatabaseParam(region), Guid(participant), CDatabaseParam(examDate),
              CDatabaseParam(testType), CDatabaseParam(subject)})
            st.params.push_back(value);
    return st;
}

Statement CManageAppealDecisions::MakeProcessingCountQuery(const CDbDialect& dialect, long region,
                                                           const CGuid& participant, long examId) {
    static const CString sqlServer =
        "SELECT COUNT(HumanTestID)\r\n"
        "  FROM res_HumanTests AS t\r\n"
        "  JOIN dat_Exams AS de\r\n"
        "    ON de.SubjectCode = t.SubjectCode AND\r\n"
        "       de.ExamDate = t.ExamDate AND\r\n"
        "       de.TestTypeCode = t.TestTypeCode AND\r\n"
        "       de.SchemeVersionID = (SELECT MAX(x.SchemeVersionID) FROM dat_Exams AS x\r\n"
        "                              WHERE x.ExamGlobalID = de.ExamGlobalID)\r\n"
        " WHERE ProcessCondition BETWEEN 6 AND 10 AND\r\n"
        "       REGION = ? AND\r\n"
        "       ParticipantFK = ? AND\r\n"
        "       ExamGlobalID = ?";
    static const CString portable =
        "SELECT COUNT(HumanTestID) FROM res_HumanTests AS t"
        " JOIN dat_Exams AS de ON de.SubjectCode = t.SubjectCode AND"
        " de.ExamDate = t.ExamDate AND de.TestTypeCode = t.TestTypeCode AND"
        " de.SchemeVersionID = (SELECT MAX(x.SchemeVersionID) FROM dat_Exams AS x"
        " WHERE x.ExamGlobalID = de.ExamGlobalID)"
        " WHERE ProcessCondition BETWEEN 6 AND 10 AND REGION = ? AND"
        " ParticipantFK = CAST(? AS uuid) AND ExamGlobalID = ?";
    return {dialect.AsWrittenOr(sqlServer, portable),
            {CDatabaseParam(region), Guid(participant), CDatabaseParam(examId)}};
}

Statement CManageAppealDecisions::MakeDeclineAppeal(const CDbDialect& dialect, long condition,
                                                    const CGuid& appeal) {
    // Only while the stored condition still allows a decline: a list read before another
    // station sent or decided the appeal must not overwrite that station's work.
    static const CString sqlServer =
        "UPDATE ac_Appeals SET AppealCondition = ?, DeclinedByCommittee = 1, InProcess = "
        "GETDATE() WHERE AppealID = ? AND AppealCondition IN (0, 10, 11, 12)";
    static const CString portable =
        "UPDATE ac_Appeals SET AppealCondition = ?, DeclinedByCommittee = 1, InProcess = " +
        kPostgreSQL.CurrentDateTime() +
        " WHERE AppealID = CAST(? AS uuid) AND AppealCondition IN (0, 10, 11, 12)";
    return {dialect.AsWrittenOr(sqlServer, portable), {CDatabaseParam(condition), Guid(appeal)}};
}

Statement CManageAppealDecisions::MakeDeclineDecisions(const CDbDialect& dialect, long region,
                                                       long examId, const CGuid& participant) {
    static const CString sqlServer =
        "UPDATE ac_AppealDecisions\n   SET IsDeleted = 1\n WHERE REGION = ? AND\n       ExamID = ? "
        "AND\n       ParticipantFK = ?";
    static const CString portable =
        "UPDATE ac_AppealDecisions SET IsDeleted = 1 WHERE REGION = ? AND ExamID = ? AND"
        " ParticipantFK = CAST(? AS uuid)";
    return {dialect.AsWrittenOr(sqlServer, portable),
            {CDatabaseParam(region), CDatabaseParam(examId), Guid(participant)}};
}

Statement CManageAppealDecisions::MakeBarcodesQuery(const CDbDialect& dialect,
                                                    const CGuid& appeal) {
    static const CString sqlServer = "select 1 from ac_AppealBarcodes where AppealID = ?";
    static const CString portable =
        "SELECT 1 FROM ac_AppealBarcodes WHERE AppealID = CAST(? AS uuid)";
    return {dialect.AsWrittenOr(sqlServer, portable), {Guid(appeal)}};
}

Statement CManageAppealDecisions::MakeDeleteExperts(const CDbDialect& dialect, long region,
                                                    const CGuid& appeal) {
    static const CString sqlServer =
        "DELETE FROM ac_AppealExperts\n WHERE REGION = ? AND AppealID = ?";
    static const CString portable =
        "DELETE FROM ac_AppealExperts WHERE REGION = ? AND AppealID = CAST(? AS uuid)";
    return {dialect.AsWrittenOr(sqlServer, portable), {CDatabaseParam(region), Guid(appeal)}};
}

Statement CManageAppealDecisions::MakeDeletePreliminary(const CDbDialect& dialect, long region,
                                                        const CGuid& appeal) {
    static const CString sqlServer =
        "DELETE FROM ac_Appeals WHERE REGION = ? AND AppealID = ? AND\n"
        "       HumanTestFK = '00000000-0000-0000-0000-000000000000' AND\n"
        "       AppealCondition = 0 AND AppealType = 2";
    static const CString portable =
        "DELETE FROM ac_Appeals WHERE REGION = ? AND AppealID = CAST(? AS uuid) AND"
        " HumanTestFK = '00000000-0000-0000-0000-000000000000' AND"
        " AppealCondition = 0 AND AppealType = 2";
    return {dialect.AsWrittenOr(sqlServer, portable), {CDatabaseParam(region), Guid(appeal)}};
}

// ---- the list -------------------------------------------------------------------------------

void CManageAppealDecisions::CReportCtrlEX::mousePressEvent(QMouseEvent* event) {
    CReportCtrl::mousePressEvent(event);
    if (event->button() != Qt::RightButton)
        return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* dialog = dynamic_cast<CManageAppealDecisions*>(w)) {
            const QPoint point = event->position().toPoint();
            dialog->OnRButtonDown(CPoint(point.x(), point.y()));
            return;
        }
}

// ---- the dialog -----------------------------------------------------------------------------

CManageAppealDecisions::CManageAppealDecisions(CConnectionDB* connection, SCHEME::CScheme* scheme,
                                               RBD::CRegionArray* regionArray, QWidget* parent)
    : CAppealDialog(IDD, parent), connection(connection), scheme(scheme), regionArray(regionArray) {
    setWindowTitle(QStringLiteral("Dialog"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(ToQt("Показывать"), this));
    showCombo = new QComboBox(this);
    QorControl::SetDlgCtrlID(showCombo, IdShow);
    top->addWidget(showCombo);
    top->addStretch(1);
    layout->addLayout(top);
    list = new CReportCtrlEX(this);
    QorControl::SetDlgCtrlID(list, IdList);
    layout->addWidget(list, 1);
    auto* buttons = new QHBoxLayout;
    struct Button {
        UINT id;
        const char* text;
        void (CManageAppealDecisions::*handler)();
    };
    const Button specs[] = {
        {IdEnterData, "Ввод данных КК", &CManageAppealDecisions::OnAssignExpertDlgMAD},
        {IdView, "Просмотр", &CManageAppealDecisions::OnViewMAD},
        {IdAccept, "Отправить на обработку", &CManageAppealDecisions::OnAcceptMAD},
        {IdDecline, "Отклонить по решению КК", &CManageAppealDecisions::OnDeclineMAD},
        {IdDelete, "Удалить", &CManageAppealDecisions::OnDeleteMAD},
        {IDOK, "Закрыть", nullptr},
    };
    for (const Button& b : specs) {
        if (b.id == IDOK)
            buttons->addStretch(1);
        auto* button = new QPushButton(ToQt(b.text), this);
        button->setAutoDefault(false);
        QorControl::SetDlgCtrlID(button, b.id);
        buttons->addWidget(button);
        if (b.handler)
            QObject::connect(button, &QPushButton::clicked, this,
                             [this, h = b.handler] { (this->*h)(); });
        else
            QObject::connect(button, &QPushButton::clicked, this, [this] { OnOK(); });
    }
    layout->addLayout(buttons);
    QObject::connect(showCombo, &QComboBox::activated, this, [this] { OnSelchangeDeleteType(); });
    QorControl::Search::ResizeInDialogUnits(this, 741, 274);
}

CManageAppealDecisions::~CManageAppealDecisions() = default;

std::vector<AppealFrame::HostObject> CManageAppealDecisions::RequiredObjects() const {
    return {{"connection", connection}, {"scheme", scheme}, {"regionArray", regionArray}};
}

void CManageAppealDecisions::DoDataExchange(CDataExchange* pDX) {
    CAppealDialog::DoDataExchange(pDX);
}

BOOL CManageAppealDecisions::OnInitDialog() {
    CAppealDialog::OnInitDialog();
    QorControl::SetWindowText(this, "Апелляции по процедуре");
    showCombo->clear();
    showCombo->addItem(ToQt("Все"), 0);
    showCombo->addItem(ToQt("Отклонённые"), 0);
    showCombo->setCurrentIndex(0);
    QorControl::SetWindowText(GetDlgItem(IdAccept), "Применить");
    list->SetExtendedStyle(0x11A5);
    struct ColumnSpec {
        const char* heading;
        int width;
    };
    // clang-format off
    const ColumnSpec columns[] = {
        {"", 35}, {"ID", 100}, {"Для обработки", 50}, {"Экзамен", 150}, {"Фамилия", 130},
        {"Имя", 130}, {"Отчество", 130}, {"Статус", 150}, {"Номер решения", 70}, {"Дата", 80},
        {"Председатель КК", 150},
    };
    // clang-format on
    if (list->GetColumnCount() == 0) {
        int column = 0;
        for (const ColumnSpec& c : columns)
            list->InsertColumn(column++, c.heading, CReportCtrl::LVCFMT_LEFT, c.width);
    }
    long filter = 0;
    CString error;
    const int loaded = LoadAppealDecisionsData(filter, error);
    UpdateADReport();
    // A list that could not be read says why; refused rows were named by the load.
    if (!loaded && !error.IsEmpty())
        ShowError(error);
    return loaded ? TRUE : FALSE;
}

int CManageAppealDecisions::InitLoadedAppeal(CAppeal& appeal, CString* error) {
    return appeal.InitAppeal(*scheme, *regionArray, error, true);
}

int CManageAppealDecisions::LoadAppealDecisionsData(long& filter, CString& error) {
    CCommentCreater comment(&error, "CManageAppealDecisions::LoadAppealDecisionsData");
    appeals.Clear();
    CDatabase& database = *connection;
    const Statement st = MakeLoadQuery(database.GetDialect(), filter);
    CString refused;
    long failed = 0;
    bool first = true;
    CString queryError;
    const int ok = ForEachRow(
        database, st.sql, st.params,
        [&](CRecordset& rs) {
            long column = 0;
            int state = 0;
            CString working;
            CCommentCreater rowComment(&working);
            _smart_ptr_t<CAppeal> appeal(new CAppeal());
            _smart_ptr_t<CAppealDecisionData> decision = appeal->GetDecision();
            _smart_ptr_t<CParticipant> participant(new CParticipant());
            if (!appeal->LoadAppeal(column, rs, state, &working)) {
                rowComment.AddError("Ошибка загрузки данных апелляции (1)");
            } else if (!decision->LoadAppealDecisionData(column, rs, state, &working)) {
                rowComment.AddError("Ошибка загрузки данных решений ГЭК (2)");
            } else if (!decision->InitAppealDecisionData(*scheme, *regionArray, &working)) {
                rowComment.AddError("Ошибка инициализации данных решений ГЭК (3)");
            } else if (!participant->LoadParticipant(column, rs, state, &working, first ? 1 : 0)) {
                rowComment.AddError("Ошибка загрузки участников (4)");
            } else {
                appeal->SetParticipant(participant);
                CRowReader row(rs, column);
                if (!first || row.Check(kResultLayout, &working)) {
                    // The result of the kind the exam asks for: the oral part for an oral
                    // subject, else the main one.
                    const long subject = row.Long();
                    const CGuid main = row.Guid();
                    const CGuid sub = row.Guid();
                    const CGuid& wanted = SCHEME::GLOBAL::IsExamOral(subject) ? sub : main;
                    if (!wanted.IsNull())
                        decision->SetExpectedTestID(wanted);
                }
            }
            first = false;
            if (!working.IsEmpty()) {
                rowComment.AddError("Ошибка загрузки данных апелляции.\n");
                refused += working;
                ++failed;
                return true;
            }
            CString initError;
            if (!InitLoadedAppeal(*appeal, &initError)) {
                refused.AppendFormat("Ошибка инициализации апелляции '{%s}':\r\n%s\r\n",
                                     appeal->GetAppealID().GetString(), initError.GetString());
                ++failed;
            }
            appeals.Add(appeal);
            return true;
        },
        &queryError);
    if (!ok) {
        error = queryError;
        comment.AddError("Ошибка загрузки перечня апелляций по процедуре");
        return 0;
    }
    if (failed) {
        ShowError(refused);
        return 0;
    }
    return 1;
}

int CManageAppealDecisions::LoadAppealDecisions(CString& error) {
    decisions.clear();
    // "Все" asks for the decisions still waiting for their data; any other entry is a mark.
    int deleted = 0;
    bool withoutDate = true;
    if (showCombo && showCombo->currentIndex() > 0) {
        deleted = showCombo->currentIndex();
        withoutDate = false;
    }
    CDatabase& database = *connection;
    const Statement st = MakeDecisionsQuery(database.GetDialect(), deleted, withoutDate);
    std::vector<std::unique_ptr<CAppealDecision>> loaded;
    int ok = ForEachRow(
        database, st.sql, st.params,
        [&](CRecordset& rs) {
            long column = 0;
            CRowReader row(rs, column);
            auto record = std::make_unique<CAppealDecision>();
            record->DecisionID = row.Guid();
            record->REGION = row.Long();
            record->AppealID = row.Guid();
            record->ExamID = row.Long();
            record->ParticipantFK = row.Guid();
            record->IsDeleted = row.Int();
            record->Surname = row.Text();
            record->Name = row.Text();
            record->SecondName = row.Text();
            loaded.push_back(std::move(record));
            return true;
        },
        &error);
    struct ExamRow {
        long testType;
        long subject;
        CString date;
    };
    // The newest version comes first: the first row of an exam is the one kept.
    std::unordered_map<long, ExamRow> exams;
    if (ok) {
        const Statement examsSt = MakeExamsQuery(database.GetDialect());
        ok = ForEachRow(
            database, examsSt.sql, examsSt.params,
            [&](CRecordset& rs) {
                long column = 0;
                CRowReader row(rs, column);
                const long id = row.Long();
                ExamRow exam;
                exam.testType = row.Long();
                exam.subject = row.Long();
                exam.date = row.Text();
                exams.emplace(id, exam);
                return true;
            },
            &error);
    }
    if (!ok) {
        ShowError(error);
        return 0;
    }
    for (auto& record : loaded) {
        const auto found = exams.find(record->ExamID);
        if (found == exams.end())
            continue;
        record->TestTypeCode = found->second.testType;
        record->SubjectCode = found->second.subject;
        record->ExamDate = found->second.date;
    }
    decisions = std::move(loaded);
    return 1;
}

void CManageAppealDecisions::UpdateADReport() {
    list->setUpdatesEnabled(false);
    list->DeleteAllItems();
    for (unsigned long i = 0; i < appeals.Size(); ++i) {
        CAppeal* appeal = appeals.Get(i).get();
        const int row = list->InsertItem(int(i), CString(), DWORD_PTR(appeal->GetDecision().get()));
        UpdateItem(row, appeal);
    }
    list->setUpdatesEnabled(true);
}

void CManageAppealDecisions::UpdateItem(long row, CAppeal* appeal) {
    const int r = int(row);
    const CAppealDecisionData& decision = *appeal->GetDecision();
    const CGuid expected = decision.GetExpectedTestID();
    const CGuid bound = appeal->GetHumanTestFK();
    const long condition = appeal->GetConditionCode();
    COLORREF color = OtherColor;
    if (!expected.IsNull() && bound.IsNull())
        color = ReadyColor;
    else if (!expected.IsNull() && expected.AsText() == bound.AsText() &&
             (condition == 12 || condition == 20))
        color = SentColor;
    list->SetItemData(r, DWORD_PTR(&decision));
    list->SetItemText(r, ColId, decision.GetDecisionID().AsText());
    list->SetItemText(r, ColReady, color == OtherColor ? "нет" : "да");
    CString exam;
    if (const SCHEME::CExam* e = decision.GetExam())
        if (const SCHEME::CSubject* subject = e->GetSubject())
            exam.Format("%02d - %s [%s]", int(subject->GetSubjectCode()),
                        subject->GetSubjectName().GetString(), e->GetExamDate().GetString());
    list->SetItemText(r, ColExam, exam);
    const CParticipant* person = appeal->GetParticipant().get();
    list->SetItemText(r, ColSurname, person ? person->GetSurname() : CString());
    list->SetItemText(r, ColName, person ? person->GetName() : CString());
    list->SetItemText(r, ColSecondName, person ? person->GetSecondName() : CString());
    const CEnum& conditions = AppealConditionTexts();
    list->SetItemText(
        r, ColCondition,
        conditions.Exists(condition) ? conditions.ByCode(condition)->name : CString());
    const bool shown = HasDate(decision.GetDecisionDate()) ||
                       !decision.GetDecisionNumber().IsEmpty() ||
                       !decision.GetResponsible().IsEmpty();
    list->SetItemText(r, ColNumber, shown ? decision.GetDecisionNumber() : CString("-"));
    list->SetItemText(r, ColDate,
                      !shown ? CString("-")
                      : HasDate(decision.GetDecisionDate())
                          ? decision.GetDecisionDate().Format("%d.%m.%Y")
                          : CString());
    list->SetItemText(r, ColResponsible, shown ? decision.GetResponsible() : CString("-"));
    list->SetItemTextColor(r, -1, color);
}

std::vector<int> CManageAppealDecisions::CheckedRows(const char* none, bool redraw) {
    std::vector<int> checked = list->GetCheckedItems();
    if (checked.empty()) {
        if (redraw)
            UpdateADReport();
        ShowNotice(none);
    }
    return checked;
}

CAppeal* CManageAppealDecisions::RowAppeal(int row) const {
    // The row's value is only compared, never followed: the appeal it named may be gone.
    const DWORD_PTR shown = list->GetItemData(row);
    for (const auto& appeal : appeals)
        if (DWORD_PTR(appeal->GetDecision().get()) == shown)
            return appeal.get();
    return nullptr;
}

void CManageAppealDecisions::OnRButtonDown(CPoint point) {
    QMenu menu(this);
    QAction* all = menu.addAction(ToQt("Выбрать всё"));
    all->setData(IDC_MAD_SELECT_ALL);
    QAction* none = menu.addAction(ToQt("Снять выделение"));
    none->setData(IDC_MAD_DESELECT_ALL);
    QAction* chosen = menu.exec(list->viewport()->mapToGlobal(QPoint(point.x, point.y)));
    if (!chosen)
        return;
    if (chosen->data().toInt() == IDC_MAD_SELECT_ALL)
        OnSelectallMAD();
    else if (chosen->data().toInt() == IDC_MAD_DESELECT_ALL)
        OnDeselectallMAD();
}

void CManageAppealDecisions::OnSelectallMAD() {
    list->SetAllChecks(TRUE);
}

void CManageAppealDecisions::OnDeselectallMAD() {
    list->SetAllChecks(FALSE);
}

void CManageAppealDecisions::OnSelchangeDeleteType() {
    ShowStoredList();
}

void CManageAppealDecisions::ShowStoredList() {
    long filter = showCombo ? showCombo->currentIndex() : 0;
    CString error;
    const int loaded = LoadAppealDecisionsData(filter, error);
    UpdateADReport();
    if (!loaded && !error.IsEmpty())
        ShowError(error);
}

void CManageAppealDecisions::OnAssignExpertDlgMAD() {
    const std::vector<int> checked = CheckedRows("Выберите апелляции.", false);
    if (checked.empty())
        return;
    bool refused = false;
    for (int row : checked) {
        CAppeal* appeal = RowAppeal(row);
        if (!appeal)
            continue;
        CAppealDecisionData& decision = *appeal->GetDecision();
        if (decision.GetIsDeleted()) {
            ShowNotice("Нельзя ввести данные для отклоненной апелляции");
            continue;
        }
        if (!appeal->CanInput()) {
            ShowNotice("Нельзя ввести данные для этой апелляции");
            continue;
        }
        CAppealAddDecisionDlg dialog(this);
        dialog.appeal = appeal;
        if (dialog.DoModal() == IDOK) {
            const CString number = decision.GetDecisionNumber();
            const COleDateTime date = decision.GetDecisionDate();
            const CString responsible = decision.GetResponsible();
            const int deleted = decision.GetIsDeleted();
            decision.SetDecision(dialog.decisionNumber, dialog.decisionDate, dialog.responsible, 0);
            AppealFrame::CTransactionScope transaction(*connection);
            CString error;
            if (!transaction.Begin(&error) ||
                !decision.UpdateAppealDecisionData(*connection, &error) ||
                !transaction.Commit(&error)) {
                decision.SetDecision(number, date, responsible, deleted);
                ShowNotice("Ошибка обновления статуса апелляции!" + error);
                refused = true;
            }
        }
        UpdateItem(row, appeal);
    }
    // Another station may have deleted the decision, or the commit's outcome is unknown: the
    // list is read again so that a retry works on what is stored.
    if (refused)
        ShowStoredList();
}

void CManageAppealDecisions::OnViewMAD() {
    const std::vector<int> checked = CheckedRows("Выберите апелляции.", false);
    if (checked.empty())
        return;
    for (int row : checked) {
        CAppeal* appeal = RowAppeal(row);
        if (!appeal)
            continue;
        CAppealAddDecisionDlg dialog(this);
        dialog.readOnly = 1;
        dialog.appeal = appeal;
        dialog.DoModal();
    }
}

// ---- the actions ----------------------------------------------------------------------------

int CManageAppealDecisions::CheckHT(CString appealID, CString* error) {
    CDatabase& database = *connection;
    return HasRow(database, MakeResultsExistQuery(database.GetDialect(), CGuid(appealID)), error);
}

int CManageAppealDecisions::ProcBarcodes(int regionCode, CString appealID, CString humanTestID,
                                         CString* error) {
    CDatabase& database = *connection;
    const int has =
        HasRow(database, MakeBarcodesQuery(database.GetDialect(), CGuid(appealID)), error);
    if (has < 0)
        return 0;
    if (has > 0)
        return 1;
    return AppealProcedures::CreateAppealBarcodes(database, regionCode, CGuid(appealID),
                                                  CGuid(humanTestID), error);
}

int CManageAppealDecisions::SendAppeal(int mode, long& failed, int& missing, CString& missingText,
                                       CAppeal* appeal, CString* error) {
    CString text;
    CAppealDecisionData& decision = *appeal->GetDecision();
    if (mode == 0 && !IsComplete(decision)) {
        ++failed;
        text = "Не введены данные КК " + DecisionTag(decision);
        if (error)
            *error += text;
        return 0;
    }
    CDatabase& database = *connection;
    const SCHEME::CExam* exam = decision.GetExam();
    const SCHEME::CSubject* subject = exam ? exam->GetSubject() : nullptr;
    const SCHEME::CTestType* testType = exam ? exam->GetTestType() : nullptr;
    CGuid result = CGuid::GuidEmpty();
    if (subject && testType) {
        const Statement st = MakeResultQuery(
            database.GetDialect(), decision.GetREGIONCODE(), decision.GetParticipantFK(),
            exam->GetExamDate(), testType->GetTestTypeCode(), subject->GetSubjectCode());
        // One result of the kind the exam asks for: the oral part of an oral subject, else the
        // main result.
        const long wanted = SCHEME::GLOBAL::IsExamOral(subject->GetSubjectCode()) ? 2 : 1;
        CString queryError;
        const int ok = ForEachRow(
            database, st.sql, st.params,
            [&](CRecordset& rs) {
                long column = 0;
                CRowReader row(rs, column);
                const long kind = row.Long();
                const CString id = row.Guid();
                if (kind == wanted && result.IsNull())
                    result = id;
                return true;
            },
            &queryError);
        if (!ok) {
            ++failed;
            if (error)
                *error += queryError;
            return 0;
        }
    }
    if (result.IsNull()) {
        missing = 1;
        ++failed;
        missingText += "Не существует человеко-теста для апелляции " + DecisionTag(decision);
        return 0;
    }
    AppealProcedures::ChangeAppealArgs args;
    args.region = decision.GetREGIONCODE();
    args.appeal = appeal->GetAppealID();
    args.result = result;
    args.type = 2;
    args.declined = appeal->GetDeclinedByCommittee();
    args.condition = 20;
    args.remove = 0;
    AppealFrame::CTransactionScope transaction(*connection);
    if (!transaction.Begin(&text) || !AppealProcedures::ChangeAppeal(database, args, &text) ||
        (mode == 0 &&
         !ProcBarcodes(int(args.region), args.appeal.AsText(), result.AsText(), &text)) ||
        !transaction.Commit(&text)) {
        transaction.Rollback();
        ++failed;
        if (error)
            *error += "\n" + text;
        return 0;
    }
    appeal->SetHumanTestFK(result);
    decision.SetExpectedTestID(result);
    appeal->SetConditionCode(20);
    return 1;
}

void CManageAppealDecisions::OnAcceptMAD() {
    const std::vector<int> checked = list->GetCheckedItems();
    CString error;
    long withResult = 0;
    long withoutResult = 0;
    for (int row : checked) {
        CAppeal* appeal = RowAppeal(row);
        if (!appeal)
            continue;
        if (!appeal->GetHumanTestFK().IsNull() && appeal->GetConditionCode() != 0)
            continue;
        const int has = CheckHT(appeal->GetAppealID().AsText(), &error);
        if (has < 0) {
            UpdateADReport();
            ShowError(error);
            return;
        }
        ++(has ? withResult : withoutResult);
    }
    if (withResult == 0 && withoutResult == 0) {
        UpdateADReport();
        ShowNotice("Выберите апелляции для отправки.");
        return;
    }
    if (withResult == 0) {
        UpdateADReport();
        ShowNotice(
            FormatWithInt("Среди выбранных апелляций (всего: %d) отсутствует результат. "
                          "Такие апелляции можно отправить на обработку после появления "
                          "результата.",
                          int(withoutResult)));
        return;
    }
    AppealFrame::CWaitNotice notice("Идёт отправка апелляций по процедуре...", this);
    long sent = 0;
    long failed = 0;
    int missing = 0;
    CString missingText =
        "Отправка на обработку апелляций по процедуре будет возможно после появления результатов "
        "экзамена\n";
    CString errors;
    for (int row : checked) {
        CAppeal* appeal = RowAppeal(row);
        if (!appeal)
            continue;
        if (appeal->GetDecision()->GetIsDeleted()) {
            errors += "Нельзя применить отклоненные апелляции!\r\n";
            continue;
        }
        CString rowError;
        const int has = CheckHT(appeal->GetAppealID().AsText(), &rowError);
        if (has < 0) {
            ++failed;
            errors += rowError + "\n";
            continue;
        }
        if (!has)
            continue;
        if (SendAppeal(0, failed, missing, missingText, appeal, &rowError)) {
            ++sent;
        } else if (!rowError.IsEmpty()) {
            errors += rowError;
            notice.InfoBox(errors, MB_OK);
        }
    }
    if (!LoadAppealDecisions(error)) {
        notice.Close();
        UpdateADReport();
        return;
    }
    UpdateADReport();
    notice.MessageBox(
        ActionSummary("Применено", "Не применено", sent, failed, errors, missing, missingText),
        MB_OK | MB_ICONINFORMATION);
}

void CManageAppealDecisions::OnDeclineMAD() {
    const std::vector<int> checked = CheckedRows("Выберите апелляции.", true);
    if (checked.empty())
        return;
    AppealFrame::CWaitNotice notice("Отменяются апелляции по процедуре...", this);
    CDatabase& database = *connection;
    const CDbDialect dialect = database.GetDialect();
    long declined = 0;
    long failed = 0;
    int missing = 0;
    CString missingText;
    CString errors;
    for (int row : checked) {
        CAppeal* appeal = RowAppeal(row);
        if (!appeal)
            continue;
        CAppealDecisionData& decision = *appeal->GetDecision();
        if (decision.GetIsDeleted()) {
            notice.MessageBox("Нельзя отклонить уже отклоненные апелляции!", MB_OK);
            continue;
        }
        if (!appeal->CanDelete()) {
            notice.MessageBox("Нельзя отклонить апелляцию!", MB_OK);
            continue;
        }
        const Statement count = MakeProcessingCountQuery(
            dialect, decision.GetREGIONCODE(), decision.GetParticipantFK(), decision.GetExamID());
        long processing = 0;
        CString error;
        if (!ReadLong(database, count.sql, count.params, processing, &error)) {
            UpdateADReport();
            notice.ErrorBox(error);
            return;
        }
        if (processing != 0) {
            // The result is already on its way: the appeal goes to processing with it.
            if (SendAppeal(1, failed, missing, missingText, appeal, &error))
                ++declined;
            else
                errors += error + " ";
            continue;
        }
        const Statement toAppeal = MakeDeclineAppeal(dialect, 101, appeal->GetAppealID());
        const Statement toDecisions = MakeDeclineDecisions(
            dialect, decision.GetREGIONCODE(), decision.GetExamID(), decision.GetParticipantFK());
        AppealFrame::CTransactionScope transaction(*connection);
        if (!transaction.Begin(&error) ||
            !QorUseLoad::ExecuteChange(
                database, toAppeal.sql, toAppeal.params,
                "Апелляция изменена или удалена другой станцией: " + DecisionTag(decision),
                &error) ||
            !QorUseLoad::Execute(database, toDecisions.sql, toDecisions.params, &error) ||
            !transaction.Commit(&error)) {
            transaction.Rollback();
            ++failed;
            errors += error + " ";
            continue;
        }
        appeal->SetConditionCode(101);
        appeal->SetDeclinedByCommittee(1);
        decision.SetIsDeleted(1);
        ++declined;
    }
    // A row not declined may show a condition another station has changed since the load, or
    // one whose commit went through unseen: the list shows what is stored.
    if (failed)
        ShowStoredList();
    else
        UpdateADReport();
    notice.MessageBox(
        ActionSummary("Отклонено", "Не отклонено", declined, failed, errors, missing, missingText),
        MB_OK | MB_ICONINFORMATION);
}

void CManageAppealDecisions::OnDeleteMAD() {
    const std::vector<int> checked = CheckedRows("Выберите апелляции для удаления.", true);
    if (checked.empty())
        return;
    AppealFrame::CWaitNotice notice("Удаляются апелляции по процедуре...", this);
    CDatabase& database = *connection;
    const CDbDialect dialect = database.GetDialect();
    long deleted = 0;
    long failed = 0;
    CString errors;
    for (int row : checked) {
        CAppeal* appeal = RowAppeal(row);
        if (!appeal)
            continue;
        if (!appeal->CanDelete()) {
            UpdateADReport();
            notice.MessageBox("Данную апелляцию нельзя удалить!", MB_OK);
            return;
        }
        const CAppealDecisionData& decision = *appeal->GetDecision();
        const Statement experts =
            MakeDeleteExperts(dialect, decision.GetREGIONCODE(), appeal->GetAppealID());
        AppealProcedures::ChangeAppealArgs args;
        args.region = decision.GetREGIONCODE();
        args.appeal = appeal->GetAppealID();
        args.result = CGuid::GuidEmpty();
        args.type = 2;
        args.declined = 0;
        args.condition = 0;
        args.remove = 1;
        int step = 0;
        CString error;
        AppealFrame::CTransactionScope transaction(*connection);
        bool ok = transaction.Begin(&error) &&
                  QorUseLoad::Execute(database, experts.sql, experts.params, &error);
        if (ok) {
            step = 1;
            ok = AppealProcedures::ChangeAppeal(database, args, &error);
        }
        if (ok) {
            step = 3;
            ok = transaction.Commit(&error);
        }
        if (!ok) {
            transaction.Rollback();
            ++failed;
            errors.AppendFormat("%s статус '%d'\n", error.GetString(), step);
            continue;
        }
        ++deleted;
        for (unsigned long i = 0; i < appeals.Size(); ++i)
            if (appeals.Get(i).get() == appeal) {
                appeals.Del(i);
                break;
            }
    }
    CString error;
    if (!LoadAppealDecisions(error)) {
        notice.Close();
        UpdateADReport();
        return;
    }
    UpdateADReport();
    CString message;
    message.Format("Успешно удалено '%d'.\n", int(deleted));
    if (!errors.IsEmpty())
        message.AppendFormat("Не удалено '%d'.\nВозникшие ошибки:\n%s", int(failed),
                             errors.GetString());
    notice.MessageBox(message, MB_OK);
}

int CManageAppealDecisions::DeletePreliminaryAppeal(CAppealDecisionData* decision, CString* error) {
    if (!decision || !connection) {
        if (error)
            *error = "Нет данных апелляции.";
        return 0;
    }
    CDatabase& database = *connection;
    const Statement st = MakeDeletePreliminary(database.GetDialect(), decision->GetREGIONCODE(),
                                               decision->GetAppealID());
    return QorUseLoad::Execute(database, st.sql, st.params, error);
}
