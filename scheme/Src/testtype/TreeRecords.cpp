/*
 * Passes a record-reading failure up the chain of records. A scheme exception from an inner record
 * gains a context line and is rethrown; any other cause is turned into a new record error.
 */
#include "testtype/TreeRecords.h"

#include "CSchemeException.h"
#include "UtilErrors.h"
#include "element/ElementRecord.h"

namespace QorDat::Internal {

void PassOnWithCause(CException* cause, ULONGLONG position, const CString& travellingLine,
                     const CString& newHead, CString& errorMessage) {
    if (auto* travelling = dynamic_cast<SCHEME::CSchemeException*>(cause)) {
        errorMessage = travelling->GetMessage();
        travelling->AddMessage(travellingLine);
        // The same exception pointer is thrown again, so each outer record can add its own line to
        // it.
        throw travelling;
    }
    errorMessage = newHead + ":\r\n" + UTIL::GetExceptionMessage(cause) + "\r\n";
    ThrowRecordError(cause, position, errorMessage);
}

}  // namespace QorDat::Internal
