/*
 * Shows one cancellation in a dialog: the participants whose results it covers, its appendix files
 * and a comment thread, with action buttons that the window type shows or hides. OnInitDialog
 * loads participant infos, then per-participant display texts into m_rowTexts in the same map
 * order, then fills both lists. Each list row carries a raw pointer to the info or appendix it
 * shows, and the Update…CID helpers rewrite that row's cells from the pointer. Apply, complete
 * input and add appendix wrap their database writes in transaction scopes; apply and complete hand
 * an unknown commit outcome to the frame with a reload callback. A small add-appendix dialog with
 * a file field, browse button and comment box is built at the end.
 */
#include "CCancellationInputDlg.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QResizeEvent>

#include <stdexcept>

#include "AppealProcedures.h"
#include "CCancellation.h"
#include "CConnectionDB.h"
#include "CDatabase.h"
#include "CEditEx.h"
#include "CObjectAppendix.h"
#include "CReportCtrl.h"
#include "CScheme.h"
#include "CSubject.h"
#include "CSubjectArray.h"
#include "CTestType.h"
#include "CTestTypeArray.h"
#include "DialogItems.h"
#include "IFileChooser.h"
#include "IFileOpener.h"
#include "RecordLoading.h"
#include "SearchLayout.h"

using QorControl::ToQt;

namespace {

// Reads one human test's participant and subject columns in the order LoadRowTexts consumes them:
// id, name, surname, subject code, exam date. The parameter is the participant map key as text,
// cast on the server.
constexpr const char kParticipantQuery[] =
    "SELECT p.ParticipantID, p.Name, p.Surname, h.SubjectCode, h.ExamDate"
    " FROM dbo.res_HumanTests AS h"
    " LEFT JOIN dbo.rbd_Participants AS p ON p.ParticipantID = h.ParticipantFK"
    " WHERE h.HumanTestID = CAST(? AS uuid)";

/// The file part of a path.
CString BaseName(const CString& path) {
    // Whichever separator comes last wins, so both kinds of path split: C:\in/a.pdf gives a.pdf.
    // With no separator both finds give -1, and the whole path is returned.
    const int slash = std::max(path.ReverseFind('/'), path.ReverseFind('\\'));
    return slash < 0 ? path : path.Mid(slash + 1);
}

}  // namespace

CCancellationInputDlg::CCancellationInputDlg(QWidget* parent, tagCancellationInputDlgType type)
    : CAppealDialog(IDD, parent), windowType(type) {
    // Controls are found later only through their dialog ids, so each one gets its id as soon as
    // it is created.
    participantList = new CReportCtrl(this);
    QorControl::SetDlgCtrlID(participantList, IdParticipants);
    auto* label = new QLabel(ToQt("Приложения"), this);
    QorControl::SetDlgCtrlID(label, IdAppendixLabel);
    appendixList = new CReportCtrl(this);
    QorControl::SetDlgCtrlID(appendixList, IdAppendixes);
    auto* comment = new CEditEx(this);
    QorControl::SetDlgCtrlID(comment, IdComment);
    // clang-format off
    const struct { UINT id; const char* text; void (CCancellationInputDlg::*handler)(); } buttons[] = {
        {IdOpen, "Открыть", &CCancellationInputDlg::OnOpenAppendixCID},
        {IdAdd, "Добавить", &CCancellationInputDlg::OnAddAppendixCID},
        {IdDelete, "Удалить", &CCancellationInputDlg::OnDeleteAppendixCID},
        {IdApply, "Удовлетворить", &CCancellationInputDlg::OnApplyCID},
        {IdDecline, "Отклонить", &CCancellationInputDlg::OnDeclineCID},
        {IdRequest, "Запросить данные", nullptr},
        {IdComplete, "Завершить ввод", &CCancellationInputDlg::OnCompleteInputCID},
        {IDCANCEL, "Закрыть", nullptr},
    };
    // clang-format on
    for (const auto& b : buttons) {
        // A null handler leaves the button unconnected here; Close is wired to reject right after
        // the loop.
        auto* button = new QPushButton(ToQt(b.text), this);
        QorControl::SetDlgCtrlID(button, b.id);
        // Keeps a focused button from becoming the dialog's default, so Enter does not press it.
        button->setAutoDefault(false);
        if (b.handler)
            QObject::connect(button, &QPushButton::clicked, this,
                             [this, handler = b.handler] { (this->*handler)(); });
    }
    QObject::connect(static_cast<QPushButton*>(GetDlgItem(IDCANCEL)), &QPushButton::clicked, this,
                     &QDialog::reject);
    // Right clicks on the participant list open the select/deselect menu; the row and column
    // arguments are ignored.
    participantList->SetRightClickHandler([this](int, int, QPoint point) { OnRButtonDown(point); });
    SetMinWidthHeight(1000, 750);
    resize(1000, 750);
}

CCancellationInputDlg::~CCancellationInputDlg() = default;

// Names the host objects this dialog uses: the cancellation, scheme, region array and connection,
// all dereferenced below without a null check.
std::vector<AppealFrame::HostObject> CCancellationInputDlg::RequiredObjects() const {
    return {{"cancellation", cancellation},
            {"scheme", scheme},
            {"regionArray", regionArray},
            {"connection", connection}};
}

BOOL CCancellationInputDlg::OnInitDialog() {
    chat.Init(this, IdComment, connection);
    CAppealDialog::OnInitDialog();
    // The notice stays up until it is closed on success or becomes an error box through fail.
    AppealFrame::CWaitNotice notice("Загружаются участники...", this);

    appendixList->SetExtendedStyle(0x121);
    appendixList->InsertColumn(0, "Файл", CReportCtrl::LVCFMT_LEFT, 360);
    // Only the confirm and debug types get the other list style, and only they open the
    // right-click menu that sets checks.
    const bool checks = windowType == CancellationConfirm || windowType == CancellationDebug;
    participantList->SetExtendedStyle(checks ? 0x125 : 0x121);
    // clang-format off
    const struct { const char* heading; int width; } columns[] = {
        {"", 50}, {"#", 50}, {"ID участника", 50}, {"Имя", 120}, {"Фамилия", 120},
        {"Предмет", 160}, {"Дата экзамена", 100}, {"Комментарий", 200},
        {"Состояние результата", 100},
    };
    // clang-format on
    int column = 0;
    // Column 0 has an empty heading; UpdateItemCID writes from column 1, so its texts line up with
    // headings 1 to 8.
    for (const auto& c : columns)
        participantList->InsertColumn(column++, c.heading, CReportCtrl::LVCFMT_LEFT, c.width);

    std::vector<UINT> hidden;
    // View keeps only Open and Close; Input keeps the appendix and complete buttons; Confirm keeps
    // apply, decline and request; Debug keeps every button.
    switch (windowType) {
        case CancellationView:
            QorControl::SetWindowText(this, "Просмотр отмены");
            hidden = {IdComplete, IdDelete, IdAdd, IdDecline, IdApply, IdRequest};
            break;
        case CancellationInput:
            QorControl::SetWindowText(this, "Ввод данных для отмены");
            hidden = {IdDecline, IdApply, IdRequest};
            break;
        case CancellationConfirm:
            QorControl::SetWindowText(this, "Подтверждение отмены");
            hidden = {IdComplete, IdDelete, IdAdd};
            break;
        case CancellationDebug:
            QorControl::SetWindowText(this, "Debug отмены");
            break;
        case CancellationUnknown:
            // Nothing is shown for a type the dialog does not know.
            notice.ErrorBox("Неизвестный тип окна!");
            EndDialog(IDCANCEL);
            return FALSE;
    }
    for (UINT id : hidden)
        GetDlgItem(id)->setVisible(false);

    CDatabase& database = *connection;
    CString error;
    // Every load failure shows its error, ends the dialog as cancelled and makes OnInitDialog
    // return FALSE.
    auto fail = [&](const CString& text) {
        notice.ErrorBox(text);
        EndDialog(IDCANCEL);
        return FALSE;
    };
    // Order matters: LoadRowTexts walks the infos the first call loads, and the rows below read
    // m_rowTexts by position.
    if (!cancellation->LoadParticipantInfos(database, &error) || !LoadRowTexts(&error))
        return fail(error);
    long row = 0;
    for (const auto& [id, info] : cancellation->GetParticipantInfoRef()) {
        // The row keeps a pointer held by the cancellation's map, not by the list, so the map must
        // outlive the rows; every row starts checked.
        participantList->InsertItem(row, CString(), reinterpret_cast<DWORD_PTR>(info.get()));
        UpdateItemCID(row);
        participantList->SetCheck(row, TRUE);
        ++row;
    }

    auto appendixes = cancellation->GetAppendixes();
    if (!appendixes->LoadCancellationAppendixData(database, &error))
        return fail(error);
    // Row i shows appendix i, the same layout OnAddAppendixCID rebuilds after each addition.
    for (unsigned long i = 0; i < appendixes->Size(); ++i) {
        appendixList->InsertItem(long(i), CString());
        UpdateAppendixItemCID(long(i), appendixes->Get(i).get());
    }

    if (!chat.Read(cancellation->GetComment(), &error))
        return fail(error);
    // A cancellation without a condition shows an empty condition name.
    chat.SetCondition(cancellation->GetCondition() ? cancellation->GetCondition()->name
                                                   : CString());
    if (!chat.DisplayText(1, &error)) {
        // The message names the cancellation whose comment failed to display.
        error.AppendFormat("\nID '%s'", cancellation->GetCancellationID().AsText().GetString());
        return fail(error);
    }
    notice.Close();
    return TRUE;
}

std::function<int(CString*)> CCancellationInputDlg::ReloadCancellation() {
    // Captures this, so the callable must not outlive the dialog; it reloads the cancellation
    // through the same connection.
    return [this](CString* error) { return cancellation->ReloadCancellation(*connection, error); };
}

int CCancellationInputDlg::LoadRowTexts(CString* error) {
    // Rebuilt from scratch so that index i matches the i-th participant in map order.
    m_rowTexts.clear();
    CDatabase& database = *connection;
    for (const auto& [id, info] : cancellation->GetParticipantInfoRef()) {
        RowTexts texts;
        // If the query returns several rows, each one overwrites texts and the last is kept.
        const int ok = QorUseLoad::ForEachRow(
            database, kParticipantQuery, {CDatabaseParam(id.AsText())},
            [&](CRecordset& rs) {
                long column = 0;
                // Each reader call advances column, so the calls must follow the query's select
                // order.
                QorUseLoad::CRowReader row(rs, column);
                texts.participantId = row.Guid();
                texts.name = row.Text();
                texts.surname = row.Text();
                const long code = row.Long();
                texts.examDate = row.Text();
                CString name;
                // Scans every subject of every test type; the last match wins, and an unknown code
                // leaves the name empty.
                for (const auto& testType : *scheme->GetTestTypes())
                    for (const auto& subject : *testType->GetSubjects())
                        if (subject->GetSubjectCode() == code)
                            name = subject->GetSubjectName();
                // Example: code 7 with name Math gives "07 - Math"; an unmatched code 12 gives "12
                // - ".
                texts.subject.Format("%02d - %s", int(code), name.GetString());
                return true;
            },
            error);
        // One failed query aborts the load; m_rowTexts then holds only the participants done so
        // far.
        if (!ok)
            return 0;
        m_rowTexts.push_back(texts);
    }
    return 1;
}

void CCancellationInputDlg::UpdateItemCID(long row) {
    const auto* info = reinterpret_cast<const CParticipantInfo*>(participantList->GetItemData(row));
    // A row with no info pointer or with no loaded texts is left unchanged.
    if (!info || row < 0 || size_t(row) >= m_rowTexts.size())
        return;
    const RowTexts& t = m_rowTexts[size_t(row)];
    CString number;
    // Numbers are shown from one: row 0 reads 1.
    number.Format("%ld", row + 1);
    const CString texts[] = {
        number,    t.participantId, t.name,    t.surname,
        t.subject, t.examDate,      CString(), info->GetResult() == 1 ? "отменен" : ""};
    int column = 1;
    for (const CString& text : texts)
        participantList->SetItemText(row, column++, text);
}

void CCancellationInputDlg::UpdateAppendixItemCID(long row, CCancellationAppendix* appendix) {
    // The list does not own the appendix; null clears the file name cell.
    appendixList->SetItemData(row, reinterpret_cast<DWORD_PTR>(appendix));
    appendixList->SetItemText(row, 0, appendix ? appendix->GetFileName() : CString());
}

void CCancellationInputDlg::resizeEvent(QResizeEvent* event) {
    CAppealDialog::resizeEvent(event);
    // Every resize lays the controls out again by hand.
    OnSize();
}

void CCancellationInputDlg::OnSize() {
    const int width = this->width();
    const int height = this->height();
    const int half = height / 2;
    // Participants take the top half less margins, never shorter than 210: height 750 gives half
    // 375 and a 355-pixel list; height 400 gives half 200 and 210.
    participantList->setGeometry(10, 10, width - 20, half < 230 ? 210 : half - 20);
    QWidget* label = GetDlgItem(IdAppendixLabel);
    label->move(10, half);
    // The appendix list and its buttons start below the label; Open sits level with the label at
    // half.
    const int y1 = half + label->height() + 10;
    const QSize column = GetDlgItem(IdOpen)->sizeHint();
    const int x = width - column.width() - 10;
    GetDlgItem(IdOpen)->setGeometry(x, half, column.width(), column.height());
    // Add and Delete step down from y1 by one button height plus 10 each.
    GetDlgItem(IdAdd)->setGeometry(x, y1 + column.height() + 10, column.width(), column.height());
    GetDlgItem(IdDelete)->setGeometry(x, y1 + 2 * (column.height() + 10), column.width(),
                                      column.height());
    // The appendix list and comment keep their current heights, but never below 130 and 100.
    const int appendixHeight = std::max(appendixList->height(), 130);
    appendixList->setGeometry(10, y1, width - column.width() - 40, appendixHeight);
    const int y2 = y1 + appendixHeight;
    QWidget* comment = GetDlgItem(IdComment);
    comment->setGeometry(10, y2, width - 10, std::max(comment->height(), 100));
    QSize bottom = GetDlgItem(IdApply)->sizeHint();
    // All bottom buttons share one size, widened to the longer of the apply and request captions.
    bottom.setWidth(std::max(bottom.width(), GetDlgItem(IdRequest)->sizeHint().width()));
    const int y = height - bottom.height() - 10;
    // Apply, Decline and Request pack from the left with 10-pixel gaps; Complete and Close pack
    // from the right. With width 1000 and button width 150: x is 10, 170, 330, 680 and 840.
    const struct {
        UINT id;
        int x;
    } row[] = {
        {IdApply, 10},
        {IdDecline, bottom.width() + 20},
        {IdRequest, 2 * bottom.width() + 30},
        {IdComplete, width - 2 * bottom.width() - 20},
        {IDCANCEL, width - bottom.width() - 10},
    };
    for (const auto& r : row)
        GetDlgItem(r.id)->setGeometry(r.x, y, bottom.width(), bottom.height());
}

void CCancellationInputDlg::OnRButtonDown(const QPoint& point) {
    // The menu is offered only to the two types whose list style was chosen for checks.
    if (windowType != CancellationConfirm && windowType != CancellationDebug)
        return;
    QMenu menu(this);
    menu.addAction(ToQt("Выбрать всё"), this, [this] { OnSelectAllCID(); });
    menu.addAction(ToQt("Снять выделение"), this, [this] { OnDeselectAllCID(); });
    // The point is in viewport coordinates, so it is mapped to the screen before the menu opens.
    menu.exec(participantList->viewport()->mapToGlobal(point));
}

void CCancellationInputDlg::OnSelectAllCID() {
    participantList->SetAllChecks(TRUE);
}

void CCancellationInputDlg::OnDeselectAllCID() {
    participantList->SetAllChecks(FALSE);
}

void CCancellationInputDlg::OnApplyCID() {
    const std::vector<int> checked = participantList->GetCheckedItems();
    if (participantList->GetItemCount() == 0 || checked.empty()) {
        AppealFrame::ShowNotice("Выберите результаты для отмены.");
        return;
    }
    CString question;
    question.Format("Отменить '%d' результатов из '%d' в текущей отмене?", int(checked.size()),
                    participantList->GetItemCount());
    if (!AppealFrame::AskYesNo(question))
        return;
    AppealFrame::CWaitNotice notice("Отменяются результаты...", this);
    CDatabase& database = *connection;
    int cancelled = 0;
    CString errors;
    // Each checked row is cancelled in its own transaction, so one failure leaves the others done.
    for (int row : checked) {
        auto* info = reinterpret_cast<CParticipantInfo*>(participantList->GetItemData(row));
        if (!info)
            continue;
        // The result and its mark in the cancellation go together, or neither. The mark is set
        // on the server alone: rewriting the whole list per result grows with its square.
        AppealFrame::CTransactionScope transaction(*connection);
        CString error;
        if (!transaction.Begin(&error) ||
            !cancellation->CancelResult(info->GetHumanTestID(), database, &error) ||
            !AppealProcedures::MarkCancelledResult(database, cancellation->GetCancellationID(),
                                                   info->GetHumanTestID(), &error) ||
            !transaction.Commit(&error)) {
            transaction.Rollback();
            errors += error + "\n";
            // When the commit outcome is unknown, the loop stops and the frame closes the dialog
            // with the errors so far and the reload callback.
            if (transaction.CommitUnknown()) {
                notice.Close();
                return AppealFrame::CloseAfterUnknownCommit(*this, errors, ReloadCancellation());
            }
            continue;
        }
        // The row is marked locally only after commit, then refreshed to show the cancelled state.
        info->SetResult(1);
        ++cancelled;
        UpdateItemCID(row);
    }
    CString summary;
    summary.Format("Успешно отменено '%d' из '%d' выбранных результатов.", cancelled,
                   int(checked.size()));
    if (!errors.IsEmpty())
        summary += "\nВозникшие ошибки:\n" + errors;
    notice.Close();
    AppealFrame::ShowInfo(summary);
}

void CCancellationInputDlg::OnCompleteInputCID() {
    // Returns silently when the cancellation refuses completion.
    if (!cancellation->CanCompleteInputCL())
        return;
    CANCELLATIONRESULT result;
    result.ResultCode = 20;
    CString error;
    // The chat answer is read and written before the confirmation question below.
    if (!chat.ReadAnswer(&error) || !chat.Write(&error)) {
        AppealFrame::ShowError(error);
        return;
    }
    try {
        // Building the comment from the chat's XML can throw; the error is shown and nothing else
        // runs.
        result.SetCancellationCommentStruct(chat.GetXmlText());
    } catch (const std::runtime_error& e) {
        AppealFrame::ShowError(e.what());
        return;
    }
    if (!AppealFrame::AskYesNo("Вы уверены, что хотите изменить отмену?"))
        return;
    AppealFrame::CTransactionScope transaction(*connection);
    // An unknown commit is handed to the frame as in OnApplyCID; any other failure only shows the
    // error and keeps the dialog open.
    if (!transaction.Begin(&error) || !cancellation->DoActionCL(result, *connection, &error) ||
        !transaction.Commit(&error)) {
        if (transaction.CommitUnknown())
            return AppealFrame::CloseAfterUnknownCommit(*this, error, ReloadCancellation());
        AppealFrame::ShowError(error);
        return;
    }
    AppealFrame::ShowInfo("Ввод данных для отмены завершен");
    EndDialog(IDOK);
}

void CCancellationInputDlg::OnOpenAppendixCID() {
    // The selection mark is negative when no row is selected.
    const int row = appendixList->GetSelectionMark();
    if (row < 0) {
        AppealFrame::ShowInfo("Выберите приложение для открытия.");
        return;
    }
    auto* appendix = reinterpret_cast<CCancellationAppendix*>(appendixList->GetItemData(row));
    if (!appendix) {
        AppealFrame::ShowError("Нулевой указатель на приложение отмены!");
        return;
    }
    AppealFrame::CWaitNotice notice("Загружается приложение...", this);
    // The file is saved to the default view folder under its stored name, then opened with the
    // program registered for it.
    const CString path =
        CObjectAppendix::DefaultFolder("C:\\ViewAppendix\\") + appendix->GetFileName();
    CString error;
    if (!appendix->SaveFileCA(path, &error) ||
        !QorUtilLibrary::OpenWithDefaultProgram(path, error)) {
        notice.ErrorBox(error);
        return;
    }
}

void CCancellationInputDlg::OnDeleteAppendixCID() {
    const int row = appendixList->GetSelectionMark();
    if (row < 0) {
        AppealFrame::ShowInfo("Выберите приложение для удаления.");
        return;
    }
    auto* appendix = reinterpret_cast<CCancellationAppendix*>(appendixList->GetItemData(row));
    if (!appendix) {
        AppealFrame::ShowError("Нулевой указатель на приложение отмены!");
        return;
    }
    CString error;
    // The database row is removed first; the in-memory array and list row change only if that
    // succeeds, with no transaction around it.
    if (!appendix->DeleteDBCA(*connection, &error)) {
        AppealFrame::ShowError(error);
        return;
    }
    // Name and id are read before Del, since removing the appendix from the array may free the
    // object the row points to.
    const CString name = appendix->GetFileName();
    const CString id = appendix->GetAppendixID().AsText();
    auto appendixes = cancellation->GetAppendixes();
    appendixes->Del(appendixes->GetByID(appendix->GetRegionCode(), appendix->GetAppendixID()));
    appendixList->DeleteItem(row);
    CString text;
    text.Format("Приложение '%s'\n ID '%s' успешно удалено.", name.GetString(), id.GetString());
    AppealFrame::ShowInfo(text);
}

void CCancellationInputDlg::OnAddAppendixCID() {
    // An empty choice means the operator cancelled, and nothing happens.
    const std::vector<CString> paths = QorUtilLibrary::GetFileChooser().OpenFiles({});
    if (paths.empty())
        return;
    AppealFrame::CWaitNotice notice("Создается новое приложение...", this);
    CDatabase& database = *connection;
    auto appendixes = cancellation->GetAppendixes();
    CString added;
    for (const CString& path : paths) {
        // Each file gets its own appendix and transaction; a failure stops the loop, but files
        // already committed stay added.
        _smart_ptr_t<CCancellationAppendix> appendix(new CCancellationAppendix);
        appendix->SetCancellationFK(cancellation->GetCancellationID());
        appendix->SetRegionCode(cancellation->GetRegionCode());
        appendix->SetFileName(BaseName(path));
        AppealFrame::CTransactionScope transaction(*connection);
        CString error;
        appendix->SetCancellation(cancellation);
        // Loading the file, inserting the record and linking its pointers all run inside the
        // transaction, so a failure rolls back only this file.
        if (!transaction.Begin(&error) || !appendix->LoadFileCA(database, path, &error) ||
            !appendix->InsertDBCA(database, &error) ||
            !appendix->InitPointersCA(*cancellation, *scheme, *regionArray, &error) ||
            !transaction.Commit(&error)) {
            transaction.Rollback();
            notice.ErrorBox(error);
            return;
        }
        appendixes->Add(appendix);
        // The whole list is rebuilt so that row i again holds the pointer of appendix i.
        appendixList->DeleteAllItems();
        for (unsigned long i = 0; i < appendixes->Size(); ++i) {
            appendixList->InsertItem(long(i), CString());
            UpdateAppendixItemCID(long(i), appendixes->Get(i).get());
        }
        added += appendix->GetFileName() + "\n";
    }
    notice.Close();
    AppealFrame::ShowInfo("Успешно добавлено:\n" + added);
}

// ---- CCancellationAddAppendixDlg --------------------------------------------------------------

CCancellationAddAppendixDlg::CCancellationAddAppendixDlg(QWidget* parent)
    : CDialog(IDD, parent), appendix(std::make_unique<CCancellationAppendix>()) {
    // Row 0 holds the file field and browse button, row 1 the comment across two columns, row 2
    // the add and cancel buttons across all three.
    setWindowTitle(ToQt("Добавление приложения"));
    auto* grid = new QGridLayout(this);
    auto* file = new QLineEdit(this);
    QorControl::SetDlgCtrlID(file, IdFile);
    auto* browse = new QPushButton(ToQt("..."), this);
    QorControl::SetDlgCtrlID(browse, IdBrowse);
    auto* comment = new QPlainTextEdit(this);
    QorControl::SetDlgCtrlID(comment, IdComment);
    grid->addWidget(new QLabel(ToQt("Файл"), this), 0, 0);
    grid->addWidget(file, 0, 1);
    grid->addWidget(browse, 0, 2);
    grid->addWidget(new QLabel(ToQt("Комментарий"), this), 1, 0, Qt::AlignTop);
    grid->addWidget(comment, 1, 1, 1, 2);
    auto* buttons = new QVBoxLayout;
    grid->addLayout(buttons, 2, 0, 1, 3);
    QorControl::Search::AddOkCancel(this, buttons, "Добавить", "Отменить");
}

CCancellationAddAppendixDlg::~CCancellationAddAppendixDlg() = default;
