/*
 * Gives QorTrace's dump methods empty bodies that ignore their arguments.
 */
#include "QorTrace.h"

namespace Console {

void QorTrace::DumpString(CString&, int, unsigned long) {}

void QorTrace::DumpBytes(const void*, unsigned long, int) {}

}  // namespace Console
