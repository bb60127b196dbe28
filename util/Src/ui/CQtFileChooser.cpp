/*
 * Shows Qt's own (non-native) file dialog to open one file or many, save a file or pick a folder,
 * set up from a FileChoice. NameFilters turns the pipe-separated filter into Qt name filters, Run
 * builds and runs the dialog, and each public method picks a mode and, through First, keeps only
 * the first path where one is expected. An empty result means the dialog was cancelled or could
 * not be shown.
 */
#include "CQtFileChooser.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

#include "DiskPath.h"
#include "QtText.h"

namespace QorUtilLibrary {

namespace {

using QorUtil::Internal::FromQt;
using QorUtil::Internal::ToQt;

/// "Description (*.a)|*.a;*.b|..." as Qt's name filters "Description (*.a *.b)".
QStringList NameFilters(const CString& filter) {
    const QStringList parts = ToQt(filter).split(QLatin1Char('|'));
    QStringList filters;
    // Entries come in description/pattern pairs. A trailing description without patterns is
    // ignored, and an empty description ends the list.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString description = parts[i].trimmed();
        if (description.isEmpty())
            break;
        // The description usually repeats its patterns; Qt reads them from the last brackets.
        if (description.endsWith(QLatin1Char(')'))) {
            const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            // With open > 0, a description that is only brackets is kept: "Text
            // (*.txt)|*.txt;*.log" gives "Text (*.txt *.log)".
            if (open > 0)
                description = description.left(open).trimmed();
        }
        const QString patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts).join(' ');
        filters << description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

/// The chosen paths, none on Cancel or without an application to show the dialog in.
std::vector<CString> Run(const FileChoice& choice, QFileDialog::FileMode mode,
                         QFileDialog::AcceptMode accept) {
    // Widgets need a QApplication; a core-only or absent application gets no dialog.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return {};
    QFileDialog dialog(QApplication::activeWindow(), ToQt(choice.title));
    dialog.setObjectName(QStringLiteral("fileChooser"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setFileMode(mode);
    dialog.setAcceptMode(accept);
    if (mode == QFileDialog::Directory)
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
    const QStringList filters = NameFilters(choice.filter);
    if (!filters.isEmpty())
        dialog.setNameFilters(filters);
    if (!choice.defaultExtension.IsEmpty())
        dialog.setDefaultSuffix(ToQt(choice.defaultExtension));
    if (!choice.folder.IsEmpty())
        dialog.setDirectory(
            QString::fromStdString(QorUtil::Internal::DiskPath(choice.folder).string()));
    if (!choice.fileName.IsEmpty())
        dialog.selectFile(ToQt(choice.fileName));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    std::vector<CString> paths;
    for (const QString& path : dialog.selectedFiles())
        paths.push_back(FromQt(path));
    return paths;
}

CString First(const std::vector<CString>& paths) {
    return paths.empty() ? CString() : paths.front();
}

}  // namespace

CString CQtFileChooser::OpenFile(const FileChoice& choice) {
    return First(Run(choice, QFileDialog::ExistingFile, QFileDialog::AcceptOpen));
}

std::vector<CString> CQtFileChooser::OpenFiles(const FileChoice& choice) {
    return Run(choice, QFileDialog::ExistingFiles, QFileDialog::AcceptOpen);
}

CString CQtFileChooser::SaveFile(const FileChoice& choice) {
    return First(Run(choice, QFileDialog::AnyFile, QFileDialog::AcceptSave));
}

CString CQtFileChooser::Folder(const FileChoice& choice) {
    return First(Run(choice, QFileDialog::Directory, QFileDialog::AcceptOpen));
}

}  // namespace QorUtilLibrary
