#pragma once

// Qt's own file dialog writes sizes and dates in the machine's locale (an English or C one shows
// "753 bytes" and "14 Dec 2026"), has no Russian name for a folder, and sizes its columns for short
// English texts. The station speaks Russian whatever the machine's locale.
#include <QObject>

class QFileDialog;

/// While it lives, every file dialog the program shows gives sizes, dates and type names in
/// Russian, in columns as wide as what they show.
class FileDialogLanguage : public QObject {
public:
    FileDialogLanguage();
    ~FileDialogLanguage() override;
    FileDialogLanguage(const FileDialogLanguage&) = delete;
    FileDialogLanguage& operator=(const FileDialogLanguage&) = delete;

    /// Gives `dialog` the Russian texts and the fitting columns; once is enough.
    static void Apply(QFileDialog& dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
