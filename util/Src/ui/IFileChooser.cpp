/*
 * Holds one process-wide, replaceable file chooser: SetFileChooser swaps it atomically and returns
 * the previous one, and GetFileChooser falls back to a built-in Qt chooser while none is
 * installed.
 */
#include "IFileChooser.h"

#include <atomic>

#include "CQtFileChooser.h"

namespace QorUtilLibrary {

namespace {

std::atomic<IFileChooser*> g_chooser{nullptr};

}  // namespace

IFileChooser::~IFileChooser() = default;

IFileChooser* SetFileChooser(IFileChooser* chooser) {
    return g_chooser.exchange(chooser);
}

IFileChooser& GetFileChooser() {
    static CQtFileChooser qtChooser;
    IFileChooser* installed = g_chooser.load();
    return installed ? *installed : qtChooser;
}

}  // namespace QorUtilLibrary
