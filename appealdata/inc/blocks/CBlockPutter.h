#pragma once

// Blocks on appeal, correction and cancellation records, so that one station at a time changes
// a record.
#include "CGuid.h"
#include "CString.h"
#include "QorACExport.h"
#include "_non_copyable_t.h"

class CQORClient;

class QOR_AC_API CBlockPutter : public _non_copyable_t {
public:
    /// The time text a block carries: local time as "dd.mm.yy HH:MM:SS".
    class QOR_AC_API CTimeGetter : public _non_copyable_t {
    public:
        CTimeGetter() {}
        ~CTimeGetter() override {}
        CString Current() const;
    };

    explicit CBlockPutter(const CString& table) { ClearData(table); }
    ~CBlockPutter() override {}

    CString GetTableID() const { return m_TableID; }

    /// Takes the block on record `id` for the client's session. `state` 1: taken (or already
    /// ours); 2: another open session holds it. 0 with the reason on failure. (QorAC)
    int DoBlock(const CQORClient& client, const CGuid& id, long& state, CString* error = nullptr);
    /// Gives back the session's block on `id`. (QorAC)
    int UndoBlock(const CQORClient& client, const CGuid& id, CString* error = nullptr);
    /// Gives back every block of this table that the session holds. (QorAC)
    int UndoBlocks(const CQORClient& client, CString* error = nullptr);
    /// Keeps the table identifier. (QorAC)
    void ClearData(const CString& table);

private:
    CString m_TableID;
};

class QOR_AC_API CAppealBlocker : public CBlockPutter {
public:
    CAppealBlocker() : CBlockPutter("[ac_Appeals]") {}
};

class QOR_AC_API CCorrectionBlocker : public CBlockPutter {
public:
    CCorrectionBlocker() : CBlockPutter("[ac_Corrections]") {}
};

class QOR_AC_API CCancellationBlocker : public CBlockPutter {
public:
    CCancellationBlocker() : CBlockPutter("[ac_Cancellations]") {}
};
