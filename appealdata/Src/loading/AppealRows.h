#pragma once

// What the appeal loaders share: the decision's columns, dates between rows and records, bound
// identifiers and the error text.
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "CData.h"
#include "CDatabaseParam.h"
#include "CGuid.h"
#include "COleDateTime.h"
#include "CString.h"
#include "RecordLoading.h"
#include "_smart_ptr_t.h"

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

/// A content block holding a copy of `size` bytes; empty when memory runs out.
inline _smart_ptr_t<CData> MakeData(const void* data, size_t size) {
    _smart_ptr_t<CData> block(new CData());
    if (size != 0) {
        block->m_hData = CLongBinary::AllocBlock(size);
        if (!block->m_hData)
            return _smart_ptr_t<CData>();
        std::memcpy(block->m_hData, data, size);
        block->m_dwDataLength = size;
    }
    return block;
}

/// An appendix's content bound as bytes; NULL when there is none.
inline CDatabaseParam ContentParam(const _smart_ptr_t<CData>& data) {
    return data && data->m_hData ? CDatabaseParam::Binary(data->m_hData, data->DataLength())
                                 : CDatabaseParam::Null(CDatabaseParam::kBinary);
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

/// The records of several appeals read with one statement: `sql` selects the appeal's key first
/// and has one `?` marker, bound to the appeals' keys as a uuid[]. Each row goes to
/// `row(record, rs, column)` with the record of its appeal and the offset after the key, so an
/// appeal's rows keep the statement's order. Nothing is run for no records.
template <class Record, class Row>
int ForEachAppealRow(CDatabase& database, const CString& sql,
                     const std::vector<std::pair<CGuid, Record*>>& records, Row row,
                     CString* error) {
    if (records.empty())
        return 1;
    std::map<CString, Record*> byKey;
    std::vector<CString> keys;
    for (const auto& [id, record] : records) {
        CString key = id.AsText();
        QorUseLoad::UpperGuid(key);
        if (byKey.emplace(key, record).second)
            keys.push_back(key);
    }
    return QorUseLoad::ForEachRow(
        database, sql, {QorUseLoad::ArrayParam(keys)},
        [&](CRecordset& rs) {
            long column = 0;
            const auto found = byKey.find(QorUseLoad::CRowReader(rs, column).Guid());
            return found == byKey.end() || row(*found->second, rs, column);
        },
        error);
}

}  // namespace QorAC::Internal
