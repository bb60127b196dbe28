/*
 * Appends timestamped text lines to plain files. The remaining UTIL logging calls have empty
 * bodies that return 0.
 */
#include "UtilLog.h"

#include "CException.h"
#include "CStdioFile.h"
#include "CTime.h"

namespace UTIL {

namespace {

// Any CException from opening or writing is deleted and the line is lost, so callers never see a
// failure.
void AppendLine(const CString& path, UINT createFlags, const CString& line) {
    try {
        CStdioFile file(path, createFlags | CFile::modeWrite | CFile::typeText);
        file.SeekToEnd();
        file.WriteString(line);
        file.Close();
    } catch (CException* e) {
        e->Delete();
    }
}

}  // namespace

void StoreLogString(CString path, CString text) {
    AppendLine(path, CFile::modeCreate | CFile::modeNoTruncate,
               CTime::GetCurrentTime().Format("%d-%m-%Y %H:%M:%S") + "  " + text + "\n");
}

void TextToLog(CString text, CString path) {
    // Opening without modeCreate means this appends only to a file that already exists. Its
    // arguments come as text then path, the reverse of StoreLogString.
    AppendLine(path, 0, CTime::GetCurrentTime().Format("%X %x: ") + text + "\n");
}

int InitializeLogger(CString, CString, short) {
    return 0;
}
int LogAdd(long, CString, CString, long, CString) {
    return 0;
}
int LogDebug(CString, CString, long, CString) {
    return 0;
}
int LogError(CString, CString, long, CString) {
    return 0;
}
int LogTrace(CString, CString, long, CString) {
    return 0;
}

}  // namespace UTIL
