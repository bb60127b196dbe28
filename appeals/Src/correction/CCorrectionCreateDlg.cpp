/*
 * Builds a new passport-data correction for one participant. The old-data lists form a cascade of
 * region, area, school and participant. Each selection handler refills the next list, mirrors area
 * and school into the new-data lists and calls the next handler itself, and choosing a participant
 * copies all its current values into correction and the new-data edits. Region, area and school
 * lists are disabled, so after the first fill they move only through OnSearch, which queries by ID
 * or by name prefixes and drives the cascade to the found participant through TakeFound. On OK,
 * DoDataExchange validates the lists, reads the edits into correction and rejects a correction
 * with no change.
 */
#include "CCorrectionCreateDlg.h"

#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "CArea.h"
#include "CConnectionDB.h"
#include "CDocType.h"
#include "CParticipantFindDlg.h"
#include "CParticipantFoundDlg.h"
#include "CSchool.h"
#include "Check.h"
#include "DialogItems.h"
#include "SearchLayout.h"
#include "SelectLists.h"

using QorControl::ToQt;
using QorControl::Search::AddEntry;
using QorControl::Search::ElementAt;
using QorControl::Search::Selected;

namespace {

const char kNobodyFound[] = "Не найдено ни одного участника.";

/// "ДД.ММ.ГГГГ" of a stored birth date ("ГГГГ-ММ-ДД ...").
CString ShownBirthDay(const CString& stored) {
    // For example, "2005-03-17 00:00:00.000" gives day "17", month "03" and year "2005", so the
    // result is "17.03.2005".
    CString shown;
    shown.Format("%s.%s.%s", stored.Mid(8, 2).GetString(), stored.Mid(5, 2).GetString(),
                 stored.Left(4).GetString());
    return shown;
}

/// The stored form of a checked "ДД.ММ.ГГГГ".
CString StoredBirthDay(const CString& shown) {
    CString stored;
    // For example, "17.03.2005" gives "2005-03-17 00:00:00.000", so the stored form always has
    // midnight as its time.
    stored.Format("%s-%s-%s 00:00:00.000", shown.Right(4).GetString(), shown.Mid(3, 2).GetString(),
                  shown.Left(2).GetString());
    return stored;
}

bool SameGuid(const CGuid& a, const CGuid& b) {
    // Identifiers are compared as text with letter case ignored.
    return a.AsText().CompareNoCase(b.AsText()) == 0;
}

/// The index of the first entry whose element `matches`; -1 when none does.
template <class T, class Matches>
int FindEntry(const QComboBox* combo, Matches matches) {
    // Entries without an element are skipped.
    for (int i = 0; i < combo->count(); ++i) {
        const T* element = ElementAt<T>(combo, i);
        if (element && matches(*element))
            return i;
    }
    return -1;
}

/// Selects entry `index`, or entry 0 when it is -1.
void SelectOrFirst(QComboBox* combo, int index) {
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

}  // namespace

CCorrectionCreateDlg::CCorrectionCreateDlg(QWidget* parent) : CAppealDialog(IDD, parent) {
    setWindowTitle(ToQt("Создание коррекции на паспортные данные"));
    auto* layout = new QVBoxLayout(this);
    struct Row {
        const char* label;
        UINT id;
        bool combo;
    };
    // Each frame is a grid with captions in column 0 and controls in column 1. An empty label
    // leaves column 0 blank, as for the participant summary line.
    auto addFrame = [&](const char* title, std::initializer_list<Row> rows) {
        auto* frame = new QGroupBox(ToQt(title), this);
        auto* grid = new QGridLayout(frame);
        int line = 0;
        for (const Row& row : rows) {
            QWidget* control = nullptr;
            if (row.combo) {
                auto* combo = new QComboBox(frame);
                combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
                combo->setMinimumContentsLength(36);
                control = combo;
            } else {
                control = new QLineEdit(frame);
            }
            QorControl::SetDlgCtrlID(control, row.id);
            if (*row.label) {
                auto* caption = new QLabel(ToQt(row.label), frame);
                caption->setBuddy(control);
                grid->addWidget(caption, line, 0);
            }
            grid->addWidget(control, line++, 1);
        }
        layout->addWidget(frame);
    };
    // clang-format off
    addFrame("Старые данные", {
        {"Регион", IdOldRegion, true}, {"Район", IdOldArea, true},
        {"Учреждение", IdOldSchool, true}, {"Участник", IdParticipant, true},
        {"", IdParticipantLine, true},
    });
    addFrame("Новые данные", {
        {"Район", IdNewArea, true}, {"Учреждение", IdNewSchool, true},
        {"Фамилия", IdNewSurname, false}, {"Имя", IdNewName, false},
        {"Отчество", IdNewSecondName, false}, {"Серия документа", IdNewDocumentSeries, false},
        {"Номер документа", IdNewDocumentNumber, false},
        {"Тип документа", IdNewDocumentType, true}, {"Пол", IdNewSex, true},
        {"Класс", IdNewClass, false}, {"Дата рождения ДД.ММ.ГГГГ", IdNewBirthDay, false},
    });
    // clang-format on

    auto* buttons = new QHBoxLayout;
    auto* search = new QPushButton(ToQt("Поиск"), this);
    auto* create = new QPushButton(ToQt("Создать"), this);
    auto* cancel = new QPushButton(ToQt("Отменить"), this);
    QorControl::SetDlgCtrlID(search, IdSearch);
    QorControl::SetDlgCtrlID(create, IDOK);
    QorControl::SetDlgCtrlID(cancel, IDCANCEL);
    // Enter cancels: a correction is created only by a deliberate click.
    for (QPushButton* button : {search, create})
        button->setAutoDefault(false);
    cancel->setDefault(true);
    buttons->addWidget(search);
    buttons->addStretch(1);
    buttons->addWidget(create);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(search, &QPushButton::clicked, this, [this] { OnSearch(); });
    QObject::connect(create, &QPushButton::clicked, this, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    QorControl::Search::ResizeInDialogUnits(this, 288, 317);

    // Only the operator's choices run a step (a list changed in code runs none): the cascade
    // calls its next step itself, so each runs once.
    const struct {
        UINT id;
        void (CCorrectionCreateDlg::*handler)();
    } handlers[] = {
        {IdOldRegion, &CCorrectionCreateDlg::OnSelchangeOldRegion},
        {IdOldArea, &CCorrectionCreateDlg::OnSelchangeOldArea},
        {IdOldSchool, &CCorrectionCreateDlg::OnSelchangeOldSchool},
        {IdParticipant, &CCorrectionCreateDlg::OnSelchangeParticipant},
        {IdNewArea, &CCorrectionCreateDlg::OnSelchangeNewArea},
        {IdNewSchool, &CCorrectionCreateDlg::OnSelchangeNewSchool},
        {IdNewSex, &CCorrectionCreateDlg::OnSelchangeNewSex},
        {IdNewDocumentType, &CCorrectionCreateDlg::OnSelchangeNewDocumentTypeCode},
    };
    // Every combo's activated signal runs its handler through the stored member pointer.
    for (const auto& h : handlers)
        QObject::connect(Combo(h.id), &QComboBox::activated, this,
                         [this, handler = h.handler] { (this->*handler)(); });
}

CCorrectionCreateDlg::~CCorrectionCreateDlg() = default;

QComboBox* CCorrectionCreateDlg::Combo(UINT id) const {
    return static_cast<QComboBox*>(GetDlgItem(id));
}

std::vector<AppealFrame::HostObject> CCorrectionCreateDlg::RequiredObjects() const {
    return {{"scheme", scheme}, {"regionArray", regionArray}, {"connection", connection}};
}

CCorrectionCreateDlg::Query CCorrectionCreateDlg::SchoolParticipantsQuery(long regionCode,
                                                                          const CGuid& schoolId) {
    // Parameters follow the placeholders: region code first, then the school ID as text.
    return {
        "SELECT rbd_Participants.*\n"
        "FROM (SELECT * FROM rbd_Schools\n"
        "WHERE (DeleteType = 0 AND\n"
        "       REGION = ? AND\n"
        "       SchoolID = ?)) rbd_Schools\n"
        "INNER JOIN rbd_Participants\n"
        "ON (rbd_Participants.DeleteType = 0 AND\n"
        "    rbd_Participants.REGION = rbd_Schools.REGION AND\n"
        "    rbd_Participants.SchoolRegistration = rbd_Schools.SchoolID)\n"
        "ORDER BY rbd_Participants.REGION, rbd_Participants.ParticipantID",
        {CDatabaseParam(regionCode), CDatabaseParam(schoolId.AsText())}};
}

CCorrectionCreateDlg::Query CCorrectionCreateDlg::SearchByIdQuery(const CDbDialect& dialect,
                                                                  const CString& participantId) {
    // Identifiers are stored as upper-case text without braces.
    CString id = participantId;
    // For example, " {a1b2} " becomes "A1B2".
    id.Trim("{} \t");
    id.MakeUpper();
    return {dialect.SelectTop(1, "pt.*",
                              "\r\n  FROM rbd_Participants as pt\r\n"
                              " INNER JOIN rbd_Schools as sc\r\n"
                              "    ON sc.DeleteType = 0 AND\r\n"
                              "       sc.REGION = pt.REGION AND\r\n"
                              "       sc.SchoolID = pt.SchoolRegistration\r\n"
                              " WHERE pt.ParticipantID = ? AND\r\n"
                              "       pt.DeleteType = 0"),
            {CDatabaseParam(id)}};
}

CCorrectionCreateDlg::Query CCorrectionCreateDlg::SearchByNamesQuery(
    const CDbDialect& dialect, long regionCode, const CParticipantFindDlg& form) {
    Query query;
    // The region code fills the first placeholder in where, so it must come before any field
    // parameter.
    query.params.emplace_back(regionCode);
    CString where = "DeleteType = 0 AND\n                REGION = ?";
    // clang-format off
    const struct { const char* column; const CString& text; } fields[] = {
        {"Surname", form.surname}, {"Name", form.name}, {"SecondName", form.secondName},
        {"DocumentSeries", form.documentSeries}, {"DocumentNumber", form.documentNumber},
    };
    // clang-format on
    for (const auto& f : fields)
        dialect.AddPrefixMatch(where, query.params, f.column, f.text);
    query.sql =
        "SELECT rbd_Participants.*\n"
        "  FROM (SELECT * FROM rbd_Participants\n"
        "         WHERE (" +
        where +
        ")) rbd_Participants\n"
        " INNER JOIN rbd_Schools\n"
        "    ON (rbd_Schools.DeleteType = 0 AND\n"
        "        rbd_Schools.REGION = rbd_Participants.REGION AND\n"
        "        rbd_Schools.SchoolID = rbd_Participants.SchoolRegistration)\n"
        " ORDER BY rbd_Participants.REGION, rbd_Participants.ParticipantID";
    return query;
}

BOOL CCorrectionCreateDlg::OnInitDialog() {
    CAppealDialog::OnInitDialog();
    AppealFrame::InstallAccelerators(this,
                                     {{AppealFrame::ID_ACCEL_CTRL_F, [this] { OnSearch(); }}});
    correction.SetConditionCode(10);

    QComboBox* regions = Combo(IdOldRegion);
    regions->clear();
    for (const auto& region : *regionArray)
        AddEntry(regions, region->ToString(), region.get());
    // setCurrentIndex does not emit activated, so the cascade is started by a direct call.
    regions->setCurrentIndex(0);
    OnSelchangeOldRegion();

    CString error;
    if (!docTypes.LoadDB(*connection, &error))
        AfxMessageBox("Ошибка загрузки типов документов!\n" + error, MB_OK);
    QComboBox* types = Combo(IdNewDocumentType);
    types->clear();
    for (const auto& type : docTypes)
        AddEntry(types, type->GetTypeName(), type.get());
    // No type is selected until a participant is chosen.
    types->setCurrentIndex(-1);

    QorControl::SetWindowText(GetDlgItem(IdNewClass), "");
    QorControl::SetWindowText(GetDlgItem(IdNewBirthDay), "");
    // These lists are locked for the operator; OnSearch and the cascade set them in code.
    for (UINT id : {IdOldRegion, IdOldArea, IdOldSchool, IdNewClass, IdNewArea, IdNewSchool})
        GetDlgItem(id)->setEnabled(false);
    return TRUE;
}

void CCorrectionCreateDlg::OnSelchangeOldRegion() {
    const RBD::CRegion* region = Selected<RBD::CRegion>(Combo(IdOldRegion));
    // Without a region every list below it is emptied and the cascade stops.
    if (!region) {
        for (UINT id : {IdOldArea, IdOldSchool, IdParticipant})
            Combo(id)->clear();
        return;
    }
    correction.SetREGIONCODE(region->GetRegionCode());
    // Both area lists are filled from the same region in the same order, so mirroring the index in
    // OnSelchangeOldArea selects the same area on both sides.
    for (UINT id : {IdOldArea, IdNewArea}) {
        QComboBox* areas = Combo(id);
        areas->clear();
        if (region->GetAreas())
            for (const auto& area : *region->GetAreas())
                AddEntry(areas, area->ToString(), area.get());
    }
    Combo(IdOldArea)->setCurrentIndex(0);
    OnSelchangeOldArea();
}

void CCorrectionCreateDlg::OnSelchangeOldArea() {
    QComboBox* oldAreas = Combo(IdOldArea);
    const RBD::CArea* area = Selected<RBD::CArea>(oldAreas);
    if (!area) {
        for (UINT id : {IdOldSchool, IdParticipant})
            Combo(id)->clear();
        return;
    }
    // The new area follows the old one, and its school list is rebuilt before the old school list.
    Combo(IdNewArea)->setCurrentIndex(oldAreas->currentIndex());
    OnSelchangeNewArea();
    QComboBox* schools = Combo(IdOldSchool);
    schools->clear();
    if (area->GetSchools())
        for (const auto& school : *area->GetSchools())
            AddEntry(schools, school->ToString(), school.get());
    schools->setCurrentIndex(0);
    OnSelchangeOldSchool();
}

void CCorrectionCreateDlg::OnSelchangeNewArea() {
    QComboBox* schools = Combo(IdNewSchool);
    const RBD::CArea* area = Selected<RBD::CArea>(Combo(IdNewArea));
    schools->clear();
    if (!area)
        return;
    if (area->GetSchools())
        for (const auto& school : *area->GetSchools())
            AddEntry(schools, school->ToString(), school.get());
    schools->setCurrentIndex(0);
    if (const RBD::CSchool* school = Selected<RBD::CSchool>(schools))
        correction.SetNewSchoolFK(school->GetSchoolID());
}

void CCorrectionCreateDlg::OnSelchangeOldSchool() {
    QComboBox* oldSchools = Combo(IdOldSchool);
    QComboBox* list = Combo(IdParticipant);
    const RBD::CSchool* school = Selected<RBD::CSchool>(oldSchools);
    if (!school) {
        list->clear();
        return;
    }
    Combo(IdNewSchool)->setCurrentIndex(oldSchools->currentIndex());
    OnSelchangeNewSchool();
    list->clear();
    const Query query = SchoolParticipantsQuery(school->GetRegionCode(), school->GetSchoolID());
    CParticipantArray loaded;
    CString error;
    if (!loaded.LoadParticipantArray(query.sql, query.params, *connection, &error) ||
        !loaded.InitParticipantArray(*scheme, *regionArray, &error)) {
        AppealFrame::ShowError(error);
        return;
    }
    // Entries are added only after the move, so they point at elements the member array keeps
    // until the next school's load.
    participants = std::move(loaded);
    for (const auto& participant : participants)
        AddEntry(list, participant->ToString(), participant.get());
    // A sorted list, as the operator looks a name up in it.
    list->model()->sort(0);
    // No participant is selected after a load, so the handler clears the new-data edits.
    list->setCurrentIndex(-1);
    OnSelchangeParticipant();
}

void CCorrectionCreateDlg::OnSelchangeNewSchool() {
    if (const RBD::CSchool* school = Selected<RBD::CSchool>(Combo(IdNewSchool)))
        correction.SetNewSchoolFK(school->GetSchoolID());
}

void CCorrectionCreateDlg::OnSelchangeParticipant() {
    const CParticipant* participant = Selected<CParticipant>(Combo(IdParticipant));
    if (!participant) {
        // With no participant the five text edits and the sex list are emptied.
        for (UINT id :
             {IdNewSurname, IdNewName, IdNewSecondName, IdNewDocumentSeries, IdNewDocumentNumber})
            QorControl::SetWindowText(GetDlgItem(id), "");
        Combo(IdNewSex)->clear();
        return;
    }
    correction.SetREGIONCODE(participant->GetREGIONCODE());
    correction.SetParticipantFK(participant->GetParticipantID());
    correction.SetOldSurname(participant->GetSurname());
    correction.SetOldName(participant->GetName());
    correction.SetOldSecondName(participant->GetSecondName());
    correction.SetOldDocumentSeries(participant->GetDocumentSeries());
    correction.SetOldDocumentNumber(participant->GetDocumentNumber());
    correction.SetOldSexCode(participant->GetParticipantSexCode());
    correction.SetOldSchoolFK(participant->GetSchoolFK());
    correction.SetOldClass(participant->GetClass());
    correction.SetOldDocumentTypeCode(participant->GetDocumentTypeCode());
    correction.SetOldBirthDay(participant->GetBirthDay());
    // The new type starts as the old one, so an untouched type combo means no change.
    correction.SetNewDocumentTypeCode(participant->GetDocumentTypeCode());

    // clang-format off
    const struct { UINT id; CString text; } edits[] = {
        {IdNewSurname, participant->GetSurname()}, {IdNewName, participant->GetName()},
        {IdNewSecondName, participant->GetSecondName()},
        {IdNewDocumentSeries, participant->GetDocumentSeries()},
        {IdNewDocumentNumber, participant->GetDocumentNumber()},
        {IdNewClass, participant->GetClass()},
    };
    // clang-format on
    for (const auto& e : edits)
        QorControl::SetWindowText(GetDlgItem(e.id), e.text);
    const CString birthDay = ShownBirthDay(participant->GetBirthDay());
    QorControl::SetWindowText(GetDlgItem(IdNewBirthDay), birthDay);

    CString line;
    line.Format("Класс:%s, Тип документа:%d, Д.Р:%s", participant->GetClass().GetString(),
                int(participant->GetDocumentTypeCode()), birthDay.GetString());
    // A single-entry combo used as a read-only summary line for the chosen participant.
    QComboBox* lines = Combo(IdParticipantLine);
    lines->clear();
    lines->addItem(ToQt(line));
    lines->setCurrentIndex(0);

    const long typeCode = participant->GetDocumentTypeCode();
    // Selects the participant's document type, or the first entry when the code is not in the
    // list.
    SelectOrFirst(Combo(IdNewDocumentType),
                  FindEntry<RBD::CDocType>(Combo(IdNewDocumentType), [&](const RBD::CDocType& t) {
                      return t.GetTypeCode() == typeCode;
                  }));

    QComboBox* sexes = Combo(IdNewSex);
    sexes->clear();
    for (const CEnum::CItem& item : ParticipantSexTexts())
        AddEntry(sexes, item.name, &item);
    const long sexCode = participant->GetParticipantSexCode();
    SelectOrFirst(sexes, FindEntry<CEnum::CItem>(sexes, [&](const CEnum::CItem& item) {
                      return item.code == sexCode;
                  }));
    // Called directly so the new sex code follows the selection made in code.
    OnSelchangeNewSex();
}

void CCorrectionCreateDlg::OnSelchangeNewSex() {
    if (const CEnum::CItem* item = Selected<CEnum::CItem>(Combo(IdNewSex)))
        correction.SetNewSexCode(item->code);
}

void CCorrectionCreateDlg::OnSelchangeNewDocumentTypeCode() {
    if (const RBD::CDocType* type = Selected<RBD::CDocType>(Combo(IdNewDocumentType)))
        correction.SetNewDocumentTypeCode(type->GetTypeCode());
}

bool CCorrectionCreateDlg::TakeFound(const CParticipant& found) {
    // Every list must hold the found participant's entry: falling back to another entry would
    // prepare the correction for someone else.
    QComboBox* regions = Combo(IdOldRegion);
    // Finds the list entry whose region code equals the participant's; -1 when none does.
    const int regionIndex = FindEntry<RBD::CRegion>(regions, [&](const RBD::CRegion& region) {
        return region.GetRegionCode() == found.GetREGIONCODE();
    });
    const RBD::CRegion* region = ElementAt<RBD::CRegion>(regions, regionIndex);
    const RBD::CArea* foundArea = found.GetArea();
    if (!region || !foundArea || !region->GetAreas())
        return false;
    int areaIndex = -1;
    int schoolIndex = -1;
    // Positions in GetAreas match the area combo and positions in GetSchools match the school
    // combo, since the cascade fills the combos from these collections in order.
    for (size_t a = 0; a < region->GetAreas()->Size() && areaIndex < 0; ++a) {
        const auto& area = region->GetAreas()->Get(a);
        if (!SameGuid(area->GetAreaID(), foundArea->GetAreaID()) || !area->GetSchools())
            continue;
        areaIndex = int(a);
        for (size_t s = 0; s < area->GetSchools()->Size() && schoolIndex < 0; ++s)
            if (SameGuid(area->GetSchools()->Get(s)->GetSchoolID(), found.GetSchoolFK()))
                schoolIndex = int(s);
    }
    if (areaIndex < 0 || schoolIndex < 0)
        return false;
    // The region's lists are rebuilt only when the region changes; area and school are always
    // reselected, which reloads the participant list.
    if (regionIndex != regions->currentIndex()) {
        regions->setCurrentIndex(regionIndex);
        OnSelchangeOldRegion();
    }
    Combo(IdOldArea)->setCurrentIndex(areaIndex);
    OnSelchangeOldArea();
    Combo(IdOldSchool)->setCurrentIndex(schoolIndex);
    OnSelchangeOldSchool();
    QComboBox* list = Combo(IdParticipant);
    const CGuid id = found.GetParticipantID();
    const int index = FindEntry<CParticipant>(
        list, [&](const CParticipant& p) { return SameGuid(p.GetParticipantID(), id); });
    // The participant may be absent from the school's loaded list, for example when the load
    // failed.
    if (index < 0)
        return false;
    list->setCurrentIndex(index);
    OnSelchangeParticipant();
    return true;
}

void CCorrectionCreateDlg::OnSearch() {
    CParticipantFindDlg form(this);
    CDatabase& database = *connection;
    for (;;) {
        // The search form comes back after an error or an empty result; cancelling it ends the
        // search.
        if (form.DoModal() != IDOK)
            return;
        const Query query =
            form.GetFastSearch()
                ? SearchByIdQuery(database.GetDialect(), form.participantId)
                : SearchByNamesQuery(database.GetDialect(), correction.GetREGIONCODE(), form);
        CParticipantArray found;
        {
            AppealFrame::CWaitNotice notice("Идет поиск...", this);
            CString error;
            if (!found.LoadParticipantArray(query.sql, query.params, database, &error) ||
                !found.InitParticipantArray(*scheme, *regionArray, &error)) {
                notice.ErrorBox(error);
                continue;
            }
        }
        // A single result is taken without asking.
        const CParticipant* chosen = found.Size() ? found.Get(0ul).get() : nullptr;
        if (found.Size() > 1) {
            CParticipantFoundDlg list(this);
            list.participants = &found;
            if (list.DoModal() != IDOK)
                return;
            chosen = list.chosen;
        }
        if (chosen && TakeFound(*chosen))
            return;
        // Reached when nothing was found, no participant was chosen, or TakeFound could not select
        // the participant.
        AppealFrame::ShowInfo(kNobodyFound);
    }
}

void CCorrectionCreateDlg::_CheckParticipant(CDataExchange* pDX, UINT id) {
    CHECK::CheckParticipantCombo(pDX, id);
    const CParticipant* participant = Selected<CParticipant>(Combo(id));
    if (!participant)
        pDX->Fail();
    CDatabase& database = *connection;
    CString error;
    int has = 0;
    // A correction in progress does not fail the check; its region, ID and participant are kept
    // for the caller.
    if (!participant->HasCorrections(database, 1, has, &error))
        AppealFrame::FailCheck(pDX, id, error);
    if (has) {
        hasActiveCorrection = true;
        activeCorrectionRegion = participant->GetRegionCor();
        activeCorrectionId = participant->GetActiveCorrection();
        activeParticipantId = participant->GetParticipantID();
    }
    has = 0;
    if (!participant->HasAppeals(database, 1, has, &error))
        AppealFrame::FailCheck(pDX, id, error);
    // Only an unfinished appeal blocks the new correction.
    if (has)
        AppealFrame::FailCheck(pDX, id, "На данного участника существует незавершенная апелляция.");
}

void CCorrectionCreateDlg::_CheckInputData(CDataExchange* pDX, UINT id) {
    // Rewrites the edited date into stored form in place, for example "17.03.2005" into
    // "2005-03-17 00:00:00.000". Each validation pass reads the edit again first, so the date is
    // never converted twice.
    correction.SetNewBirthDay(StoredBirthDay(correction.GetNewBirthDay()));
    if (correction.GetNewDocumentTypeCode() == 0)
        AppealFrame::FailCheck(pDX, id, "Неправильный новый тип документа '0'!");
    const CCorrection& c = correction;
    // A server may give the stored time in another form: the date alone decides.
    const bool same = c.GetOldSurname() == c.GetNewSurname() && c.GetOldName() == c.GetNewName() &&
                      c.GetOldSecondName() == c.GetNewSecondName() &&
                      c.GetOldDocumentSeries() == c.GetNewDocumentSeries() &&
                      c.GetOldDocumentNumber() == c.GetNewDocumentNumber() &&
                      c.GetOldSexCode() == c.GetNewSexCode() &&
                      SameGuid(c.GetOldSchoolFK(), c.GetNewSchoolFK()) &&
                      c.GetOldClass() == c.GetNewClass() &&
                      c.GetOldDocumentTypeCode() == c.GetNewDocumentTypeCode() &&
                      c.GetOldBirthDay().Left(10) == c.GetNewBirthDay().Left(10);
    // Sex, type and school codes come from the combo handlers, and the texts come from the edits
    // read in DoDataExchange.
    if (same)
        AppealFrame::FailCheck(pDX, id, "Нет различий между старыми и новыми данными.");
}

void CCorrectionCreateDlg::DoDataExchange(CDataExchange* pDX) {
    CAppealDialog::DoDataExchange(pDX);
    // When filling controls nothing happens; the selection handlers fill the edits.
    if (!pDX->m_bSaveAndValidate)
        return;
    CHECK::CheckRegionCombo(pDX, IdOldRegion);
    CHECK::CheckAreaCombo(pDX, IdOldArea);
    CHECK::CheckSchoolCombo(pDX, IdOldSchool);
    // The participant is checked before the new values are read, so its active-correction fields
    // are set even if a later check fails.
    _CheckParticipant(pDX, IdParticipant);
    CHECK::CheckAreaCombo(pDX, IdNewArea);
    CHECK::CheckSchoolCombo(pDX, IdNewSchool);

    DDX_Text(pDX, IdNewSurname, correction.GetNewSurnameRef());
    CHECK::CheckSurnameEdit(pDX, correction.GetNewSurname(), 0);
    DDX_Text(pDX, IdNewName, correction.GetNewNameRef());
    CHECK::CheckNameEdit(pDX, correction.GetNewName(), 0);
    DDX_Text(pDX, IdNewClass, correction.GetNewClassRef());
    CHECK::CheckClassEdit(pDX, correction.GetNewClass());
    DDX_Text(pDX, IdNewSecondName, correction.GetNewSecondNameRef());
    CHECK::CheckSecondNameEdit(pDX, correction.GetNewSecondName(), 0);
    DDX_Text(pDX, IdNewDocumentSeries, correction.GetNewDocumentSeriesRef());
    CHECK::CheckDocumentSeriesEdit(pDX, correction.GetNewDocumentSeries(), 0);
    DDX_Text(pDX, IdNewDocumentNumber, correction.GetNewDocumentNumberRef());
    CHECK::CheckDocumentNumberEdit(pDX, correction.GetNewDocumentNumber(), 0);

    DDX_Text(pDX, IdNewBirthDay, correction.GetNewBirthDayRef());
    CHECK::CheckBirthDate(pDX, correction.GetNewBirthDay(), 1);
    // The shared check takes day and month apart; a date must also exist.
    const CString shown = correction.GetNewBirthDay();
    // Rejects a date that passes the shared check but does not exist, for example "31.02.2005"
    // gives QDate(2005, 2, 31), which is invalid.
    if (!QDate(std::atoi(shown.Right(4).GetString()), std::atoi(shown.Mid(3, 2).GetString()),
               std::atoi(shown.Left(2).GetString()))
             .isValid())
        AppealFrame::FailCheck(pDX, IdNewBirthDay, "Несуществующая дата в поле <Дата рождения>.",
                               MB_OK);

    CHECK::CheckDocumentTypeCombo(pDX, IdNewDocumentType);
    CHECK::CheckSexCombo(pDX, IdNewSex);
    // Runs last because it rewrites the checked birth date into stored form.
    _CheckInputData(pDX, IdNewBirthDay);
}
