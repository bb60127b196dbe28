// Blockers and loggers: their table identifiers and time texts.
#include "CBlockPutter.h"
#include "CLogPutter.h"
#include "CTime.h"

namespace {

// Day, month and two-digit year, then the time of day; shared by block times and log prefixes so
// both read alike.
constexpr char TimeFormat[] = "%d.%m.%y %H:%M:%S";

}  // namespace

CString CBlockPutter::CTimeGetter::Current() const {
    return CTime::GetCurrentTime().Format(TimeFormat);
}

void CBlockPutter::ClearData(const CString& table) {
    m_TableID = table;
}

CString CLogPutter::CMessageGetter::Format(const CString& message) const {
    // Prefixes the current local time and a colon, so a message M reads as that time, then ": M".
    return CTime::GetCurrentTime().Format(TimeFormat) + CString(": ") + message;
}

void CLogPutter::ClearData(const CString& table) {
    m_TableID = table;
}
