#include "FileDialogLanguage.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMimeDatabase>
#include <QMimeType>
#include <QScreen>
#include <QTimer>
#include <QTreeView>
#include <algorithm>

namespace {

/// The file system model's columns.
enum Column { Name, Size, Type, Modified };

/// The type names of the dialog's file list. Qt's own names of a drive and a folder have no Russian
/// catalogue entry, and Qt names a file's type after its contents: a package read "Неизвестно"
/// (unknown), an empty one "Пустой документ" and one whose bytes look like text "Текстовый
/// документ", and the list sorted by type put packages out of name order. A type goes by the
/// name's extension; one of no known type by the extension itself, as Qt's Russian catalogue
/// words it.
class RussianFileTypes : public QFileIconProvider {
public:
    // The file list asks from a thread of its own.
    QString type(const QFileInfo& info) const override {
        if (info.isRoot())
            return QStringLiteral(u"Диск");
        if (info.isDir())
            return QStringLiteral(u"Папка");
        const QMimeType type = QMimeDatabase().mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        if (!type.isDefault() && !type.comment().isEmpty())
            return type.comment();
        const QString suffix = info.suffix();
        return suffix.isEmpty() ? QStringLiteral(u"Файл") : QStringLiteral(u"Файл ") + suffix;
    }
};

/// Keeps a dialog's type names while it lives: made after the dialog's file list, it goes after it.
class FileTypesHolder : public QObject {
public:
    using QObject::QObject;
    RussianFileTypes types;
};

/// The dialog's file list as it stands, with the Russian texts in place of the machine's.
class RussianFileModel : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == Name)
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        const QFileInfo info = files->fileInfo(source);
        switch (index.column()) {
            case Size:
                return info.isDir() ? QIdentityProxyModel::data(index, role)
                                    : SizeText(info.size());
            case Modified:
                return m_russian.toString(files->lastModified(source), QLocale::ShortFormat);
            default:
                return QIdentityProxyModel::data(index, role);
        }
    }

private:
    // Qt's Russian unit for a count of bytes is "байты" whatever the count; "байт" reads right
    // after any number.
    QString SizeText(qint64 bytes) const {
        if (bytes < 1024)
            return m_russian.toString(bytes) + QStringLiteral(u" байт");
        return m_russian.formattedDataSize(bytes, 2, QLocale::DataSizeTraditionalFormat);
    }

    const QLocale m_russian{QLocale::Russian, QLocale::Russia};
};

/// Grows `dialog`, about its middle and within its screen, until its file list shows each column
/// whole.
void Widen(QFileDialog& dialog, QTreeView& details) {
    const QAbstractItemView& view = details;
    const QHeaderView& header = *details.header();
    int wanted = 0;
    for (int column = 0; column < header.count(); ++column)
        if (!header.isSectionHidden(column))
            wanted += std::max(view.sizeHintForColumn(column), header.sectionSizeHint(column));
    const int missing = wanted - details.viewport()->width();
    if (missing <= 0)
        return;
    QRect frame = dialog.frameGeometry();
    frame.adjust(-missing / 2, 0, missing - missing / 2, 0);
    if (const QScreen* screen = dialog.screen()) {
        const QRect room = screen->availableGeometry();
        frame.setWidth(std::min(frame.width(), room.width()));
        frame.moveLeft(std::clamp(frame.left(), room.left(), room.right() + 1 - frame.width()));
    }
    const int decoration = dialog.frameGeometry().width() - dialog.width();
    if (frame.width() <= dialog.frameGeometry().width())
        return;
    dialog.move(frame.topLeft());
    dialog.resize(frame.width() - decoration, dialog.height());
}

}  // namespace

FileDialogLanguage::FileDialogLanguage() {
    QCoreApplication::instance()->installEventFilter(this);
}

FileDialogLanguage::~FileDialogLanguage() = default;

void FileDialogLanguage::Apply(QFileDialog& dialog) {
    if (dynamic_cast<RussianFileModel*>(dialog.proxyModel()))
        return;
    dialog.setIconProvider(&(new FileTypesHolder(&dialog))->types);
    // The dialog takes the model over.
    dialog.setProxyModel(new RussianFileModel(&dialog));
    auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!details)
        return;
    // Qt sizes the columns after "128.88 GB", "mp3Folder" and "10/29/81 02:02PM", however wide
    // the dialog: the Russian texts and the longer type names were cut. Each column is as wide as
    // what it shows, and the name takes the rest of the dialog's width.
    QHeaderView* header = details->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(Name, QHeaderView::Stretch);
    for (const int column : {Size, Type, Modified})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // Package names differ in their middle, where Qt elides a name too long for its column: a
    // folder read grows the dialog to show its longest name.
    if (auto* files = dialog.findChild<QFileSystemModel*>())
        QObject::connect(files, &QFileSystemModel::directoryLoaded, &dialog, [&dialog, details] {
            QTimer::singleShot(0, details, [&dialog, details] { Widen(dialog, *details); });
        });
}

bool FileDialogLanguage::eventFilter(QObject* watched, QEvent* event) {
    // The file chooser makes and sets up the dialogs; shown, each is ready to be dressed.
    if (event->type() == QEvent::Show)
        if (auto* dialog = qobject_cast<QFileDialog*>(watched))
            Apply(*dialog);
    return QObject::eventFilter(watched, event);
}
