#pragma once

// The appeals on procedure of every region with the conflict commission's decision data: the
// commission's data entered or viewed, appeals sent to processing once the participant's result
// exists, declined by the commission's decision, or deleted before processing.
#include <memory>
#include <vector>

#include "AppealFrame.h"
#include "CAppeal.h"
#include "CAppealDecision.h"
#include "CDatabaseParam.h"
#include "CDialog.h"
#include "CReportCtrl.h"
#include "Geometry.h"
#include "QorControlACExport.h"

class CConnectionDB;
class CDbDialect;
class CRecordset;
class QComboBox;
namespace RBD {
class CRegionArray;
}
namespace SCHEME {
class CScheme;
}

class QOR_CONTROLAC_API CManageAppealDecisions : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 15002,
        IdShow = 1075,
        IdList = 1023,
        IdAccept = 6001,
        IdDecline = 6002,
        IdEnterData = 6003,
        IdDelete = 6004,
        IdView = 6005,
    };
    /// Commands of the list's selection menu.
    static const int IDC_MAD_SELECT_ALL = 1001;
    static const int IDC_MAD_DESELECT_ALL = 1002;

    /// The list's columns.
    enum Column {
        ColCheck,
        ColId,
        ColReady,
        ColExam,
        ColSurname,
        ColName,
        ColSecondName,
        ColCondition,
        ColNumber,
        ColDate,
        ColResponsible,
    };
    /// Row text colours: ready to send, already sent, anything else.
    static constexpr COLORREF ReadyColor = 0x6400;
    static constexpr COLORREF SentColor = 0x45FF;
    static constexpr COLORREF OtherColor = 0;

    /// The list; a right click goes on to the dialog's selection menu.
    class QOR_CONTROLAC_API CReportCtrlEX : public CReportCtrl {
    public:
        using CReportCtrl::CReportCtrl;

    protected:
        void mousePressEvent(QMouseEvent* event) override;
    };

    /// A statement with its values, bound in marker order.
    struct Statement {
        CString sql;
        std::vector<CDatabaseParam> params;
    };
    /// The list: every appeal on procedure with its decision data, participant and the newest
    /// scheme version's exam, one row per appeal; after the participant's columns the exam's
    /// subject and the participant's main and sub-result of the exam (processing 6 to 101).
    /// `filter` above 0 keeps the declined decisions only.
    static Statement MakeLoadQuery(const CDbDialect& dialect, long filter);
    /// The decision records with the deleted mark `deleted`; `withoutDate` keeps those without a
    /// decision date.
    static Statement MakeDecisionsQuery(const CDbDialect& dialect, int deleted, bool withoutDate);
    /// Every exam of the stored scheme versions, the newest version first.
    static Statement MakeExamsQuery(const CDbDialect& dialect);
    /// A row when anyone's main or sub-result exists for the subject and date of the appeal's
    /// exam.
    static Statement MakeResultsExistQuery(const CDbDialect& dialect, const CGuid& appeal);
    /// The participant's results of the exam in processing 6 to 20: kind (1 main, 2 sub) and ID,
    /// main ones first.
    static Statement MakeResultQuery(const CDbDialect& dialect, long region,
                                     const CGuid& participant, const CString& examDate,
                                     long testType, long subject);
    /// The participant's main results of the exam in processing 6 to 10.
    static Statement MakeProcessingCountQuery(const CDbDialect& dialect, long region,
                                              const CGuid& participant, long examId);
    /// The appeal declined by the commission: condition `condition`, the mark, the time.
    static Statement MakeDeclineAppeal(const CDbDialect& dialect, long condition,
                                       const CGuid& appeal);
    /// The participant's decisions of the exam marked deleted.
    static Statement MakeDeclineDecisions(const CDbDialect& dialect, long region, long examId,
                                          const CGuid& participant);
    /// Whether the appeal has barcodes.
    static Statement MakeBarcodesQuery(const CDbDialect& dialect, const CGuid& appeal);
    /// The commission's experts of the appeal.
    static Statement MakeDeleteExperts(const CDbDialect& dialect, long region, const CGuid& appeal);
    /// The appeal on procedure still preliminary: no result, condition 0.
    static Statement MakeDeletePreliminary(const CDbDialect& dialect, long region,
                                           const CGuid& appeal);

    CManageAppealDecisions(CConnectionDB* connection, SCHEME::CScheme* scheme,
                           RBD::CRegionArray* regionArray, QWidget* parent = nullptr);
    ~CManageAppealDecisions() override;

    /// Loads the appeals on procedure (`filter` 0 all, 1 the declined ones) into `appeals`; rows
    /// a loader refuses are left out and named in one box. Non-zero when every row loaded.
    int LoadAppealDecisionsData(long& filter, CString& error);
    /// Deletes the preliminary appeal of the decision data (no result, condition 0); 0 with the
    /// error text when the statement failed.
    int DeletePreliminaryAppeal(CAppealDecisionData* decision, CString* error);

    /// The selection menu at the point of the list.
    virtual void OnRButtonDown(CPoint point);

    CReportCtrlEX* List() const { return list; }
    const CAppealArray& Appeals() const { return appeals; }

protected:
    std::vector<AppealFrame::HostObject> RequiredObjects() const override;
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;

    /// Reloads the decision records; the error shown in a box and 0 when a query failed.
    int LoadAppealDecisions(CString& error);
    /// Redraws every row from `appeals`.
    void UpdateADReport();
    /// Loads `appeals` again with the chosen filter and redraws the list; a failed load says why.
    void ShowStoredList();
    void UpdateItem(long row, CAppeal* appeal);
    /// Points the loaded appeal at the register and the scheme (InitAppeal).
    virtual int InitLoadedAppeal(CAppeal& appeal, CString* error);

    /// Binds the participant's result of the appeal's exam and moves the appeal to processing
    /// (mode 0 also creates its barcodes, mode 1 skips the check of the commission's data), all
    /// in one transaction; the records change after the commit. Non-zero when sent.
    int SendAppeal(int mode, long& failed, int& missing, CString& missingText, CAppeal* appeal,
                   CString* error);
    /// Non-zero when results of the appeal's exam exist; -1 with the error when the query failed.
    int CheckHT(CString appealID, CString* error = nullptr);
    /// Creates the appeal's barcodes unless it has some, in the caller's transaction.
    int ProcBarcodes(int regionCode, CString appealID, CString humanTestID,
                     CString* error = nullptr);

    void OnAcceptMAD();
    void OnDeclineMAD();
    void OnDeleteMAD();
    void OnSelectallMAD();
    void OnDeselectallMAD();
    void OnAssignExpertDlgMAD();
    void OnViewMAD();
    void OnSelchangeDeleteType();

    /// The appeal of a row; null when the row's appeal is no longer among `appeals`.
    CAppeal* RowAppeal(int row) const;
    /// The checked rows; none checked shows `none` (after redrawing the list when asked).
    std::vector<int> CheckedRows(const char* none, bool redraw);

    QComboBox* showCombo = nullptr;
    CConnectionDB* connection;
    SCHEME::CScheme* scheme;
    RBD::CRegionArray* regionArray;
    CReportCtrlEX* list = nullptr;
    std::vector<std::unique_ptr<CAppealDecision>> decisions;
    CAppealArray appeals;
};
