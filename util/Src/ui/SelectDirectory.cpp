// The folder picker of the folder functions: the one part of them that needs a window.
#include <QApplication>
#include <QFileDialog>

#include "DIRFN.h"
#include "Notifier.h"
#include "QtText.h"

using QorUtil::Internal::FromQt;
using QorUtil::Internal::ToQt;

// Keeps asking until an existing directory is chosen or the user gives up; path already holds the
// chosen text when the answer is No.
bool DIRFN::SelectDirectory(CString& path, const char* title, bool include_files) {
    // Without a widget application no dialog can be shown, so the function returns false at once.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    for (;;) {
        QFileDialog::Options options;
        if (!include_files)
            options |= QFileDialog::ShowDirsOnly;
        const QString chosen = QFileDialog::getExistingDirectory(
            nullptr, ToQt(CString(title)), path.IsEmpty() ? QString() : ToQt(path), options);
        if (chosen.isEmpty())
            return false;
        path = FromQt(chosen);
        if (IsDirectoryExist(path))
            return true;
        if (AfxMessageBox("Не выбрана директория. \r\nПовторить?", MB_YESNO) != IDYES)
            return false;
    }
}
