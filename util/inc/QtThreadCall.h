#pragma once

// A window handle answers a sent message on the window's own thread, as the system's windows
// did; the Qt windows that stand for handles share this way of getting there.
#include <functional>

#include "QorUtilExport.h"
#include "WinTypes.h"

class QObject;

namespace QorUtilLibrary {

/// Runs `call` on the thread `object` lives in and returns its answer: at once on that thread,
/// otherwise queued there while the caller waits (that thread must keep its event loop running).
QOR_UTIL_API LRESULT CallOnObjectThread(QObject* object, const std::function<LRESULT()>& call);

}  // namespace QorUtilLibrary
