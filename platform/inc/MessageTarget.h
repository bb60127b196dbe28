#pragma once

// What a window handle was to library code: something that takes numbered messages. The progress
// window (3400-3403), the error viewer (7001) and the network client's notifications reach their
// windows through it; the GUI binds it to Qt events, tests record the calls.
#include "QorPlatformExport.h"
#include "WinTypes.h"

namespace Platform {

class QOR_PLATFORM_API IMessageTarget {
public:
    virtual ~IMessageTarget();
    /// Queues the message and returns at once; false when the target cannot take it.
    virtual bool Post(UINT message, WPARAM wParam, LPARAM lParam) = 0;
    /// Delivers the message and waits for the answer (on the target's own thread).
    virtual LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

}  // namespace Platform

typedef Platform::IMessageTarget* HWND;

/// The framework's calls on a window handle; a null target takes nothing.
inline BOOL PostMessage(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
    return target && target->Post(message, wParam, lParam) ? TRUE : FALSE;
}
inline LRESULT SendMessage(HWND target, UINT message, WPARAM wParam, LPARAM lParam) {
    return target ? target->Send(message, wParam, lParam) : 0;
}
