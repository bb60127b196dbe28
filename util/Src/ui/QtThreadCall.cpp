/*
 * Runs a call on the thread that owns an object: directly when already there, otherwise queued and
 * blocking until the call has finished, so its result can be returned.
 */
#include "QtThreadCall.h"

#include <QMetaObject>
#include <QObject>
#include <QThread>

namespace QorUtilLibrary {

LRESULT CallOnObjectThread(QObject* object, const std::function<LRESULT()>& call) {
    if (QThread::currentThread() == object->thread())
        return call();
    LRESULT result = 0;
    QMetaObject::invokeMethod(
        object, [&] { result = call(); }, Qt::BlockingQueuedConnection);
    return result;
}

}  // namespace QorUtilLibrary
