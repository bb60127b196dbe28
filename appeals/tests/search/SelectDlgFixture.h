#pragma once

// What the selection dialog tests share: a register built in code, the dialog offscreen and
// the steps of an operator on its lists and fields.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QtTest/QTest>

#include <vector>

#include "CArea.h"
#include "CSchool.h"
#include "DialogItems.h"
#include "RbdRegionArray.h"
#include "RecordingNotifier.h"
#include "TestApp.h"
#include "TypeText.h"

namespace SelectDlgTest {

struct School {
    long code;
    const char* name;
};
struct Area {
    long code;
    const char* name;
    std::vector<School> schools;
};

/// Adds region `code` with its areas and their schools to `regions`.
inline void AddRegion(RBD::CRegionArray& regions, long code, const char* name,
                      const std::vector<Area>& areas) {
    _smart_ptr_t<RBD::CRegion> region(new RBD::CRegion);
    region->SetRegionCode(code);
    region->SetRegionName(name);
    for (const Area& a : areas) {
        _smart_ptr_t<RBD::CArea> area(new RBD::CArea);
        area->SetAreaCode(a.code);
        area->SetAreaName(a.name);
        for (const School& s : a.schools) {
            _smart_ptr_t<RBD::CSchool> school(new RBD::CSchool);
            school->SetSchoolCode(s.code);
            school->SetSchoolName(s.name);
            area->GetSchools()->Add(school);
        }
        region->GetAreas()->Add(area);
    }
    regions.Add(region);
}

/// A selection dialog `Dlg` on `regions`, with the operator's steps.
template <class Dlg>
class Fixture : public ::testing::Test {
protected:
    QComboBox* Combo(UINT id) { return static_cast<QComboBox*>(dialog.GetDlgItem(id)); }
    /// The entries of a list as shown.
    std::vector<CString> Entries(UINT id) {
        std::vector<CString> texts;
        for (int i = 0; i < Combo(id)->count(); ++i)
            texts.push_back(QorControl::FromQt(Combo(id)->itemText(i)));
        return texts;
    }
    CString Current(UINT id) { return QorControl::FromQt(Combo(id)->currentText()); }
    void Type(UINT id, const char* text) {
        dialog.GetDlgItem(id)->setFocus();
        QorTest::TypeText(dialog.GetDlgItem(id), QorTest::ToQt(text));
    }
    void Clear(UINT id) { static_cast<QLineEdit*>(dialog.GetDlgItem(id))->clear(); }
    void ClickOk() {
        QTest::mouseClick(static_cast<QWidget*>(dialog.GetDlgItem(IDOK)), Qt::LeftButton);
    }

    QApplication& app = QorTest::App();
    Platform::RecordingNotifier notifier;
    RBD::CRegionArray regions;
    Dlg dialog;
};

}  // namespace SelectDlgTest
