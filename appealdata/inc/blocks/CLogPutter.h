#pragma once

// Change loggers of appeal and correction records: the table whose log they write and the
// time-stamped lines.
#include "CString.h"
#include "QorACExport.h"
#include "_non_copyable_t.h"

class QOR_AC_API CLogPutter : public _non_copyable_t {
public:
    /// A log line: local time as "dd.mm.yy HH:MM:SS: " and the message.
    class QOR_AC_API CMessageGetter : public _non_copyable_t {
    public:
        CMessageGetter() {}
        ~CMessageGetter() override {}
        CString Format(const CString& message) const;
    };

    explicit CLogPutter(const CString& table) { ClearData(table); }
    ~CLogPutter() override {}

    CString GetTableID() const { return m_TableID; }

    /// Keeps the table identifier. (QorAC)
    void ClearData(const CString& table);

private:
    CString m_TableID;
};

class QOR_AC_API CAppealLogger : public CLogPutter {
public:
    CAppealLogger() : CLogPutter("[ac_Appeals]") {}
};

class QOR_AC_API CCorrectionLogger : public CLogPutter {
public:
    CCorrectionLogger() : CLogPutter("[ac_Corrections]") {}
};
