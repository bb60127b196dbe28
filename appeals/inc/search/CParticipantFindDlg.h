#pragma once

// The search form of a participant search: parts of the names and the document, or the
// participant's identifier. It never reads the database: the caller builds the query from the
// texts, and reopens the same form (with the texts as accepted) when nobody was found.
#include "AppealFrame.h"
#include "CDialog.h"
#include "CString.h"
#include "QorControlACExport.h"

class QOR_CONTROLAC_API CParticipantFindDlg : public CAppealDialog<CDialog> {
public:
    enum : UINT {
        IDD = 5024,
        IdIdLabel = 1000,
        IdSurname = 2018,
        IdName = 2020,
        IdSecondName = 2023,
        IdDocumentSeries = 2024,
        IdDocumentNumber = 2025,
        IdParticipantId = 2026,
    };

    explicit CParticipantFindDlg(QWidget* parent = nullptr);
    ~CParticipantFindDlg() override;

    /// Each run shows the texts as last accepted (trimmed), not as they were typed.
    INT_PTR DoModal() override;

    /// 1 when the identifier was given at the last accepted exchange: the caller then searches
    /// by the identifier alone.
    int GetFastSearch() const { return fastSearch; }

    CString surname;
    CString name;
    CString secondName;
    CString documentSeries;
    CString documentNumber;
    CString participantId;
    int fastSearch = 0;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
};
