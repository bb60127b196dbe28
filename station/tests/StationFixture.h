#pragma once

// The station's tests on the demo scheme: the scheme file and the station's registry values in
// place as an installation has them, the scheme holder loaded from them, and recording doubles
// of the windows the document talks to.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include <QComboBox>
#include <QLineEdit>

#include "CCreateDlg.h"
#include "CQuilletDoc.h"
#include "CSchemeDF.h"
#include "DemoScheme.h"
#include "EnvGuard.h"
#include "FormInterfaces.h"
#include "ProgressRecorder.h"
#include "RecordingFileChooser.h"
#include "StationSettings.h"
#include "StationText.h"
#include "TempDir.h"
#include "TestApp.h"
#include "UtilRegistry.h"

namespace StationTest {

inline constexpr char RegistryKey[] = "QorStationTest";

/// A change a test makes to the demo scheme before it is written.
using SchemeChange = std::function<void(SCHEME::CScheme&)>;

/// Writes the demo scheme (changed by `change`, when given) as the scheme file and the demo
/// station's settings that name it.
inline void InstallScheme(const QorTest::TempDir& dir, const char* key = RegistryKey,
                          const SchemeChange& change = {}) {
    SCHEME::CScheme scheme;
    QorTest::Demo::BuildScheme(scheme);
    if (change)
        change(scheme);
    ASSERT_TRUE(scheme.SaveFile(dir.Text("demo.scheme"), nullptr));
    EXPECT_TRUE(QorTest::Demo::WriteStationRegistry(key, dir.Text(), "demo.scheme"));
}

struct FormViewRecorder : IFormView {
    void StoreSheet() override { calls.push_back("store"); }
    void ShowSheet(BOOL store) override { calls.push_back(store ? "show+store" : "show"); }
    void RedrawFrame() override { calls.push_back("redraw"); }
    std::vector<CString> calls;
};

struct FormListRecorder : IFormList {
    void SetHeaderLines(const CString& department, const CString& testType, const CString& subject,
                        const CString& sheet) override {
        lines = {department, testType, subject, sheet};
    }
    void EnableList(BOOL on) override { enabled = on; }
    void AddRow(CSheetValue*) override { ++rows; }
    void FillList(CSheetValueArray& package) override { rows = int(package.Size()); }
    std::vector<CString> lines;
    BOOL enabled = FALSE;
    int rows = 0;
};

struct StatusRecorder : IStatusLine {
    void SetStatusText(const CString& text) override { texts.push_back(text); }
    std::vector<CString> texts;
};

// Answers the create dialog as an operator: the unified exam's Russian language, its first
// sheet, exam point 56, auditorium 7, the 27th of May.
inline void FillRussian(CCreateDlg& dialog) {
    auto choose = [&](int id, const char* prefix) {
        auto* list = qobject_cast<QComboBox*>(dialog.GetDlgItem(id));
        list->setCurrentIndex(list->findText(Station::ToQt(prefix), Qt::MatchStartsWith));
    };
    choose(CCreateDlg::IdTestType, "4 - ");
    choose(CCreateDlg::IdSubject, "01");
    choose(CCreateDlg::IdSheet, "01");
    qobject_cast<QLineEdit*>(dialog.GetDlgItem(CCreateDlg::IdExamPoint))->setText("56");
    qobject_cast<QLineEdit*>(dialog.GetDlgItem(CCreateDlg::IdAuditorium))->setText("7");
    dialog.m_strExamDate = "2026.05.27";
}

/// Answers the create dialog for the unified exam's mathematics on the form of `sheet`, exam
/// point 56, auditorium 7, on `date`.
inline std::function<void(CCreateDlg&)> Mathematics(const char* sheet,
                                                    const char* date = "2026.05.27") {
    return [sheet, date](CCreateDlg& dialog) {
        auto choose = [&](int id, const char* prefix) {
            auto* list = qobject_cast<QComboBox*>(dialog.GetDlgItem(id));
            list->setCurrentIndex(list->findText(Station::ToQt(prefix), Qt::MatchStartsWith));
        };
        choose(CCreateDlg::IdTestType, "4 - ");
        choose(CCreateDlg::IdSubject, "02");
        choose(CCreateDlg::IdSheet, sheet);
        qobject_cast<QLineEdit*>(dialog.GetDlgItem(CCreateDlg::IdExamPoint))->setText("56");
        qobject_cast<QLineEdit*>(dialog.GetDlgItem(CCreateDlg::IdAuditorium))->setText("7");
        dialog.m_strExamDate = date;
    };
}

/// A document whose dialogs the test answers.
class TestDoc : public CQuilletDoc {
public:
    using CQuilletDoc::AcceptVersion;
    using CQuilletDoc::CQuilletDoc;

    /// Fills the create dialog after its start; the dialog's OK follows.
    std::function<void(CCreateDlg&)> fillDialog;
    bool cancelDialog = false;
    QorTest::ProgressRecorder progress;

protected:
    int RunCreateDialog(CCreateDlg& dialog) override {
        if (cancelDialog || !dialog.OnInitDialog())
            return QDialog::Rejected;
        if (fillDialog)
            fillDialog(dialog);
        dialog.OnOK();
        return dialog.result();
    }
    Platform::IMessageTarget* BeginProgress() override { return &progress; }
    void EndProgress() override {}
};

/// The demo scheme in a loaded scheme holder; in a relocated copy of the test program, which
/// finds the station's settings beside it. Tests call Start() first and return when it is false.
class StationTest : public ::testing::Test {
protected:
    bool Start(const SchemeChange& change = {}) {
        QorTest::App();
        if (QorTest::RanWithStationSettings(dir, RegistryKey))
            return false;
        InstallScheme(dir, RegistryKey, change);
        CString error;
        EXPECT_TRUE(schemes.LoadData(&error)) << error.GetString();
        EXPECT_TRUE(schemes.InitPointers(&error)) << error.GetString();
        context.schemes = &schemes;
        context.view = &view;
        context.list = &list;
        context.status = &status;
        return !::testing::Test::HasFailure();
    }

    QorTest::TempDir dir;
    QorTest::RegistryDirGuard registry{QorTest::StationRegistryFolder(dir)};
    CSchemeDF schemes;
    FormViewRecorder view;
    FormListRecorder list;
    StatusRecorder status;
    DocumentContext context;
};

}  // namespace StationTest
