#include <gtest/gtest.h>

#include <QAbstractProxyModel>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>

#include "CChildFrame.h"
#include "CFileDlg.h"
#include "CListDlg.h"
#include "CImageData.h"
#include "CMainFrame.h"
#include "CQuillet.h"
#include "CRule.h"
#include "CRuleArray.h"
#include "CScheme.h"
#include "CSheet.h"
#include "CSheetArray.h"
#include "Profile.h"
#include "RecordingNotifier.h"
#include "StationFixture.h"
#include "StationResources.h"

namespace StartupTest {
namespace {

// Records, with each box, whether the main window stood visible under it.
struct FrameNotifier : Platform::RecordingNotifier {
    int MessageBox(const CString& text, const CString& caption, UINT type) override {
        CQuillet* app = CQuillet::Instance();
        overVisibleFrame.push_back(app && app->GetMainFrame() && app->GetMainFrame()->isVisible());
        return RecordingNotifier::MessageBox(text, caption, type);
    }
    std::vector<bool> overVisibleFrame;
};

enum class Install { Everything, NoRegistryValues, NoSchemeFile, BrokenRule };

struct StartupCase {
    const char* name;
    /// The options of settings.xml after the registry key; null: no registry key at all.
    const char* options;
    Install install;
    BOOL ready;
    int disableNew, interview;
    short checkVersion;
    /// The start of each box shown, in order.
    std::vector<const char*> boxes;
};

constexpr char Key[] = "QorStationStartupTest";

// clang-format off
const StartupCase kStartups[] = {
    {"Plain", "", Install::Everything, TRUE, 0, 0, 0, {}},
    {"DisableNewOne", "<qz_disable_new>1</qz_disable_new>", Install::Everything, TRUE, 1, 0, 0, {}},
    {"DisableNewTrue", "<qz_disable_new>true</qz_disable_new>", Install::Everything, TRUE, 0, 0, 0, {}},
    {"DisableNewZeroOne", "<qz_disable_new>01</qz_disable_new>", Install::Everything, TRUE, 0, 0, 0, {}},
    {"Interview", "<qz_interview>1</qz_interview>", Install::Everything, TRUE, 0, 1, 0, {}},
    {"CheckVersionThree", "<qz_check_version>3</qz_check_version>", Install::Everything, TRUE, 0, 0, 3, {}},
    {"CheckVersionText", "<qz_check_version>abc</qz_check_version>", Install::Everything, TRUE, 0, 0, 0, {}},
    // Without the registry key the options are not read, and start-up goes on to the scheme.
    {"NoRegistryKey", nullptr, Install::Everything, FALSE, 0, 0, 0,
     {"В файле настроек", "Внимание! Настройки проекта не прочитаны!\nCQuillet::nInitInstance()",
      "Ошибка получения данных из реестра."}},
    {"NoRegistryValues", "<qz_disable_new>1</qz_disable_new>", Install::NoRegistryValues, FALSE, 1, 0, 0,
     {"Ошибка получения данных из реестра."}},
    {"NoSchemeFile", "", Install::NoSchemeFile, FALSE, 0, 0, 0, {"Ошибка загрузки данных."}},
    {"BrokenRule", "", Install::BrokenRule, FALSE, 0, 0, 0, {"Ошибка инициализации схемы данных."}},
};
// clang-format on

void PrintTo(const StartupCase& c, std::ostream* out) {
    *out << c.name;
}

class StartupTest : public ::testing::TestWithParam<StartupCase> {
protected:
    QorTest::TempDir dir;
    QorTest::RegistryDirGuard registry{QorTest::StationRegistryFolder(dir)};
};

void WriteSettings(const QorTest::TempDir& dir, const char* options) {
    std::string text = "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<options>";
    if (options)
        text += std::string("<registry_key>") + Key + "</registry_key>" + options;
    dir.Write("settings.xml", text + "<version>1</version></options>\r\n");
}

// A scheme whose rule does not compile: the file loads, its pointers cannot be set up.
void InstallBrokenScheme(const QorTest::TempDir& dir) {
    StationTest::InstallScheme(dir, Key);
    SCHEME::CScheme scheme;
    QorTest::Demo::BuildScheme(scheme);
    scheme.GetRules()->Get(0)->SetRuleText("return (;");
    ASSERT_TRUE(scheme.SaveFile(dir.Text("demo.scheme"), nullptr));
}

TEST_P(StartupTest, StartsInOrder) {
    const StartupCase& c = GetParam();
    QorTest::App();
    WriteSettings(dir, c.options);
    if (QorTest::RanInRelocatedCopy(dir.Path(), {"libQorDat.so"}))
        return;
    if (c.install == Install::BrokenRule)
        InstallBrokenScheme(dir);
    else if (c.install == Install::NoSchemeFile)
        QorTest::Demo::WriteStationRegistry(Key, dir.Text(), "demo.scheme");
    else if (c.install == Install::Everything)
        StationTest::InstallScheme(dir, Key);
    QorTest::EnvGuard data("XDG_DATA_HOME", dir.File("data"));

    FrameNotifier boxes;
    CQuillet quillet;
    EXPECT_EQ(quillet.InitInstance(), c.ready);
    EXPECT_EQ(quillet.IsDisableNew(), c.disableNew);
    EXPECT_EQ(quillet.IsInterview(), c.interview);
    EXPECT_EQ(quillet.GetCheckVersion(), c.checkVersion);
    ASSERT_NE(quillet.GetMainFrame(), nullptr);
    EXPECT_EQ(quillet.GetMainFrame()->GetDisableNew(), c.disableNew);
    EXPECT_EQ(Station::FromQt(quillet.GetMainFrame()->windowTitle()),
              CMainFrame::FrameTitle(c.interview));
    CString shown;
    for (const auto& box : boxes.Boxes())
        shown += box.text + "|";
    ASSERT_EQ(boxes.Boxes().size(), c.boxes.size()) << shown.GetString();
    for (size_t i = 0; i < c.boxes.size(); ++i)
        EXPECT_EQ(boxes.Boxes()[i].text.Left(CString(c.boxes[i]).GetLength()), c.boxes[i]);
    // The scheme's errors stand over the main window, shown before the scheme loads.
    if (!c.ready) {
        EXPECT_TRUE(boxes.overVisibleFrame.back());
        EXPECT_EQ(boxes.Boxes().back().type & MB_ICONMASK, UINT(MB_ICONSTOP));
    }
    ASSERT_NE(quillet.GetMainFrame(), nullptr);
    EXPECT_TRUE(quillet.GetMainFrame()->isVisible());
    EXPECT_EQ(CString(quillet.GetLoggerConfig().sub_path), "2026.02\\Quillet.14.2.140.01");
    EXPECT_TRUE(
        std::filesystem::is_directory(dir.File("data/Norvell/2026.02/Quillet.14.2.140.01")));
    if (c.ready) {
        EXPECT_EQ(quillet.GetSchemes().GetDepartmentCode(), QorTest::Demo::DepartmentCode);
    }
}

INSTANTIATE_TEST_SUITE_P(Station, StartupTest, ::testing::ValuesIn(kStartups),
                         [](const auto& info) { return std::string(info.param.name); });

// Runs `answer` on the next modal dialog of type T once it is up.
template <class T>
void AnswerModal(std::function<void(T&)> answer) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer] {
        if (auto* dialog = dynamic_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            answer(*dialog);
        }
    });
    timer->start();
}

// The station on the demo scheme in a private folder and registry store.
class StationCommands : public ::testing::Test {
protected:
    /// False where this run only ran the test in a relocated copy.
    bool Install() {
        WriteSettings(dir, "");
        if (QorTest::RanInRelocatedCopy(dir.Path(), {"libQorDat.so"}))
            return false;
        StationTest::InstallScheme(dir, Key);
        data.emplace("XDG_DATA_HOME", dir.File("data"));
        return true;
    }

    /// Install() and the station started on it; false where the test must return.
    bool Start() {
        if (!Install())
            return false;
        quillet.emplace();
        EXPECT_TRUE(quillet->InitInstance());
        return quillet->GetMainFrame() && !HasFailure();
    }
    /// New through its command, the create dialog answered as an operator keying Russian.
    void NewPackage() {
        AnswerModal<CCreateDlg>([](CCreateDlg& dialog) {
            StationTest::FillRussian(dialog);
            dialog.OnOK();
        });
        quillet->GetMainFrame()->OnCommand(StationResources::ID_FILE_NEW);
    }

    QApplication& app = QorTest::App();
    QorTest::TempDir dir;
    QorTest::RegistryDirGuard registry{QorTest::StationRegistryFolder(dir)};
    std::optional<QorTest::EnvGuard> data;
    Platform::RecordingNotifier boxes;
    std::optional<CQuillet> quillet;
};

TEST_F(StationCommands, OpenTakesTypedPackageNamesCancelKeepsTheDocumentAndRecentFilesOpen) {
    QorTest::RecordingFileChooser chooser;
    if (!Start())
        return;
    CMainFrame& frame = *quillet->GetMainFrame();

    NewPackage();
    CQuilletDoc* created = CQuilletDoc::GetCurrent();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(frame.GetMenuId(), 129u);
    const CString title = created->GetTitle();
    for (const char* extension : {".b2p", ".csv", ".xml"}) {
        chooser.Answer(dir.Text(title + extension));
        frame.OnCommand(StationResources::ID_FILE_SAVE_AS);
    }
    ASSERT_EQ(CQuilletDoc::GetCurrent(), created);

    // Cancel in the open dialog leaves the open document as it is.
    chooser.Cancel();
    frame.OnCommand(StationResources::ID_FILE_OPEN);
    EXPECT_EQ(CQuilletDoc::GetCurrent(), created);
    EXPECT_EQ(chooser.Requests().back().choice.filter, "B2P файлы (*.b2p)|*.b2p|");
    EXPECT_EQ(chooser.Requests().back().choice.folder, dir.Text()) << "the document's folder";

    // The filter offers B2P files; a typed CSV or XML name opens as well.
    for (const char* extension : {".csv", ".xml", ".b2p"}) {
        SCOPED_TRACE(extension);
        chooser.Answer(dir.Text(title + extension));
        frame.OnCommand(StationResources::ID_FILE_OPEN);
        CQuilletDoc* opened = CQuilletDoc::GetCurrent();
        ASSERT_NE(opened, nullptr);
        EXPECT_EQ(opened->GetPathName(), dir.Text(title + extension));
        EXPECT_EQ(opened->GetPackage().Size(), 1u);
        EXPECT_EQ(frame.GetFormList()->GetRowCount(), 1);
    }
    EXPECT_EQ(boxes.Boxes().size(), 0u);

    // Closed, the document leaves the menu without editing; its file opens again from the
    // recent-file list.
    frame.OnCommand(StationResources::ID_FILE_CLOSE);
    EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
    EXPECT_EQ(frame.GetMenuId(), 128u);
    ASSERT_FALSE(quillet->GetRecentFiles().Paths().empty());
    EXPECT_EQ(quillet->GetRecentFiles().Paths().front(), dir.Text(title + ".b2p"));
    frame.UpdateCommandUI();
    frame.OnCommand(StationResources::ID_FILE_MRU_FILE1);
    ASSERT_NE(CQuilletDoc::GetCurrent(), nullptr);
    EXPECT_EQ(CQuilletDoc::GetCurrent()->GetPathName(), dir.Text(title + ".b2p"));
    frame.OnCommand(StationResources::ID_FILE_CLOSE);
}

// The form window is maximised and its own title hidden, and the caption stayed the frame title:
// nothing but the recent-file list told which package was being keyed. While a package is open
// the caption names it after the frame title.
TEST_F(StationCommands, MainWindowNeverNamedTheOpenPackage) {
    QorTest::RecordingFileChooser chooser;
    if (!Start())
        return;
    CMainFrame& frame = *quillet->GetMainFrame();
    const CString plain = CMainFrame::FrameTitle(0);
    const auto caption = [&] { return Station::FromQt(frame.windowTitle()); };
    const auto naming = [&](const CString& title) { return plain + " - [" + title + "]"; };
    EXPECT_EQ(caption(), plain);

    NewPackage();
    ASSERT_NE(CQuilletDoc::GetCurrent(), nullptr);
    const CString title = CQuilletDoc::GetCurrent()->GetTitle();
    ASSERT_FALSE(title.IsEmpty());
    EXPECT_EQ(caption(), naming(title)) << "a new package";

    // Saved under its own name, then as another package of another auditorium.
    CString other = title;
    ASSERT_EQ(other.Replace("-0007-", "-0008-"), 1) << title.GetString();
    chooser.Answer(dir.Text(title + ".b2p"));
    frame.OnCommand(StationResources::ID_FILE_SAVE_AS);
    EXPECT_EQ(caption(), naming(title));
    chooser.Answer(dir.Text(other + ".b2p"));
    frame.OnCommand(StationResources::ID_FILE_SAVE_AS);
    EXPECT_EQ(caption(), naming(other)) << "Save As under a new name";

    chooser.Answer(dir.Text(title + ".b2p"));
    frame.OnCommand(StationResources::ID_FILE_OPEN);
    ASSERT_NE(CQuilletDoc::GetCurrent(), nullptr);
    EXPECT_EQ(CQuilletDoc::GetCurrent()->GetPathName(), dir.Text(title + ".b2p"));
    EXPECT_EQ(caption(), naming(title)) << "another package opened";

    frame.OnCommand(StationResources::ID_FILE_CLOSE);
    EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
    EXPECT_EQ(caption(), plain) << "closed";

    // The close box of the form window closes the package the same way.
    frame.OnCommand(StationResources::ID_FILE_MRU_FILE1);
    ASSERT_NE(CQuilletDoc::GetCurrent(), nullptr);
    EXPECT_EQ(caption(), naming(title));
    ASSERT_NE(frame.GetActiveChild(), nullptr);
    frame.GetActiveChild()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr);
    EXPECT_EQ(caption(), plain) << "closed by its close box";
    EXPECT_TRUE(boxes.Boxes().empty());
}

// Under an English or C locale the open and save dialogs read "Folder", "753 bytes" and
// "14 Dec ...", in columns too narrow for them ("753...tes"). The station's dialogs are Russian
// whatever the machine's locale, and their columns fit what they show.
TEST_F(StationCommands, FileDialogsShowedTheMachinesLocale) {
    // The copy the test runs in starts its application under the C locale.
    const QorTest::EnvGuard locale("LC_ALL", "C.UTF-8");
    if (!Start())
        return;
    ASSERT_EQ(QLocale::system().language(), QLocale::C);
    CMainFrame& frame = *quillet->GetMainFrame();

    // A folder of packages: a sub-folder and three packages of known sizes and times.
    const std::filesystem::path folder = dir.Path() / "packages";
    std::filesystem::create_directories(folder / "archive");
    // Their type went by their bytes: "Неизвестно" (unknown) for a package, "Пустой документ" for
    // an empty one and "Текстовый документ" for one that looks like text, and sorted by type they
    // stood out of name order. It goes by the extension.
    // clang-format off
    const struct { const char* name; int bytes; char fill; const char16_t* size; } files[] = {
        {"77010240-03-0056-0007--20260527.b2p", 753,   'x',  u"753 байт"},
        {"77010240-03-0056-0008--20260527.b2p", 56640, '\0', u"55,31 кБ"},
        {"77010240-03-0056-0009--20260527.b2p", 0,     '\0', u"0 байт"},
    };
    // clang-format on
    for (const auto& file : files) {
        const QString path = QString::fromStdString((folder / file.name).string());
        QFile out(path);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(QByteArray(file.bytes, file.fill));
        // Written out first: a write left for the close would set the time anew.
        ASSERT_TRUE(out.flush());
        ASSERT_TRUE(out.setFileTime(QDateTime(QDate(2026, 5, 27), QTime(9, 5)),
                                    QFileDevice::FileModificationTime));
    }
    Profile::WriteProfileString(CFileDlg::FolderSection, CFileDlg::FolderEntry,
                                dir.Text("packages"));

    // What each dialog shows once its folder is read, and whether its columns hold it.
    QString typedName;
    const auto inspect = [&](QFileDialog& dialog) {
        if (const auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            typedName = name->text();
        auto* details = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
        auto* model = dialog.findChild<QFileSystemModel*>();
        ASSERT_NE(details, nullptr);
        ASSERT_NE(model, nullptr);
        const auto shown = [&](const std::filesystem::path& path, int column) {
            QModelIndex index = model->index(QString::fromStdString(path.string()), column);
            if (const auto* proxy = qobject_cast<const QAbstractProxyModel*>(details->model()))
                index = proxy->mapFromSource(index);
            return details->model()->data(index).toString().toStdString();
        };
        const auto read = [&] {
            for (const auto& file : files)
                if (shown(folder / file.name, 1).empty())
                    return false;
            return !shown(folder / "archive", 2).empty();
        };
        EXPECT_TRUE(QTest::qWaitFor(read, 10000)) << "the folder was never read";
        for (const auto& file : files) {
            SCOPED_TRACE(file.name);
            EXPECT_EQ(shown(folder / file.name, 1), QString::fromUtf16(file.size).toStdString());
            EXPECT_EQ(shown(folder / file.name, 2), QStringLiteral(u"Файл b2p").toStdString());
            EXPECT_EQ(shown(folder / file.name, 3), "27.05.2026 09:05");
        }
        EXPECT_EQ(shown(folder / "archive", 2), QStringLiteral(u"Папка").toStdString());
        QStringList titles;
        for (int column = 0; column < 4; ++column)
            titles << details->model()->headerData(column, Qt::Horizontal).toString();
        EXPECT_EQ(titles.join('|').toStdString(),
                  QStringLiteral(u"Имя|Размер|Тип|Дата изменения").toStdString());
        // Sorted by type, packages of one type stand in name order.
        const auto order = [&] {
            QStringList names;
            const QModelIndex root = details->rootIndex();
            for (int row = 0; row < details->model()->rowCount(root); ++row)
                names << details->model()->index(row, 0, root).data().toString();
            return names.join('|').toStdString();
        };
        details->sortByColumn(2, Qt::AscendingOrder);
        std::string names = "archive";
        for (const auto& file : files)
            names += std::string("|") + file.name;
        EXPECT_EQ(order(), names);
        details->sortByColumn(0, Qt::AscendingOrder);

        // Each column is as wide as its widest text, its title included: the names whole, since
        // package names differ in their middle, where Qt elides them.
        QHeaderView* header = details->header();
        const auto fits = [&](int column) {
            const QAbstractItemView* view = details;
            return header->sectionSize(column) >= view->sizeHintForColumn(column) &&
                   header->sectionSize(column) >= header->sectionSizeHint(column);
        };
        const auto widths = [&] {
            std::string text;
            for (int column = 0; column < 4; ++column)
                text +=
                    std::to_string(column) + ": " + std::to_string(header->sectionSize(column)) +
                    " for " +
                    std::to_string(
                        static_cast<const QAbstractItemView*>(details)->sizeHintForColumn(column)) +
                    "; ";
            return text;
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return fits(0) && fits(1) && fits(2) && fits(3); }, 2000))
            << widths();
        EXPECT_LE(header->length(), details->viewport()->width()) << "all in sight";
        dialog.reject();
    };

    AnswerModal<QFileDialog>(inspect);
    frame.OnCommand(StationResources::ID_FILE_OPEN);
    EXPECT_EQ(CQuilletDoc::GetCurrent(), nullptr) << "cancelled";

    NewPackage();
    ASSERT_NE(CQuilletDoc::GetCurrent(), nullptr);
    AnswerModal<QFileDialog>(inspect);
    frame.OnCommand(StationResources::ID_FILE_SAVE_AS);
    EXPECT_EQ(CQuilletDoc::GetCurrent()->GetPathName(), "") << "cancelled";
    EXPECT_EQ(Station::FromQt(typedName), CQuilletDoc::GetCurrent()->GetTitle())
        << "the proposed name stays";
    frame.OnCommand(StationResources::ID_FILE_CLOSE);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// In the 1024x768 window the right column of the widest form was cut: the window opens wide
// enough for the scheme's widest blank where the screen has room, and no wider than the screen.
TEST_F(StationCommands, WindowOpensWideEnoughForTheWidestFormWithinTheScreen) {
    if (!Start())
        return;
    CMainFrame& frame = *quillet->GetMainFrame();
    const auto sheets = quillet->GetSchemes().GetScheme()->GetSheets();
    int widest = 0;
    for (unsigned long i = 0; i < sheets->Size(); ++i)
        if (const auto image = sheets->Get(i)->GetImage())
            widest = std::max(widest, int(image->GetWidth()));
    ASSERT_GT(widest, 0);

    const int before = frame.width();
    const QRect narrow(100, 50, before + 20, 800);
    quillet->FitWidestForm(narrow);
    EXPECT_EQ(frame.frameGeometry().width(), narrow.width()) << "as wide as the screen's room";
    EXPECT_LE(std::abs(frame.frameGeometry().center().x() - narrow.center().x()), 1);

    quillet->FitWidestForm(QRect(0, 0, 4000, 3000));
    NewPackage();
    ASSERT_NE(CQuilletDoc::GetCurrent(), nullptr);
    auto* view = dynamic_cast<QScrollArea*>(CQuilletDoc::GetCurrent()->GetView());
    ASSERT_NE(view, nullptr);
    QCoreApplication::processEvents();
    EXPECT_GE(view->maximumViewportSize().width() - view->verticalScrollBar()->sizeHint().width(),
              widest);
    frame.OnCommand(StationResources::ID_FILE_CLOSE);
    EXPECT_TRUE(boxes.Boxes().empty());
}

}  // namespace
}  // namespace StartupTest
