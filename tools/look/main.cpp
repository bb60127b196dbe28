// qor-look: opens an exported dialog of the appeal library on the fixture database, to look at
// it (tools/look/README.md).
//
//   qor-look --list
//   qor-look [--window-type N] [--shot FILE.png] CLASS
//   qor-look [--window-type N] [--shots FOLDER] --all
//
// One dialog runs with the Qt message boxes and file dialogs; with --shot it is grabbed into the
// file as soon as it shows and closed. --all opens every registered dialog in turn and closes
// it, answering boxes with their default button and file dialogs with Cancel, and starting no
// program for a file it would open; it fails when a dialog cannot be made, does not show, or
// shows an error box. Exit status 77: no test server.
#include <QApplication>
#include <QPushButton>
#include <QDir>
#include <QMessageBox>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "CDialog.h"
#include "CQtFileChooser.h"
#include "CQtLanguage.h"
#include "CQtNotifier.h"
#include "CodePage.h"
#include "Look.h"
#include "RecordingFileChooser.h"
#include "RecordingFileOpener.h"
#include "RecordingNotifier.h"

namespace {

constexpr int kNoServer = 77;

std::string Utf8(const CString& text) {
    return CodePage::Cp1251ToUtf8(text.str());
}

int Usage() {
    std::fprintf(stderr,
                 "usage: qor-look --list\n"
                 "       qor-look [--window-type N] [--shot FILE.png] CLASS\n"
                 "       qor-look [--window-type N] [--shots FOLDER] --all\n");
    return 2;
}

/// Runs `dialog` modally. With `close` set, grabs it into `shot` (when given) once it is the
/// active modal window and closes it: through its own Cancel first, then by force if that did
/// not end it. A message box that comes first is grabbed beside the shot ("FILE.box1.png"), its
/// text written to stderr, and answered with its default button, so a run under Xvfb never
/// waits for a hand. False when the dialog never showed.
bool Run(QDialog& dialog, bool close, const QString& shot) {
    bool shown = false;
    int tries = 0, boxes = 0;
    QTimer poll;
    if (close) {
        poll.setInterval(20);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                std::fprintf(stderr, "qor-look: box \"%s\"\n", box->text().toUtf8().constData());
                const QString stem = shot.endsWith(".png") ? shot.chopped(4) : shot;
                const QString file = stem + QString(".box%1.png").arg(++boxes);
                if (!shot.isEmpty())
                    box->grab().save(file);
                if (QPushButton* answer = box->defaultButton())
                    answer->click();
                else
                    box->reject();
                return;
            }
            if (QApplication::activeModalWidget() != &dialog || !dialog.isVisible())
                return;
            if (!shown) {
                shown = true;
                if (!shot.isEmpty() && !dialog.grab().save(shot))
                    std::fprintf(stderr, "qor-look: cannot write %s\n", shot.toUtf8().constData());
            }
            if (tries++ == 0)
                dialog.reject();
            else
                dialog.done(IDCANCEL);
        });
        poll.start();
    }
    if (auto* kit = dynamic_cast<CDialog*>(&dialog)) {
        const INT_PTR result = kit->DoModal();
        if (result == -1)
            std::fprintf(stderr, "qor-look: DoModal gave -1 (not created)\n");
    } else {
        dialog.exec();
    }
    return shown || !close;
}

/// Makes and runs one dialog; false when it failed.
bool OpenDialog(const std::string& name, Look::Context& context, bool close, const QString& shot) {
    const auto found = Look::Dialogs().find(name);
    if (found == Look::Dialogs().end()) {
        std::fprintf(stderr, "qor-look: %s is not registered (qor-look --list)\n", name.c_str());
        return false;
    }
    std::unique_ptr<QDialog> dialog = found->second(context);
    if (!dialog) {
        std::fprintf(stderr, "qor-look: %s could not be made\n", name.c_str());
        return false;
    }
    if (!Run(*dialog, close, shot)) {
        std::fprintf(stderr, "qor-look: %s did not show\n", name.c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    long windowType = 1;
    QString shot, shots;
    bool all = false, list = false;
    std::string name;
    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(arg, "--list"))
            list = true;
        else if (!std::strcmp(arg, "--all"))
            all = true;
        else if (!std::strcmp(arg, "--window-type") && hasValue)
            windowType = std::atol(argv[++i]);
        else if (!std::strcmp(arg, "--shot") && hasValue)
            shot = QString::fromLocal8Bit(argv[++i]);
        else if (!std::strcmp(arg, "--shots") && hasValue)
            shots = QString::fromLocal8Bit(argv[++i]);
        else if (arg[0] != '-' && name.empty())
            name = arg;
        else
            return Usage();
    }
    if (list) {
        for (const auto& [dialog, factory] : Look::Dialogs())
            std::printf("%s\n", dialog.c_str());
        return 0;
    }
    if (all == !name.empty())
        return Usage();

    // Applying a settings page writes the registry store: a private one, unless given.
    QTemporaryDir registry;
    if (!std::getenv("QOR_REGISTRY_DIR"))
        qputenv("QOR_REGISTRY_DIR", registry.path().toLocal8Bit());

    QApplication app(argc, argv);
    const QorUtilLibrary::CQtLanguage language;
    Look::Context context(windowType);
    CString error;
    if (!context.Open(&error)) {
        std::fprintf(stderr, "qor-look: %s\n", Utf8(error).c_str());
        return DbTest::ConnectString() || std::getenv("CI") ? 1 : kNoServer;
    }

    if (!all) {
        QorUtilLibrary::CQtNotifier notifier;
        QorUtilLibrary::CQtFileChooser files;
        QorUtilLibrary::IFileChooser* previous = QorUtilLibrary::SetFileChooser(&files);
        const bool ok = OpenDialog(name, context, !shot.isEmpty(), shot);
        QorUtilLibrary::SetFileChooser(previous);
        return ok ? 0 : 1;
    }

    int failed = 0;
    for (const auto& [dialog, factory] : Look::Dialogs()) {
        Platform::RecordingNotifier boxes;
        QorTest::RecordingFileChooser files;
        QorTest::RecordingFileOpener opener;
        const QString file = shots.isEmpty()
                                 ? QString()
                                 : QDir(shots).filePath(QString::fromStdString(dialog) + ".png");
        bool ok = OpenDialog(dialog, context, true, file);
        for (const auto& box : boxes.Boxes()) {
            std::fprintf(stderr, "qor-look: %s showed \"%s\"\n", dialog.c_str(),
                         Utf8(box.text).c_str());
            ok = ok && (box.type & MB_ICONMASK) != MB_ICONERROR;
        }
        std::printf("%s %s\n", ok ? "opened" : "FAILED", dialog.c_str());
        failed += ok ? 0 : 1;
    }
    return failed ? 1 : 0;
}
