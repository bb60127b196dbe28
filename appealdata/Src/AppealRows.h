#pragma once

// What the appeal loaders share: the decision's columns, dates between rows and records, bound
// identifiers and the error text.
#include "CDatabaseParam.h"
#include "CGuid.h"
#include "COleDateTime.h"
#include "CString.h"

namespace QorAC::Internal {

// clang-format off
inline constexpr const char* kDecisionColumns[] = {
    "DecisionID", "REGION", "AppealID", "SheetFK_R", "ExamID",
    "ParticipantFK", "IsDeleted", "DecisionNumber", "DecisionDate", "Responsible",
    "ExpectedTestID",
};
// clang-format on

inline void SetError(CString* error, const CString& text) {
    if (error)
        *error = text;
}

/// A stored time as the record keeps it; NULL reads as zero.
inline COleDateTime ToDate(const DBTimeStamp& t) {
    if (t.year == 0)
        return COleDateTime();
    COleDateTime date;
    date.SetDateTime(t.year, t.month, t.day, t.hour, t.minute, t.second);
    return date;
}

/// "%d.%m.%Y %H:%M:%S", or the date alone; empty for NULL.
inline CString ToText(const DBTimeStamp& t, bool withTime) {
    if (t.year == 0)
        return CString();
    CString text;
    if (withTime)
        text.Format("%02u.%02u.%04d %02u:%02u:%02u", t.day, t.month, t.year, t.hour, t.minute,
                    t.second);
    else
        text.Format("%02u.%02u.%04d", t.day, t.month, t.year);
    return text;
}

/// A date bound as a time stamp; NULL for zero or an invalid one.
inline CDatabaseParam DateParam(const COleDateTime& date) {
    if (date.GetStatus() != COleDateTime::valid || static_cast<double>(date) == 0.0)
        return CDatabaseParam::Null(CDatabaseParam::kTimeStamp);
    DBTimeStamp t;
    t.year = static_cast<short>(date.GetYear());
    t.month = static_cast<unsigned short>(date.GetMonth());
    t.day = static_cast<unsigned short>(date.GetDay());
    t.hour = static_cast<unsigned short>(date.GetHour());
    t.minute = static_cast<unsigned short>(date.GetMinute());
    t.second = static_cast<unsigned short>(date.GetSecond());
    return CDatabaseParam(t);
}

/// A GUID bound as its text; NULL for the empty GUID.
inline CDatabaseParam GuidParam(const CGuid& id) {
    return id.IsNull() ? CDatabaseParam::Null() : CDatabaseParam(id.AsText());
}

}  // namespace QorAC::Internal
