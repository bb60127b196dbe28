#pragma once

// One decision row of an appeal on procedure as the decisions manager lists it, and whether the
// conflict commission's data were entered for it.
#include "CGuid.h"
#include "CString.h"
#include "QorControlACExport.h"

class CDatabase;

class QOR_CONTROLAC_API CAppealDecision {
public:
    CGuid DecisionID{CString()};
    long REGION = 0;
    CGuid AppealID{CString()};
    CGuid SpareID1{CString()};
    long ExamID = 0;
    CGuid ParticipantFK{CString()};
    int IsDeleted = 0;
    CString Surname;
    CString Name;
    CString SecondName;
    CGuid SpareID2{CString()};
    long TestTypeCode = 0;
    long SubjectCode = 0;
    CString ExamDate;
    CString DisplayText1;
    CString DisplayText2;
    CString DisplayText3;

    /// Non-zero when a row of the commission exists for the decision or for its appeal; 0 also
    /// when a query failed, its text added to `error`.
    int HasCCInfo(CDatabase& database, CString* error) const;
};
