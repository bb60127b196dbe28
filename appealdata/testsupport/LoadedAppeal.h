#pragma once

// The fixture region's appeal loaded from the test server with its participant and human test,
// as the appeal dialogs hold it, for tests of the code that reads appeals (the printer, the
// pages). With its complect (SheetFixture.h) it also has the scanned sheets of the human test.
// A test reshapes it in memory: the human test's codes, the subject it links to and the five
// printed sheets.
#include "AppealFixture.h"
#include "CAppeal.h"
#include "CSubject.h"
#include "DemoScheme.h"
#include "RbdRegionArray.h"
#include "SheetFixture.h"

namespace AppealTest {

class LoadedAppeal {
public:
    explicit LoadedAppeal(CDatabase& db) : m_db(db), m_region(db), m_sheets(m_region, db) {}

    /// Builds the region (with the complect when asked) and loads its appeal. False (with test
    /// failures added) on failure.
    bool Build(bool withComplect = false) {
        if (!m_region.Build() || (withComplect && !m_sheets.Build()))
            return false;
        CString error;
        m_scheme = QorTest::Demo::MakeScheme(&error);
        if (!m_scheme) {
            ADD_FAILURE() << error.GetString();
            return false;
        }
        if (!m_regions.LoadDB("SELECT r.*, a.*, s.* FROM rbdc_Regions AS r LEFT JOIN rbd_Areas AS "
                              "a ON a.REGION = r.REGION LEFT JOIN rbd_Schools AS s ON s.AreaFK = "
                              "a.AreaID WHERE r.REGION = ? ORDER BY a.AreaCode, s.SchoolCode",
                              {CDatabaseParam(m_region.withAreas)}, m_db, &error) ||
            !m_appeals.LoadAppealArray(CGuid(m_region.participants[0].humanTest), 0xFFFF, m_db,
                                       &error) ||
            !m_appeals.InitAppealArray(*m_scheme, m_regions, &error)) {
            ADD_FAILURE() << error.GetString();
            return false;
        }
        if (m_appeals.Size() != 1 || !m_appeals.Get(0UL)->GetHumanTest()) {
            ADD_FAILURE() << "the fixture appeal did not load with its human test";
            return false;
        }
        return true;
    }

    CAppeal& Appeal() { return *m_appeals.Get(0UL); }
    CAppealArray& Appeals() { return m_appeals; }
    CHumanTest& Test() { return *Appeal().GetHumanTest(); }
    RegionFixture& Region() { return m_region; }
    const RBD::CRegionArray& Regions() const { return m_regions; }

    /// Gives the human test `testType` and `subject` and links it to a scheme that holds that
    /// subject under `shortName`; without a short name the subject is unknown to the scheme.
    /// The complect's sheets follow, so the oral sheet links to the same subject.
    void Relink(long testType, long subject, const char* shortName = nullptr) {
        Test().SetTestTypeCode(testType);
        Test().SetSubjectCode(subject);
        if (const _smart_ptr_t<CComplect> complect = Test().GetComplect()) {
            for (CBaseSheet* sheet : {static_cast<CBaseSheet*>(complect->GetSheet_AB().get()),
                                      static_cast<CBaseSheet*>(complect->GetSheet_R().get()),
                                      static_cast<CBaseSheet*>(complect->GetSheet_C().get()),
                                      static_cast<CBaseSheet*>(complect->GetSheet_D().get())})
                if (sheet) {
                    sheet->SetTestTypeCode(testType);
                    sheet->SetSubjectCode(subject);
                }
        }
        m_linked = _smart_ptr_t<SCHEME::CScheme>(new SCHEME::CScheme);
        m_subject = _smart_ptr_t<SCHEME::CSubject>();
        if (shortName) {
            m_subject =
                QorTest::Demo::Detail::Subject(900, 90, subject, "Предмет", "предмету", 1, 1);
            m_subject->SetShortName(shortName);
            QorTest::Demo::Detail::AddTestType(*m_linked, 90, testType, "Экзамен", {m_subject});
        }
        CString error;
        EXPECT_EQ(Appeal().InitAppeal(*m_linked, m_regions, &error, false), 1) << error.GetString();
        EXPECT_EQ(Appeal().GetHumanTest() && Appeal().GetHumanTest()->GetSubject() != nullptr,
                  shortName != nullptr);
    }

    /// The subject of the last Relink with a short name (its first variant has three type B
    /// and two type C tasks); null without one.
    SCHEME::CSubject* Subject() { return m_subject.get(); }

    /// Sets one printed sheet: not empty, with its barcode, file, image number, path and project.
    static void SetSheet(const _smart_ptr_t<CAppealSheet>& sheet, const char* barcode,
                         const char* file, long imageNumber, const char* path = "",
                         const char* project = "Проект") {
        sheet->SetIsEmpty(0);
        sheet->SetBarcode(barcode);
        sheet->SetSheetFile(file);
        sheet->SetImageNumber(imageNumber);
        sheet->SetImagePath(path);
        sheet->SetProjectName(project);
    }
    /// Marks all five printed sheets empty.
    void ClearSheets() {
        const _smart_ptr_t<CAppealBarcodeData> b = Appeal().GetBarcodes();
        for (const auto& sheet : {b->GetBarcode_AB(), b->GetBarcode_C(), b->GetBarcode_R(),
                                  b->GetBarcode_D(), b->GetBarcode_RO()})
            sheet->ClearAppealSheet();
    }

private:
    CDatabase& m_db;
    RegionFixture m_region;
    SheetFixture m_sheets;
    _smart_ptr_t<SCHEME::CScheme> m_scheme;
    _smart_ptr_t<SCHEME::CScheme> m_linked;
    _smart_ptr_t<SCHEME::CSubject> m_subject;
    RBD::CRegionArray m_regions;
    CAppealArray m_appeals;
};

}  // namespace AppealTest
